#include "platform/sdl/data_folder.hpp"

#include <SDL.h>

#include <cerrno>

#include "platform/desktop/unusable_files.hpp"
#include "platform/failure.hpp"
#include "platform/os/posix_files.hpp"

namespace sapperon::sdl {

DataFolder find_data_folder(const std::string& directory) {
    if (!directory.empty()) return DataFolder{.path = directory};
    errno = 0;
    char* path = SDL_GetPrefPath(nullptr, "sapperon");
    const int error = errno;
    if (path == nullptr) {
        // SDL leaves the reason of a folder it could not make in errno; without
        // one (no home folder at all) the path was not found.
        int number = error != 0 ? failure_number_from_errno(error) : failure_number::path_not_found;
        if (!is_disk_failure(number)) number = failure_number::path_not_found;
        return DataFolder{.path = {}, .failure_number = number, .reason = SDL_GetError()};
    }
    std::string folder = path;
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return DataFolder{.path = folder};
}

std::unique_ptr<FileSystem> files_of(const DataFolder& folder) {
    if (folder.path.empty()) return std::make_unique<UnusableFiles>(folder.failure_number);
    return std::make_unique<PosixFileSystem>(folder.path);
}

}  // namespace sapperon::sdl

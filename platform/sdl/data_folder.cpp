#include "platform/sdl/data_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/unusable_files.hpp"
#include "platform/failure.hpp"
#include "platform/os/posix_files.hpp"

namespace sapperon::sdl {

namespace {

bool is_folder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder made with every missing folder above it, each for the user alone
// (as the XDG rules ask of the data folder); errno and the folder that could not
// be made when it fails.
bool make_folders(const std::string& path, std::string& failed) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && part.back() != '/' && !is_folder(part) && ::mkdir(part.c_str(), 0700) != 0) {
            // Made meanwhile by another game starting at the same time.
            if (errno != EEXIST || !is_folder(part)) {
                if (errno == EEXIST) errno = ENOTDIR;
                failed = part;
                return false;
            }
        }
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string user_data_folder(const char* xdg_data_home, const char* home) {
    // A relative or empty XDG_DATA_HOME is to be ignored.
    const auto without_slashes = [](std::string path) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    };
    if (xdg_data_home != nullptr && xdg_data_home[0] == '/') return without_slashes(xdg_data_home) + "/sapperon";
    if (home != nullptr && home[0] == '/') return without_slashes(home) + "/.local/share/sapperon";
    return {};
}

DataFolder find_data_folder(const std::string& directory) {
    std::string folder = directory;
    if (folder.empty()) {
        folder = user_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (folder.empty()) {
            return DataFolder{.path = {},
                              .failure_number = failure_number::path_not_found,
                              .reason = "neither XDG_DATA_HOME nor HOME is an absolute path"};
        }
    }
    std::string failed;
    if (!make_folders(folder, failed)) {
        const int error = errno;
        int number = failure_number_from_errno(error);
        if (!is_disk_failure(number)) number = failure_number::path_not_found;
        return DataFolder{.path = {},
                          .failure_number = number,
                          .reason = "cannot make the folder " + failed + ": " + std::strerror(error)};
    }
    // A folder the game may not write in: the title screen reports the failure
    // when it opens the highscore file; the reason goes to standard error.
    DataFolder found{.path = folder};
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        found.reason = "cannot write in the folder " + folder + ": " + std::strerror(errno);
    }
    return found;
}

std::unique_ptr<FileSystem> files_of(const DataFolder& folder) {
    if (folder.path.empty()) return std::make_unique<UnusableFiles>(folder.failure_number);
    return std::make_unique<PosixFileSystem>(folder.path);
}

}  // namespace sapperon::sdl

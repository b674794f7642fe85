/*
 * Chooses the folder for the game's files, makes it when it is missing and opens a file system on
 * it. Failures are not thrown: they travel in the DataFolder as an empty path with a failure
 * number and a reason. files_of turns such a result into files that fail with that number, so the
 * caller needs no branch of its own.
 */
#include "platform/windows/data_folder.hpp"

#include <windows.h>
// after windows.h
#include <shlobj.h>

#include "platform/desktop/unusable_files.hpp"
#include "platform/failure.hpp"
#include "platform/os/wide_text.hpp"
#include "platform/os/windows_errors.hpp"
#include "platform/os/windows_files.hpp"

namespace sapperon::windows {

std::string roaming_app_data() {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) result = from_wide(path);
    // The shell's string is the caller's to free, also after a failed call; a null pointer is
    // allowed here.
    CoTaskMemFree(path);
    return result;
}

namespace {

// The folder, made when it is missing (the folder above it must exist).
DataFolder made(const std::string& folder) {
    const std::wstring wide = to_wide(folder);
    if (CreateDirectoryW(wide.c_str(), nullptr) == 0) {
        // Read before GetFileAttributesW, which may overwrite the last error.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        const bool is_folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A folder that is already there is a success: ERROR_ALREADY_EXISTS with the directory
        // attribute falls through to the normal return.
        if (error != ERROR_ALREADY_EXISTS || !is_folder) {
            // A file in the folder's place is a path/file access error, as it is elsewhere.
            int number = error == ERROR_ALREADY_EXISTS ? failure_number::path_file_access_error
                                                       : failure_number_from_windows_error(error);
            // The title screen reports disk failures, so an error translated to another kind
            // becomes "path not found"; the reason keeps the Windows code.
            if (!is_disk_failure(number)) number = failure_number::path_not_found;
            return DataFolder{
                .path = {},
                .failure_number = number,
                .reason = "cannot make the folder " + folder + " (Windows error " + std::to_string(error) + ")"};
        }
    }
    return DataFolder{.path = folder};
}

}  // namespace

DataFolder find_data_folder(const std::string& directory, const std::string& app_data) {
    if (!directory.empty()) return made(directory);
    if (app_data.empty()) {
        return DataFolder{
            .path = {}, .failure_number = failure_number::path_not_found, .reason = "the user has no APPDATA folder"};
    }
    return made(app_data + "\\sapperon");
}

std::unique_ptr<FileSystem> files_of(const DataFolder& folder) {
    if (folder.path.empty()) return std::make_unique<UnusableFiles>(folder.failure_number);
    return std::make_unique<WindowsFileSystem>(folder.path);
}

}  // namespace sapperon::windows

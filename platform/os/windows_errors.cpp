#include "platform/os/windows_errors.hpp"

#include <windows.h>

#include "platform/failure.hpp"

namespace sapperon::windows {

// How the errors of Windows' file calls become failure numbers, in step with the
// errno table of the POSIX file layer:
//
//   error                                                number  meaning
//   DISK_FULL, HANDLE_DISK_FULL, FILE_TOO_LARGE          61      disk full
//   DEV_NOT_EXIST, BAD_NETPATH, NETNAME_DELETED,         68      device unavailable
//     UNEXP_NET_ERR, BAD_UNIT
//   ACCESS_DENIED, WRITE_PROTECT, PRIVILEGE_NOT_HELD     70      permission denied
//   NOT_READY (no disk in the drive), SHARING_VIOLATION, 71      disk not ready
//     LOCK_VIOLATION, BUSY, DRIVE_LOCKED
//   CRC, SECTOR_NOT_FOUND, READ_FAULT, WRITE_FAULT,      72      disk-media error
//     GEN_FAILURE, IO_DEVICE, SEEK
//   FILE_NOT_FOUND, PATH_NOT_FOUND, BAD_PATHNAME,        76      path not found
//     INVALID_NAME, INVALID_DRIVE, FILENAME_EXCED_RANGE,
//     DIRECTORY
//   TOO_MANY_OPEN_FILES                                  67      too many files
//   NOT_ENOUGH_MEMORY, OUTOFMEMORY                       7       out of memory
//   anything else (FILE_EXISTS, ALREADY_EXISTS, ...)     75      path/file access error
int failure_number_from_windows_error(std::uint32_t error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_FILE_TOO_LARGE: return failure_number::disk_full;
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NETPATH:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_BAD_UNIT: return failure_number::device_unavailable;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_PRIVILEGE_NOT_HELD: return failure_number::permission_denied;
        case ERROR_NOT_READY:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
        case ERROR_DRIVE_LOCKED: return failure_number::disk_not_ready;
        case ERROR_CRC:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_SEEK: return failure_number::disk_media_error;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY: return failure_number::path_not_found;
        case ERROR_TOO_MANY_OPEN_FILES: return failure_number::too_many_files;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return failure_number::out_of_memory;
        default: return failure_number::path_file_access_error;
    }
}

}  // namespace sapperon::windows

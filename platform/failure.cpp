#include "platform/failure.hpp"

#include <cerrno>

namespace sapperon {

bool is_disk_failure(int number) {
    switch (number) {
        case 61:
        case 68:
        case 70:
        case 71:
        case 72:
        case 75:
        case 76: return true;
        default: return false;
    }
}

// How the errors of the operating system's file calls become failure numbers:
//
//   errno                          number  meaning in the report
//   ENOSPC, EDQUOT, EFBIG          61      disk full
//   ENXIO, ENODEV                  68      device unavailable
//   EACCES, EPERM, EROFS           70      permission denied
//   EAGAIN, EBUSY, ETXTBSY         71      disk not ready
//   EIO                            72      disk-media error
//   EISDIR, EEXIST, ELOOP, others  75      path/file access error
//   ENOENT, ENOTDIR, ENAMETOOLONG  76      path not found
//   EMFILE, ENFILE                 67      too many files (not a disk failure)
//   ENOMEM                         7       out of memory (not a disk failure)
//
// Anything the table does not name counts as a path/file access error, so that an
// unexpected error of the file keeps the game running without highscores.
int failure_number_from_errno(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT  // not on Windows
        case EDQUOT:
#endif
        case EFBIG: return failure_number::disk_full;
        case ENXIO:
        case ENODEV: return failure_number::device_unavailable;
        case EACCES:
        case EPERM:
        case EROFS: return failure_number::permission_denied;
        case EAGAIN:
        case EBUSY:
        case ETXTBSY: return failure_number::disk_not_ready;
        case EIO: return failure_number::disk_media_error;
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG: return failure_number::path_not_found;
        case EMFILE:
        case ENFILE: return failure_number::too_many_files;
        case ENOMEM: return failure_number::out_of_memory;
        default: return failure_number::path_file_access_error;
    }
}

}  // namespace sapperon

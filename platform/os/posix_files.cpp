#include "platform/os/posix_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/failure.hpp"

namespace sapperon {

namespace {

off_t offset_of(int record_number) { return static_cast<off_t>(record_number - 1) * static_cast<off_t>(record_size); }

// Reads up to `size` bytes at `offset`, stopping early only at the end of the file.
// The count read, or -1 with errno set.
ssize_t read_at(int fd, std::uint8_t* bytes, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Writes all `size` bytes at `offset`; false with errno set when that failed.
bool write_at(int fd, const std::uint8_t* bytes, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Errors that say a second copy of the file cannot be made here: no room for it
// (a full disk, a quota, a limit on the size of files) or a directory that may
// not be written.  The file itself is then changed in place.
bool no_room_for_a_copy(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EACCES || error == EPERM || error == EROFS;
}

// Copies the bytes of `from` into `to` at the same offsets, only where `from`
// holds data: its holes stay holes in `to` (which is already as long as it must
// be).  Nothing of the file is held in memory beyond one small buffer.
bool copy_data(int from, int to, off_t size) {
    off_t position = 0;
    while (position < size) {
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
        off_t data = ::lseek(from, position, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) return true;  // only a hole is left
            if (errno != EINVAL && errno != EOPNOTSUPP) return false;
            data = position;  // a file system that cannot tell holes from data
        }
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        hole = std::min(hole, size);
#else
        off_t data = position;
        const off_t hole = size;
#endif
        [[maybe_unused]] bool in_kernel = true;
        while (data < hole) {
#ifdef __linux__
            if (in_kernel) {
                off_t in = data;
                off_t out = data;
                const ssize_t moved = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(hole - data), 0);
                if (moved > 0) {
                    data += moved;
                    continue;
                }
                if (moved < 0 && errno == EINTR) continue;
                if (moved < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                    return false;
                }
                // Nothing moved, or no copy in the kernel between these two: through a buffer.
                in_kernel = false;
            }
#endif
            std::array<std::uint8_t, 65536> buffer{};
            const auto want = static_cast<std::size_t>(std::min<off_t>(hole - data, buffer.size()));
            const ssize_t got = read_at(from, buffer.data(), want, data);
            if (got <= 0) {
                if (got == 0) errno = ENOSPC;
                return false;
            }
            if (!write_at(to, buffer.data(), static_cast<std::size_t>(got), data)) return false;
            data += got;
        }
        position = hole;
    }
    return true;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

PosixRecordFile::~PosixRecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

void PosixRecordFile::require_open() const {
    if (fd_ < 0) throw Failure(failure_number::bad_file_number, "the file is not open");
}

void PosixRecordFile::fail(int error) {
    const int number = failure_number_from_errno(error);
    // Out of space: the file is closed before the failure is reported, so that the
    // report may delete it.
    if (number == failure_number::disk_full && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        held_ = false;
    }
    throw Failure(number, "writing " + path_);
}

bool PosixRecordFile::read(int n, Record& record) {
    require_open();
    check_record_numbers(n, 1);
    record.fill(0);
    const ssize_t got = read_at(fd_, record.data(), record.size(), offset_of(n));
    if (got < 0) throw Failure(failure_number_from_errno(errno), "reading " + path_);
    return static_cast<std::size_t>(got) == record_size;
}

void PosixRecordFile::write(int first, std::span<const Record> records) {
    require_open();
    check_record_numbers(first, records.size());
    if (records.empty()) return;
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail(errno);
    if (S_ISREG(status.st_mode) && replace_whole(first, records, status)) return;
    write_in_place(first, records);
}

void PosixRecordFile::write_in_place(int first, std::span<const Record> records) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail(errno);
    if (S_ISREG(status.st_mode)) {
        // The space first, so that a full disk or a limit on the size of files
        // fails the write before it has changed a byte.
        const int error = ::posix_fallocate(fd_, offset_of(first), static_cast<off_t>(records.size() * record_size));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ENOSYS) fail(error);
    }
    // Only the records that differ from what the file holds are written, and
    // those in one write from the first to the last of them: every byte not
    // written is one that a stop half way cannot spoil, and a write of a block
    // within one page of the file is never cut off by a kill.
    std::size_t from = records.size();
    std::size_t to = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        Record now{};
        const ssize_t got = read_at(fd_, now.data(), now.size(), offset_of(first + static_cast<int>(r)));
        if (got == static_cast<ssize_t>(record_size) && now == records[r]) continue;
        from = std::min(from, r);
        to = r + 1;
    }
    const bool changed = from < to;
    if (changed) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve((to - from) * record_size);
        for (std::size_t r = from; r < to; ++r) bytes.insert(bytes.end(), records[r].begin(), records[r].end());
        if (!write_at(fd_, bytes.data(), bytes.size(), offset_of(first + static_cast<int>(from)))) fail(errno);
    }
    if (changed && ::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

bool PosixRecordFile::replace_whole(int first, std::span<const Record> records, const struct stat& status) {
    // The file the name leads to, past any links: the new content goes beside it.
    char* resolved = ::realpath(path_.c_str(), nullptr);
    if (resolved == nullptr) fail(errno);
    const std::string real_path = resolved;
    std::free(resolved);

    // A name no other game uses: nothing that is there already is touched.
    std::string new_path = real_path + ".XXXXXX";
    const int fresh = ::mkostemp(new_path.data(), O_CLOEXEC);
    if (fresh < 0) {
        if (no_room_for_a_copy(errno)) return false;
        fail(errno);
    }
    // Takes back what was begun: the new file goes (it is this run's own), and
    // the file stays as it was.
    const auto abandon = [&](int error) {
        ::close(fresh);
        ::unlink(new_path.c_str());
        return error;
    };
    const auto give_up = [&](int error) -> bool {
        abandon(error);
        if (no_room_for_a_copy(error)) return false;
        fail(error);
    };

    // The group (allowed to a member of it) and the owner (allowed to root) of the
    // old file; the mode afterwards, since a change of owner clears some of its bits.
    // Where either is not allowed, the new file keeps ours.
    if (::fchown(fresh, static_cast<uid_t>(-1), status.st_gid) != 0) {
    }
    if (::fchown(fresh, status.st_uid, static_cast<gid_t>(-1)) != 0) {
    }
    if (::fchmod(fresh, status.st_mode & 07777) != 0) return give_up(errno);

    const off_t start = offset_of(first);
    const off_t end = start + static_cast<off_t>(records.size() * record_size);
    if (::ftruncate(fresh, std::max(status.st_size, end)) != 0) return give_up(errno);
    if (!copy_data(fd_, fresh, status.st_size)) return give_up(errno);
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!write_at(fresh, records[r].data(), record_size, start + static_cast<off_t>(r * record_size))) {
            return give_up(errno);
        }
    }
    if (::fsync(fresh) != 0) return give_up(errno);
    // The hold goes over to the new file before anyone else can open it by name.
    if (held_ && ::flock(fresh, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
        return give_up(errno);
    }
    if (::rename(new_path.c_str(), real_path.c_str()) != 0) return give_up(errno);

    // The new name is in place; making the directory's change durable is done as
    // well as the file system allows, and cannot undo the write any more.
    const int directory = ::open(directory_of(real_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    ::close(fd_);
    fd_ = fresh;
    return true;
}

void PosixRecordFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    held_ = false;
    if (::close(fd) != 0 && errno != EINTR) throw Failure(failure_number_from_errno(errno), "closing " + path_);
}

void PosixRecordFile::hold(FileHold kind) {
    require_open();
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(hold_wait_seconds_);
    auto nap = std::chrono::milliseconds(1);
    const int operation = (kind == FileHold::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd_, operation) != 0) {
            if (errno == EINTR) continue;
            // A file system without locks: the file is used as it was before games
            // held it.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return;
            if (errno != EWOULDBLOCK) fail(errno);
            // Another game holds it, for a few milliseconds as a rule.  The wait
            // sleeps between tries and ends in a failure, never in a hang.
            if (clock::now() >= deadline) throw Failure(failure_number::disk_not_ready, "waiting for " + path_);
            std::this_thread::sleep_for(nap);
            nap = std::min(nap * 2, std::chrono::milliseconds(50));
            continue;
        }
        held_ = true;
        // The hold counts only if the name still leads to this file: another game
        // may have put a new file in its place (or removed it) before we got it.
        struct stat open_file {};
        struct stat named {};
        if (::fstat(fd_, &open_file) != 0) {
            const int error = errno;
            release();
            fail(error);
        }
        if (::stat(path_.c_str(), &named) == 0) {
            if (named.st_dev == open_file.st_dev && named.st_ino == open_file.st_ino) return;
        } else if (errno != ENOENT) {
            const int error = errno;
            release();
            fail(error);
        }
        const int fresh = open_record_file(path_);
        ::close(fd_);
        fd_ = fresh;
        held_ = false;
    }
}

void PosixRecordFile::release() noexcept {
    if (!held_) return;
    held_ = false;
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

std::string PosixFileSystem::path_of(const std::string& name) const {
    if (directory_.empty() || (!name.empty() && name[0] == '/')) return name;
    return directory_ + "/" + name;
}

int open_record_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw Failure(failure_number_from_errno(errno), "opening " + path);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw Failure(failure_number_from_errno(error), "opening " + path);
    }
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        // A pipe would hold the game up at its first read.
        ::close(fd);
        throw Failure(failure_number::path_file_access_error, "opening " + path);
    }
    return fd;
}

std::unique_ptr<RecordFile> PosixFileSystem::open(const std::string& name) {
    const std::string path = path_of(name);
    return std::make_unique<PosixRecordFile>(open_record_file(path), path, hold_wait_seconds_);
}

void PosixFileSystem::remove(const std::string& name) {
    const std::string path = path_of(name);
    if (::unlink(path.c_str()) != 0) throw Failure(failure_number_from_errno(errno), "deleting " + path);
}

}  // namespace sapperon

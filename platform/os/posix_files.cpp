#include "platform/os/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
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

std::string base_name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Errors of the rename that say the copy cannot take the file's place, though the
// file itself may be written: a file mounted on its name (EBUSY), another file
// system (EXDEV), a name the directory's sticky bit or a mount keeps (EPERM).
bool cannot_take_the_place(int error) { return error == EBUSY || error == EXDEV || error == EPERM; }

#ifdef __linux__
// The extended attributes of an open file (its ACL among them) as name and value,
// or nothing when they cannot all be read or are larger than a file of records
// ever carries.
using Attributes = std::vector<std::pair<std::string, std::string>>;
constexpr std::size_t largest_attribute_list = 65536;

std::optional<Attributes> attributes_of(int fd) {
    std::string names(1024, '\0');
    for (;;) {
        const ssize_t size = ::flistxattr(fd, names.data(), names.size());
        if (size >= 0) {
            names.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno == ENOTSUP || errno == ENOSYS) return Attributes{};
        if (errno != ERANGE || names.size() >= largest_attribute_list) return std::nullopt;
        names.resize(names.size() * 4);
    }
    Attributes attributes;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        std::string value(256, '\0');
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (size >= 0) {
                value.resize(static_cast<std::size_t>(size));
                break;
            }
            if (errno != ERANGE || value.size() >= largest_attribute_list) return std::nullopt;
            value.resize(value.size() * 4);
        }
        attributes.emplace_back(name, value);
    }
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

// Gives `to` exactly the extended attributes of `from`: those it has of its own
// (an ACL the directory hands down to new files) go, the file's are set where
// they differ.  False when that is not allowed or cannot be seen to hold.
bool copy_attributes(int from, int to) {
    const auto wanted = attributes_of(from);
    const auto present = attributes_of(to);
    if (!wanted || !present) return false;
    if (*wanted == *present) return true;
    for (const auto& attribute : *present) {
        const std::string& name = attribute.first;
        const bool kept = std::any_of(wanted->begin(), wanted->end(), [&](const auto& w) { return w.first == name; });
        if (!kept && ::fremovexattr(to, name.c_str()) != 0) return false;
    }
    for (const auto& attribute : *wanted) {
        if (std::find(present->begin(), present->end(), attribute) != present->end()) continue;
        const auto& [name, value] = attribute;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

bool same_attributes(int one, int other) {
    const auto first = attributes_of(one);
    return first && attributes_of(other) == first;
}
#else
bool copy_attributes(int, int) { return true; }
bool same_attributes(int, int) { return true; }
#endif

// Whether `name` is one of the copies a write makes of `file`: file.XXXXXX.
bool is_copy_name(std::string_view name, std::string_view file) {
    constexpr std::size_t tag = 6;
    if (name.size() != file.size() + 1 + tag || name.substr(0, file.size()) != file || name[file.size()] != '.') {
        return false;
    }
    return std::all_of(name.end() - tag, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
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
        held_exclusive_ = false;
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
    if (!S_ISREG(status.st_mode) || !replace_whole(first, records, status)) write_in_place(first, records);
    // Under the hold no other game writes a copy of its own but behind a lock.
    if (held_ && held_exclusive_ && S_ISREG(status.st_mode)) {
        char* resolved = ::realpath(path_.c_str(), nullptr);
        if (resolved != nullptr) {
            remove_stale_copies(resolved);
            std::free(resolved);
        }
    }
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
    // Another name of the file (a hard link) would keep the old records.
    if (status.st_nlink > 1) return false;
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
    // Locked from its first moment, so that no other game takes it for a copy a
    // killed game left behind.
    if (::flock(fresh, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
        // Not ours after all: someone else had it first.
        ::close(fresh);
        return false;
    }
    // Takes back what was begun: the new file goes (it is this run's own), and
    // the file stays as it was.  False: the records go in place instead.
    const auto give_up = [&](int error) -> bool {
        ::close(fresh);
        ::unlink(new_path.c_str());
        if (no_room_for_a_copy(error) || cannot_take_the_place(error)) return false;
        fail(error);
    };

    // The owner (allowed to root) and the group (allowed to a member of it) of
    // the old file, its extended attributes, then its mode, since a change of
    // owner clears some of its bits and the mode sets an ACL's mask.  Where any of
    // them cannot be had, the file is changed in place and keeps them all.
    if (::fchown(fresh, status.st_uid, status.st_gid) != 0) {
        if (::fchown(fresh, static_cast<uid_t>(-1), status.st_gid) != 0) {
        }
    }
    if (!copy_attributes(fd_, fresh)) return give_up(EPERM);
    if (::fchmod(fresh, status.st_mode & 07777) != 0) return give_up(errno);
    struct stat made {};
    if (::fstat(fresh, &made) != 0) return give_up(errno);
    if (made.st_uid != status.st_uid || made.st_gid != status.st_gid ||
        (made.st_mode & 07777) != (status.st_mode & 07777) || !same_attributes(fd_, fresh)) {
        return give_up(EPERM);
    }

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
    // The copy's lock is exclusive; a shared hold goes over to it as it is.
    if (held_ && !held_exclusive_ && ::flock(fresh, LOCK_SH | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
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
    if (!held_) ::flock(fd_, LOCK_UN);
    return true;
}

void remove_stale_copies(const std::string& real_path) noexcept {
    const std::string file = base_name_of(real_path);
    const int directory = ::open(directory_of(real_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!is_copy_name(name, file)) continue;
        const int copy = ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (copy < 0) continue;
        struct stat opened {};
        struct stat named {};
        // A copy whose lock another game has is being written; the name must still
        // lead to the file locked, or a new copy may have taken it meanwhile.
        if (::fstat(copy, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(copy, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            ::unlinkat(directory, name.c_str(), 0);
        }
        ::close(copy);
    }
    ::closedir(listing);
}

void PosixRecordFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    held_ = false;
    if (::close(fd) != 0 && errno != EINTR) throw Failure(failure_number_from_errno(errno), "closing " + path_);
}

void PosixRecordFile::hold(FileHold kind) {
    if (!acquire(kind, hold_wait_seconds_)) throw FileBusy("waiting for " + path_);
}

bool PosixRecordFile::try_hold(FileHold kind) { return acquire(kind, 0); }

bool PosixRecordFile::acquire(FileHold kind, double wait_seconds) {
    require_open();
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(wait_seconds);
    auto nap = std::chrono::milliseconds(1);
    const int operation = (kind == FileHold::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd_, operation) != 0) {
            if (errno == EINTR) continue;
            // A file system without locks: the file is used as it was before games
            // held it.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return true;
            if (errno != EWOULDBLOCK) fail(errno);
            // Another game holds it, for a few milliseconds as a rule.  The wait
            // sleeps between tries and ends, never in a hang.
            if (clock::now() >= deadline) return false;
            std::this_thread::sleep_for(nap);
            nap = std::min(nap * 2, std::chrono::milliseconds(50));
            continue;
        }
        held_ = true;
        held_exclusive_ = kind == FileHold::exclusive;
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
            if (named.st_dev == open_file.st_dev && named.st_ino == open_file.st_ino) return true;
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

bool PosixFileSystem::exists(const std::string& name) {
    struct stat status {};
    return ::stat(path_of(name).c_str(), &status) == 0;
}

void PosixFileSystem::remove(const std::string& name) {
    const std::string path = path_of(name);
    if (::unlink(path.c_str()) != 0) throw Failure(failure_number_from_errno(errno), "deleting " + path);
}

}  // namespace sapperon

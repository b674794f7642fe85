#include "platform/posix_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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
    if (S_ISREG(status.st_mode)) {
        replace_whole(first, records, status);
    } else {
        write_in_place(first, records);
    }
}

void PosixRecordFile::write_in_place(int first, std::span<const Record> records) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!write_at(fd_, records[r].data(), record_size, offset_of(first + static_cast<int>(r)))) fail(errno);
    }
}

void PosixRecordFile::replace_whole(int first, std::span<const Record> records, const struct stat& status) {
    // The file the name leads to, past any links: the new content goes beside it.
    char* resolved = ::realpath(path_.c_str(), nullptr);
    if (resolved == nullptr) fail(errno);
    const std::string real_path = resolved;
    std::free(resolved);
    const std::string new_path = real_path + ".new";

    const auto old_size = static_cast<std::size_t>(status.st_size);
    const std::size_t start = static_cast<std::size_t>(offset_of(first));
    const std::size_t end = start + records.size() * record_size;
    std::vector<std::uint8_t> content(std::max(old_size, end), 0);
    if (read_at(fd_, content.data(), old_size, 0) < 0) fail(errno);
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::copy(records[r].begin(), records[r].end(),
                  content.begin() + static_cast<std::ptrdiff_t>(start + r * record_size));
    }

    // A file left behind by a run that was stopped half way is thrown away.
    if (::unlink(new_path.c_str()) != 0 && errno != ENOENT) fail(errno);
    const int fresh = ::open(new_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fresh < 0) fail(errno);
    const auto abandon = [&](int error) {
        ::close(fresh);
        ::unlink(new_path.c_str());
        fail(error);
    };
    if (::fchmod(fresh, status.st_mode & 07777) != 0) abandon(errno);
    if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
        // Keeps the owner where that is allowed; a file of our own is fine as well.
        [[maybe_unused]] const int ignored = ::fchown(fresh, status.st_uid, status.st_gid);
    }
    if (!write_at(fresh, content.data(), content.size(), 0)) abandon(errno);
    if (::fsync(fresh) != 0) abandon(errno);
    if (::rename(new_path.c_str(), real_path.c_str()) != 0) abandon(errno);

    // The new name is in place; making the directory's change durable is done as
    // well as the file system allows, and cannot undo the write any more.
    const int directory = ::open(directory_of(real_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    ::close(fd_);
    fd_ = fresh;
}

void PosixRecordFile::close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw Failure(failure_number_from_errno(errno), "closing " + path_);
}

std::string PosixFileSystem::path_of(const std::string& name) const {
    if (directory_.empty() || (!name.empty() && name[0] == '/')) return name;
    return directory_ + "/" + name;
}

std::unique_ptr<RecordFile> PosixFileSystem::open(const std::string& name) {
    const std::string path = path_of(name);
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
    return std::make_unique<PosixRecordFile>(fd, path);
}

void PosixFileSystem::remove(const std::string& name) {
    const std::string path = path_of(name);
    if (::unlink(path.c_str()) != 0) throw Failure(failure_number_from_errno(errno), "deleting " + path);
}

}  // namespace sapperon

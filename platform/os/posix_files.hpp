#pragma once
// The record file on a POSIX system: real files, by default in the current
// directory.  A failing system call becomes a Failure with the number that
// failure_number_from_errno gives its errno.
#include <memory>
#include <span>
#include <string>

#include "platform/record_file.hpp"

struct stat;

namespace sapperon {

class PosixRecordFile : public RecordFile {
public:
    // Takes over an open descriptor of the file reached by `path`; a hold waits
    // up to hold_wait_seconds for another game to let go.
    PosixRecordFile(int descriptor, std::string path, double hold_wait_seconds = file_hold_wait_seconds)
        : fd_(descriptor), path_(std::move(path)), hold_wait_seconds_(hold_wait_seconds) {}
    PosixRecordFile(const PosixRecordFile&) = delete;
    PosixRecordFile& operator=(const PosixRecordFile&) = delete;
    ~PosixRecordFile() override;

    bool read(int n, Record& record) override;
    // A regular file is copied into a new file of a name of its own beside it
    // (NAME.XXXXXX: holes stay holes, and nothing of it is held in memory), the
    // records are written into the copy, and the copy then replaces the file, so
    // that the change happens at once or not at all.  The copy is used only when
    // it is the file's equal in all but its records: the same owner, group and
    // mode, the same extended attributes (an ACL among them), and no other name
    // (hard link) of the file that it would leave behind.  Otherwise, and where no
    // copy can be made (no space for it, a directory that may not be written) or
    // it cannot take the file's place (a file mounted on its name), the changed
    // records are written in place and flushed instead; so is anything else (a
    // device behind a link).  A write that runs out of space closes the file
    // before it fails.  A write under an exclusive hold then removes the copies
    // that games killed half way through a write left beside the file.
    void write(int first, std::span<const Record> records) override;
    void close() override;
    // An advisory lock (flock) on the open file; see RecordFile.  A file system
    // without locks gets no hold, as before there were any.
    void hold(FileHold kind) override;
    bool try_hold(FileHold kind) override;
    void release() noexcept override;

    [[nodiscard]] bool is_open() const { return fd_ >= 0; }
    [[nodiscard]] int descriptor() const { return fd_; }

private:
    void require_open() const;
    // Writes the records that differ from what the file holds, then flushes.
    void write_in_place(int first, std::span<const Record> records);
    // status: what fstat said of the open file just now.  False (and nothing
    // changed) when no copy could be made or it could not take the file's place.
    bool replace_whole(int first, std::span<const Record> records, const struct stat& status);
    // Takes the lock, trying for up to wait_seconds; false when another game kept it.
    bool acquire(FileHold kind, double wait_seconds);
    [[noreturn]] void fail(int error);

    int fd_;
    std::string path_;
    double hold_wait_seconds_;
    bool held_ = false;
    bool held_exclusive_ = false;
};

class PosixFileSystem : public FileSystem {
public:
    // Names are taken relative to `directory`; empty means the current directory.
    // A hold waits up to hold_wait_seconds for another game to let go.
    explicit PosixFileSystem(std::string directory = {}, double hold_wait_seconds = file_hold_wait_seconds)
        : directory_(std::move(directory)), hold_wait_seconds_(hold_wait_seconds) {}

    // Opens the file for reading and writing, creating it empty (mode 0644, less
    // the umask) when it is missing.
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;
    bool exists(const std::string& name) override;

    [[nodiscard]] std::string path_of(const std::string& name) const;

private:
    std::string directory_;
    double hold_wait_seconds_;
};

// Removes the copies NAME.XXXXXX (six letters or digits, as a write makes them)
// of the file at `real_path` that no live game is writing: a writer holds a lock
// on its copy from its first moment, so a copy whose lock can be had is one that
// a killed game left.  Only regular files of that pattern; nothing else is
// touched, and nothing that fails stops the game.
void remove_stale_copies(const std::string& real_path) noexcept;

// Opens (creating it empty, mode 0644 less the umask) the file at path for reading
// and writing; a pipe or socket there fails with path_file_access_error.
int open_record_file(const std::string& path);

}  // namespace sapperon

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
    // Takes over an open descriptor of the file reached by `path`.
    PosixRecordFile(int descriptor, std::string path) : fd_(descriptor), path_(std::move(path)) {}
    PosixRecordFile(const PosixRecordFile&) = delete;
    PosixRecordFile& operator=(const PosixRecordFile&) = delete;
    ~PosixRecordFile() override;

    bool read(int n, Record& record) override;
    // A regular file is rewritten whole into a file beside it, which then replaces
    // it, so that the change happens at once or not at all.  Anything else (a
    // device behind a link) is written in place.  A write that runs out of space
    // closes the file before it fails.
    void write(int first, std::span<const Record> records) override;
    void close() override;

    [[nodiscard]] bool is_open() const { return fd_ >= 0; }

private:
    void require_open() const;
    void write_in_place(int first, std::span<const Record> records);
    // status: what fstat said of the open file just now.
    void replace_whole(int first, std::span<const Record> records, const struct stat& status);
    [[noreturn]] void fail(int error);

    int fd_;
    std::string path_;
};

class PosixFileSystem : public FileSystem {
public:
    // Names are taken relative to `directory`; empty means the current directory.
    explicit PosixFileSystem(std::string directory = {}) : directory_(std::move(directory)) {}

    // Opens the file for reading and writing, creating it empty (mode 0644, less
    // the umask) when it is missing.
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;

    [[nodiscard]] std::string path_of(const std::string& name) const;

private:
    std::string directory_;
};

}  // namespace sapperon

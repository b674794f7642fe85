/*
 * Keeps fixed-size records in ordinary files through C stdio. The file system opens a FILE and
 * hands it to a record file, which owns it from then on and seeks before each transfer. Failed
 * opens, seeks, writes and removals are thrown as Failure, made from errno.
 */
#pragma once
// A plain file system in the current directory for the desktop game, until the
// shared one is in place.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/failure.hpp"
#include "platform/record_file.hpp"

namespace sapperon::sdl {

class StandInRecordFile : public RecordFile {
public:
    explicit StandInRecordFile(std::FILE* file) : file_(file) {}
    ~StandInRecordFile() override { close(); }
    bool read(int n, Record& record) override {
        // Cleared first, so bytes beyond the end of the file read as zero; an incomplete record
        // gives false, not an exception.
        record.fill(0);
        // Records count from 1: record 3 starts at 2 * record_size.
        if (std::fseek(file_, static_cast<long>(n - 1) * static_cast<long>(record_size), SEEK_SET) != 0) {
            throw Failure(failure_number_from_errno(errno));
        }
        return std::fread(record.data(), 1, record.size(), file_) == record.size();
    }
    void write(int first, std::span<const Record> records) override {
        if (std::fseek(file_, static_cast<long>(first - 1) * static_cast<long>(record_size), SEEK_SET) != 0) {
            throw Failure(failure_number_from_errno(errno));
        }
        for (const Record& record : records) {
            if (std::fwrite(record.data(), 1, record.size(), file_) != record.size()) {
                throw Failure(failure_number_from_errno(errno));
            }
        }
        // Pushes the buffered records out now, so that an error is thrown from this call.
        if (std::fflush(file_) != 0) throw Failure(failure_number_from_errno(errno));
    }
    void close() override {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }

private:
    // Owned; null after close(), when read() and write() must no longer be called.
    std::FILE* file_;
};

class StandInFileSystem : public FileSystem {
public:
    std::unique_ptr<RecordFile> open(const std::string& name) override {
        std::FILE* file = std::fopen(name.c_str(), "r+b");
        // "w+b" empties an existing file, so it is used only when there is none.
        if (file == nullptr && errno == ENOENT) file = std::fopen(name.c_str(), "w+b");
        if (file == nullptr) throw Failure(failure_number_from_errno(errno));
        return std::make_unique<StandInRecordFile>(file);
    }
    void remove(const std::string& name) override {
        if (std::remove(name.c_str()) != 0) throw Failure(failure_number_from_errno(errno));
    }
};

}  // namespace sapperon::sdl

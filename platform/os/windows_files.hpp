#pragma once
// The record file on Windows: real files, by default in the current directory.
// A failing call becomes a Failure with the number that
// failure_number_from_windows_error gives its error code.
//
// Two games may run at once and share the file.  Windows cannot replace a file
// that another program holds open, so the file is held open only for the length
// of one operation, and every operation runs under a lock that all games take for
// the same file: a named mutex, which Windows gives up by itself when a game that
// holds it dies.  (A LockFileEx lock belongs to one file, and a save replaces the
// file with a new one; a lock file of its own would be a second file beside the
// highscores.)
#include <memory>
#include <span>
#include <string>

#include "platform/record_file.hpp"

namespace sapperon::windows {

// The lock of one file, shared by every game on this desktop that opens it.
class FileLock {
public:
    explicit FileLock(const std::wstring& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits for the lock; throws the disk-not-ready Failure when another game
    // keeps it for longer than a few seconds.
    void acquire();
    void release();

    // How long acquire waits.
    static constexpr unsigned long wait_milliseconds = 10'000;

private:
    void* mutex_ = nullptr;
};

class WindowsRecordFile : public RecordFile {
public:
    explicit WindowsRecordFile(std::wstring path, std::string name);

    bool read(int n, Record& record) override;
    // A file on a disk is rewritten whole into a new file beside it (under a name
    // no other game uses), flushed, and moved over the old one, so that the change
    // happens at once or not at all.  Anything else (a device), and a file too big
    // to copy, is written in place.  A write that runs out of space closes the file
    // before it fails.
    void write(int first, std::span<const Record> records) override;
    void close() override {
        release();
        open_ = false;
    }
    // A hold is the same lock as every single operation takes: Windows lets the
    // game that has it take it again, so the reads and the write of a save run
    // inside one hold.  A shared hold is as exclusive as the other kind here.
    void hold(FileHold kind) override;
    void release() noexcept override;
    ~WindowsRecordFile() override { release(); }

    [[nodiscard]] bool is_open() const { return open_; }

    // A file bigger than this (more than all the records a game can reach) is
    // written in place: copying it whole for each save would cost too much.
    static constexpr unsigned long long largest_copied_file = 4ULL << 20;

private:
    void require_open() const;
    [[noreturn]] void fail(unsigned long error, const char* doing);

    std::wstring path_;
    std::string name_;  // for messages
    std::unique_ptr<FileLock> lock_;
    bool open_ = true;
    bool held_ = false;
    unsigned temporary_count_ = 0;
};

class WindowsFileSystem : public FileSystem {
public:
    // Names are taken relative to `directory` (UTF-8); empty means the current directory.
    explicit WindowsFileSystem(std::string directory = {}) : directory_(std::move(directory)) {}

    // Opens the file for reading and writing, creating it empty when it is missing.
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;

    [[nodiscard]] std::string path_of(const std::string& name) const;

private:
    std::string directory_;
};

}  // namespace sapperon::windows

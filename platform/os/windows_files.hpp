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
    // acquire waits up to wait_ms for another game to let go.
    explicit FileLock(const std::wstring& path, unsigned long wait_ms = wait_milliseconds);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits for the lock; throws FileBusy when another game keeps it for longer
    // than the wait.
    void acquire();
    // Takes the lock if no other game has it; whether it did.
    bool try_acquire();
    void release();

    // How long acquire waits unless told otherwise.
    static constexpr unsigned long wait_milliseconds = 10'000;

private:
    void* mutex_ = nullptr;
    unsigned long wait_ms_;
};

class WindowsRecordFile : public RecordFile {
public:
    explicit WindowsRecordFile(std::wstring path, std::string name,
                               unsigned long hold_wait_ms = FileLock::wait_milliseconds);

    bool read(int n, Record& record) override;
    // A file on a disk is rewritten whole into a new file beside it (under a name
    // no other game uses, NAME.PID-N.new), flushed, and put in the old one's place
    // with its security (owner, ACL) and attributes, so that the change happens at
    // once or not at all.  Where no new file may be made, or it cannot take the
    // old one's place, the records are written in place; so is anything else (a
    // device) and a file too big to copy.  A write that runs out of space closes
    // the file before it fails.  A write under a hold then removes the new files
    // that games killed half way left.
    void write(int first, std::span<const Record> records) override;
    void close() override {
        release();
        open_ = false;
    }
    // A hold is the same lock as every single operation takes: Windows lets the
    // game that has it take it again, so the reads and the write of a save run
    // inside one hold.  A shared hold is as exclusive as the other kind here.
    void hold(FileHold kind) override;
    bool try_hold(FileHold kind) override;
    void release() noexcept override;
    ~WindowsRecordFile() override { release(); }

    [[nodiscard]] bool is_open() const { return open_; }

    // A file bigger than this (more than all the records a game can reach) is
    // written in place: copying it whole for each save would cost too much.
    static constexpr unsigned long long largest_copied_file = 4ULL << 20;

private:
    void require_open() const;
    [[noreturn]] void fail(unsigned long error, const char* doing);
    void remove_stale_copies() noexcept;

    std::wstring path_;
    std::string name_;  // for messages
    std::unique_ptr<FileLock> lock_;
    bool open_ = true;
    bool held_ = false;
    unsigned temporary_count_ = 0;
};

class WindowsFileSystem : public FileSystem {
public:
    // Names are taken relative to `directory` (UTF-8); empty means the current
    // directory.  A hold waits up to hold_wait_ms for another game to let go.
    explicit WindowsFileSystem(std::string directory = {}, unsigned long hold_wait_ms = FileLock::wait_milliseconds)
        : directory_(std::move(directory)), hold_wait_ms_(hold_wait_ms) {}

    // Opens the file for reading and writing, creating it empty when it is missing.
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;
    bool exists(const std::string& name) override;

    [[nodiscard]] std::string path_of(const std::string& name) const;

private:
    std::string directory_;
    unsigned long hold_wait_ms_;
};

}  // namespace sapperon::windows

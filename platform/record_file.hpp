#pragma once
// A file of fixed 128-byte records, reached by record number (from 1).  Every
// operation that fails throws a Failure carrying its failure number.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/failure.hpp"

namespace sapperon {

inline constexpr std::size_t record_size = 128;
using Record = std::array<std::uint8_t, record_size>;

// Record numbers run from 1 to this; others fail with bad_record_number.  It
// keeps a stray record number from growing the file without bound.
inline constexpr int max_record_number = 32767;

// Throws the bad_record_number Failure unless records first to first + count - 1
// all have valid numbers.
void check_record_numbers(int first, std::size_t count);

// How a game holds the file while it works on it: other games on the machine
// may read beside a shared hold, but wait for an exclusive one to end.
enum class FileHold { shared, exclusive };

// How long a game waits for another one to let go of the file before it gives up
// with the failure disk_not_ready.  Games hold the file for a few milliseconds.
// The file systems take their wait as a parameter; this is what the game uses.
inline constexpr double file_hold_wait_seconds = 5.0;

// The failure of a hold that another game kept for longer than the wait (it may
// be stopped, or its machine suspended): disk_not_ready, told apart from other
// failures of that number so that the highscores can go on without the hold.
struct FileBusy : Failure {
    explicit FileBusy(const std::string& what) : Failure(failure_number::disk_not_ready, what) {}
};

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Reads record n.  Bytes beyond the end of the file read as zero; the result
    // says whether the whole record lay within the file.
    virtual bool read(int n, Record& record) = 0;
    // Writes the records first, first + 1, ... as one change: afterwards the file
    // holds all of them, or, when the write fails or the program is stopped half
    // way, exactly what it held before.  Writing past the end extends the file.
    virtual void write(int first, std::span<const Record> records) = 0;
    // Closing twice is harmless.  Closing lets go of a hold.
    virtual void close() = 0;

    // Keeps the other games that share the file from changing it (shared) or from
    // reading or changing it (exclusive) until release().  A change of the file
    // is read, changed and written under one exclusive hold, so that no game
    // writes over what another wrote meanwhile.  When the name now leads to
    // another file than the one that is open (another game replaced it, or it
    // was removed), the hold follows the name: from here on this object reads
    // and writes the file the name leads to now, created empty when it is
    // missing.  Fails with FileBusy when the hold cannot be had within the file
    // system's wait.  Files that only this program can reach (in memory) have no
    // one to hold them against and keep these as they are; a backend of files
    // that other programs share must give hold, try_hold and release.
    virtual void hold(FileHold kind) { (void)kind; }
    // Like hold, without waiting: false (and no hold) when another game has it.
    virtual bool try_hold(FileHold kind) {
        hold(kind);
        return true;
    }
    // Lets go of the hold; harmless without one.  Never fails.
    virtual void release() noexcept {}
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens the file for reading and writing, creating it empty when it is missing.
    virtual std::unique_ptr<RecordFile> open(const std::string& name) = 0;
    virtual void remove(const std::string& name) = 0;
    // Whether a file of that name is there; never fails (false when that cannot
    // be told).  A file system that cannot tell says false.
    virtual bool exists(const std::string& name) {
        (void)name;
        return false;
    }
};

}  // namespace sapperon

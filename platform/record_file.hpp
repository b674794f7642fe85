#pragma once
// A file of fixed 128-byte records, reached by record number (from 1).  Every
// operation that fails throws a Failure carrying its failure number.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace sapperon {

inline constexpr std::size_t record_size = 128;
using Record = std::array<std::uint8_t, record_size>;

// Record numbers run from 1 to this; others fail with bad_record_number.  It
// keeps a stray record number from growing the file without bound.
inline constexpr int max_record_number = 32767;

// Throws the bad_record_number Failure unless records first to first + count - 1
// all have valid numbers.
void check_record_numbers(int first, std::size_t count);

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
    // Closing twice is harmless.
    virtual void close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens the file for reading and writing, creating it empty when it is missing.
    virtual std::unique_ptr<RecordFile> open(const std::string& name) = 0;
    virtual void remove(const std::string& name) = 0;
};

}  // namespace sapperon

/*
 * Keeps named files of fixed-size records as vectors of bytes in memory. A File holds just its
 * name and a reference to the MemoryFiles, so that several opened on one name share the same
 * contents, and the MemoryFiles must outlive them. Reading, writing and opening go through
 * bytes(), which makes a missing file, so each of them brings a removed name back into existence.
 */
#include "platform/replay/memory_files.hpp"

#include <algorithm>

#include "platform/failure.hpp"

namespace sapperon::replay {

// An open file finds its bytes by its name at every operation, so that it follows
// the name as a real file's hold does (a removed file comes back empty).
class MemoryFiles::File : public RecordFile {
public:
    File(MemoryFiles& files, std::string name) : files_(files), name_(std::move(name)) {}
    bool read(int n, Record& record) override {
        const std::vector<std::uint8_t>& bytes = files_.bytes(name_);
        // Cleared before the tests, so that a failed read leaves zeros and not the caller's old
        // data. A last record cut short gives the bytes it has, zeros after them, and false.
        record.fill(0);
        if (n < 1) return false;
        const std::size_t start = static_cast<std::size_t>(n - 1) * record_size;
        if (start >= bytes.size()) return false;
        const std::size_t end = std::min(bytes.size(), start + record_size);
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end),
                  record.begin());
        return end == start + record_size;
    }
    void write(int first, std::span<const Record> records) override {
        // Records count from 1 to 32767: one record at 32767 passes, two there throw, before the
        // file is touched.
        if (first < 1 || first + static_cast<long>(records.size()) > 32768) {
            throw Failure(failure_number::bad_record_number, "write");
        }
        std::vector<std::uint8_t>& bytes = files_.bytes(name_);
        const std::size_t start = static_cast<std::size_t>(first - 1) * record_size;
        const std::size_t end = start + records.size() * record_size;
        // Writing past the end fills the gap with zeros; a write never shortens the file.
        if (bytes.size() < end) bytes.resize(end, 0);
        for (std::size_t r = 0; r < records.size(); ++r) {
            std::copy(records[r].begin(), records[r].end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(start + r * record_size));
        }
        // Counts calls, not records; a write that threw is not counted.
        ++files_.writes_;
    }
    void close() override {}

private:
    MemoryFiles& files_;
    std::string name_;
};

std::unique_ptr<RecordFile> MemoryFiles::open(const std::string& name) {
    (void)bytes(name);
    return std::make_unique<File>(*this, name);
}

void MemoryFiles::remove(const std::string& name) {
    if (const auto found = find(name); found != files_.end()) files_.erase(found);
}

// Asks find and not bytes, which would create the file by looking.
bool MemoryFiles::exists(const std::string& name) { return find(name) != files_.end(); }

// The reference holds only until a file is added or removed, as both can move the entries of the
// list.
std::vector<std::uint8_t>& MemoryFiles::bytes(const std::string& name) {
    auto found = find(name);
    if (found == files_.end()) {
        files_.push_back(Named{name, {}});
        // push_back may have moved the list, which leaves the old iterator invalid.
        found = files_.end() - 1;
    }
    return found->bytes;
}

std::vector<MemoryFiles::Named>::iterator MemoryFiles::find(const std::string& name) {
    return std::find_if(files_.begin(), files_.end(), [&](const Named& file) { return file.name == name; });
}

}  // namespace sapperon::replay

#include "platform/replay/memory_files.hpp"

#include <algorithm>

#include "platform/failure.hpp"

namespace sapperon::replay {

namespace {

class File : public RecordFile {
public:
    explicit File(std::vector<Record>& records) : records_(records) {}
    bool read(int n, Record& record) override {
        const bool inside = n >= 1 && static_cast<std::size_t>(n) <= records_.size();
        record = inside ? records_[static_cast<std::size_t>(n) - 1] : Record{};
        return inside;
    }
    void write(int first, std::span<const Record> records) override {
        if (first < 1 || first + static_cast<long>(records.size()) > 32768) {
            throw Failure(failure_number::bad_record_number, "write");
        }
        const auto end = static_cast<std::size_t>(first - 1) + records.size();
        if (records_.size() < end) records_.resize(end, Record{});
        std::copy(records.begin(), records.end(), records_.begin() + first - 1);
    }
    void close() override {}

private:
    std::vector<Record>& records_;
};

}  // namespace

std::unique_ptr<RecordFile> MemoryFiles::open(const std::string& name) {
    auto found = find(name);
    if (found == files_.end()) {
        files_.push_back(std::make_unique<Named>(Named{name, {}}));
        found = files_.end() - 1;
    }
    return std::make_unique<File>((*found)->records);
}

void MemoryFiles::remove(const std::string& name) {
    if (const auto found = find(name); found != files_.end()) files_.erase(found);
}

std::vector<std::unique_ptr<MemoryFiles::Named>>::iterator MemoryFiles::find(const std::string& name) {
    return std::find_if(files_.begin(), files_.end(), [&](const auto& file) { return file->name == name; });
}

}  // namespace sapperon::replay

#include "platform/web/stored_file.hpp"

#include <algorithm>
#include <array>

#include "platform/failure.hpp"

namespace sapperon::web {

namespace {

// The file as it was when it was opened, changed by its own writes.  Every write
// stores the whole file again.
class StoredRecordFile : public RecordFile {
public:
    StoredRecordFile(ValueStore& store, std::string name, std::vector<std::uint8_t> bytes)
        : store_(store), name_(std::move(name)), bytes_(std::move(bytes)) {}
    StoredRecordFile(const StoredRecordFile&) = delete;
    StoredRecordFile& operator=(const StoredRecordFile&) = delete;
    ~StoredRecordFile() override { release(); }

    bool read(int n, Record& record) override {
        check(n);
        record.fill(0);
        // Records count from 1, so record 3 starts at byte 2 * record_size.
        const std::size_t start = static_cast<std::size_t>(n - 1) * record_size;
        if (start < bytes_.size()) {
            const std::size_t count = std::min(record_size, bytes_.size() - start);
            std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), count, record.begin());
        }
        // True only when the whole record lies in the file; a record cut short by the end keeps
        // its zeros after the last byte and gives false.
        return start + record_size <= bytes_.size();
    }

    void write(int first, std::span<const Record> records) override {
        check(first);
        std::vector<std::uint8_t> changed = bytes_;
        const std::size_t start = static_cast<std::size_t>(first - 1) * record_size;
        const std::size_t end = start + records.size() * record_size;
        if (changed.size() < end) changed.resize(end, 0);
        for (std::size_t r = 0; r < records.size(); ++r)
            std::copy(records[r].begin(), records[r].end(),
                      changed.begin() + static_cast<std::ptrdiff_t>(start + r * record_size));
        try {
            store_.set(name_, changed);
        } catch (const Failure& failure) {
            // A write that does not fit closes the file, as a full disk does.
            if (failure.number == failure_number::disk_full) close();
            throw;
        }
        bytes_ = std::move(changed);
    }

    void close() override {
        release();
        open_ = false;
    }

    // The value is read anew under the hold: another tab may have stored a new
    // file since this one was opened.
    void hold(FileHold kind) override {
        if (!open_) throw Failure(failure_number::path_file_access_error, "file closed");
        store_.hold(name_, kind);
        held_ = true;
        try {
            std::optional<std::vector<std::uint8_t>> value = store_.get(name_);
            if (!value) {
                value.emplace();
                store_.set(name_, *value);
            }
            bytes_ = std::move(*value);
        } catch (...) {
            release();
            throw;
        }
    }

    void release() noexcept override {
        // close and the destructor come here too, so a hold already let go must not be let go
        // again.
        if (!held_) return;
        held_ = false;
        store_.let_go(name_);
    }

private:
    void check(int n) const {
        if (!open_) throw Failure(failure_number::path_file_access_error, "file closed");
        if (n < 1) throw Failure(failure_number::bad_record_number, "record number");
    }

    // Not owned: the store must outlive the file, whose destructor may still call let_go.
    ValueStore& store_;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    bool open_ = true;
    bool held_ = false;
};

}  // namespace

std::unique_ptr<RecordFile> StoredFileSystem::open(const std::string& name) {
    std::optional<std::vector<std::uint8_t>> value = store_.get(name);
    if (!value) {
        // A missing file is created empty, as on a disk.
        value.emplace();
        store_.set(name, *value);
    }
    return std::make_unique<StoredRecordFile>(store_, name, std::move(*value));
}

void StoredFileSystem::remove(const std::string& name) { store_.remove(name); }

}  // namespace sapperon::web

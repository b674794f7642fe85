#include "platform/web/stored_file.hpp"

#include <algorithm>
#include <array>

#include "platform/failure.hpp"

namespace sapperon::web {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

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
        const std::size_t start = static_cast<std::size_t>(n - 1) * record_size;
        if (start < bytes_.size()) {
            const std::size_t count = std::min(record_size, bytes_.size() - start);
            std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), count, record.begin());
        }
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
            store_.set(name_, base64_encode(changed));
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
            std::optional<std::string> value = store_.get(name_);
            if (!value) {
                store_.set(name_, std::string());
                value.emplace();
            }
            bytes_ = base64_decode(*value);
        } catch (...) {
            release();
            throw;
        }
    }

    void release() noexcept override {
        if (!held_) return;
        held_ = false;
        store_.let_go(name_);
    }

private:
    void check(int n) const {
        if (!open_) throw Failure(failure_number::path_file_access_error, "file closed");
        if (n < 1) throw Failure(failure_number::bad_record_number, "record number");
    }

    ValueStore& store_;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    bool open_ = true;
    bool held_ = false;
};

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0U) |
                                    (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0U);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? alphabet[group & 63] : '=';
    }
    return text;
}

std::vector<std::uint8_t> base64_decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        const int value = sextet(c);
        if (value < 0) continue;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            group &= (1U << bits) - 1;
        }
    }
    return bytes;
}

std::unique_ptr<RecordFile> StoredFileSystem::open(const std::string& name) {
    std::optional<std::string> value = store_.get(name);
    if (!value) {
        // A missing file is created empty, as on a disk.
        store_.set(name, std::string());
        value.emplace();
    }
    return std::make_unique<StoredRecordFile>(store_, name, base64_decode(*value));
}

void StoredFileSystem::remove(const std::string& name) { store_.remove(name); }

}  // namespace sapperon::web

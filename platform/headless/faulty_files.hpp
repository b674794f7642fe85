#pragma once
// A file system that passes every operation on to a real one, except those a test
// has told it to fail: the next operation of a kind fails with a given number.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/queue.hpp"
#include "platform/record_file.hpp"

namespace sapperon::headless {

enum class FileOperation { open, read, write, close, remove };
inline constexpr std::size_t file_operation_count = 5;

// "open", "read", "write", "close", "delete".
std::string_view file_operation_name(FileOperation operation);
std::optional<FileOperation> file_operation_from_name(std::string_view name);

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& real) : real_(real) {}

    // The next operation of this kind that no earlier order has claimed fails with
    // `number` instead of happening.  A failed write with the disk-full number
    // closes the file first, as a real one does.
    void fail_next(FileOperation operation, int number);
    [[nodiscard]] std::size_t pending(FileOperation operation) const;

    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;
    bool exists(const std::string& name) override { return real_.exists(name); }

    // Throws the failure ordered for this kind of operation, if there is one.
    void maybe_fail(FileOperation operation);
    // The failure number ordered for this kind, taken off the list.
    std::optional<int> take(FileOperation operation);

private:
    FileSystem& real_;
    std::array<Queue<int>, file_operation_count> orders_;
};

class FaultyRecordFile : public RecordFile {
public:
    FaultyRecordFile(FaultyFileSystem& files, std::unique_ptr<RecordFile> real)
        : files_(files), real_(std::move(real)) {}

    bool read(int n, Record& record) override;
    void write(int first, std::span<const Record> records) override;
    // Closing a file that is closed already is no operation and fails nothing.
    void close() override;
    void hold(FileHold kind) override;
    bool try_hold(FileHold kind) override;
    void release() noexcept override;

private:
    FaultyFileSystem& files_;
    std::unique_ptr<RecordFile> real_;
    bool open_ = true;
};

}  // namespace sapperon::headless

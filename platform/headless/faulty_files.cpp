/*
 * Stands between the program and a real file system and makes chosen operations throw a numbered
 * Failure. The orders wait in one queue for each kind of operation. They belong to the file
 * system, and its open files draw on them through a reference, so the file system must outlive
 * those files.
 */
#include "platform/headless/faulty_files.hpp"

#include "platform/failure.hpp"

namespace sapperon::headless {

namespace {

// Indexed by the value of FileOperation, so the order must follow the enum; remove goes by the
// name "delete".
constexpr std::array<std::string_view, file_operation_count> operation_names = {"open", "read", "write", "close",
                                                                                "delete"};

std::size_t index_of(FileOperation operation) { return static_cast<std::size_t>(operation); }

}  // namespace

std::string_view file_operation_name(FileOperation operation) { return operation_names[index_of(operation)]; }

std::optional<FileOperation> file_operation_from_name(std::string_view name) {
    for (std::size_t i = 0; i < operation_names.size(); ++i) {
        if (operation_names[i] == name) return static_cast<FileOperation>(i);
    }
    return std::nullopt;
}

void FaultyFileSystem::fail_next(FileOperation operation, int number) { orders_[index_of(operation)].push(number); }

std::size_t FaultyFileSystem::pending(FileOperation operation) const { return orders_[index_of(operation)].size(); }

std::optional<int> FaultyFileSystem::take(FileOperation operation) {
    auto& list = orders_[index_of(operation)];
    if (list.empty()) return std::nullopt;
    return list.take();
}

// The order leaves its queue before the throw, so the same call tried again goes through unless
// another order follows.
void FaultyFileSystem::maybe_fail(FileOperation operation) {
    if (const auto number = take(operation)) {
        throw Failure(*number, std::string("ordered failure of ") + std::string(file_operation_name(operation)));
    }
}

std::unique_ptr<RecordFile> FaultyFileSystem::open(const std::string& name) {
    maybe_fail(FileOperation::open);
    return std::make_unique<FaultyRecordFile>(*this, real_.open(name));
}

void FaultyFileSystem::remove(const std::string& name) {
    maybe_fail(FileOperation::remove);
    real_.remove(name);
}

bool FaultyRecordFile::read(int n, Record& record) {
    files_.maybe_fail(FileOperation::read);
    return real_->read(n, record);
}

void FaultyRecordFile::write(int first, std::span<const Record> records) {
    if (const auto number = files_.take(FileOperation::write)) {
        // With open_ cleared here, a later close() returns at once and uses up no close order.
        if (*number == failure_number::disk_full && open_) {
            open_ = false;
            real_->close();
        }
        throw Failure(*number, "ordered failure of write");
    }
    try {
        real_->write(first, records);
    } catch (const Failure& failure) {
        if (failure.number == failure_number::disk_full) open_ = false;  // the real file closed itself
        throw;
    }
}

void FaultyRecordFile::close() {
    if (!open_) return;
    open_ = false;
    // Taken before the real close but thrown after it, so an ordered failure still leaves the real
    // file closed.
    const auto number = files_.take(FileOperation::close);
    real_->close();
    if (number) throw Failure(*number, "ordered failure of close");
}

void FaultyRecordFile::hold(FileHold kind) {
    if (open_) real_->hold(kind);
}

// A closed file counts as held without the real one being asked.
bool FaultyRecordFile::try_hold(FileHold kind) { return !open_ || real_->try_hold(kind); }

void FaultyRecordFile::release() noexcept { real_->release(); }

}  // namespace sapperon::headless

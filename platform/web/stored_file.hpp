#pragma once
// Record files kept as whole values in a store of named values, such as the
// browser's localStorage (which keeps each file's exact bytes in base64): each
// file is one value.  A write replaces the whole value in one step, so the file
// changes all at once or not at all.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/record_file.hpp"

namespace sapperon::web {

class ValueStore {
public:
    virtual ~ValueStore() = default;
    // The value kept under the name, or nothing.  A store that cannot be reached
    // throws a Failure.
    virtual std::optional<std::vector<std::uint8_t>> get(const std::string& name) = 0;
    // Replaces the value in one step; throws a Failure (61 when the store is
    // full, 70 when it is forbidden) and then keeps the old value.
    virtual void set(const std::string& name, std::span<const std::uint8_t> value) = 0;
    virtual void remove(const std::string& name) = 0;
    // Keeps the other programs that share the store (the game in another tab)
    // from changing the value (shared) or from reading or changing it (exclusive)
    // until let_go; fails with disk_not_ready when that cannot be had in
    // file_hold_wait_seconds.  A store only one program reaches does nothing.
    virtual void hold(const std::string& name, FileHold kind) {
        (void)name;
        (void)kind;
    }
    virtual void let_go(const std::string& name) noexcept { (void)name; }
};

class StoredFileSystem : public FileSystem {
public:
    explicit StoredFileSystem(ValueStore& store) : store_(store) {}
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;

private:
    ValueStore& store_;
};

}  // namespace sapperon::web

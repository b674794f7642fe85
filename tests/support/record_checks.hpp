#pragma once
// Small helpers for tests of record files.
#include <cstdint>
#include <functional>

#include "platform/failure.hpp"
#include "platform/record_file.hpp"

namespace sapperon::testing {

// A record whose every byte is `fill`.
inline Record record_of(std::uint8_t fill) {
    Record record{};
    record.fill(fill);
    return record;
}

// The failure number the operation throws, or 0 when it succeeds.
inline int failure_of(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

}  // namespace sapperon::testing

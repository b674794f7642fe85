/*
 * Throws when a run of record numbers leaves the valid range.
 */
#include "platform/record_file.hpp"

#include "platform/failure.hpp"

namespace sapperon {

void check_record_numbers(int first, std::size_t count) {
    // Comparing counts avoids overflowing a sum; first = 32767 allows one.
    if (first < 1 || first > max_record_number ||
        count > static_cast<std::size_t>(max_record_number) - static_cast<std::size_t>(first) + 1) {
        throw Failure(failure_number::bad_record_number, "record number out of range");
    }
}

}  // namespace sapperon

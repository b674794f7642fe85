#pragma once
// A failure that abandons the current screen.  It carries the failure number the
// player sees in the report on the title screen.
#include <stdexcept>
#include <string>

#include "platform/digits.hpp"

namespace sapperon {

namespace failure_number {
inline constexpr int disk_full = 61;
inline constexpr int bad_record_number = 63;
inline constexpr int too_many_files = 67;
inline constexpr int device_unavailable = 68;
inline constexpr int permission_denied = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int disk_media_error = 72;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;
inline constexpr int out_of_memory = 7;
inline constexpr int device_io_error = 57;
inline constexpr int bad_file_number = 52;  // an operation on a file that is not open
}  // namespace failure_number

// The seven numbers that count as a failure of the disk.
bool is_disk_failure(int number);

struct Failure : std::runtime_error {
    explicit Failure(int failure_number, const std::string& what = "failure")
        : std::runtime_error(what + " (failure " + decimal(failure_number) + ")"), number(failure_number) {}
    int number;
};

// Maps an errno value of a file operation to a failure number (table in failure.cpp).
int failure_number_from_errno(int error);

}  // namespace sapperon

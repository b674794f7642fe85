#pragma once
// The failure number the player sees for an error code of a Windows file call
// (GetLastError).  The table is in windows_errors.cpp.
#include <cstdint>

namespace sapperon::windows {

int failure_number_from_windows_error(std::uint32_t error);

}  // namespace sapperon::windows

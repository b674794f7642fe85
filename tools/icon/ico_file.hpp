#pragma once
// Windows icon files (.ico) of the game's icon: one PNG picture for each size,
// the form Windows Vista and later read.
#include <cstdint>
#include <span>
#include <vector>

namespace sapperon::icon {

// The icon sizes a Windows program carries: the small and large icons of the
// window and the taskbar, and Explorer's largest view.
inline constexpr int ico_sizes[] = {16, 32, 48, 64, 256};

// The .ico file of the icon at every size of `sizes` (each at most 256).
std::vector<std::uint8_t> encode_ico(std::span<const int> sizes);

}  // namespace sapperon::icon

#pragma once
// How a held key repeats: the PC keyboard's own setting after power-on, half a
// second before the first repeat, then 10.9 characters a second.  Keys that the
// game's backends make themselves (a pad's d-pad, the page's touch keys) repeat
// the same way.
#include <cstdint>

namespace sapperon {

inline constexpr std::uint64_t key_repeat_delay_ms = 500;
inline constexpr std::uint64_t key_repeat_interval_ms = 92;  // 1000 / 10.9

}  // namespace sapperon

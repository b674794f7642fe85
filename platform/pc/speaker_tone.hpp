#pragma once
// The bell of the PC speaker, as every backend with a sound device plays it: a
// square wave of 800 Hz for a quarter of a second, at a moderate volume.
#include <cstdint>
#include <vector>

namespace sapperon {

inline constexpr int speaker_frequency = 800;  // Hz
inline constexpr int speaker_tone_ms = 250;
inline constexpr int speaker_sample_rate = 44100;

// The tone as 16-bit mono samples at speaker_sample_rate.
std::vector<std::int16_t> speaker_tone();

}  // namespace sapperon

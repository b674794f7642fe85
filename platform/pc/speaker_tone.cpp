/*
 * Builds the PC bell tone as samples in memory.
 */
#include "platform/pc/speaker_tone.hpp"

namespace sapperon {

std::vector<std::int16_t> speaker_tone() {
    constexpr int samples = speaker_sample_rate * speaker_tone_ms / 1000;
    // Integer division gives 44100 / 1600 = 27, so samples 0 to 26 are high and 27 to 53 low.
    constexpr int half_period = speaker_sample_rate / (2 * speaker_frequency);
    std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        wave[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i / half_period) % 2 == 0 ? 4000 : -4000);
    }
    return wave;
}

}  // namespace sapperon

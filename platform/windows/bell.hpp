#pragma once
// The bell: a short square-wave tone like the PC speaker's, played from memory by
// the system's sound player without holding up the game.  Where there is no
// sound device the bell is silent; that is no failure.
#include <cstdint>
#include <vector>

namespace sapperon::windows {

class Bell {
public:
    Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;
    ~Bell();

    void ring();

    static constexpr int frequency = 800;  // Hz
    static constexpr int duration_ms = 250;
    static constexpr int sample_rate = 44100;

    // The tone as a WAV file: 16-bit mono PCM.
    [[nodiscard]] const std::vector<std::uint8_t>& sound() const { return sound_; }

private:
    std::vector<std::uint8_t> sound_;
};

}  // namespace sapperon::windows

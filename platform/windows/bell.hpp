#pragma once
// The bell: the PC speaker's tone (platform/pc/speaker_tone.hpp), played from memory by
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

    // The tone as a WAV file: 16-bit mono PCM.
    [[nodiscard]] const std::vector<std::uint8_t>& sound() const { return sound_; }

private:
    std::vector<std::uint8_t> sound_;
};

}  // namespace sapperon::windows

#pragma once
// The bell: the PC speaker's tone (platform/pc/speaker_tone.hpp), through the
// sound device.  Where there is no sound device the bell is silent; that is no failure.
// The device is open only while a tone plays, so that an idle program has no
// sound thread running.
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace sapperon::sdl {

class Bell {
public:
    Bell() = default;
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;
    ~Bell();

    void ring(std::uint64_t now_ticks);
    // The tick at which the tone has played out and the device should be closed.
    [[nodiscard]] std::optional<std::uint64_t> busy_until() const;
    // Closes the device once the tone is over.
    void settle(std::uint64_t now_ticks);

private:
    void close();

    bool unavailable_ = false;
    bool subsystem_ready_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::uint64_t ends_at_ = 0;
};

}  // namespace sapperon::sdl

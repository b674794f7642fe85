#pragma once
// The bell: a short square-wave tone like the PC speaker's, through the sound
// device.  Where there is no sound device the bell is silent; that is no failure.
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

    static constexpr int frequency = 800;  // Hz
    static constexpr int duration_ms = 250;

private:
    void close();

    bool unavailable_ = false;
    bool subsystem_ready_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::uint64_t ends_at_ = 0;
};

}  // namespace sapperon::sdl

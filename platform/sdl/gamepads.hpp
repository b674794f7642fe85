#pragma once
// The desktop's gamepads, through SDL's game controller layer (and its own table
// of pad layouts): each pad's buttons become the keys of platform/pc/pad_keys.hpp.
//
// Cost when no pad is there: the controller layer starts at the first poll for
// a key (after the title screen is up), and nothing polls the devices.  SDL
// looks for new devices whenever the game wakes anyway; on Linux a small thread
// also sleeps on the system's input device folder and wakes the game when a
// device comes or goes, so a pad plugged into a waiting menu works at once.
// Pads are opened only when SDL reports them, and while any pad is open the
// game reads them every few milliseconds (SDL only reports a pad's buttons when
// asked).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/pad_keys.hpp"

namespace sapperon::sdl {

class DeviceWatcher;

class Gamepads {
public:
    // How often open pads are read.
    static constexpr std::uint64_t read_interval_ms = 8;

    Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Starts the controller layer once; without it (it failed) there are no pads.
    void start();
    // Lets SDL read the open pads and look for new ones; what it finds arrives as
    // events.  Call it on every wake-up.
    void update(std::uint64_t now_ms);
    // Takes a pad's event; returns the keys it gives (none for events of others).
    std::vector<std::string> handle(const SDL_Event& event, std::uint64_t now_ms);
    // Keys of held directions that fell due.
    std::vector<std::string> repeats(std::uint64_t now_ms) { return keys_.repeats(now_ms); }
    // The latest moment to wake up for the pads, if they need one.
    [[nodiscard]] std::optional<std::uint64_t> next_wake(std::uint64_t now_ms) const;
    [[nodiscard]] std::size_t open_count() const { return open_.size(); }

private:
    void open(int device_index);
    void close(SDL_JoystickID id);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    PadKeys keys_;
    std::unique_ptr<DeviceWatcher> watcher_;
    std::uint32_t devices_changed_event_ = 0;
    // After the device folder changed: when to look again (the system may take
    // a moment before a new pad can be opened).
    std::vector<std::uint64_t> recheck_at_;
};

}  // namespace sapperon::sdl

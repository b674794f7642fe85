#include "platform/sdl/gamepads.hpp"

#include <algorithm>

#ifdef __linux__
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <thread>
#endif

namespace sapperon::sdl {

// Wakes the game when an input device comes or goes.  It only sleeps in the
// kernel meanwhile; SDL itself opens and reads the devices on the game's thread.
class DeviceWatcher {
public:
#ifdef __linux__
    explicit DeviceWatcher(std::uint32_t event_type) : event_type_(event_type) {
        watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (watch_ < 0 || stop_ < 0 ||
            inotify_add_watch(watch_, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO) < 0) {
            return;  // no device folder to watch: new pads are found when the game wakes
        }
        thread_ = std::thread([this] { run(); });
    }
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;
    ~DeviceWatcher() {
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            (void)!write(stop_, &one, sizeof one);
            thread_.join();
        }
        if (watch_ >= 0) ::close(watch_);
        if (stop_ >= 0) ::close(stop_);
    }

private:
    void run() const {
        for (;;) {
            pollfd fds[2] = {{watch_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if ((fds[1].revents & POLLIN) != 0) return;
            if ((fds[0].revents & POLLIN) == 0) continue;
            alignas(inotify_event) char buffer[4096];
            while (read(watch_, buffer, sizeof buffer) > 0) {
            }
            SDL_Event event{};
            event.type = event_type_;
            SDL_PushEvent(&event);
        }
    }

    std::uint32_t event_type_;
    int watch_ = -1;
    int stop_ = -1;
    std::thread thread_;
#else
    explicit DeviceWatcher(std::uint32_t) {}
#endif
};

Gamepads::Gamepads() = default;

Gamepads::~Gamepads() {
    watcher_.reset();
    for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::start() {
    if (started_) return;
    started_ = true;
    // The game reads the pads itself, and only while there are any: left to
    // itself SDL would read them a thousand times a second.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // A is the bottom button of every pad, whatever its label says.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The window may be behind another one while a pad is used from the couch.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        started_ = false;
        return;
    }
    devices_changed_event_ = SDL_RegisterEvents(1);
    if (devices_changed_event_ != static_cast<std::uint32_t>(-1))
        watcher_ = std::make_unique<DeviceWatcher>(devices_changed_event_);
    // Pads that are already there arrive as device events at the first update.
}

void Gamepads::update(std::uint64_t now_ms) {
    if (!started_) return;
    SDL_GameControllerUpdate();
    std::erase_if(recheck_at_, [now_ms](std::uint64_t at) { return at <= now_ms; });
}

std::optional<std::uint64_t> Gamepads::next_wake(std::uint64_t now_ms) const {
    std::optional<std::uint64_t> wake;
    if (!open_.empty()) wake = now_ms + read_interval_ms;
    if (const auto repeat = keys_.next_repeat()) wake = std::min(wake.value_or(*repeat), *repeat);
    for (const std::uint64_t at : recheck_at_) wake = std::min(wake.value_or(at), at);
    return wake;
}

void Gamepads::open(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.contains(id)) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts, so let go of one
        return;
    }
    open_[id] = controller;
}

void Gamepads::close(SDL_JoystickID id) {
    const auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    keys_.remove(id);
}

std::vector<std::string> Gamepads::handle(const SDL_Event& event, std::uint64_t now_ms) {
    if (!started_) return {};
    if (event.type == devices_changed_event_) {
        SDL_GameControllerUpdate();
        // The system may still be setting the new device up; look again shortly.
        recheck_at_ = {now_ms + 100, now_ms + 500, now_ms + 2000};
        return {};
    }
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); return {};
        case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); return {};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!open_.contains(event.cbutton.which)) return {};
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            PadButton button{};
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::up; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::down; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::left; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::right; break;
                case SDL_CONTROLLER_BUTTON_A: button = PadButton::south; break;
                case SDL_CONTROLLER_BUTTON_B: button = PadButton::east; break;
                case SDL_CONTROLLER_BUTTON_X: button = PadButton::west; break;
                case SDL_CONTROLLER_BUTTON_Y: button = PadButton::north; break;
                case SDL_CONTROLLER_BUTTON_START: button = PadButton::start; break;
                case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::back; break;
                default: return {};
            }
            return keys_.button(event.cbutton.which, button, down, now_ms);
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!open_.contains(event.caxis.which)) return {};
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                return keys_.axis(event.caxis.which, PadAxis::left_x, event.caxis.value, now_ms);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                return keys_.axis(event.caxis.which, PadAxis::left_y, event.caxis.value, now_ms);
            return {};
        default: return {};
    }
}

}  // namespace sapperon::sdl

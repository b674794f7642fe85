#pragma once
// The desktop's session message bus (D-Bus), which SDL asks to keep the screen
// saver off and through which it reaches an input method server.  Where no
// session bus is known (no DBUS_SESSION_BUS_ADDRESS, no socket at
// $XDG_RUNTIME_DIR/bus), the bus library would try to start one with
// dbus-launch: a new process before the window can open, for a bus that holds
// neither service.
namespace sapperon::sdl {

// For its lifetime (the start of SDL's video), the bus library is told that there
// is no session bus when none is known; a known one is used as ever.
class NoSessionBusLaunch {
public:
    NoSessionBusLaunch();
    NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
    NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;
    ~NoSessionBusLaunch();

private:
    bool told_ = false;
};

}  // namespace sapperon::sdl

#pragma once
// The X11 display's errors that are no fault of the game.

namespace sapperon::sdl {

// SDL wakes its own wait for events by sending an event to the game's window over
// a second connection to the X server.  When the window closes at that moment, the
// server may take the window away before it delivers the wake-up, and Xlib's
// default answer to the late error is to end the program with status 1, after the
// game has already ended in order.  This lets that one error pass and leaves every
// other X error as it was.  It must run before SDL's video starts, which keeps the
// handler it finds and passes other errors on to it.  Without X11 it does nothing.
void tolerate_late_wakeups();

}  // namespace sapperon::sdl

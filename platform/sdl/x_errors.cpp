#include "platform/sdl/x_errors.hpp"

#ifdef SAPPERON_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace sapperon::sdl {

#ifdef SAPPERON_HAVE_X11
namespace {

// Xlib keeps one error handler for the whole process, so the one before ours can
// only be kept here.
XErrorHandler previous_handler = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

int on_x_error(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void tolerate_late_wakeups() {
    if (previous_handler != nullptr) return;
    previous_handler = XSetErrorHandler(on_x_error);
}
#else
void tolerate_late_wakeups() {}
#endif

}  // namespace sapperon::sdl

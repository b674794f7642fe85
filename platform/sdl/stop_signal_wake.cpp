/*
 * Turns a readable descriptor into one SDL event, from a thread that sleeps in poll() until then.
 * The destructor ends that thread through a pipe.
 */
#include "platform/sdl/stop_signal_wake.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace sapperon::sdl {

StopSignalWake::StopSignalWake(int descriptor) {
    if (descriptor < 0 || ::pipe2(done_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([descriptor, done = done_[0]] {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {done, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Checked first: once the destructor has written, no event is pushed.
            if ((watched[1].revents & POLLIN) != 0) return;
            if ((watched[0].revents & POLLIN) != 0) break;
        }
        // Any event ends the wait, which then finds the signal noted.
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    });
}

StopSignalWake::~StopSignalWake() {
    // No thread was started for a negative descriptor or a failed pipe.
    if (!thread_.joinable()) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(done_[1], &byte, 1);
    // The thread polls the pipe, so it must end before the pipe is closed.
    thread_.join();
    ::close(done_[0]);
    ::close(done_[1]);
}

}  // namespace sapperon::sdl

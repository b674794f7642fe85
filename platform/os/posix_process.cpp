#include "platform/os/posix_process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace sapperon {

namespace {

// The one value a signal handler may set, and the pipe it writes a byte into so
// that a thread asleep on it wakes; they live for the whole process, as the
// handlers do.
volatile std::sig_atomic_t received_stop_signal = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void note_stop_signal(int number) {
    const int saved_errno = errno;
    received_stop_signal = number;
    if (wake_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

void prepare_process() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor: this one.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) ::close(null);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void catch_stop_signals() {
    if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    // A call the signal comes in the middle of goes on (a write of the output
    // into a full pipe is not cut short), and a second signal of the same kind
    // has its usual effect: a program that does not come to an end can still be
    // stopped.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

int stop_signal() { return received_stop_signal; }

int stop_signal_descriptor() { return wake_pipe[0]; }

}  // namespace sapperon

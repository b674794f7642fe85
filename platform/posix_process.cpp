#include "platform/posix_process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <thread>

namespace sapperon {

namespace {

// The one value a signal handler may set, and the pipe through which it tells
// the waking thread; they live for the whole process, as the handlers do.
volatile std::sig_atomic_t received_stop_signal = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void note_stop_signal(int number) {
    received_stop_signal = number;
    if (wake_pipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        (void)!::write(wake_pipe[1], &byte, 1);
        errno = saved;
    }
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

void catch_stop_signals(std::function<void()> wake) {
    if (wake && wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_CLOEXEC) == 0) {
        // The thread sleeps in read() until a handler writes: no wake-ups meanwhile.
        std::thread([read_end = wake_pipe[0], wake = std::move(wake)] {
            char byte = 0;
            for (;;) {
                const ssize_t count = ::read(read_end, &byte, 1);
                if (count > 0) {
                    wake();
                } else if (count == 0 || errno != EINTR) {
                    return;
                }
            }
        }).detach();
    }
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

int stop_signal() { return received_stop_signal; }

}  // namespace sapperon

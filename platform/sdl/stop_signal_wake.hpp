#pragma once
// The window's wait hears only of the window system; a stop signal that comes
// while the game sleeps in it (on the menu nothing else wakes it) is passed on by
// a thread of its own as an event, so that the game ends at once.
#include <thread>

namespace sapperon::sdl {

class StopSignalWake {
public:
    // `descriptor` becomes readable at a stop signal; -1 leaves the wait alone.
    explicit StopSignalWake(int descriptor);
    ~StopSignalWake();
    StopSignalWake(const StopSignalWake&) = delete;
    StopSignalWake& operator=(const StopSignalWake&) = delete;

private:
    int done_[2] = {-1, -1};  // written to by the destructor, to end the thread
    std::thread thread_;
};

}  // namespace sapperon::sdl

#pragma once
// What a game started on a POSIX system sets up before anything else, whatever
// it was started with.
namespace sapperon {

// Descriptors 0, 1 and 2 that were closed at the start are opened onto /dev/null,
// so that no file the program opens later takes their place (and then receives
// what is written to standard output or error).  A limit on the size of files
// (ulimit -f) makes a write that goes past it fail, as a full disk does, instead
// of killing the program.
void prepare_process();

// SIGTERM, SIGINT and SIGHUP from now on only note their arrival, so that the
// program can end in order (as it does when its window is closed); the second
// one of a kind ends it at once.
void catch_stop_signals();
// The signal that asked the program to stop, or 0.
int stop_signal();
// A descriptor that becomes readable when a stop signal has come, for a wait
// that nothing else would end; -1 before catch_stop_signals.
int stop_signal_descriptor();

}  // namespace sapperon

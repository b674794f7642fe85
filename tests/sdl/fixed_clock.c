/* Preloaded into the desktop game to stop its wall clock: the date and time of day
 * stand still at FIXED_CLOCK_SECONDS (seconds since 1970, UTC), with no fraction.
 * The game then seeds its random numbers as the script driver does at the same
 * time of day, so that a test knows the board it is dealt.  The monotonic clock,
 * which the window's waits use, is left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static time_t fixed_seconds(void) {
    const char* text = getenv("FIXED_CLOCK_SECONDS");
    return text ? (time_t)atoll(text) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        now->tv_sec = fixed_seconds();
        now->tv_nsec = 0;
        return 0;
    }
    int (*real)(clockid_t, struct timespec*) = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return real(clock, now);
}

int gettimeofday(struct timeval* restrict now, void* restrict zone) {
    (void)zone;
    now->tv_sec = fixed_seconds();
    now->tv_usec = 0;
    return 0;
}

time_t time(time_t* now) {
    const time_t seconds = fixed_seconds();
    if (now) *now = seconds;
    return seconds;
}

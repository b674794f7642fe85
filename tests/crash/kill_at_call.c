/* Preloaded into the game to stop it dead at a chosen moment of writing its files.
 *
 * It counts the calls that change a file or its hold: open and openat of a path
 * that contains "SAPPERON", mkostemp, unlink, rename, fchmod, ftruncate,
 * posix_fallocate, copy_file_range, fsync, fdatasync, flock and pwrite.  With KILL_AT_CALL=N the
 * process sends itself SIGKILL just before the N-th of them; with KILL_TORN=1 a
 * pwrite that is the N-th call first writes half of its bytes, as a write cut off
 * by a power failure would.  KILL_COUNT_FILE names a file that receives the number
 * of calls counted so far after each one, so that a run without a kill tells how
 * many moments there are.  With STOP_AT_RENAME=N the process instead stops
 * itself (SIGSTOP) just before its N-th rename and goes on with it once it is
 * continued, as a game stopped half way through a save does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;

static long kill_at(void) {
    const char* text = getenv("KILL_AT_CALL");
    return text ? atol(text) : 0;
}

/* Counts one call; nonzero when it is the one to die at. */
static int next_call_is_fatal(void) {
    ++calls;
    const char* count_file = getenv("KILL_COUNT_FILE");
    if (count_file) {
        FILE* out = fopen(count_file, "w");
        if (out) {
            fprintf(out, "%ld\n", calls);
            fclose(out);
        }
    }
    return calls == kill_at();
}

static void die(void) { raise(SIGKILL); }

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int is_game_file(const char* path) { return path && strstr(path, "SAPPERON") != NULL; }

static int open_common(int dirfd, const char* path, int flags, mode_t mode, int at) {
    if (is_game_file(path) && next_call_is_fatal()) die();
    if (at) return REAL(openat)(dirfd, path, flags, mode);
    return REAL(open)(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    return open_common(AT_FDCWD, path, flags, mode, 0);
}
int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    return open_common(AT_FDCWD, path, flags, mode, 0);
}
int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    return open_common(dirfd, path, flags, mode, 1);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    return open_common(dirfd, path, flags, mode, 1);
}

int unlink(const char* path) {
    if (next_call_is_fatal()) die();
    return REAL(unlink)(path);
}

int rename(const char* from, const char* to) {
    static long renames;
    const char* stop_at = getenv("STOP_AT_RENAME");
    if (stop_at && ++renames == atol(stop_at)) raise(SIGSTOP);
    if (next_call_is_fatal()) die();
    return REAL(rename)(from, to);
}

int fchmod(int fd, mode_t mode) {
    if (next_call_is_fatal()) die();
    return REAL(fchmod)(fd, mode);
}

int mkostemp(char* template_name, int flags) {
    if (is_game_file(template_name) && next_call_is_fatal()) die();
    return REAL(mkostemp)(template_name, flags);
}

int ftruncate(int fd, off_t size) {
    if (next_call_is_fatal()) die();
    return REAL(ftruncate)(fd, size);
}

int posix_fallocate(int fd, off_t offset, off_t size) {
    if (next_call_is_fatal()) die();
    return REAL(posix_fallocate)(fd, offset, size);
}

ssize_t copy_file_range(int from, off_t* from_offset, int to, off_t* to_offset, size_t size, unsigned int flags) {
    if (next_call_is_fatal()) die();
    return REAL(copy_file_range)(from, from_offset, to, to_offset, size, flags);
}

int fdatasync(int fd) {
    if (next_call_is_fatal()) die();
    return REAL(fdatasync)(fd);
}

int flock(int fd, int operation) {
    if (next_call_is_fatal()) die();
    return REAL(flock)(fd, operation);
}

int fsync(int fd) {
    if (next_call_is_fatal()) die();
    return REAL(fsync)(fd);
}

static ssize_t pwrite_common(int fd, const void* bytes, size_t size, off_t offset) {
    if (next_call_is_fatal()) {
        const char* torn = getenv("KILL_TORN");
        if (torn && torn[0] == '1' && size > 1) REAL(pwrite)(fd, bytes, size / 2, offset);
        die();
    }
    return REAL(pwrite)(fd, bytes, size, offset);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) { return pwrite_common(fd, bytes, size, offset); }
ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset) {
    return pwrite_common(fd, bytes, size, offset);
}

/*
 * Shows a window's pixels from memory that this process and the X server both map. open() checks
 * the display and builds the object, fit() makes the segment and image for one size, and the
 * caller draws through pixels(); send() and fill() then queue requests, which finish() waits for.
 * The methods share one Connection, whose image is set only while both sides are attached. Built
 * without MIT-SHM support, open() yields nothing and the other methods are empty.
 */
#include "platform/sdl/shared_image.hpp"

#if defined(SAPPERON_HAVE_XSHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace sapperon::sdl {

#if defined(SAPPERON_HAVE_XSHM)

struct SharedImage::Connection {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    // The image keeps a pointer to this segment, so the struct must stay at one address while an
    // image exists; it lives on the heap and is never copied.
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

namespace {

// Xlib keeps one error handler for the whole process: while the server is asked
// to attach the memory, its refusal (a server on another machine, or in another
// IPC namespace) is noted here and every other error goes on as before.
struct AttachWatch {
    XErrorHandler before = nullptr;
    int major_opcode = 0;  // of the MIT-SHM requests
    bool refused = false;
};
AttachWatch attach_watch;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// attach() sends a single MIT-SHM request while this handler is in place, so the major opcode is
// enough to recognise its refusal.
int on_attach_error(Display* display, XErrorEvent* error) {
    if (error->request_code == attach_watch.major_opcode) {
        attach_watch.refused = true;
        return 0;
    }
    return attach_watch.before != nullptr ? attach_watch.before(display, error) : 0;
}

// Does the server take the segment?  Waits for its answer.
bool attach(Display* display, XShmSegmentInfo& segment) {
    int first_event = 0;
    int first_error = 0;
    if (XQueryExtension(display, "MIT-SHM", &attach_watch.major_opcode, &first_event, &first_error) == 0) return false;
    // Errors of earlier requests arrive here, under the old handler, and cannot be mistaken for a
    // refusal.
    XSync(display, False);
    attach_watch.refused = false;
    attach_watch.before = XSetErrorHandler(on_attach_error);
    const bool sent = XShmAttach(display, &segment) != 0;
    // XShmAttach only queues the request, so its result does not tell whether the server agreed.
    // This round trip brings any error in before the old handler returns.
    XSync(display, False);
    XSetErrorHandler(attach_watch.before);
    attach_watch.before = nullptr;
    return sent && !attach_watch.refused;
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    if (XShmQueryExtension(display) == False) return nullptr;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return nullptr;
    // The game's colours as 32-bit xRGB, in the byte order of this machine (SDL
    // gives its windows a DirectColor visual where it can, for their gamma ramps,
    // and draws the same pixel values into them).
    const Visual* visual = attributes.visual;
    // With these masks 0xFF8000 is red 255, green 128, blue 0 on both sides, so the server can use
    // the words as the game wrote them, without conversion.
    const bool xrgb = attributes.depth == 24 && (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
                      visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                      ImageByteOrder(display) == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
    if (!xrgb) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->window = info.info.x11.window;
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->gc = XCreateGC(display, connection->window, 0, nullptr);
    if (connection->gc == nullptr) return nullptr;
    return std::unique_ptr<SharedImage>(new SharedImage(std::move(connection)));
}

SharedImage::SharedImage(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// The display is borrowed from SDL and not closed here, so this must run before SDL's video is
// shut down; Window resets its shared image first.
SharedImage::~SharedImage() {
    release();
    XFreeGC(connection_->display, connection_->gc);
}

void SharedImage::release() {
    Connection& c = *connection_;
    if (c.image == nullptr) return;
    XShmDetach(c.display, &c.segment);
    // Waits until the server has handled the queued copies and the detach, before the memory is
    // unmapped below.
    XSync(c.display, False);
    // The pixels belong to the segment and are given back by shmdt, so the image lets go of them
    // first.
    c.image->data = nullptr;
    XDestroyImage(c.image);
    c.image = nullptr;
    shmdt(c.segment.shmaddr);
    c.segment = {};
    width_ = 0;
    height_ = 0;
}

// The same size keeps image and contents. Otherwise the old image goes first, so after a failure
// there is none: pixels() is null and both sizes are 0.
bool SharedImage::fit(int width, int height) {
    if (width == width_ && height == height_ && connection_->image != nullptr) return true;
    release();
    if (width <= 0 || height <= 0) return false;
    Connection& c = *connection_;
    XImage* image = XShmCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, nullptr, &c.segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    // pixels() and pitch() count in 32-bit words, so a row must be a whole number of them: 2560
    // bytes per line make a pitch of 640.
    if (image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return false;
    }
    const auto size = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    c.segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (c.segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* memory = shmat(c.segment.shmid, nullptr, 0);
    // Gone as soon as both sides let go of it, even when the game ends abruptly.
    shmctl(c.segment.shmid, IPC_RMID, nullptr);
    // shmat reports failure as -1, not null. The segment is already marked for removal and nobody
    // holds it, so only the image is left to undo.
    if (memory == reinterpret_cast<void*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        XDestroyImage(image);
        return false;
    }
    c.segment.shmaddr = static_cast<char*>(memory);
    c.segment.readOnly = False;
    image->data = c.segment.shmaddr;
    // The server attaches by id after the removal mark, which Linux allows while this process
    // still holds the segment. On refusal the steps are undone here, since release() does nothing
    // until c.image is set.
    if (!attach(c.display, c.segment)) {
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(memory);
        c.segment = {};
        return false;
    }
    c.image = image;
    width_ = width;
    height_ = height;
    return true;
}

std::uint32_t* SharedImage::pixels() const {
    return connection_->image == nullptr ? nullptr : reinterpret_cast<std::uint32_t*>(connection_->image->data);
}

std::ptrdiff_t SharedImage::pitch() const {
    return connection_->image == nullptr ? 0 : connection_->image->bytes_per_line / 4;
}

// Image and window coordinates are the same. The server reads the memory some time later, so these
// pixels must not change before finish(); no completion event is asked for.
void SharedImage::send(const SDL_Rect& rect) {
    Connection& c = *connection_;
    if (c.image == nullptr) return;
    XShmPutImage(c.display, c.window, c.gc, c.image, rect.x, rect.y, rect.x, rect.y, static_cast<unsigned>(rect.w),
                 static_cast<unsigned>(rect.h), False);
}

// Takes a raw pixel value and paints the window only; the shared memory keeps its old pixels
// there.
void SharedImage::fill(const SDL_Rect& rect, std::uint32_t colour) {
    Connection& c = *connection_;
    XSetForeground(c.display, c.gc, colour);
    XFillRectangle(c.display, c.window, c.gc, rect.x, rect.y, static_cast<unsigned>(rect.w),
                   static_cast<unsigned>(rect.h));
}

// Sends the queued requests without waiting for the server.
void SharedImage::start() { XFlush(connection_->display); }

void SharedImage::finish() {
    Connection& c = *connection_;
    // The server has read the memory before the game draws into it again.
    XSync(c.display, False);
}

#else

// Empty but complete, as the unique_ptr needs to destroy it.
struct SharedImage::Connection {};

std::unique_ptr<SharedImage> SharedImage::open(SDL_Window*) { return nullptr; }
SharedImage::SharedImage(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
SharedImage::~SharedImage() = default;
void SharedImage::release() {}
bool SharedImage::fit(int, int) { return false; }
std::uint32_t* SharedImage::pixels() const { return nullptr; }
std::ptrdiff_t SharedImage::pitch() const { return 0; }
void SharedImage::send(const SDL_Rect&) {}
void SharedImage::fill(const SDL_Rect&, std::uint32_t) {}
void SharedImage::start() {}
void SharedImage::finish() {}

#endif

}  // namespace sapperon::sdl

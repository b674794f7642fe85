/*
 * Writes a film as an animated GIF through giflib, into a vector of bytes instead of a file.
 * encode_gif opens giflib on append_bytes, then puts the parts in the order they have in the file:
 * screen and palette, loop, comment, the frames from gif_frames, and the end mark on closing. The
 * first step that fails stops the rest, and the result is then empty, not half a GIF.
 */
#include "platform/replay/gif_writer.hpp"

#include <gif_lib.h>

#include <cstring>

#include "platform/framebuffer.hpp"
#include "platform/pc/render.hpp"

namespace sapperon {

namespace {

// giflib takes a count other than `length` as a failed write. UserData is the vector given to
// EGifOpen; it must live until EGifCloseFile, which still writes.
int append_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// Plays the animation over and over.
bool put_loop(GifFileType* gif) {
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block 1 with a loop count of 0 in two bytes, which stands for no end.
    static const GifByteType forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool put_frame(GifFileType* gif, const GifFrame& frame, int scale) {
    GraphicsControlBlock control{};
    // Each picture stays in place under the next, whose transparent pixels rely on it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = frame.delay;
    control.TransparentColor = frame.transparent >= 0 ? frame.transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK) return false;
    const int width = frame.width * scale;
    if (EGifPutImageDesc(gif, frame.x * scale, frame.y * scale, width, frame.height * scale, false, nullptr) !=
        GIF_OK) {
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.width;
        // At scale 2, columns 0 and 1 take pixel 0, columns 2 and 3 pixel 1. The line is then put
        // twice, to make up the rows announced in the image descriptor.
        for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x)] = row[x / scale];
        for (int copy = 0; copy < scale; ++copy) {
            if (EGifPutLine(gif, line.data(), width) != GIF_OK) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> encode_gif(const Film& film, int scale) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_bytes, &error);
    if (gif == nullptr) return {};
    // Must come before the screen descriptor, as the version stands at the head of the file; the
    // extensions used here belong to GIF89a.
    EGifSetGifVersion(gif, true);

    GifColorType colours[16];
    for (std::size_t i = 0; i < 16; ++i) {
        // A colour is 0xRRGGBB; each cast keeps the low eight bits of what the shift leaves.
        colours[i].Red = static_cast<GifByteType>(vga_palette[i] >> 16);
        colours[i].Green = static_cast<GifByteType>(vga_palette[i] >> 8);
        colours[i].Blue = static_cast<GifByteType>(vga_palette[i]);
    }
    ColorMapObject* palette = GifMakeMapObject(16, colours);
    bool ok =
        palette != nullptr &&
        EGifPutScreenDesc(gif, Framebuffer::width * scale, Framebuffer::height * scale, 4, 0, palette) == GIF_OK &&
        put_loop(gif);
    // giflib made its own copy for the screen, so this one can go; null is accepted.
    GifFreeMapObject(palette);
    if (ok && !film.note.empty()) ok = EGifPutComment(gif, film.note.c_str()) == GIF_OK;
    if (ok) {
        for (const GifFrame& frame : gif_frames(film)) {
            ok = put_frame(gif, frame, scale);
            if (!ok) break;
        }
    }
    // Closing stands first in the test so that it also happens, and frees the handle, after an
    // earlier failure.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) return {};
    return out;
}

}  // namespace sapperon

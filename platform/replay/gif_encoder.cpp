#include "platform/replay/gif_encoder.hpp"

#include <algorithm>
#include <array>

#include "platform/framebuffer.hpp"
#include "platform/pc/render.hpp"

namespace sapperon {

namespace {

// Colours of 4 bits: the LZW code starts at 5 bits, with two codes past the colours.
constexpr int colour_bits = 4;
constexpr int clear_code = 1 << colour_bits;
constexpr int end_code = clear_code + 1;
constexpr int largest_code = 4095;

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Bytes as GIF keeps them: blocks of at most 255, each after its length, then 0.
void put_blocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, bytes.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
}

// Codes of a growing width, packed from the lowest bit up.
class CodeWriter {
public:
    void put(int code, int width) {
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<std::uint8_t> finish() {
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// The LZW code of the pixels (palette indices below 16).  A code's width grows
// once the next free code no longer fits it; at the largest code the table
// starts again after a clear code.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& pixels) {
    // The code of a string and one pixel more, or -1: (code << 4) + pixel.
    std::vector<std::int16_t> next_of((largest_code + 1) << colour_bits, -1);
    CodeWriter writer;
    int width = colour_bits + 1;
    int next_code = end_code + 1;
    const auto emit = [&](int code) {
        writer.put(code, width);
        if (next_code >= (1 << width) && width < 12) ++width;
    };
    emit(clear_code);
    if (pixels.empty()) {
        emit(end_code);
        return writer.finish();
    }
    int prefix = pixels.front() & 0x0F;
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int pixel = pixels[i] & 0x0F;
        std::int16_t& known = next_of[static_cast<std::size_t>(prefix << colour_bits | pixel)];
        if (known >= 0) {
            prefix = known;
            continue;
        }
        emit(prefix);
        if (next_code < largest_code) {
            known = static_cast<std::int16_t>(next_code++);
        } else {
            emit(clear_code);
            std::fill(next_of.begin(), next_of.end(), static_cast<std::int16_t>(-1));
            width = colour_bits + 1;
            next_code = end_code + 1;
        }
        prefix = pixel;
    }
    emit(prefix);
    emit(end_code);
    return writer.finish();
}

void put_frame(std::vector<std::uint8_t>& out, const GifFrame& frame, int scale) {
    // The frame's delay and its colour that keeps the picture below.
    out.insert(out.end(), {0x21, 0xF9, 4});
    out.push_back(static_cast<std::uint8_t>(1 << 2 | (frame.transparent >= 0 ? 1 : 0)));  // drawn over, kept
    put16(out, frame.delay);
    out.push_back(static_cast<std::uint8_t>(frame.transparent >= 0 ? frame.transparent : 0));
    out.push_back(0);

    const int width = frame.width * scale;
    const int height = frame.height * scale;
    out.push_back(0x2C);
    put16(out, frame.x * scale);
    put16(out, frame.y * scale);
    put16(out, width);
    put16(out, height);
    out.push_back(0);  // no colours of its own, not interlaced
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = frame.pixels.data() + static_cast<std::ptrdiff_t>(y / scale) * frame.width;
        for (int x = 0; x < width; ++x) pixels.push_back(row[x / scale]);
    }
    out.push_back(colour_bits);
    put_blocks(out, compress(pixels));
}

}  // namespace

std::vector<std::uint8_t> encode_gif_lzw(const Film& film, int scale) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, Framebuffer::width * scale);
    put16(out, Framebuffer::height * scale);
    out.push_back(0x80 | (colour_bits - 1) << 4 | (colour_bits - 1));  // a colour table of 16, 4 bits a colour
    out.push_back(0);                                                  // background: colour 0
    out.push_back(0);                                                  // square pixels
    for (const std::uint32_t colour : vga_palette) {
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour));
    }
    // Played over and over.
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    if (!film.note.empty()) {
        out.insert(out.end(), {0x21, 0xFE});
        put_blocks(out, std::vector<std::uint8_t>(film.note.begin(), film.note.end()));
    }
    for (const GifFrame& frame : gif_frames(film)) put_frame(out, frame, scale);
    out.push_back(0x3B);
    return out;
}

}  // namespace sapperon

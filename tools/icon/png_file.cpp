/*
 * Turns a palette picture into PNG bytes, with its own compressor, and writes bytes to disk. The
 * encoder puts a filter byte before each row and gives the compressor that longer row as its
 * stride, so a match can reach the same column one row up. The compressor sends literals and
 * matches through a bit packer that appends to the same output vector, so the packer must be
 * flushed before whole bytes follow.
 */
#include "tools/icon/png_file.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sapperon::icon {

namespace {

// Bits of a deflate stream: fields from their lowest bit, Huffman codes from their
// highest.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // At most 7 bits wait between calls, so a field of up to 25 bits fits. The value must have no
    // bits above count, or they would spill into the next field.
    void put(std::uint32_t value, int count) {
        bits_ |= value << count_;
        count_ += count;
        for (; count_ >= 8; count_ -= 8, bits_ >>= 8) out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    }
    // Reversing first makes the low-bit-first put send the code's highest bit first: 0000001 in 7
    // bits goes in as 1000000.
    void put_code(std::uint32_t code, int count) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1U) << (count - 1 - i);
        put(reversed, count);
    }
    // Pads the last partial byte with zero bits; on a byte boundary it adds nothing.
    void flush() {
        if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
        bits_ = 0;
        count_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// The fixed literal/length code.
void put_symbol(BitWriter& bits, int symbol) {
    // Each range has its own first code and width: 0 is 0x30 in 8 bits, 144 is 0x190 in 9, 256 is
    // 0 in 7, 280 is 0xC0 in 8.
    if (symbol < 144) {
        bits.put_code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.put_code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.put_code(symbol - 256, 7);
    } else {
        bits.put_code(0xC0 + symbol - 280, 8);
    }
}

constexpr std::array<int, 29> length_base = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distance_base = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distance_extra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The last table entry whose base is at most value.
template <std::size_t N>
int code_of(const std::array<int, N>& base, int value) {
    // The value must be at least the first base, or the result is -1.
    return static_cast<int>(std::upper_bound(base.begin(), base.end(), value) - base.begin()) - 1;
}

// Length 20 has base 19 at index 12, so it is symbol 269 and a 1 in 2 extra bits. Distance 257 is
// code 16 and a 0 in 7 extra bits.
void put_match(BitWriter& bits, int length, int distance) {
    const int l = code_of(length_base, length);
    put_symbol(bits, 257 + l);
    bits.put(static_cast<std::uint32_t>(length - length_base[l]), length_extra[l]);
    const int d = code_of(distance_base, distance);
    bits.put_code(static_cast<std::uint32_t>(d), 5);
    bits.put(static_cast<std::uint32_t>(distance - distance_base[d]), distance_extra[d]);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// The length counts the data alone, but the checksum covers the four type letters too. The array's
// fifth character is the terminator and is left out.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> zlib_compress(const std::vector<std::uint8_t>& bytes, std::size_t stride) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter bits(out);
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // with the fixed code
    const std::size_t size = bytes.size();
    const auto match_length = [&](std::size_t at, std::size_t distance) -> std::size_t {
        // A match may not reach before the first byte or beyond deflate's 32768-byte window.
        if (distance == 0 || distance > at || distance > 32768) return 0;
        // The source may overlap the bytes being matched: at distance 1, one literal and a match
        // of 16 make 17 equal bytes.
        std::size_t length = 0;
        while (length < 258 && at + length < size && bytes[at + length] == bytes[at + length - distance]) ++length;
        return length;
    };
    for (std::size_t i = 0; i < size;) {
        const std::size_t run = match_length(i, 1);
        const std::size_t row = match_length(i, stride);
        const std::size_t length = std::max(run, row);
        // Deflate has no match shorter than 3. On a tie the row above wins.
        if (length >= 3) {
            put_match(bits, static_cast<int>(length), static_cast<int>(row >= run ? stride : 1));
            i += length;
        } else {
            put_symbol(bits, bytes[i]);
            ++i;
        }
    }
    // End of block; without it a reader would take the checksum for more codes.
    put_symbol(bits, 256);
    bits.flush();
    // Adler-32 of the uncompressed bytes, stored highest byte first. Empty input gives 1.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_u32(out, (b << 16) | a);
    return out;
}

std::vector<std::uint8_t> encode_png(const IndexedImage& image) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices, no interlacing
    put_chunk(out, "IHDR", header);
    std::vector<std::uint8_t> palette;
    for (const std::uint32_t colour : vga_palette)
        palette.insert(palette.end(), {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                       static_cast<std::uint8_t>(colour)});
    put_chunk(out, "PLTE", palette);
    // Every row unfiltered, after its filter byte.
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    // One more than the width, for the filter byte: a 16-pixel row repeats at distance 17.
    put_chunk(out, "IDAT", zlib_compress(rows, width + 1));
    put_chunk(out, "IEND", {});
    return out;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered bytes may only reach the disk then.
    return std::fclose(file) == 0 && written;
}

}  // namespace sapperon::icon

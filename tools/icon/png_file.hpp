#pragma once
// PNG files of the icons: 8-bit palette pictures in the VGA palette.  The icon
// tool also runs where no PNG library is (the browser build runs it under node),
// so it writes them itself, compressed with deflate's fixed code and matches at
// the distances that pixel art repeats at: the pixel before, and the row above.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/render.hpp"

namespace sapperon::icon {

std::vector<std::uint8_t> encode_png(const IndexedImage& image);

// A zlib stream of the bytes (deflate, one block with the fixed code), matching
// back `stride` bytes as well as one byte.
std::vector<std::uint8_t> zlib_compress(const std::vector<std::uint8_t>& bytes, std::size_t stride);

// Writes the file; false when it could not be written.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sapperon::icon

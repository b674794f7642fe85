#pragma once
// Pictures of the screens as PNG files: through libpng (png_writer.cpp), or on
// Windows through its imaging component (wic_png.cpp).  The browser builds
// neither and writes no file.
#include <string>

#include "platform/pc/render.hpp"

namespace sapperon {

// Writes an image as an 8-bit RGB PNG in the VGA palette; false when the file
// could not be written.
bool write_png(const std::string& path, const IndexedImage& image);

}  // namespace sapperon

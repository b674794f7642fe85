#pragma once
// The icon as a scalable picture: the 16-pixel art as an SVG file of squares,
// one rectangle for each run of one colour along a row, so that it stays the
// same pixel art at any size.
#include <string>

#include "platform/pc/render.hpp"

namespace sapperon::icon {

// The SVG file of the picture (any size), each pixel one unit of its view box.
std::string encode_svg(const IndexedImage& image);

}  // namespace sapperon::icon

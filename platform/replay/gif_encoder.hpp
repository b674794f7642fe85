#pragma once
// Animated GIFs of films written by the game itself, where no giflib is (the
// Windows build): the same file as encode_gif makes (gif_writer.hpp), the 16
// colours of the VGA palette as the one colour table, the first picture whole and
// then only what changed, in a loop, each frame's pixels compressed with the
// LZW code of the GIF format.
#include <cstdint>
#include <vector>

#include "platform/replay/film.hpp"

namespace sapperon {

// The GIF of a film at `scale` (1: 640x480, 2: 1280x960); the film's note goes
// into the file as a comment.
std::vector<std::uint8_t> encode_gif_lzw(const Film& film, int scale);

}  // namespace sapperon

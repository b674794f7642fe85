#pragma once
// Animated GIFs of films, through giflib: the 16 colours of the VGA palette as the
// one colour table, the first picture whole and then only what changed, played
// in a loop.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/film.hpp"

namespace sapperon {

// The GIF of a film at `scale` (1: 640x480, 2: 1280x960, every pixel doubled);
// the film's note goes into the file as a comment.  Empty when giflib fails.
std::vector<std::uint8_t> encode_gif(const Film& film, int scale);

}  // namespace sapperon

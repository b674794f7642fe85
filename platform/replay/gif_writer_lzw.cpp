// encode_gif where no giflib is: the game's own encoder.
#include "platform/replay/gif_encoder.hpp"
#include "platform/replay/gif_writer.hpp"

namespace sapperon {

std::vector<std::uint8_t> encode_gif(const Film& film, int scale) { return encode_gif_lzw(film, scale); }

}  // namespace sapperon

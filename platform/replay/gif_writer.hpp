#pragma once
// Animated GIFs of films, through giflib: the 16 colours of the VGA palette as the
// one colour table, the first picture whole and then only what changed, played
// in a loop.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/replay/film.hpp"
#include "platform/replay/replay_film.hpp"

namespace sapperon {

// The GIF of a film at `scale` (1: 640x480, 2: 1280x960, every pixel doubled);
// the film's note goes into the file as a comment.  Empty when giflib fails.
std::vector<std::uint8_t> encode_gif(const Film& film, int scale);

// The GIF of a game's replay at 640x480, as Ctrl+F6 saves it: the replay played by
// `program` and filmed (see film_replay).  Empty when it cannot be played or
// the GIF cannot be made.
inline std::vector<std::uint8_t> gif_of_replay(std::string_view text, const std::string& name,
                                               void (*program)(Platform&)) {
    const auto filmed = replay::film_replay(text, name, program);
    const Film* film = std::get_if<Film>(&filmed);
    return film != nullptr ? encode_gif(*film, 1) : std::vector<std::uint8_t>{};
}

}  // namespace sapperon

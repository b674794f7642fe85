#pragma once
// A film of the graphics screen: its first picture whole, then each change as the
// rectangle of pixels that changed, at the moment it changed.  Replays are filmed
// on the headless platform; the window plays films back and animated GIFs are
// made of them.
#include <cstdint>
#include <string>
#include <vector>

namespace sapperon {

struct FilmFrame {
    std::int64_t time = 0;  // milliseconds from the first frame
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices of the rectangle, row by row
    bool operator==(const FilmFrame&) const = default;
};

struct Film {
    std::vector<FilmFrame> frames;        // the first covers the whole 640x480 screen
    std::vector<std::int64_t> key_times;  // when the program read each key after the first frame
    std::int64_t end_time = 0;            // when the filmed run ended, from the first frame
    std::string note;                     // a line to keep with the film, such as "TEST MINES ..."
    bool operator==(const Film&) const = default;
};

// The frames of an animated GIF of a film.  A pause of more than two seconds
// between keys is shortened to two seconds, everything in it (the clock going on)
// shown that much faster, and the last picture is held for three seconds.  Changes that would show for less than 2/100
// s (which viewers would stretch to 1/10 s) are shown together with the next.  Pixels of the rectangle that did not
// change are `transparent` (when the frame leaves a palette colour unused for that), so that they cost next to nothing.
struct GifFrame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int transparent = -1;  // the index that keeps the picture below, or -1
    int delay = 0;         // hundredths of a second
};

inline constexpr std::int64_t longest_gif_pause = 2000;  // milliseconds
inline constexpr std::int64_t gif_end_hold = 3000;

std::vector<GifFrame> gif_frames(const Film& film);

// Where a moment of the film (milliseconds from its first frame) lies on the
// GIF's time line, its pauses shortened.
class GifTimeLine {
public:
    explicit GifTimeLine(const Film& film);
    [[nodiscard]] std::int64_t position(std::int64_t time) const;

private:
    std::vector<std::int64_t> breaks_;  // the first frame, the keys and the end
};

}  // namespace sapperon

// Makes a picture of the game at build time, with the game itself:
//   sapperon-screenshot REPLAY FILE [SCALE]
// plays the replay REPLAY (a script of one game, as the replay engine reads it)
// and writes the picture it ends on as the PNG file FILE, each pixel SCALE
// pixels square (1 to 4; 1 unless given).  The package's metadata and the web
// app's manifest show the pictures it makes.  The PNG file is written as the
// game writes its screenshots, or, in the browser build (which runs it under
// node, without a PNG library), by the icon tool's writer.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "platform/framebuffer.hpp"
#include "platform/os/outside_text.hpp"
#include "platform/replay/replay_film.hpp"
#include "shell/run_program.hpp"
#ifdef __EMSCRIPTEN__
#include "tools/icon/png_file.hpp"
#else
#include "platform/pc/png_file.hpp"
#endif

namespace {

void run_program(sapperon::Platform& platform) { sapperon::run_program(platform); }

// The picture after the film's last frame, each pixel `scale` pixels square.
sapperon::IndexedImage last_picture(const sapperon::Film& film, int scale) {
    constexpr int width = sapperon::Framebuffer::width;
    constexpr int height = sapperon::Framebuffer::height;
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(width) * height, 0);
    for (const sapperon::FilmFrame& frame : film.frames) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                screen[static_cast<std::size_t>(frame.y + y) * width + static_cast<std::size_t>(frame.x + x)] =
                    frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                 static_cast<std::size_t>(x)];
            }
        }
    }
    sapperon::IndexedImage image{width * scale, height * scale, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)] =
                screen[static_cast<std::size_t>(y / scale) * width + static_cast<std::size_t>(x / scale)];
        }
    }
    return image;
}

int make_screenshot(int argc, char** argv) {
    const std::string_view scale_text = argc == 4 ? std::string_view(argv[3]) : std::string_view("1");
    if ((argc != 3 && argc != 4) || scale_text.size() != 1 || scale_text[0] < '1' || scale_text[0] > '4') {
        std::fprintf(stderr, "usage: sapperon-screenshot REPLAY FILE [SCALE 1-4]\n");
        return 2;
    }
    const std::string replay_path = argv[1];
    const auto replay = sapperon::read_outside_text(replay_path, sapperon::replay::max_replay_bytes, "replay");
    if (!replay.problem.empty()) {
        std::fprintf(stderr, "%s\n", sapperon::escaped(replay.problem).c_str());
        return 2;
    }
    const auto filmed = sapperon::replay::film_replay(replay.text, replay_path, run_program);
    if (const auto* errors = std::get_if<sapperon::replay::ReplayErrors>(&filmed)) {
        for (const std::string& message : errors->messages) {
            std::fprintf(stderr, "%s\n", sapperon::escaped(message).c_str());
        }
        return 2;
    }
    const sapperon::Film& film = std::get<sapperon::Film>(filmed);
    if (film.frames.empty()) {
        std::fprintf(stderr, "%s: the replay shows no picture\n", sapperon::escaped(replay_path).c_str());
        return 2;
    }
    const sapperon::IndexedImage picture = last_picture(film, scale_text[0] - '0');
#ifdef __EMSCRIPTEN__
    const bool written = sapperon::icon::write_file(argv[2], sapperon::icon::encode_png(picture));
#else
    const bool written = sapperon::write_png(argv[2], picture);
#endif
    if (!written) {
        std::fprintf(stderr, "sapperon-screenshot: cannot write %s\n", sapperon::escaped(argv[2]).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return make_screenshot(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sapperon-screenshot: %s\n", error.what());
        return 1;
    }
}

// Replays read strictly, filmed, and made into GIFs that show exactly what the
// script driver's snaps show.
#include "platform/replay/replay_film.hpp"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>

#include "platform/pc/render.hpp"
#include "platform/replay/gif_encoder.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/replay/memory_files.hpp"
#include "shell/run_program.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::replay {
namespace {

using namespace headless;

using Picture = std::vector<std::uint8_t>;  // 640x480 palette indices

// An EASY game as the game writes its replays: lost after six seconds, with a
// pause of more than two seconds, two keys in one millisecond and a clock that
// ticks between keys.
const char* const lost_game =
    "# SAPPERON replay: a game on the EASY board, 9 x 9 with 10 mines, lost after 6 seconds.\n"
    "mines 73 74 75 76 77 78 79 80 81 41\n"
    "wait 0\n"
    "clock 2026-12-21 10:00:07\n"
    "wait 0.615\n"
    "key Enter\n"
    "wait 0.4\nkey Space\nwait 0.3\nkey Right 2\nwait 0.01\nkey Right 2\nkey Down 4\nwait 3.25\nkey Space\n"
    "wait 0.005\nkey Down\nwait 1.2\nkey Enter\nwait 0.9\nkey Down 3\nkey Enter\n";

std::variant<Film, ReplayErrors> film(const std::string& replay) { return film_replay(replay, "r", run_program); }

Film film_of(const std::string& replay) {
    auto filmed = film(replay);
    if (auto* errors = std::get_if<ReplayErrors>(&filmed)) {
        ADD_FAILURE() << errors->messages.front();
        return {};
    }
    return std::get<Film>(std::move(filmed));
}

std::vector<std::string> errors_of(const std::string& replay) {
    auto filmed = film(replay);
    if (auto* errors = std::get_if<ReplayErrors>(&filmed)) return errors->messages;
    return {};
}

TEST(ReplayFile, ADamagedReplayIsReportedWithItsLineNumbers) {
    struct Case {
        std::string replay;
        std::string error;
    };
    const std::string top = "mines 1 2 3 4 5 6 7 8 9 10\nwait 0\nclock 2026-12-21 10:00:00\n";
    const Case cases[] = {
        {top + "key Enter\n\nsnap out.png\n",
         "r:6: a replay holds only rules, mines, clock, wait and key lines, not \"snap\""},
        {top + "key Enter\nkey Nope\n", "r:5: no such key: \"Nope\""},
        {top + "key Enter\nwait 1.5.2\n", "r:5: the seconds must be a decimal number without sign, not \"1.5.2\""},
        {top + "clock 2026-12-21 10:00:01\n", "r:4: a replay has one clock line: the moment the game began"},
        {"wait 0\n" + top, "r:2: the mines line comes first"},
        {top + "rules modern\n", "r:4: the rules line comes first"},
        {"rules classic\nwait 0\nclock 2026-12-21 10:00:00\nkey Enter\n", "r: the replay has no mines line"},
        {"mines 1 2 3 4 5 6 7 8 9 10\nkey Enter\n", "r: the replay has no clock line"},
        {top + "wait 6000\nwait 5000\n", "r:5: a replay waits at most 3 hours in all"},
        // As many keys as a small file can ask for, more than a game can give.
        {top + "key Down 100000\nkey Up 62001\n",
         "r:5: a replay holds at most 162000 keys, as many as three hours of a game can give"},
        // The first wrong line alone, though each after it is wrong too.
        {top + std::string(20000, '\n') +
             [] {
                 std::string bad;
                 for (int i = 0; i < 20000; ++i) bad += "bad line\n";
                 return bad;
             }(),
         "r:20004: a replay holds only rules, mines, clock, wait and key lines, not \"bad\""},
        // No more lines than a game's: a wait before each key.
        {top +
             [] {
                 std::string waits;
                 for (std::size_t i = 3; i <= max_replay_lines; ++i) waits += "wait 0\n";
                 return waits;
             }(),
         "r:325001: a replay has at most 325000 lines, as a game's has"},
        {top + "clock 2026-12-21 10:00:01\nkey Nope\n", "r:4: a replay has one clock line: the moment the game began"},
        // The mines must fit the game the keys start.
        {"mines 1 2 3\nwait 0\nclock 2026-12-21 10:00:00\nkey Enter\n",
         "r:1: mines gives 3 cells, but the game has 10 mines"},
        // END GAME instead of START GAME.
        {top + "key Up\nkey Enter\nwait 1\n", "r:6: the program ended before the replay did"},
        // No game at all.
        {top + "wait 1\n", "r: the replay shows no game"},
    };
    for (const Case& c : cases) {
        const auto errors = errors_of(c.replay);
        ASSERT_EQ(errors.size(), 1U) << c.replay;
        EXPECT_EQ(errors.front(), c.error) << c.replay.substr(0, 200);
    }
    EXPECT_EQ(errors_of(std::string(max_replay_bytes + 1, '#')).front(),
              "r: a replay is at most 4 MB; this file is larger");
}

// The browser reads only the replays the game wrote itself, with a reader of its
// own (tests/game/replay_test.cpp: it reads them as read_replay does); a line of
// another kind is refused.
TEST(ReplayFile, TheBrowsersReaderRefusesWhatTheGameDoesNotWrite) {
    const std::string top = "mines 1 2 3 4 5 6 7 8 9 10\nwait 0\nclock 2026-12-21 10:00:00\n";
    ASSERT_TRUE(read_own_replay(top + "key Enter\n").has_value());
    EXPECT_FALSE(read_own_replay("wait 0\nclock 2026-12-21 10:00:00\nkey Enter\n").has_value());  // no mines
    std::string waits = top;
    for (std::size_t i = 3; i < max_replay_lines; ++i) waits += "wait 0\n";
    EXPECT_TRUE(read_own_replay(waits).has_value());
    EXPECT_FALSE(read_own_replay(waits + "wait 0\n").has_value());
    for (const char* line :
         {"snap out.png", "type abc", " key Enter", "key Nope", "key Enter x", "key Enter -2", "wait 1.5.2", "wait -1",
          "wait 0.0000001", "wait", "mines", "mines 0 1", "mines 631", "clock 2026-12-21", "clock 2026-12-21 10:00:xx",
          // what the strict reader refuses too: more than a game gives, or no such moment
          "wait 999999995", "key Down 162001", "key Down 1111111111", "mines 1 1", "mines 12345678901234",
          "clock 2026-02-29 10:00:00", "clock 999999999-12-21 10:00:00", "clock 2026-12-21 24:00:00",
          "mines 1 2 3 4 5 6 7 8 9 10"}) {
        EXPECT_FALSE(read_own_replay(top + line + "\n").has_value()) << line;
    }
    ReplayErrors errors;
    MemoryFiles files;
    EXPECT_TRUE(film_own_replay(top + "snap out.png\n", "r", run_program, files, errors).frames.empty());
    EXPECT_EQ(errors.messages, std::vector<std::string>{"r: the replay is not one the game wrote"});
}

// The GIF, decoded with giflib: the picture after each frame, and its delay.
struct Decoded {
    std::vector<Picture> pictures;
    std::vector<int> delays;
    std::vector<int> areas;  // pixels of each frame's rectangle
    int colours = 0;
    std::string comment;
};

int read_bytes(GifFileType* gif, GifByteType* bytes, int length) {
    auto* source = static_cast<std::pair<const std::uint8_t*, std::size_t>*>(gif->UserData);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(length), source->second);
    std::memcpy(bytes, source->first, n);
    source->first += n;
    source->second -= n;
    return static_cast<int>(n);
}

Decoded decode(const std::vector<std::uint8_t>& bytes, int scale) {
    Decoded result;
    std::pair<const std::uint8_t*, std::size_t> source{bytes.data(), bytes.size()};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read_bytes, &error);
    EXPECT_NE(gif, nullptr);
    if (gif == nullptr) return result;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 640 * scale);
    EXPECT_EQ(gif->SHeight, 480 * scale);
    result.colours = gif->SColorMap->ColorCount;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType c = gif->SColorMap->Colors[i];
        EXPECT_EQ(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue), vga_palette[i]);
    }
    Picture screen(static_cast<std::size_t>(640 * 480 * scale * scale), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == COMMENT_EXT_FUNC_CODE) {
                result.comment.append(reinterpret_cast<const char*>(block.Bytes), block.ByteCount);
            }
        }
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifByteType index = image.RasterBits[y * d.Width + x];
                if (index != control.TransparentColor) {
                    screen[static_cast<std::size_t>((d.Top + y) * 640 * scale + d.Left + x)] = index;
                }
            }
        }
        // The picture at 640x480: every other pixel of a doubled GIF.
        Picture picture(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture[static_cast<std::size_t>(y * 640 + x)] =
                    screen[static_cast<std::size_t>(y * scale * 640 * scale + x * scale)];
        result.pictures.push_back(std::move(picture));
        result.delays.push_back(control.DelayTime);
        result.areas.push_back(d.Width * d.Height);
    }
    DGifCloseFile(gif, &error);
    return result;
}

Picture read_snap(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << path;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << path;
    Picture picture;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const std::uint32_t colour = static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        const auto* found = std::find(vga_palette.begin(), vga_palette.end(), colour);
        picture.push_back(static_cast<std::uint8_t>(found - vga_palette.begin()));
    }
    return picture;
}

// The replay with a snap at each of the moments (milliseconds after the first
// picture), each wait split there; the script driver's pictures of them.
// The moments of the game's keys are added to `keys`.
std::vector<Picture> driver_snaps(const std::string& replay, const std::vector<std::int64_t>& moments,
                                  std::vector<std::int64_t>& keys) {
    const testing::TempDirectory directory;
    std::istringstream lines(replay);
    std::ostringstream script;
    std::string line;
    bool in_game = false;  // past the START GAME key
    bool clock_set = false;
    std::int64_t now = 0;  // milliseconds after the first picture
    std::size_t next = 0;
    const auto snap = [&] {
        while (next < moments.size() && moments[next] == now) {
            script << "snap " << directory / ("snap-" + std::to_string(next) + ".png") << "\n";
            ++next;
        }
    };
    // Keys of one moment go together: the snap comes after the last of them.
    while (std::getline(lines, line)) {
        if (in_game && line.rfind("wait ", 0) == 0) {
            snap();
            auto left = static_cast<std::int64_t>(std::stod(line.substr(5)) * 1000 + 0.5);
            while (next < moments.size() && moments[next] < now + left) {
                const std::int64_t step = moments[next] - now;
                script << "wait " << step / 1000 << "." << std::setfill('0') << std::setw(3) << step % 1000 << "\n";
                now += step;
                left -= step;
                snap();
            }
            script << "wait " << left / 1000 << "." << std::setfill('0') << std::setw(3) << left % 1000 << "\n";
            now += left;
            continue;
        }
        script << line << "\n";
        if (line.rfind("clock ", 0) == 0) clock_set = true;
        if (line.rfind("key ", 0) == 0 && in_game && keys.back() != now) keys.push_back(now);
        if (line.rfind("key ", 0) == 0 && clock_set) in_game = true;
    }
    snap();
    std::ostringstream output, errors;
    EXPECT_EQ(run_script(script.str(), "snaps", run_program, output, errors), 0) << errors.str() << script.str();
    std::vector<Picture> snaps;
    for (std::size_t i = 0; i < moments.size(); ++i)
        snaps.push_back(read_snap(directory / ("snap-" + std::to_string(i) + ".png")));
    return snaps;
}

class GifOfAReplay : public ::testing::TestWithParam<int> {};

TEST_P(GifOfAReplay, ShowsTheDriversPicturesAtTheirTimesWithPausesShortened) {
    const int scale = GetParam();
    const Film film = film_of(lost_game);
    ASSERT_GE(film.frames.size(), 8U);
    std::vector<std::int64_t> moments;
    for (const FilmFrame& frame : film.frames)
        if (moments.empty() || moments.back() != frame.time) moments.push_back(frame.time);
    std::vector<std::int64_t> keys{0};  // the first picture, then the keys of the game
    const std::vector<Picture> snaps = driver_snaps(lost_game, moments, keys);
    const Decoded gif = decode(encode_gif(film, scale), scale);
    ASSERT_GE(gif.pictures.size(), 2U);
    EXPECT_EQ(gif.colours, 16);

    // Each moment on the GIF's time line, where a pause between keys lasts at most
    // two seconds and what happens in it goes faster to match.
    std::vector<std::int64_t> position;
    for (const std::int64_t moment : moments) {
        std::int64_t shortened = 0;
        for (std::size_t k = 0; k + 1 < keys.size() && moment > keys[k]; ++k) {
            const std::int64_t pause = keys[k + 1] - keys[k];
            shortened += (std::min(moment, keys[k + 1]) - keys[k]) * std::min<std::int64_t>(pause, 2000) / pause;
        }
        position.push_back(shortened);
    }

    // Every GIF frame shows the driver's picture of the moment it stands for,
    // within a hundredth of a second; every picture the driver shows for longer
    // than that is a frame of its own.
    std::int64_t at = 0;  // hundredths
    std::vector<bool> shown(moments.size(), false);
    for (std::size_t k = 0; k < gif.pictures.size(); ++k) {
        bool found = false;
        for (std::size_t j = 0; j < moments.size(); ++j) {
            if (std::abs(position[j] / 10 - at) <= 1 && gif.pictures[k] == snaps[j]) found = shown[j] = true;
        }
        EXPECT_TRUE(found) << "frame " << k << " at " << at;
        EXPECT_GE(gif.delays[k], 2);
        if (k > 0) {
            EXPECT_LT(gif.areas[k], 640 * 480 * scale * scale / 4) << "frame " << k;
        }
        at += gif.delays[k];
    }
    for (std::size_t j = 0; j + 1 < moments.size(); ++j) {
        if (position[j + 1] - position[j] >= 30) {
            EXPECT_TRUE(shown[j]) << "the picture at " << moments[j] << " ms";
        }
    }
    // The end picture, held for three seconds.
    EXPECT_TRUE(gif.pictures.back() == snaps.back());
    EXPECT_EQ(gif.delays.back(), 300);
    EXPECT_EQ(at, (position.back() + 5) / 10 + 300);
    EXPECT_EQ(gif.areas.front(), 640 * 480 * scale * scale);
    EXPECT_EQ(gif.comment, "");
}

// The game's own encoder (the Windows build's) against giflib's, both read back
// by giflib: a game with a note, and a picture of noise long enough to fill the
// code table several times over.
TEST_P(GifOfAReplay, TheGamesOwnEncoderGivesGiflibsAnimation) {
    const int scale = GetParam();
    Film game = film_of(lost_game);
    game.note = "TEST MINES: the mines of this game were fixed";
    Film noise;
    FilmFrame whole{0, 0, 0, 640, 480, std::vector<std::uint8_t>(640 * 480)};
    std::mt19937 random(26);
    for (std::uint8_t& pixel : whole.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
    noise.frames = {whole, FilmFrame{500, 3, 5, 1, 1, {9}}};
    noise.end_time = 1000;
    for (const Film* film : {&game, &noise}) {
        const Decoded own = decode(encode_gif_lzw(*film, scale), scale);
        const Decoded by_giflib = decode(encode_gif(*film, scale), scale);
        ASSERT_EQ(own.pictures.size(), by_giflib.pictures.size());
        for (std::size_t i = 0; i < own.pictures.size(); ++i)
            EXPECT_TRUE(own.pictures[i] == by_giflib.pictures[i]) << i;
        EXPECT_EQ(own.delays, by_giflib.delays);
        EXPECT_EQ(own.areas, by_giflib.areas);
        EXPECT_EQ(own.colours, 16);
        EXPECT_EQ(own.comment, film->note);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GifOfAReplay, ::testing::Values(1, 2));

}  // namespace
}  // namespace sapperon::replay

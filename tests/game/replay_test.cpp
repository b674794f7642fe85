// A game played on the headless platform and its replay, run by the script
// driver, end on the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "game/new_game.hpp"
#include "game/replay_script.hpp"
#include "platform/headless/script_driver.hpp"
#include "platform/keys.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/replay/memory_files.hpp"
#include "platform/replay/replay_film.hpp"
#include "shell/run_program.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

using headless::ScriptDriver;
using headless::WaitingPoint;

struct Moment {
    std::optional<std::string> replay;  // the last game's replay as the program would save it now
    std::vector<std::uint8_t> picture;
};

// Copies the whole framebuffer, one byte a pixel, so that later drawing cannot change a picture
// already kept.
std::vector<std::uint8_t> picture_of(Platform& platform) {
    const std::uint8_t* pixels = platform.graphics().data();
    return {pixels, pixels + static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height};
}

struct ScriptRun {
    int status = 0;
    std::string errors;
    std::vector<Moment> moments;  // at every waiting point
    std::vector<std::uint8_t> final_picture;
};

ScriptRun run(const std::string& script) {
    const testing::TempDirectory directory;
    headless::ParsedScript parsed = headless::parse_script(script);
    EXPECT_FALSE(parsed.error) << (parsed.error ? parsed.error->message : "");
    std::ostringstream output;
    std::ostringstream errors;
    ScriptDriver driver(std::move(parsed.lines), "t", output, errors, directory.path());
    ScriptRun result;
    auto& platform = driver.platform();
    auto drive = std::move(platform.on_waiting_point);
    platform.on_waiting_point = [&](WaitingPoint where) {
        if (platform.last_game_replay) result.moments.push_back({platform.last_game_replay(), picture_of(platform)});
        drive(where);
    };
    result.status = driver.run(run_program);
    result.errors = errors.str();
    result.final_picture = picture_of(platform);
    return result;
}

struct PlayedGame {
    const char* name;
    const char* script;
    const char* outcome;  // as the replay's first line tells it
    bool abandoned;       // the last key is the Esc that gave the game up
    bool test_mines;      // the script fixed the mines
};

const PlayedGame games[] = {
    {"won_after_midnight",
     // The game starts at 23:59:58.250, so the clock passes midnight.
     "mines 1 2 3 4 5 6 7 8 9 10\nwait 1\nclock 2030-12-31 23:59:58\nwait 0.25\nkey Enter\n"
     "wait 0.4\nkey Down\nwait 1.35\nkey Down\nkey Space\nwait 0.999\nkey Space\nwait 2.003\nkey Down\n"
     "wait 0.5\nkey Enter\n",
     "won in 5 seconds", false, true},
    {"lost_on_a_custom_board",
     // 12 x 7 with 8 mines, set on the options screen; a wrong flag is crossed out.
     "mines 13 14 15 16 17 18 19 20\nwait 0.5\nkey Down\nkey Enter\nkey Down\nkey Right 3\nkey Down\n"
     "key Left 2\nkey Down\nkey Left 2\nkey Esc\nwait 0.777\nkey Enter\nwait 0.3\nkey Space\nwait 1.71\n"
     "key Right\nkey Enter\nwait 3.8\nkey Down\nkey Enter\n",
     "lost after 6 seconds", false, true},
    {"given_up_on_hard",
     "mines 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 "
     "37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 "
     "72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99\n"
     "wait 2\nkey Down\nkey Enter\nkey Right 2\nkey Esc\nwait 0.1\nkey Enter\nwait 0.2\nkey Down 4\n"
     "key Enter\nwait 0.6\nkey Space\nkey x\nwait 2.41\nkey Esc\nwait 0.1\n",
     "given up after 3 seconds", true, true},
    {"modern_won_with_a_chord_after_a_pause",
     // A flag, a number, a pause that the Space after it ends, and the chord that wins.
     "rules modern\nmines 1 2 3 4 5 6 7 8 9 10\nwait 1\nkey Enter\nwait 0.4\nkey Down\nkey Space\nwait 0.6\n"
     "key Down\nkey Enter\nwait 0.25\nkey p\nwait 1.5\nkey Space\nwait 0.8\nkey Enter\n",
     "won in 3 seconds", false, true},
    {"modern_given_up_on_a_board_dealt_at_the_first_enter",
     "rules modern\nwait 1\nkey Enter\nwait 0.5\nkey Right 4\nkey Down 4\nkey Enter\nwait 0.3\nkey P\n"
     "wait 2.5\nkey x\nwait 0.7\nkey Space\nkey Esc\nwait 0.1\n",
     "given up after 4 seconds", true, false},
};

// The browser films the game's own replays with a reader of its own: it reads
// them as the driver does.
void expect_read_as_the_driver_reads(const std::string& replay) {
    const auto strict = replay::read_replay(replay, "r");
    ASSERT_TRUE(std::holds_alternative<std::vector<replay::ReplayLine>>(strict));
    const auto own = replay::read_own_replay(replay);
    ASSERT_TRUE(own.has_value()) << replay;
    EXPECT_TRUE(*own == std::get<std::vector<replay::ReplayLine>>(strict)) << replay;
}

class ReplayOfAGame : public ::testing::TestWithParam<PlayedGame> {};

TEST_P(ReplayOfAGame, EndsOnThePictureTheGameEndedOn) {
    const PlayedGame& game = GetParam();
    const ScriptRun played = run(game.script);
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_GE(played.moments.size(), 2U);
    ASSERT_TRUE(played.moments.back().replay);
    const std::string& replay = *played.moments.back().replay;
    // Given up: the board just before the Esc, not the menu that followed.
    auto end = played.moments.end() - 1;
    if (game.abandoned) {
        end = std::find_if(played.moments.begin(), played.moments.end(),
                           [](const Moment& m) { return m.replay && m.replay->find("given up") != std::string::npos; });
        ASSERT_NE(end, played.moments.begin());
        --end;
    }
    const auto& end_picture = end->picture;

    EXPECT_NE(replay.find(game.outcome), std::string::npos) << replay;
    EXPECT_EQ(replay.find("TEST MINES") != std::string::npos, game.test_mines) << replay;
    const ScriptRun replayed = run(replay);
    ASSERT_EQ(replayed.status, 0) << replayed.errors << replay;
    EXPECT_TRUE(replayed.final_picture == end_picture) << replay;

    // The browser's film of it is the driver's.
    expect_read_as_the_driver_reads(replay);
    replay::ReplayErrors errors;
    replay::MemoryFiles files;
    const Film browser = replay::film_own_replay(replay, "r", run_program, files, errors);
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
    auto driver = replay::film_replay(replay, "r", run_program);
    ASSERT_TRUE(std::holds_alternative<Film>(driver));
    EXPECT_FALSE(browser.frames.empty());
    EXPECT_TRUE(browser == std::get<Film>(driver));
}

// While a game is played its mines are never given away: the last game's
// replay is that of the game that ended before it, or none.
TEST(LastGame, WhileAGameIsPlayedTheReplayIsThatOfTheGameBefore) {
    const ScriptRun played =
        run("mines 1 20 30 40 50 60 70 80 81 79\nwait 0.1\nkey Enter\nkey Enter\nwait 0.1\nkey Esc\nwait 0.1\n"
            "mines 2 3 4 5 6 7 8 9 10 11\nkey Enter\nwait 0.1\nkey Right\nwait 0.1\nkey Esc\n");
    ASSERT_EQ(played.status, 0) << played.errors;
    std::vector<std::string> given;  // each replay in the order it was first given
    for (const Moment& moment : played.moments) {
        if (moment.replay && (given.empty() || given.back() != *moment.replay)) given.push_back(*moment.replay);
    }
    ASSERT_EQ(given.size(), 2U);
    EXPECT_NE(given[0].find("\nmines 1 20 30 40 50 60 70 79 80 81\n"), std::string::npos) << given[0];
    EXPECT_NE(given[0].find("lost after"), std::string::npos) << given[0];
    EXPECT_NE(given[1].find("\nmines 2 3 4 5 6 7 8 9 10 11\n"), std::string::npos) << given[1];
    EXPECT_NE(given[1].find("given up"), std::string::npos) << given[1];
    // Before the first game ended there was nothing to give.
    EXPECT_FALSE(played.moments.front().replay);
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayOfAGame, ::testing::ValuesIn(games),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, SetsTheBoardAndPressesEveryKeyAtItsTime) {
    GameRecord record;
    record.exists = true;
    record.settings = GameSettings{16, 16, 40, Level::medium};
    record.mine_cells = {5, 9};
    // 2031-03-05 09:08:07.060
    record.start = (22'343LL * 86'400 + 9 * 3600 + 8 * 60 + 7) * 1000 + 60;
    // Times are milliseconds from the start of the game, and the script writes the differences.
    // The two Downs at 0 merge into "key Down 2", the Enter at 1500 needs no wait after the Space,
    // and 61,000 - 1500 gives "wait 59.5".
    record.keys = {{0, keys::down}, {0, keys::down}, {1500, " "}, {1500, "\r"}, {61'000, "\xe1"}};
    record.outcome = GameOutcome::lost;
    const std::string script = replay_script(record);
    const std::string game = script.substr(script.find("\nmines ") + 1);
    EXPECT_EQ(game,
              "mines 5 9\n# Past the title screen to the main menu.\nwait 0\n"
              "# GAME OPTIONS: the board of the game.\nkey Down\nkey Enter\nkey Right\nkey Esc\n"
              "# START GAME at the moment the game began.\nclock 2031-03-05 09:08:07\nwait 0.06\nkey Enter\n"
              "# The game: each key after the time since the one before.\n"
              "key Down 2\nwait 1.5\nkey Space\nkey Enter\nwait 59.5\nkey 0xE1\n");
    EXPECT_EQ(script.find("TEST MINES"), std::string::npos);
    EXPECT_NE(script.find("MEDIUM board, 16 x 16 with 40 mines, lost after 61 seconds"), std::string::npos);
    expect_read_as_the_driver_reads(script);
}

// Plays a whole game the way a quick player would: along the rows, a flag on
// every mine and Enter on every covered safe cell, a key every `interval`
// milliseconds.  Its mines are random.
class QuickPlayer : public testing::FakePlatform {
public:
    explicit QuickPlayer(double interval) : interval_(interval / 1000) {}
    Game& game() { return game_; }

    // Each poll moves the fake clock on by 10 ms, so an interval of 380 ms is a key on every 38th
    // poll. The small tolerance keeps rounding in the summed hundredths from costing an extra
    // poll. Once the game is decided, the exception breaks out of the wait for a key at its end.
    std::string poll_key() override {
        advance(0.01);
        if (game_.record.outcome != GameOutcome::in_play) throw testing::OutOfKeys();
        waited_ += 0.01;
        if (waited_ + 1e-9 < interval_) return {};
        waited_ = 0;
        return next_key();
    }

private:
    // Chooses each key afresh from the live board, so cells opened by a flood are skipped without
    // any plan to correct.
    std::string next_key() {
        const Board& board = game_.board;
        const int width = board.width;
        const int cells = width * board.height;
        const Minefield& field = board.field;
        const auto done = [&](int n) {
            return field.uncovered[n] == 1 || (field.content[n] == mine && field.mark[n] == flag);
        };
        // The next cell along the rows, each row the other way round.
        int target = 0;
        for (int i = 0; i < cells && target == 0; ++i) {
            const int row = i / width;
            // On a board 9 wide, i = 9 gives cell 18 and i = 17 gives cell 10, so the second row
            // runs from right to left and starts below the end of the first.
            const int n = row * width + (row % 2 == 0 ? i % width : width - 1 - i % width) + 1;
            if (!done(n)) target = n;
        }
        const int cursor = board.cursor_cell();
        if (target == 0 || target == cursor) return field.content[cursor] == mine ? keys::space : keys::enter;
        // There is no case for up: targets come row by row and finished cells stay finished, so
        // the target is not above the cursor.
        if ((target - 1) / width > (cursor - 1) / width) return keys::down;
        return (target - 1) % width > (cursor - 1) % width ? keys::right : keys::left;
    }

    Game game_;
    double interval_;
    double waited_ = 0;
};

// The GIF of a quickly won game: its size in bytes.
std::size_t gif_size_of_a_game(GameSettings board, double key_interval, std::int64_t& length) {
    QuickPlayer player(key_interval);
    Game& game = player.game();
    game.settings = board;
    update_board_layout(game.board, game.settings);
    EXPECT_THROW(start_new_game(player, game), testing::OutOfKeys);
    EXPECT_EQ(game.record.outcome, GameOutcome::won);
    length = game.record.keys.back().time;
    auto film = replay::film_replay(replay_script(game.record), "quick", run_program);
    EXPECT_TRUE(std::holds_alternative<Film>(film));
    if (!std::holds_alternative<Film>(film)) return 0;
    return encode_gif(std::get<Film>(film), 1).size();
}

TEST(GifOfAGame, StaysSmall) {
    std::int64_t length = 0;
    const std::size_t easy = gif_size_of_a_game(GameSettings{}, 380, length);
    std::cout << "EASY game of " << length << " ms: GIF of " << easy << " bytes\n";
    // A game cut short would make a small GIF too. At 380 ms a key, 25 seconds means at least 66
    // keys; the HARD bound below means about 718. The mines are random, so lengths and sizes are
    // checked against bounds and not exact values.
    EXPECT_GE(length, 25'000);
    EXPECT_LE(easy, 150'000U);
    const std::size_t hard = gif_size_of_a_game(GameSettings{30, 16, 99, Level::hard}, 390, length);
    std::cout << "HARD game of " << length << " ms: GIF of " << hard << " bytes\n";
    EXPECT_GE(length, 280'000);
    EXPECT_LE(hard, 1'000'000U);
}

}  // namespace
}  // namespace sapperon

/*
 * Checks the highscore screen by reading back what show_highscore_tables leaves in the
 * framebuffer: characters at text positions, the colours of their bands, and single pixels of the
 * lattice. Each test first prepares the file or puts records into it, then queues a key, because
 * the screen waits for one before it returns. The remaining tests cover the polls, the closing of
 * the file, a failing read and disabled highscores.
 */
#include "scores/highscore_tables.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/failure.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "scores_fixture.hpp"
#include "screen_reading.hpp"

namespace sapperon::testing {
namespace {

using TablesTest = ScoresTest;

TEST_F(TablesTest, DisabledHighscoresDrawNothingAndTouchNoFile) {
    scores.disabled = true;
    // A pixel set beforehand shows that the screen is not even cleared.
    platform.graphics().plot(100, 100, 9);
    EXPECT_NO_THROW(show_highscore_tables(platform, scores));
    EXPECT_EQ(platform.graphics().at(100, 100), 9);
    EXPECT_FALSE(file_exists());
    EXPECT_EQ(platform.polls, 0);
}

TEST_F(TablesTest, WaitsForAnyKeyAndLeavesTheFileClosed) {
    prepare_highscore_file(platform, scores);
    // An empty string is a poll that finds no key. The third poll takes the arrow key, and "x"
    // must stay in the queue for whatever reads keys next.
    platform.keys = {"", "", keys::up, "x"};
    EXPECT_NO_THROW(show_highscore_tables(platform, scores));
    EXPECT_EQ(platform.polls, 3) << "the arrow key ends the screen and is taken whole";
    EXPECT_EQ(platform.keys.size(), 1U);
    EXPECT_EQ(scores.file, nullptr);
}

// The tiles' colour comes from the clock once, as the screen is drawn; its polls
// after the first wait for a key alone.
TEST_F(TablesTest, OnlyTheFirstPollFollowsALookAtTheClock) {
    prepare_highscore_file(platform, scores);
    platform.keys = {"", "", "", "x"};
    EXPECT_NO_THROW(show_highscore_tables(platform, scores));
    const std::vector<bool> watched = {true, false, false, false};
    EXPECT_EQ(platform.clock_watched, watched);
}

TEST_F(TablesTest, ReadFailureGoesOnToTheReport) {
    prepare_highscore_file(platform, scores);
    // The failure is armed after the preparation, which reads the file itself and would otherwise
    // use it up.
    platform.file_system.fail_next("read", failure_number::disk_media_error);
    platform.press(keys::enter);
    EXPECT_THROW(show_highscore_tables(platform, scores), Failure);
}

class TablesScreenTest : public ScoresTest {
protected:
    // The key is queued before the call, since the screen returns only after taking one. The
    // result refers to the platform's own framebuffer, so a later showing changes what an earlier
    // reference sees.
    const Framebuffer& show() {
        platform.press(keys::enter);
        EXPECT_NO_THROW(show_highscore_tables(platform, scores));
        return platform.graphics();
    }
    std::string text(float row, float column, int length) {
        return screen_text(platform.graphics(), row, column, length);
    }
};

// The row above place 1 of EASY, MEDIUM and HARD. Place k stands on base + k, so the tables fill
// rows 6 to 20, 25 to 39 and 44 to 58.
constexpr float place_row_base[] = {5, 24, 43};

TEST_F(TablesScreenTest, FreshFileShowsTitlesHeadsAndPlacesButNoEntries) {
    prepare_highscore_file(platform, scores);
    show();
    EXPECT_EQ(text(2, 30, 21), "HIGHSCORES LEVEL EASY");
    EXPECT_EQ(text(23, 29, 23), "HIGHSCORES LEVEL MEDIUM");
    EXPECT_EQ(text(42, 30, 21), "HIGHSCORES LEVEL HARD");
    EXPECT_EQ(text(4, 14, 4), "TIME");
    EXPECT_EQ(text(4, 32, 4), "NAME");
    EXPECT_EQ(text(4, 52.5F, 4), "DATE");
    EXPECT_EQ(text(4, 65, 4), "TIME");
    EXPECT_EQ(text(23, 14, 4), "    ") << "the heads stand above EASY only";
    for (const float base : place_row_base) {
        for (int k = 1; k <= 15; ++k) {
            const float row = base + static_cast<float>(k);
            // The number always begins in column 9, so the dot moves from column 10 to column 11
            // at place 10.
            EXPECT_EQ(text(row, 8, 4), k < 10 ? " " + std::to_string(k) + ". " : " " + std::to_string(k) + ".");
            EXPECT_EQ(text(row, 13, 5), "     ") << row;
            EXPECT_EQ(text(row, 21.5F, 25), std::string(25, ' ')) << row;
            EXPECT_EQ(text(row, 49.5F, 10), std::string(10, ' ')) << row;
            EXPECT_EQ(text(row, 63, 8), std::string(8, ' ')) << row;
        }
    }
}

TEST_F(TablesScreenTest, EntriesStandOnTheirPlacesWithTheTimeEndingInColumn17) {
    make_empty_file();
    // Each level has 16 records, of which 15 are shown: EASY starts at record 1, MEDIUM at 17 and
    // HARD at 33. A place's row is its table's base plus its number, so record 17 appears on row
    // 25.
    put(1, make_record("9", "Zoe", "02.01.2030", "10:11:12"));
    put(2, make_record("57", "Max"));
    put(3, make_record("1234", "A name of exactly 25 char"));
    put(17, make_record("300", "Mia", "05.01.2030", "19:20:21"));
    put(16, make_record("1", "Guard"));  // never shown
    show();

    // The file holds "9" padded on the right; the screen moves it to the right end of columns 14
    // to 17.
    EXPECT_EQ(text(6, 14, 4), "   9");
    EXPECT_EQ(text(6, 18, 1), " ");
    EXPECT_EQ(text(6, 21.5F, 25), "Zoe                      ");
    EXPECT_EQ(text(6, 49.5F, 10), "02.01.2030");
    EXPECT_EQ(text(6, 63, 8), "10:11:12");
    EXPECT_EQ(text(7, 14, 4), "  57");
    EXPECT_EQ(text(8, 14, 4), "1234");
    EXPECT_EQ(text(8, 21.5F, 25), "A name of exactly 25 char");
    // Row 9 is place 4, still an empty record: its 9999 must not appear.
    EXPECT_EQ(text(9, 14, 4), "    ");
    EXPECT_EQ(text(20, 21.5F, 5), "     ");
    // Record 16 would stand on row 21, whose middle the lattice's row covers.
    for (const int y : {160, 161, 166, 167})
        for (int x = 104; x < 136; ++x) EXPECT_EQ(platform.graphics().at(x, y), 0) << "the guard is not shown";
    EXPECT_EQ(text(25, 14, 4), " 300");
    EXPECT_EQ(text(25, 21.5F, 3), "Mia");
    EXPECT_EQ(text(44, 14, 4), "    ");
}

TEST_F(TablesScreenTest, PlaceOneIsYellowAndGreenTheOthersCyan) {
    make_empty_file();
    put(1, make_record("1", "Ann"));
    put(2, make_record("1", "Bob"));
    put(33, make_record("8", "Cy"));
    put(34, make_record("9", "Di"));
    const Framebuffer& screen = show();

    // Column 9 holds the place digit and column 17 the last digit of the time, so each cell
    // checked there has a glyph to take colours from.
    const BandColours first = bands(15, 14, 10);
    const BandColours other = bands(15, 11, 3);
    EXPECT_EQ(band_colours(screen, 6, 9), first) << "place number 1";
    EXPECT_EQ(band_colours(screen, 7, 9), other) << "place number 2";
    EXPECT_EQ(band_colours(screen, 25, 9), first) << "place number 1 of MEDIUM, without an entry";
    EXPECT_EQ(band_colours(screen, 6, 17), first);
    EXPECT_EQ(band_colours(screen, 7, 17), other);
    EXPECT_EQ(band_colours(screen, 44, 17), first);
    EXPECT_EQ(band_colours(screen, 45, 17), other);
    EXPECT_EQ(band_colours(screen, 44, 49.5F), first) << "the date too";
    EXPECT_EQ(band_colours(screen, 2, 30), bands(15, 13, 5)) << "title";
    EXPECT_EQ(band_colours(screen, 4, 14), bands(15, 7, 8)) << "head";
}

TEST_F(TablesScreenTest, LatticeFramesThreeBoxesInTilesOfOneColour) {
    prepare_highscore_file(platform, scores);
    const Framebuffer& screen = show();
    const int c = screen.at(89, 19);  // the centre of the top-left tile
    // The light edges are c + 8 and the dark ones 8, so a c of 0 would make the two alike; 7 is
    // the highest value that keeps c + 8 within 16 colours.
    ASSERT_GE(c, 1);
    ASSERT_LE(c, 7);
    // A tile at (x, y): light top and left edges, a centre in c, dark bottom and right.
    const auto expect_tile = [&](int x, int y) {
        SCOPED_TRACE(::testing::Message() << "tile at " << x << ", " << y);
        EXPECT_EQ(screen.at(x + 1, y), c + 8);
        EXPECT_EQ(screen.at(x, y + 2), c + 8);
        EXPECT_EQ(screen.at(x + 1, y + 1), c);
        EXPECT_EQ(screen.at(x + 2, y + 2), c);
        EXPECT_EQ(screen.at(x + 3, y + 1), 8);
        EXPECT_EQ(screen.at(x + 2, y + 3), 8);
    };
    // The boxes span y 18 to 162, 186 to 314 and 338 to 466, counted by the tops of their edge
    // tiles. The row at 34 parts the heads from the entries in the first box.
    for (const int y : {18, 34, 162, 186, 314, 338, 466}) {
        expect_tile(88, y);
        expect_tile(300, y);
        expect_tile(572, y);
    }
    // The columns run between the text fields: the name, from column 21.5, covers x 164 to 363 and
    // so fits between the tiles at 148 and 372. The place numbers end at x 87, left of the
    // lattice.
    for (const int x : {88, 148, 372, 480, 572}) {
        expect_tile(x, 22);
        expect_tile(x, 150);
        expect_tile(x, 190);
        expect_tile(x, 458);
    }
    expect_tile(88, 174);  // the outer columns cross the bands between the boxes
    expect_tile(572, 326);
    // Nothing beyond the lattice or in the bands but the outer columns and the titles.
    for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{
             {87, 19}, {576, 19}, {89, 17}, {89, 470}, {150, 170}, {374, 330}, {482, 181}, {100, 167}, {560, 337}})
        EXPECT_EQ(screen.at(x, y), 0) << x << ", " << y;
}

TEST_F(TablesScreenTest, TileColourIsDrawnAfreshFromTheClockAtEveryShowing) {
    prepare_highscore_file(platform, scores);
    std::set<int> colours;
    // The clock runs from 14:00:00 to 14:01:59. Comparing the whole set shows both that each of
    // the seven colours turns up and that no other one does.
    for (int second = 0; second < 120; ++second) {
        platform.set_clock(14, second / 60, second % 60, 0.25);
        colours.insert(show().at(89, 19));
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    platform.set_clock(9, 30, 0);
    const int at_half_past_nine = show().at(89, 19);
    // The same clock must give the same colour again. If the colour came from the generator's
    // running state, these draws could change it.
    for (int i = 0; i < 5; ++i) platform.random().next();  // a game draws numbers in between
    EXPECT_EQ(show().at(89, 19), at_half_past_nine);
}

}  // namespace
}  // namespace sapperon::testing

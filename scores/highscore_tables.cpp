/*
 * Paints the three level tables on one screen, reports the same entries through a TablesReading
 * and waits for a key. Places, lattice, titles and headings need no file and are drawn first. The
 * highscore file is then opened afresh and read record by record, under a shared hold where one
 * can be had, and closed before the wait for the key. One constant layout table drives the drawing
 * and the reading, so its order and record numbers must agree with the blocks in the file.
 */
#include "scores/highscore_tables.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/drawing.hpp"
#include "gfx/number_text.hpp"
#include "platform/platform.hpp"
#include "scores/highscore_file.hpp"
#include "scores/score_phrases.hpp"

namespace sapperon {

namespace {

struct TableLayout {
    int first_record;
    float place_row_base;  // place k stands on row place_row_base + k
    const char* title;
    float title_row;
    float title_column;
    const char* modern_title;  // centred as the title
    float modern_title_column;
};

// Each first_record must equal first_record_of_block for its level. A centred title's column plus
// half its length gives 40.5: 30 + 21/2 for EASY, 25.5 + 30/2 for the modern MEDIUM.
constexpr std::array<TableLayout, 3> tables{{
    {1, 5, "HIGHSCORES LEVEL EASY", 2, 30, "MODERN RULES HIGHSCORES EASY", 26.5F},
    {17, 24, "HIGHSCORES LEVEL MEDIUM", 23, 29, "MODERN RULES HIGHSCORES MEDIUM", 25.5F},
    {33, 43, "HIGHSCORES LEVEL HARD", 42, 30, "MODERN RULES HIGHSCORES HARD", 26.5F},
}};

constexpr TextShades first_place_colours = gold_text;
constexpr TextShades other_place_colours = cyan_text;
constexpr TextShades title_colours = magenta_text;
constexpr TextShades head_colours = grey_text;

// One 4x4 tile of the lattice at tile coordinates (tx, ty): a dark colour (1 to 7)
// inside, its light partner (8 higher) on the light edges.
void draw_tile(Framebuffer& screen, float tx, float ty, std::int16_t tile_colour) {
    const std::int16_t x = to_pixel(4 * tx);
    const std::int16_t y = to_pixel(4 * ty);
    const BevelLook look{tile_colour, static_cast<std::int16_t>(tile_colour + 8), colour::dark_grey};
    draw_bevel_frame(screen, x, y, static_cast<std::int16_t>(x + 3), static_cast<std::int16_t>(y + 3), look);
}

// The tile positions from `from` to `to` in steps of one (they may end in .5).
int steps(float from, float to) { return static_cast<int>(to - from) + 1; }

// Both ends get a tile: 4.5 to 116.5 makes 113 of them.
void draw_column(Framebuffer& screen, float tx, float ty_from, float ty_to, std::int16_t colour) {
    for (int k = 0; k < steps(ty_from, ty_to); ++k) draw_tile(screen, tx, ty_from + static_cast<float>(k), colour);
}

void draw_lattice(Framebuffer& screen, std::int16_t colour) {
    draw_column(screen, 22, 4.5F, 116.5F, colour);
    // The inner columns of each box, row by row.
    constexpr std::array<std::array<float, 2>, 3> boxes{{{4.5F, 40.5F}, {46.5F, 78.5F}, {84.5F, 116.5F}}};
    // The inner columns stop at each box's edges, so between two boxes only the outer columns 22
    // and 143 run on.
    for (const auto& box : boxes)
        for (int k = 0; k < steps(box[0], box[1]); ++k)
            for (const float tx : {37.0F, 93.0F, 120.0F}) draw_tile(screen, tx, box[0] + static_cast<float>(k), colour);
    draw_column(screen, 143, 4.5F, 116.5F, colour);
    for (const float ty : {4.5F, 8.5F, 40.5F, 46.5F, 78.5F, 84.5F, 116.5F})
        for (int tx = 22; tx <= 143; ++tx) draw_tile(screen, static_cast<float>(tx), ty, colour);
}

}  // namespace

void show_highscore_tables(Platform& platform, Highscores& scores) {
    // Returns before the screen is touched, so whatever was shown stays.
    if (scores.disabled) return;
    Framebuffer& screen = platform.graphics();
    screen.clear(0);

    // A new colour for the tiles at every showing.
    platform.random().seed(platform.seconds_since_midnight());
    const float u = platform.random().next();
    // Truncation gives 1 to 7 for u from 0 up to but not including 1: 0.5 becomes 4.5 and then 4.
    // Colour 0 would be the background, and draw_tile needs room for the partner 8 higher.
    const auto colour = static_cast<std::int16_t>(std::trunc(7.0 * u + 1.0));

    for (const TableLayout& table : tables)
        for (int k = 1; k <= highscore_places; ++k)
            draw_shaded_text(screen, number_text(k) + ".", table.place_row_base + static_cast<float>(k), 8,
                             k == 1 ? first_place_colours : other_place_colours);

    draw_lattice(screen, colour);

    const bool modern = scores.rules == RuleSet::modern;
    const auto title_of = [&](const TableLayout& table) { return modern ? table.modern_title : table.title; };
    for (const TableLayout& table : tables)
        draw_shaded_text(screen, title_of(table), table.title_row,
                         modern ? table.modern_title_column : table.title_column, title_colours);
    draw_shaded_text(screen, "TIME", 4, 14, head_colours);
    draw_shaded_text(screen, "NAME", 4, 32, head_colours);
    draw_shaded_text(screen, "DATE", 4, 52.5F, head_colours);
    draw_shaded_text(screen, "TIME", 4, 65, head_colours);

    // Must come before the reading: on the first need in modern rules it creates the file and
    // fills in the default records.
    prepare_when_first_needed(platform, scores);
    open_highscore_file(platform, scores);
    // No other game changes the file while its records are read; closing it lets go.
    std::optional<HighscoreFileHold> hold;
    hold_for_reading(hold, platform, scores);
    TablesReading reading(platform);
    for (const TableLayout& table : tables) {
        // Fifteen of the block's sixteen records; the last is the guard and is not shown.
        for (int r = table.first_record; r < table.first_record + highscore_places; ++r) {
            const HighscoreRecord record = read_highscore_record(platform, scores, r).record;
            const std::string time = record.time.trimmed();
            // No real entry can have this time, since a new one must be less than place 15's,
            // which is at most 9999. The place keeps its bare number.
            if (time == "9999") continue;  // an empty slot
            // Record 20 of the MEDIUM block is place 4 and goes on row 24 + 4 = 28.
            const float row = table.place_row_base + static_cast<float>(r - table.first_record + 1);
            const TextShades colours = r == table.first_record ? first_place_colours : other_place_colours;
            // The time ends in column 17 whatever its length.
            draw_shaded_text(screen, time, row, 18 - static_cast<float>(time.size()), colours);
            draw_shaded_text(screen, record.name.text(), row, 21.5F, colours);
            draw_shaded_text(screen, record.date.text(), row, 49.5F, colours);
            draw_shaded_text(screen, record.clock.text(), row, 63, colours);
            // The index comes from the address, so the loop must take its tables by reference; a
            // copy would give a meaningless difference.
            reading.add(static_cast<int>(&table - tables.data()), r - table.first_record + 1, record);
        }
    }
    // Closing here keeps the file from staying held while the player looks at the tables. It also
    // empties scores.file, so the hold's destructor has nothing left to release.
    close_highscore_file(scores);
    // The titles go in the same order as the table indexes given to add.
    reading.say({title_of(tables[0]), title_of(tables[1]), title_of(tables[2])});

    wait_for_key(platform);
}

}  // namespace sapperon

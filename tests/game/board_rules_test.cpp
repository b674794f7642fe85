// The rules of the board on their own, with no screen: what opens, in what order,
// and what the end of a game picks out.
#include "game/board_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sapperon {
namespace {

// A board of the given size with mines on the given cells, counted and ready.
Board board_with(int width, int height, const std::vector<int>& mines) {
    Board board;
    board.width = width;
    board.height = height;
    board.mines = static_cast<int>(mines.size());
    board.areas_left = width * height - board.mines;
    board.mines_left = board.mines;
    for (const int n : mines) board.field.content[n] = mine;
    count_neighbours(board);
    return board;
}

TEST(BoardRules, AnEmptyCellOpensFirstAndTheFloodFollowsInSweepOrder) {
    // 4x4, the mine in the bottom-right corner: one sweep from the top-left opens
    // the rest row by row, each cell's covered neighbours in reading order.
    Board board = board_with(4, 4, {16});
    const Opening opening = uncover_cell(board);
    EXPECT_EQ(opening.outcome, Opening::safe);
    EXPECT_EQ(opening.opened, (std::vector<int>{1, 2, 5, 6, 3, 7, 4, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(board.areas_left, 0);
    EXPECT_TRUE(is_won(board));
}

TEST(BoardRules, FlagsAndOpenCellsRefuseAndAMineLoses) {
    Board board = board_with(4, 4, {2});
    board.cursor = {1, 2};
    EXPECT_EQ(cycle_mark(board), flag);
    EXPECT_EQ(board.mines_left, 0);
    EXPECT_EQ(uncover_cell(board).outcome, Opening::refused);

    board.cursor = {1, 1};  // a 1 next to the mine: it opens alone
    EXPECT_EQ(uncover_cell(board).opened, std::vector<int>{1});
    EXPECT_EQ(uncover_cell(board).outcome, Opening::refused);
    EXPECT_EQ(cycle_mark(board), std::nullopt) << "an open cell takes no mark";
    EXPECT_EQ(board.areas_left, 14);

    board.cursor = {1, 2};
    EXPECT_EQ(cycle_mark(board), question_mark);
    EXPECT_EQ(board.mines_left, 1);
    const Opening blast = uncover_cell(board);
    EXPECT_EQ(blast.outcome, Opening::mine);
    EXPECT_EQ(blast.opened, std::vector<int>{2});
    EXPECT_EQ(board.areas_left, 13) << "the mine counts as an uncovering";
    EXPECT_FALSE(is_won(board));
}

TEST(BoardRules, TheEndOfAGamePicksTheUnflaggedMinesAndTheWrongFlags) {
    Board board = board_with(4, 4, {1, 16});
    board.field.mark[1] = flag;    // right
    board.field.mark[6] = flag;    // wrong, still covered
    board.field.mark[7] = flag;    // wrong, but the flood opened it
    board.field.uncovered[7] = 1;  // (a flood opens flagged cells)
    board.field.mark[11] = question_mark;
    EXPECT_EQ(unflagged_mines(board), std::vector<int>{16});
    EXPECT_EQ(wrong_flags(board), std::vector<int>{6});
}

// The board as text, one row after the other: '#' covered, 'F' a flag, '?' a
// question mark, '*' an open mine, digits the open squares.
std::string picture(const Board& board) {
    std::string text;
    for (int n = 1; n <= board.width * board.height; ++n) {
        const Minefield& f = board.field;
        if (f.uncovered[n] == 1) {
            text += f.content[n] == mine ? '*' : static_cast<char>('0' + f.content[n]);
        } else {
            text += f.mark[n] == flag ? 'F' : f.mark[n] == question_mark ? '?' : '#';
        }
        if (n % board.width == 0 && n < board.width * board.height) text += '/';
    }
    return text;
}

TEST(BoardRules, ChordingOpensTheUnmarkedNeighboursOfANumberWithAsManyFlags) {
    // 4x4, mines on 1, 3 and 9:   * 2 * 1 / 2 3 1 1 / * 1 0 0 / 1 1 0 0
    struct Case {
        const char* what;
        std::vector<int> flags, question_marks, open;
        int at;
        Opening::Outcome outcome;
        const char* after;
    } cases[] = {
        {"the right flags: the rest opens and floods", {1, 3, 9}, {}, {6}, 6, Opening::safe, "F2F#/2311/F100/#100"},
        {"a question mark stays covered", {3}, {4}, {7}, 7, Opening::safe, "#2F?/#311/#100/#100"},
        {"a wrong flag: the mine goes off alone", {4}, {}, {7}, 7, Opening::mine, "##*F/##1#/####/####"},
        {"too few flags", {1, 3}, {}, {6}, 6, Opening::refused, "F#F#/#3##/####/####"},
        {"too many flags", {3, 4}, {}, {7}, 7, Opening::refused, "##FF/##1#/####/####"},
        {"a question mark is no flag", {1, 3}, {9}, {6}, 6, Opening::refused, "F#F#/#3##/?###/####"},
        {"nothing left to open", {3}, {}, {4, 7, 8}, 4, Opening::refused, "##F1/##11/####/####"},
        {"an empty square", {}, {}, {11}, 11, Opening::refused, "####/####/##0#/####"},
    };
    for (const Case& c : cases) {
        Board board = board_with(4, 4, {1, 3, 9});
        for (const int n : c.flags) board.field.mark[n] = flag;
        for (const int n : c.question_marks) board.field.mark[n] = question_mark;
        for (const int n : c.open) board.field.uncovered[n] = 1;
        board.areas_left -= static_cast<int>(c.open.size());
        board.cursor = board.position_of(c.at);
        const Opening opening = chord(board);
        EXPECT_EQ(opening.outcome, c.outcome) << c.what;
        EXPECT_EQ(picture(board), c.after) << c.what;
        if (c.outcome == Opening::safe) {
            EXPECT_EQ(std::find(opening.opened.begin(), opening.opened.end(), c.at), opening.opened.end()) << c.what;
        }
        if (c.outcome == Opening::mine) {
            EXPECT_EQ(opening.opened, std::vector<int>{3}) << c.what;
        }
        int covered_safe = 0;
        for (int n = 1; n <= 16; ++n) covered_safe += board.field.content[n] != mine && board.field.uncovered[n] == 0;
        if (c.outcome != Opening::mine) {
            EXPECT_EQ(board.areas_left, covered_safe) << c.what;
        }
    }
}

TEST(BoardRules, TheCursorStaysOnTheBoard) {
    Board board = board_with(5, 4, {});
    EXPECT_FALSE(move_cursor(board, Direction::up));
    EXPECT_FALSE(move_cursor(board, Direction::left));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(move_cursor(board, Direction::right));
    EXPECT_FALSE(move_cursor(board, Direction::right));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(move_cursor(board, Direction::down));
    EXPECT_FALSE(move_cursor(board, Direction::down));
    EXPECT_EQ(board.cursor, (CellPosition{4, 5}));
    EXPECT_EQ(board.cursor_cell(), 20);
    EXPECT_EQ(board.position_of(20), board.cursor);
}

}  // namespace
}  // namespace sapperon

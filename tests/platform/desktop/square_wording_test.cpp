#include "platform/desktop/square_wording.hpp"

#include <gtest/gtest.h>

namespace sapperon {
namespace {

TEST(SquareWording, SaysThePhrasesOfAKeyAsOneMessage) {
    EXPECT_EQ(spoken_message({"row 9, column 9, covered", "empty, opened 71 squares"}),
              "row 9, column 9, covered. empty, opened 71 squares");
    EXPECT_EQ(spoken_message({"edge"}), "edge");
}

// Each step: what the game said for a key, and what the desktop says of it.
TEST(SquareWording, SaysTheSquaresStateFirstAndOnlyTheCoordinateThatChanged) {
    const struct {
        std::vector<std::string> phrases;
        std::vector<std::string> said;
    } steps[] = {
        // a new board: as the game says it
        {{"new game, LEVEL EASY, 9 columns, 9 rows, 10 mines", "row 1, column 1, covered"},
         {"new game, LEVEL EASY, 9 columns, 9 rows, 10 mines", "row 1, column 1, covered"}},
        {{"row 1, column 2, covered"}, {"covered, column 2"}},
        {{"row 2, column 2, 3"}, {"3, row 2"}},
        {{"edge"}, {"edge"}},
        {{"row 12, column 10, flag"}, {"flag, row 12, column 10"}},                    // both changed (a tap's run)
        {{"row 12, column 10, question mark"}, {"question mark, row 12, column 10"}},  // neither
        // the status key, and an opening: as they are
        {{"AREAS LEFT 70, MINES LEFT 9, TIME 5, LEVEL EASY", "row 12, column 11, covered"},
         {"AREAS LEFT 70, MINES LEFT 9, TIME 5, LEVEL EASY", "row 12, column 11, covered"}},
        {{"row 12, column 12, covered", "empty, opened 14 squares"},
         {"row 12, column 12, covered", "empty, opened 14 squares"}},
        {{"row 12, column 13, covered"}, {"covered, column 13"}},
        // not a square: "row" alone, a name typed
        {{"row 1, column x, covered"}, {"row 1, column x, covered"}},
        {{"name row 1, column 2, Zoe"}, {"name row 1, column 2, Zoe"}},
    };
    SquareWording wording;
    for (const auto& step : steps) EXPECT_EQ(wording.reword(step.phrases), step.said) << step.phrases[0];
}

}  // namespace
}  // namespace sapperon

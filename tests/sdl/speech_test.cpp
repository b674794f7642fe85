/*
 * Checks two parts of the game's speech. The first joins the phrases a key brings into one message
 * and shortens what is said of a square, using one object that remembers the square spoken of
 * before. The second writes the choice of speech to a data folder and reads it back, with an error
 * text as the result, empty on success.
 */
#include "platform/sdl/speech.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/kept_settings.hpp"
#include "platform/sdl/speech_setting.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::sdl {
namespace {

using testing::TempDirectory;

TEST(Speech, SaysThePhrasesOfAKeyAsOneMessage) {
    EXPECT_EQ(spoken_message({"row 9, column 9, covered", "empty, opened 71 squares"}),
              "row 9, column 9, covered. empty, opened 71 squares");
    EXPECT_EQ(spoken_message({"edge"}), "edge");
}

// Each step: what the game said for a key, and what the desktop says of it.
TEST(Speech, SaysTheSquaresStateFirstAndOnlyTheCoordinateThatChanged) {
    // One wording object takes all the steps, so their order matters: each expected text depends
    // on the steps before it. Phrases passed on unchanged still move the remembered square: after
    // the opening at row 12, column 12, the next step says only "covered, column 13".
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

TEST(SpeechSetting, IsKeptBetweenRunsAndOffUntilChosen) {
    TempDirectory folder;
    // A folder with nothing kept in it reads as off.
    EXPECT_FALSE(kept_speech_setting(folder.path()));
    EXPECT_EQ(keep_speech_setting(folder.path(), true), "");
    EXPECT_TRUE(kept_speech_setting(folder.path()));
    EXPECT_EQ(keep_speech_setting(folder.path(), false), "");
    EXPECT_FALSE(kept_speech_setting(folder.path()));
    // The file is read directly to show that turning speech off writes a line of its own, in place
    // of the earlier choice.
    std::ifstream file(folder.path() + "/" + settings_file_name);
    std::string line;
    EXPECT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, "speak off");
}

TEST(SpeechSetting, ThatCannotBeKeptSaysWhy) {
    EXPECT_EQ(keep_speech_setting("", true), "there is no data folder to keep it in");
    EXPECT_FALSE(kept_speech_setting(""));
    TempDirectory folder;
    const std::string missing = folder.path() + "/no/such/folder";
    const std::string problem = keep_speech_setting(missing, true);
    // Only the start of the message is compared, as the reason after the colon comes from outside
    // this test. The failed write must leave the setting reading as off.
    EXPECT_TRUE(problem.starts_with("cannot write " + missing + "/settings.part: ")) << problem;
    EXPECT_FALSE(kept_speech_setting(missing));
}

}  // namespace
}  // namespace sapperon::sdl

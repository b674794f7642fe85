#include "scores/highscore_tables.hpp"

#include <gtest/gtest.h>

#include "platform/failure.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "scores_fixture.hpp"

namespace sapperon::testing {
namespace {

using TablesTest = ScoresTest;

TEST_F(TablesTest, DisabledHighscoresDrawNothingAndTouchNoFile) {
    program.highscores_disabled = 1;
    platform.graphics().plot(100, 100, 9);
    EXPECT_EQ(show_highscore_tables(program), Screen::main_menu_full);
    EXPECT_EQ(platform.graphics().at(100, 100), 9);
    EXPECT_FALSE(file_exists());
    EXPECT_EQ(platform.polls, 0);
}

TEST_F(TablesTest, WaitsForAnyKeyAndLeavesTheFileClosed) {
    prepare_highscore_file(program);
    platform.keys = {"", "", keys::up, "x"};
    EXPECT_EQ(show_highscore_tables(program), Screen::main_menu_full);
    EXPECT_EQ(platform.polls, 3) << "the arrow key ends the screen and is taken whole";
    EXPECT_EQ(platform.keys.size(), 1U);
    EXPECT_EQ(program.highscore_file, nullptr);
}

TEST_F(TablesTest, ReadFailureGoesOnToTheReport) {
    prepare_highscore_file(program);
    platform.file_system.fail_next["read"] = failure_number::disk_media_error;
    platform.press(keys::enter);
    EXPECT_THROW(show_highscore_tables(program), Failure);
}

}  // namespace
}  // namespace sapperon::testing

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

TEST(SpeechSetting, IsKeptBetweenRunsAndOffUntilChosen) {
    TempDirectory folder;
    EXPECT_FALSE(kept_speech_setting(folder.path()));
    EXPECT_EQ(keep_speech_setting(folder.path(), true), "");
    EXPECT_TRUE(kept_speech_setting(folder.path()));
    EXPECT_EQ(keep_speech_setting(folder.path(), false), "");
    EXPECT_FALSE(kept_speech_setting(folder.path()));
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
    EXPECT_TRUE(problem.starts_with("cannot write " + missing + "/settings.part: ")) << problem;
    EXPECT_FALSE(kept_speech_setting(missing));
}

}  // namespace
}  // namespace sapperon::sdl

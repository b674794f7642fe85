/*
 * Checks how choices survive from one run to the next in a small settings file of "name value"
 * lines. A value given for this run wins and is stored, otherwise the stored one applies, and
 * failing that a default. A choice that cannot be stored still holds for the run, and the reason
 * is handed back in the problem string.
 */
#include "platform/desktop/kept_settings.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

using testing::TempDirectory;

TEST(KeptSettings, EachChoiceKeepsItsLineAndLeavesTheOthers) {
    TempDirectory folder;
    EXPECT_EQ(kept_setting(folder.path(), "rules"), std::nullopt);
    EXPECT_EQ(keep_setting(folder.path(), "speak", "on"), "");
    EXPECT_EQ(keep_setting(folder.path(), "rules", "modern"), "");
    EXPECT_EQ(keep_setting(folder.path(), "speak", "off"), "");
    EXPECT_EQ(kept_setting(folder.path(), "rules"), "modern");
    EXPECT_EQ(kept_setting(folder.path(), "speak"), "off");
    std::ifstream file(folder.path() + "/" + settings_file_name);
    std::string first, second, third;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_EQ(first + "/" + second, "rules modern/speak off");
    // "speak" was kept twice, so a missing third line shows that its old value was replaced and
    // not merely followed by a new one.
    EXPECT_FALSE(std::getline(file, third));
}

TEST(KeptSettings, TheRulesAreThoseGivenThenThoseKeptThenClassic) {
    TempDirectory folder;
    std::string problem;
    EXPECT_EQ(rules_to_play_by(folder.path(), std::nullopt, problem), RuleSet::classic);
    EXPECT_EQ(rules_to_play_by(folder.path(), RuleSet::modern, problem), RuleSet::modern);
    EXPECT_EQ(problem, "");
    // Nothing is given here, so modern can only come from the file written by the call before.
    EXPECT_EQ(rules_to_play_by(folder.path(), std::nullopt, problem), RuleSet::modern);
    EXPECT_EQ(rules_to_play_by("", RuleSet::modern, problem), RuleSet::modern);
    EXPECT_EQ(problem, "there is no data folder to keep it in");
}

TEST(KeptSettings, TheSpeechIsAsGivenThenAsKeptThenOff) {
    TempDirectory folder;
    std::string problem;
    EXPECT_FALSE(speech_wanted(folder.path(), std::nullopt, problem));
    EXPECT_TRUE(speech_wanted(folder.path(), true, problem));
    EXPECT_TRUE(speech_wanted(folder.path(), std::nullopt, problem));
    EXPECT_FALSE(speech_wanted(folder.path(), false, problem));
    EXPECT_FALSE(speech_wanted(folder.path(), std::nullopt, problem));
    EXPECT_EQ(problem, "");
    // Speech is also off when nothing is stored, so the false results above cannot show that "off"
    // was written. Reading the setting directly does.
    EXPECT_EQ(kept_setting(folder.path(), "speak"), "off");
    // Not kept: spoken in this run all the same, and said why.
    const std::string missing = folder.path() + "/no/such/folder";
    EXPECT_TRUE(speech_wanted(missing, true, problem));
    // The settings are written under a part name first, and the message names that path. What
    // follows the colon is left open, as the reason's wording can vary by system.
    EXPECT_TRUE(problem.starts_with("cannot write " + missing + "/settings.part: ")) << problem;
    EXPECT_FALSE(speech_wanted(missing, std::nullopt, problem));
}

}  // namespace
}  // namespace sapperon

#include "platform/sdl/speech.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "platform/sdl/speech_setting.hpp"
#include "tests/platform/temp_directory.hpp"

namespace sapperon::sdl {
namespace {

using testing::TempDirectory;

struct Message {
    std::string text;
    Urgency urgency;
    bool operator==(const Message&) const = default;
};

class RecordedOutput : public SpeechOutput {
public:
    explicit RecordedOutput(std::vector<Message>& messages) : messages_(messages) {}
    void speak(const std::string& message, Urgency urgency) override { messages_.push_back({message, urgency}); }

private:
    std::vector<Message>& messages_;
};

// What one key made the game say goes out as one message when the game waits
// again; a message with an urgent phrase in it is urgent; nothing said, nothing sent.
TEST(Voice, SendsThePhrasesOfAKeyAsOneMessage) {
    std::vector<Message> sent;
    Voice voice(std::make_unique<RecordedOutput>(sent));
    voice.flush();
    voice.say("row 9, column 9, covered", Urgency::polite);
    voice.say("empty, opened 71 squares", Urgency::polite);
    voice.flush();
    voice.say("row 1, column 3, covered", Urgency::polite);
    voice.say("mine! game lost", Urgency::urgent);
    voice.flush();
    voice.flush();
    voice.say("MAIN MENU, START GAME, 1 of 4", Urgency::polite);
    voice.flush();
    const std::vector<Message> expected = {
        {"row 9, column 9, covered. empty, opened 71 squares", Urgency::polite},
        {"row 1, column 3, covered. mine! game lost", Urgency::urgent},
        {"MAIN MENU, START GAME, 1 of 4", Urgency::polite},
    };
    EXPECT_EQ(sent, expected);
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

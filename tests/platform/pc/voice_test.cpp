#include "platform/pc/voice.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sapperon {
namespace {

struct Message {
    std::vector<std::string> phrases;
    Urgency urgency;
    bool operator==(const Message&) const = default;
};

class RecordedOutput : public SpeechOutput {
public:
    explicit RecordedOutput(std::vector<Message>& messages) : messages_(messages) {}
    void speak(const std::vector<std::string>& phrases, Urgency urgency) override {
        messages_.push_back({phrases, urgency});
    }

private:
    std::vector<Message>& messages_;
};

// What one key made the game say goes out together when the game waits again; it
// is urgent when one phrase of it is; nothing said, nothing sent.
TEST(Voice, HandsOnThePhrasesOfAKeyTogether) {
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
        {{"row 9, column 9, covered", "empty, opened 71 squares"}, Urgency::polite},
        {{"row 1, column 3, covered", "mine! game lost"}, Urgency::urgent},
        {{"MAIN MENU, START GAME, 1 of 4"}, Urgency::polite},
    };
    EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace sapperon

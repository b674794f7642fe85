#include "platform/windows/speech.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sapperon::windows {
namespace {

// What the voices were asked to do, in order: "polite: text", "urgent: text",
// with " (cut short)" when the voice was to drop what it still had to say first.
struct Log {
    std::vector<std::string> lines;
    std::string failure;  // what every voice answers; empty: they speak
    std::vector<std::string> complaints;
};

class FakeVoice final : public SpeakingVoice {
public:
    FakeVoice(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    std::string start(const std::string& text, bool cut_short) override {
        log_.lines.push_back(name_ + ": " + text + (cut_short ? " (cut short)" : ""));
        return log_.failure;
    }

private:
    Log& log_;
    std::string name_;
};

WindowsSpeech speech_of(Log& log) {
    return WindowsSpeech(std::make_unique<FakeVoice>(log, "polite"), std::make_unique<FakeVoice>(log, "urgent"),
                         [&log](const std::string& problem) { log.complaints.push_back(problem); });
}

// A polite key cuts short what is still said; an urgent one silences the polite
// voice and is queued on the other, whole, behind any urgent one before it.
TEST(WindowsSpeech, PoliteCutsShortAndUrgentIsSaidWhole) {
    Log log;
    WindowsSpeech speech = speech_of(log);
    speech.speak({"row 3, column 4, covered"}, Urgency::polite);
    speech.speak({"row 3, column 5, covered"}, Urgency::polite);
    speech.speak({"mine", "game over"}, Urgency::urgent);
    speech.speak({"failure 71"}, Urgency::urgent);
    speech.speak({"row 3, column 6, covered"}, Urgency::polite);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "polite: covered, row 3, column 4 (cut short)",
                             "polite: covered, column 5 (cut short)",
                             "polite:  (cut short)",
                             "urgent: mine. game over",
                             "polite:  (cut short)",
                             "urgent: failure 71",
                             "polite: covered, column 6 (cut short)",
                         }));
    EXPECT_TRUE(log.complaints.empty());
}

// A voice that fails is told of once; the game's later keys still go to it.
TEST(WindowsSpeech, AFailingVoiceIsToldOfOnceAndTriedAgain) {
    Log log;
    log.failure = "the voice did not speak: Not implemented (0x80004001)";
    WindowsSpeech speech = speech_of(log);
    speech.speak({"MAIN MENU, START GAME"}, Urgency::polite);
    speech.speak({"mine"}, Urgency::urgent);
    log.failure.clear();
    speech.speak({"HIGHSCORES"}, Urgency::polite);
    EXPECT_EQ(log.complaints, std::vector<std::string>{"the voice did not speak: Not implemented (0x80004001)"});
    EXPECT_EQ(log.lines.back(), "polite: HIGHSCORES (cut short)");
}

}  // namespace
}  // namespace sapperon::windows

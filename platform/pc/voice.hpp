#pragma once
// How a backend with a voice passes on the game's phrases: gathered while a key is
// handled, then handed on together when the game next waits (after the picture is
// shown), so that a key is never held up by speech and a quick run of arrow keys
// says the square the cursor stops on rather than every square on the way.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace sapperon {

// Where the phrases go: a speech service, a page's live region.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // The phrases of one key, in order; urgent when any of them is.
    virtual void speak(const std::vector<std::string>& phrases, Urgency urgency) = 0;
};

class Voice {
public:
    explicit Voice(std::unique_ptr<SpeechOutput> output) : output_(std::move(output)) {}

    void say(const std::string& phrase, Urgency urgency);
    // Hands on what was said since the last call, if anything.
    void flush();

private:
    std::unique_ptr<SpeechOutput> output_;
    std::vector<std::string> phrases_;
    bool urgent_ = false;
};

}  // namespace sapperon

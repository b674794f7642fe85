#pragma once
// The desktop game's voice: the game's phrases spoken through speech-dispatcher,
// the speech service of the desktop (the one screen readers use).
//
// The phrases of one key are gathered and sent together when the game next waits
// for a key (after the picture is shown), as one message: so a key is never held
// up by speech, and a quick run of arrow keys says the square the cursor stops on
// rather than every square on the way.  A polite message gives way to the next
// one; an urgent one (a lost game, a failure) is not cut short.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace sapperon::sdl {

// Where the messages go.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    virtual void speak(const std::string& message, Urgency urgency) = 0;
};

// speech-dispatcher's client: nothing when the service cannot be reached (`why`
// then says what went wrong), or when the game was built without its library.
std::unique_ptr<SpeechOutput> connect_to_speech_service(std::string& why);

class Voice {
public:
    explicit Voice(std::unique_ptr<SpeechOutput> output) : output_(std::move(output)) {}

    void say(const std::string& phrase, Urgency urgency);
    // Sends what was said since the last call: the phrases in order, as one
    // message, urgent when any of them is.
    void flush();

private:
    std::unique_ptr<SpeechOutput> output_;
    std::vector<std::string> phrases_;
    bool urgent_ = false;
};

}  // namespace sapperon::sdl

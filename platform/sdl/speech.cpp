#include "platform/sdl/speech.hpp"

#include <cstdlib>
#include <utility>

#if SAPPERON_HAVE_SPEECHD
#include <libspeechd.h>
#endif

namespace sapperon::sdl {

namespace {

#if SAPPERON_HAVE_SPEECHD
class SpeechDispatcher final : public SpeechOutput {
public:
    explicit SpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;
    ~SpeechDispatcher() override { spd_close(connection_); }

    void speak(const std::vector<std::string>& phrases, Urgency urgency) override {
        // Text gives way to the next text; an important message is said whole.
        spd_say(connection_, urgency == Urgency::urgent ? SPD_IMPORTANT : SPD_TEXT, spoken_message(phrases).c_str());
    }

private:
    SPDConnection* connection_;
};
#endif

}  // namespace

std::unique_ptr<SpeechOutput> connect_to_speech_service(std::string& why) {
#if SAPPERON_HAVE_SPEECHD
    char* error = nullptr;
    SPDConnection* connection = spd_open2("sapperon", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection == nullptr) {
        why = error != nullptr ? error : "speech-dispatcher did not answer";
        for (char& c : why)
            if (c == '\n') c = ' ';  // one line on standard error
        why.erase(why.find_last_not_of(' ') + 1);
        std::free(error);
        return nullptr;
    }
    return std::make_unique<SpeechDispatcher>(connection);
#else
    why = "this game was built without speech-dispatcher";
    return nullptr;
#endif
}

std::string spoken_message(const std::vector<std::string>& phrases) {
    std::string message;
    for (const std::string& phrase : phrases) {
        if (!message.empty()) message += ". ";
        message += phrase;
    }
    return message;
}

}  // namespace sapperon::sdl

#include "platform/sdl/speech.hpp"

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/desktop/square_wording.hpp"

#if SAPPERON_HAVE_SPEECHD
#include <dlfcn.h>
#include <libspeechd.h>
#endif

namespace sapperon::sdl {

namespace {

#if SAPPERON_HAVE_SPEECHD
// speech-dispatcher's client library is loaded when the game is to speak, not at
// every start: most games are silent, and the library with what it needs would
// hold each start back by a millisecond.
constexpr const char* client_library = "libspeechd.so.2";

// Once loaded, the library stays for the rest of the run.
struct ClientLibrary {
    decltype(&spd_open2) open = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_close) close = nullptr;
};

template <typename Function>
void find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
}

// Nothing when the library or one of its functions is missing.
std::optional<ClientLibrary> load_client_library() {
    void* handle = dlopen(client_library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    ClientLibrary library;
    find(handle, "spd_open2", library.open);
    find(handle, "spd_say", library.say);
    find(handle, "spd_close", library.close);
    if (library.open == nullptr || library.say == nullptr || library.close == nullptr) return std::nullopt;
    return library;
}

class SpeechDispatcher final : public SpeechOutput {
public:
    SpeechDispatcher(const ClientLibrary& library, SPDConnection* connection)
        : library_(library), connection_(connection) {}
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;
    ~SpeechDispatcher() override { library_.close(connection_); }

    void speak(const std::vector<std::string>& phrases, Urgency urgency) override {
        // Text gives way to the next text; an important message is said whole.
        library_.say(connection_, urgency == Urgency::urgent ? SPD_IMPORTANT : SPD_TEXT,
                     spoken_message(wording_.reword(phrases)).c_str());
    }

private:
    ClientLibrary library_;
    SPDConnection* connection_;
    SquareWording wording_;
};
#endif

}  // namespace

std::unique_ptr<SpeechOutput> connect_to_speech_service(std::string& why) {
#if SAPPERON_HAVE_SPEECHD
    const std::optional<ClientLibrary> library = load_client_library();
    if (!library) {
        why = std::string("speech-dispatcher's client library ") + client_library + " is not installed";
        return nullptr;
    }
    char* error = nullptr;
    SPDConnection* connection = library->open("sapperon", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection == nullptr) {
        why = error != nullptr ? error : "speech-dispatcher did not answer";
        for (char& c : why)
            if (c == '\n') c = ' ';  // one line on standard error
        why.erase(why.find_last_not_of(' ') + 1);
        std::free(error);
        return nullptr;
    }
    return std::make_unique<SpeechDispatcher>(*library, connection);
#else
    why = "this game was built without speech-dispatcher";
    return nullptr;
#endif
}

}  // namespace sapperon::sdl

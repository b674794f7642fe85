#include "platform/sdl/speech.hpp"

#include <cstdlib>
#include <optional>
#include <utility>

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

namespace {

struct Square {
    int row = 0;
    int column = 0;
    std::string state;
};

// A whole number of one to three digits at `text[at]`, and `at` past it; -1 if none.
int number_at(const std::string& text, std::size_t& at) {
    int value = 0;
    std::size_t digits = 0;
    while (at < text.size() && digits < 3 && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// "row 3, column 5, covered", or nothing.
std::optional<Square> square_of(const std::string& phrase) {
    const std::string row = "row ";
    const std::string column = ", column ";
    if (phrase.compare(0, row.size(), row) != 0) return std::nullopt;
    std::size_t at = row.size();
    Square square;
    square.row = number_at(phrase, at);
    if (square.row < 0 || phrase.compare(at, column.size(), column) != 0) return std::nullopt;
    at += column.size();
    square.column = number_at(phrase, at);
    if (square.column < 0 || phrase.compare(at, 2, ", ") != 0 || at + 2 >= phrase.size()) return std::nullopt;
    square.state = phrase.substr(at + 2);
    return square;
}

}  // namespace

std::vector<std::string> SquareWording::reword(const std::vector<std::string>& phrases) {
    std::vector<std::string> said = phrases;
    for (std::string& phrase : said) {
        const std::optional<Square> square = square_of(phrase);
        if (!square) continue;
        if (phrases.size() == 1 && (square->row == row_) != (square->column == column_)) {
            phrase = square->state + (square->row == row_ ? ", column " + std::to_string(square->column)
                                                          : ", row " + std::to_string(square->row));
        } else if (phrases.size() == 1) {
            phrase =
                square->state + ", row " + std::to_string(square->row) + ", column " + std::to_string(square->column);
        }
        row_ = square->row;
        column_ = square->column;
    }
    return said;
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

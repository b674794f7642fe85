/*
 * Speaks the game's phrases through two SAPI voices, one polite and one urgent. connect_to_voice
 * opens a SapiSpeech, which creates and tries the voices and hands them to a WindowsSpeech; later
 * messages pass through that object. Errors travel as text, where an empty string means success:
 * those of opening come back in `why`, later ones go to the complaint callback.
 */
#include "platform/windows/speech.hpp"

#include <windows.h>
// after windows.h
#include <sapi.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/os/com.hpp"
#include "platform/os/wide_text.hpp"

namespace sapperon::windows {

WindowsSpeech::WindowsSpeech(std::unique_ptr<SpeakingVoice> polite, std::unique_ptr<SpeakingVoice> urgent,
                             SpeechComplaint complain)
    : polite_(std::move(polite)), urgent_(std::move(urgent)), complain_(std::move(complain)) {}

void WindowsSpeech::speak(const std::vector<std::string>& phrases, Urgency urgency) {
    const std::string message = spoken_message(wording_.reword(phrases));
    if (urgency == Urgency::polite) return check(polite_->start(message, true));
    // The two results are checked separately, so the urgent message is still started when the
    // polite voice could not be silenced. The urgent one is started without cutting short, so it
    // queues behind an earlier urgent message instead of dropping it.
    check(polite_->start({}, true));
    check(urgent_->start(message, false));
}

void WindowsSpeech::check(const std::string& problem) {
    if (problem.empty() || complained_) return;
    // Set before the callback runs, so one run gives one complaint however many messages fail.
    complained_ = true;
    if (complain_) complain_(problem);
}

namespace {

// "Not implemented (0x80004001)".
std::string text_of(HRESULT result) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER Windows allocates the text and stores its address in
    // `text`, hence the cast of a pointer to a pointer. The length is 0 when the system has no
    // text for the code.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string said = length > 0 ? from_wide(std::wstring_view(text, length)) : std::string();
    if (text != nullptr) LocalFree(text);
    // System texts usually end in a full stop and a line break, which would stand between the
    // words and the number added below.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    for (char& c : said)
        if (c == '\r' || c == '\n') c = ' ';  // one line
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lx", static_cast<unsigned long>(result));
    return said.empty() ? std::string(number) : said + " (" + number + ")";
}

class SapiVoice final : public SpeakingVoice {
public:
    // For CoCreateInstance to fill. Until it has done so there is no voice, and start() must not
    // be called.
    ISpVoice** put() { return voice_.put(); }
    ISpVoice* operator->() const { return voice_.get(); }

    std::string start(const std::string& text, bool cut_short) override {
        const std::wstring wide = to_wide(text);
        // The game's words as they are: a name typed may hold "<".
        DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML;
        if (cut_short) flags |= SPF_PURGEBEFORESPEAK;
        // A null text together with the purge flag only empties the voice's queue. Since the call
        // is asynchronous, success means that the text was accepted, not that it has been said.
        const HRESULT result = voice_->Speak(wide.empty() ? nullptr : wide.c_str(), flags, nullptr);
        return SUCCEEDED(result) ? std::string() : "the voice did not speak: " + text_of(result);
    }

private:
    Com<ISpVoice> voice_;
};

// Both voices and the COM they live in.
class SapiSpeech final : public SpeechOutput {
public:
    SapiSpeech() = default;
    SapiSpeech(const SapiSpeech&) = delete;
    SapiSpeech& operator=(const SapiSpeech&) = delete;

    // What went wrong, or nothing.
    std::string open(SpeechComplaint complain) {
        auto polite = std::make_unique<SapiVoice>();
        auto urgent = std::make_unique<SapiVoice>();
        for (SapiVoice* voice : {polite.get(), urgent.get()}) {
            const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                                  reinterpret_cast<void**>(voice->put()));
            if (FAILED(made)) return "Windows has no voice: " + text_of(made);
        }
        // Silence, which a voice that cannot speak refuses as it refuses words.
        if (std::string problem = polite->start({}, true); !problem.empty()) return problem;
        // Set here, while the concrete type is at hand: SpeakingVoice, as which the voice is
        // handed on, knows no priority.
        const HRESULT alert = (*urgent)->SetPriority(SPVPRI_ALERT);
        if (FAILED(alert)) return "the voice has no alert priority: " + text_of(alert);
        // Comes last, so speech_ is filled only when every step above succeeded.
        speech_.emplace(std::move(polite), std::move(urgent), std::move(complain));
        return {};
    }

    // Needs an open() that returned nothing: speech_ is used without a test.
    void speak(const std::vector<std::string>& phrases, Urgency urgency) override { speech_->speak(phrases, urgency); }

private:
    ComScope com_;  // (first in, last out)
    // Declared after com_ so that it is destroyed before it: the voices must be released while COM
    // is still open on the thread.
    std::optional<WindowsSpeech> speech_;
};

}  // namespace

std::unique_ptr<SpeechOutput> connect_to_voice(std::string& why, SpeechComplaint complain) {
    auto speech = std::make_unique<SapiSpeech>();
    // After a failure the half-opened object is destroyed on return, and with it the voices made
    // so far.
    why = speech->open(std::move(complain));
    if (!why.empty()) return nullptr;
    return speech;
}

}  // namespace sapperon::windows

#pragma once
// The Windows game's voice: SAPI, the speech of Windows itself.  The phrases of
// one key are said as one message, worded as on every desktop
// (platform/desktop/square_wording.hpp), and started without waiting for it.
//
// A polite message cuts short the polite one still being said.  An urgent one (a
// lost game, a failure) is said whole: it goes to a second voice of alert
// priority, which Windows lets speak before a normal voice and which no polite
// message purges; the polite voice is silenced first, so that nothing said
// before the urgent message comes back after it.  A polite message given while
// the urgent one is said waits for its end, and only the last such one is said.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/square_wording.hpp"
#include "platform/pc/voice.hpp"

namespace sapperon::windows {

// One voice as the game uses it: SAPI's, or a test's.
class SpeakingVoice {
public:
    virtual ~SpeakingVoice() = default;
    // Starts saying `text` and returns at once; with cut_short, first drops what
    // this voice still has to say (an empty text: only that).  Returns what went
    // wrong, or nothing.
    virtual std::string start(const std::string& text, bool cut_short) = 0;
};

// Told, once a run, what went wrong the first time the voice failed to speak;
// the game plays on.
using SpeechComplaint = std::function<void(const std::string& problem)>;

class WindowsSpeech final : public SpeechOutput {
public:
    WindowsSpeech(std::unique_ptr<SpeakingVoice> polite, std::unique_ptr<SpeakingVoice> urgent,
                  SpeechComplaint complain);

    void speak(const std::vector<std::string>& phrases, Urgency urgency) override;

private:
    void check(const std::string& problem);

    std::unique_ptr<SpeakingVoice> polite_;
    std::unique_ptr<SpeakingVoice> urgent_;
    SpeechComplaint complain_;
    bool complained_ = false;
    SquareWording wording_;
};

// The default voice of Windows, as WindowsSpeech's two voices; nothing when
// Windows has none that speaks (`why` then says what went wrong).  It holds COM
// on the calling thread for as long as it lives.
std::unique_ptr<SpeechOutput> connect_to_voice(std::string& why, SpeechComplaint complain);

}  // namespace sapperon::windows

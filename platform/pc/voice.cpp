/*
 * Queues phrases and passes them to the output as one batch.
 */
#include "platform/pc/voice.hpp"

namespace sapperon {

void Voice::say(const std::string& phrase, Urgency urgency) {
    phrases_.push_back(phrase);
    if (urgency == Urgency::urgent) urgent_ = true;
}

void Voice::flush() {
    if (phrases_.empty()) return;
    output_->speak(phrases_, urgent_ ? Urgency::urgent : Urgency::polite);
    phrases_.clear();
    // Reset with the phrases, so an urgent batch does not make the next one urgent.
    urgent_ = false;
}

}  // namespace sapperon

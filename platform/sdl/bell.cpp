#include "platform/sdl/bell.hpp"

#include <vector>

#include "platform/pc/speaker_tone.hpp"

namespace sapperon::sdl {

Bell::~Bell() {
    close();
    if (subsystem_ready_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Bell::ring(std::uint64_t now_ticks) {
    if (unavailable_) return;
    if (!subsystem_ready_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unavailable_ = true;
            return;
        }
        subsystem_ready_ = true;
    }
    if (device_ == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = speaker_sample_rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            // No device now; a later bell may find one (a headset plugged in).
            return;
        }
    }
    const std::vector<std::int16_t> wave = speaker_tone();
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t))) != 0) {
        close();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    // Leave the device a little longer than the tone so that its end is heard.
    ends_at_ = now_ticks + speaker_tone_ms + 150;
}

std::optional<std::uint64_t> Bell::busy_until() const {
    if (device_ == 0) return std::nullopt;
    return ends_at_;
}

void Bell::settle(std::uint64_t now_ticks) {
    if (device_ != 0 && now_ticks >= ends_at_) close();
}

void Bell::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace sapperon::sdl

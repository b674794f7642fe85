#include "platform/windows/bell.hpp"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include <string_view>

#include "platform/pc/speaker_tone.hpp"

namespace sapperon::windows {

namespace {

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

Bell::Bell() {
    const std::vector<std::int16_t> wave = speaker_tone();
    const auto data_bytes = static_cast<std::uint32_t>(wave.size() * 2);
    put(sound_, "RIFF");
    put(sound_, 36 + data_bytes, 4);
    put(sound_, "WAVEfmt ");
    put(sound_, 16, 4);                       // the format chunk's size
    put(sound_, 1, 2);                        // PCM
    put(sound_, 1, 2);                        // one channel
    put(sound_, speaker_sample_rate, 4);      // samples a second
    put(sound_, speaker_sample_rate * 2, 4);  // bytes a second
    put(sound_, 2, 2);                        // bytes a sample
    put(sound_, 16, 2);                       // bits a sample
    put(sound_, "data");
    put(sound_, data_bytes, 4);
    for (const std::int16_t level : wave) put(sound_, static_cast<std::uint16_t>(level), 2);
}

Bell::~Bell() {
    // The sound player reads the tone from memory: stop it before that goes.
    PlaySoundW(nullptr, nullptr, 0);
}

void Bell::ring() {
    PlaySoundW(reinterpret_cast<LPCWSTR>(sound_.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace sapperon::windows

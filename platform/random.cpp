#include "platform/random.hpp"

#include <cstring>

namespace sapperon {

void Random::seed(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    state_ = bits ^ 0x9E3779B97F4A7C15ULL;
}

// splitmix64: small, fast, and every seed gives a full-period sequence.
float Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0F / 16777216.0F);
}

}  // namespace sapperon

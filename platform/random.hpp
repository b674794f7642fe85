#pragma once
// The game's pseudo-random numbers: uniform in [0, 1), seeded from the clock.
#include <cstdint>

namespace sapperon {

class Random {
public:
    // Any seed gives its own sequence; the game seeds with the seconds since midnight.
    void seed(double seed);
    // The next number, a multiple of 2^-24 from 0 up to but not including 1.
    float next();
    // The whole state, for a dealer that runs elsewhere (the browser's film module)
    // and hands the numbers it used back.
    [[nodiscard]] std::uint64_t state() const { return state_; }
    void set_state(std::uint64_t state) { state_ = state; }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace sapperon

#pragma once
// Gamepads as keyboards: what each button of a pad means to the game, and the
// repeat of a held direction.  Backends feed it the buttons and sticks of their
// pads as they change and queue the keys it hands back; the game itself never
// knows that a pad was there.
//
//   d-pad, left stick      arrow keys, repeating while held
//   A (south), Start       Enter
//   X (west), Y (north)    Space
//   B (east), Back         Esc
//
// Only directions repeat, as a keyboard's arrows do; a button gives one key per
// press.  When two directions are held (a diagonal), the one pressed last
// repeats, as on a keyboard.  Each pad keeps its own state, so several pads all
// work side by side.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sapperon {

enum class PadButton {
    up,
    down,
    left,
    right,
    south,  // A
    east,   // B
    west,   // X
    north,  // Y
    start,
    back,
};

enum class PadAxis { left_x, left_y };

class PadKeys {
public:
    // A stick counts as pushed beyond this share of its travel and as let go
    // again below the smaller one, so that a stick resting near the edge does not
    // chatter.
    static constexpr int axis_press = 16384;    // of 32767
    static constexpr int axis_release = 10923;  // two thirds of the press level

    // Each returns the keys to queue, in order (none, or one).
    std::vector<std::string> button(int pad, PadButton button, bool down, std::uint64_t now_ms);
    // value: -32768 (left, up) to 32767 (right, down).
    std::vector<std::string> axis(int pad, PadAxis axis, int value, std::uint64_t now_ms);
    // A pad that went away lets go of everything it held.
    void remove(int pad);
    // The repeats that fell due by now_ms.
    std::vector<std::string> repeats(std::uint64_t now_ms);
    // When the next repeat falls due, if a direction is held.
    [[nodiscard]] std::optional<std::uint64_t> next_repeat() const;

    static std::string key_of(PadButton button);

private:
    struct Direction {
        bool from_dpad = false;
        bool from_stick = false;
        [[nodiscard]] bool held() const { return from_dpad || from_stick; }
    };
    struct Pad {
        Direction directions[4];             // up, down, left, right
        std::optional<PadButton> repeating;  // the direction pressed last
        std::uint64_t next_repeat_ms = 0;
    };

    // A direction's source changed; returns its key if it has just been pressed.
    std::vector<std::string> set_direction(Pad& pad, PadButton direction, bool dpad, bool down, std::uint64_t now_ms);

    std::map<int, Pad> pads_;
};

}  // namespace sapperon

/*
 * Turns changes of pad buttons and sticks into key names, with the caller's clock passed in as
 * milliseconds. Directions from the d-pad and the stick meet in one per-pad state, which makes a
 * key when a direction goes from free to held and sets the time of its first repeat. A caller
 * waits until the earliest repeat time, then collects the repeats due, which moves those times on.
 * Other buttons keep no state.
 */
#include "platform/pc/pad_keys.hpp"

#include "platform/keys.hpp"
#include "platform/pc/key_repeat.hpp"

namespace sapperon {

namespace {

// Relies on PadButton listing the four directions first; their values also index Pad::directions.
bool is_direction(PadButton button) { return static_cast<int>(button) <= static_cast<int>(PadButton::right); }

std::size_t direction_index(PadButton button) { return static_cast<std::size_t>(button); }

}  // namespace

std::string PadKeys::key_of(PadButton button) {
    switch (button) {
        case PadButton::up: return keys::up;
        case PadButton::down: return keys::down;
        case PadButton::left: return keys::left;
        case PadButton::right: return keys::right;
        case PadButton::south:
        case PadButton::start: return keys::enter;
        case PadButton::west:
        case PadButton::north: return keys::space;
        case PadButton::east:
        case PadButton::back: return keys::esc;
    }
    return keys::none;
}

std::vector<std::string> PadKeys::set_direction(Pad& pad, PadButton direction, bool dpad, bool down,
                                                std::uint64_t now_ms) {
    Direction& held = pad.directions[direction_index(direction)];
    const bool was_held = held.held();
    (dpad ? held.from_dpad : held.from_stick) = down;
    // Compares both sources together, so pushing the stick while the d-pad already holds that
    // direction gives no second key.
    if (!was_held && held.held()) {
        pad.repeating = direction;
        pad.next_repeat_ms = now_ms + key_repeat_delay_ms;
        return {key_of(direction)};
    }
    // A direction still held beside the released one does not take over the repeat.
    if (was_held && !held.held() && pad.repeating == direction) pad.repeating.reset();
    return {};
}

std::vector<std::string> PadKeys::button(int pad, PadButton button, bool down, std::uint64_t now_ms) {
    Pad& state = pads_[pad];
    if (is_direction(button)) return set_direction(state, button, true, down, now_ms);
    if (!down) return {};
    return {key_of(button)};
}

std::vector<std::string> PadKeys::axis(int pad, PadAxis axis, int value, std::uint64_t now_ms) {
    Pad& state = pads_[pad];
    const PadButton low = axis == PadAxis::left_x ? PadButton::left : PadButton::up;
    const PadButton high = axis == PadAxis::left_x ? PadButton::right : PadButton::down;
    const auto pushed = [&](PadButton direction, int reach) {
        // At a reach of 12000 a direction the stick already holds stays held, but a free one is
        // not pressed.
        const int level = state.directions[direction_index(direction)].from_stick ? axis_release : axis_press;
        return reach >= level;
    };
    std::vector<std::string> keys;
    // Both sides are updated each time, so a swing from full left to full right releases left and
    // presses right in one call.
    for (const auto& [direction, reach] : {std::pair{low, -value}, std::pair{high, value}}) {
        for (std::string& key : set_direction(state, direction, false, pushed(direction, reach), now_ms))
            keys.push_back(std::move(key));
    }
    return keys;
}

void PadKeys::remove(int pad) { pads_.erase(pad); }

std::vector<std::string> PadKeys::repeats(std::uint64_t now_ms) {
    std::vector<std::string> keys;
    for (auto& [id, pad] : pads_) {
        if (!pad.repeating) continue;
        // A wait that overslept gives one repeat, not a burst of them.
        if (now_ms < pad.next_repeat_ms) continue;
        keys.push_back(key_of(*pad.repeating));
        pad.next_repeat_ms += key_repeat_interval_ms;
        // Due at 500 and called at 510, the next is 592; called at 700, 592 has passed, so it
        // becomes 792.
        if (pad.next_repeat_ms <= now_ms) pad.next_repeat_ms = now_ms + key_repeat_interval_ms;
    }
    return keys;
}

std::optional<std::uint64_t> PadKeys::next_repeat() const {
    std::optional<std::uint64_t> next;
    for (const auto& [id, pad] : pads_) {
        if (pad.repeating && (!next || pad.next_repeat_ms < *next)) next = pad.next_repeat_ms;
    }
    return next;
}

}  // namespace sapperon

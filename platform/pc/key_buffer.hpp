#pragma once
// The keys typed ahead of the program, held as a PC's keyboard buffer holds them:
// fifteen at most; a key typed into a full buffer is lost (the PC beeps; here it
// is only dropped).  Every backend keeps its keys in one of these, or in the same
// number on the other side of a boundary it cannot call across.
#include <cstddef>
#include <deque>
#include <string>

namespace sapperon {

class KeyBuffer {
public:
    static constexpr std::size_t capacity = 15;

    // False when the buffer was full and the key was dropped.
    bool push(std::string key) {
        if (keys_.size() >= capacity) return false;
        keys_.push_back(std::move(key));
        return true;
    }
    // The oldest key, or the empty string when there is none.
    std::string pop() {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] std::size_t size() const { return keys_.size(); }

private:
    std::deque<std::string> keys_;
};

}  // namespace sapperon

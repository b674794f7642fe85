#pragma once
// Comparing whole screens in the drawing tests.
#include <optional>
#include <ostream>

#include "platform/framebuffer.hpp"

namespace sapperon::testing {

struct Box {
    int x1, y1, x2, y2;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << "(" << box.x1 << ", " << box.y1 << ")-(" << box.x2 << ", " << box.y2 << ")";
    }
};

inline Framebuffer screen_of(int colour) {
    Framebuffer screen;
    screen.clear(colour);
    return screen;
}

// The smallest box holding every pixel that differs between the two screens; none
// when they are equal.
inline std::optional<Box> changed_box(const Framebuffer& before, const Framebuffer& after) {
    std::optional<Box> box;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            if (!box) {
                box = Box{x, y, x, y};
                continue;
            }
            box->x1 = std::min(box->x1, x);
            box->y1 = std::min(box->y1, y);
            box->x2 = std::max(box->x2, x);
            box->y2 = std::max(box->y2, y);
        }
    }
    return box;
}

inline bool inside(int x, int y, const Box& box) { return x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2; }

}  // namespace sapperon::testing

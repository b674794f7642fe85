#pragma once
// The cursor of the menus: a square marker left of each row, raised grey, or red
// for the selected row; Up and Down move the selection, round from the first row
// to the last and back.  The main menu and the options screen both use it.
#include <cstdint>
#include <string>

#include "platform/framebuffer.hpp"
#include "platform/platform.hpp"

namespace sapperon {

struct MenuCursor {
    int rows;
    std::int16_t first_top;  // the top pixel row of row 0's marker; each next row lies 48 pixels lower

    // Every marker, each one drawn anew.
    void draw(Framebuffer& screen, int selected) const;
    // Up or Down: the selection moves and the function says so; any other key
    // leaves it.
    bool move(const std::string& key, int& selected) const;
    // The rows as a grid that can be tapped: each a band across the screen, as
    // high as the step between the rows, around its marker.
    [[nodiscard]] TapGrid tap_grid(int selected) const;
};

}  // namespace sapperon

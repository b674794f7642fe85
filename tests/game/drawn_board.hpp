#pragma once
// A small board drawn as rows of text: '*' a mine, 'o' the first square
// uncovered, 'x' a mine under the first Enter, any other character a safe square.  Cells are numbered as
// on the Board, from 1.
#include <string>
#include <vector>

namespace sapperon::testing {

struct DrawnBoard {
    int width = 0;
    int height = 0;
    std::vector<int> mines;
    int first_cell = 0;
};

inline DrawnBoard drawn_board(const std::vector<std::string>& rows) {
    DrawnBoard board;
    board.height = static_cast<int>(rows.size());
    board.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (int r = 0; r < board.height; ++r)
        for (int c = 0; c < board.width; ++c) {
            const int n = r * board.width + c + 1;
            if (rows[r][c] == '*' || rows[r][c] == 'x') board.mines.push_back(n);
            if (rows[r][c] == 'o' || rows[r][c] == 'x') board.first_cell = n;
        }
    return board;
}

}  // namespace sapperon::testing

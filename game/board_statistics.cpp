#include "game/board_statistics.hpp"

#include <vector>

namespace sapperon {

namespace {

// Each cell's mined neighbours (0-8), or 9 for a mine, in cells from 0.
struct Counted {
    int width = 0;
    int height = 0;
    std::vector<std::int8_t> content;
};

// The board's one walk round a cell (game/minefield.hpp), for cells counted from 0.
template <typename Visit>
void for_each_neighbour(int width, int height, int cell, Visit visit) {
    sapperon::for_each_neighbour(width, height, cell + 1, CellPosition{cell / width + 1, cell % width + 1},
                                 [&](int m) { visit(m - 1); });
}

Counted count_board(int width, int height, std::span<const int> mines) {
    Counted board{width, height, std::vector<std::int8_t>(static_cast<std::size_t>(width * height), 0)};
    for (const int n : mines)
        if (n >= 1 && n <= width * height) board.content[n - 1] = mine;
    for (int cell = 0; cell < width * height; ++cell) {
        if (board.content[cell] == mine) continue;
        for_each_neighbour(width, height, cell, [&](int m) {
            if (board.content[m] == mine) ++board.content[cell];
        });
    }
    return board;
}

// Walks the openings and the lone numbers; `counts(cells)` says whether the
// squares of one (cells from 0) count.
template <typename Counts>
int count_3bv(const Counted& board, Counts counts) {
    const int cells = board.width * board.height;
    std::vector<char> seen(static_cast<std::size_t>(cells), 0);
    std::vector<int> area;
    std::vector<int> stack;
    int total = 0;
    for (int start = 0; start < cells; ++start) {
        if (board.content[start] != 0 || seen[start]) continue;
        // One opening: its empty squares and the numbers around them.
        area.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            area.push_back(cell);
            if (board.content[cell] != 0) continue;
            for_each_neighbour(board.width, board.height, cell, [&](int m) {
                if (seen[m] == 1) return;  // 2: a number of an earlier opening, seen again
                seen[m] = 1;
                stack.push_back(m);
            });
        }
        // A number may border two openings: it is seen again by the next one.
        for (const int cell : area)
            if (board.content[cell] != 0) seen[cell] = 2;
        if (counts(area)) ++total;
    }
    for (int cell = 0; cell < cells; ++cell) {
        if (seen[cell] || board.content[cell] == mine) continue;
        const int lone[] = {cell};
        if (counts(lone)) ++total;
    }
    return total;
}

std::vector<int> mines_of(const Board& board) {
    std::vector<int> mines;
    for (int n = 1; n <= board.width * board.height; ++n)
        if (board.field.content[n] == mine) mines.push_back(n);
    return mines;
}

}  // namespace

int board_3bv(int width, int height, std::span<const int> mines) {
    return count_3bv(count_board(width, height, mines), [](std::span<const int>) { return true; });
}

int solved_3bv(int width, int height, std::span<const int> mines, std::span<const std::int16_t> uncovered) {
    return count_3bv(count_board(width, height, mines), [&](std::span<const int> cells) {
        for (const int cell : cells)
            if (cell + 1 >= static_cast<int>(uncovered.size()) || uncovered[cell + 1] != 1) return false;
        return true;
    });
}

int board_3bv(const Board& board) { return board_3bv(board.width, board.height, mines_of(board)); }

int solved_3bv(const Board& board) {
    return solved_3bv(board.width, board.height, mines_of(board), board.field.uncovered);
}

}  // namespace sapperon

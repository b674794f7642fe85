// sapperon-dealer: the dealer of modern boards that need no guess, in a module of
// its own that the browser's game fetches when a modern game first needs it (the
// solver would not fit the game's first download).  The game hands over the
// board and its random numbers' state and takes back the mines and the new state,
// so the numbers run on exactly as where the game deals its boards itself.  The
// single-file page links it into the game's own module.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>

#include "game/no_guess_deal.hpp"
#include "platform/random.hpp"

// `io` has room for `mines` cells, then three words: the random numbers' state
// (two 32-bit halves, low first), replaced by the new one, and one that says
// whether the board needs no guess.  The cells are written from the start; returns
// how many.
extern "C" EMSCRIPTEN_KEEPALIVE int sapperon_deal(int width, int height, int mines, int first_cell, std::uint32_t* io) {
    std::uint32_t* const after = io + std::max(mines, 0);
    sapperon::Random random;
    random.set_state(after[0] | (std::uint64_t{after[1]} << 32));
    const sapperon::Deal deal = sapperon::deal_first_move_board(width, height, mines, first_cell, random);
    const std::uint64_t state = random.state();
    after[0] = static_cast<std::uint32_t>(state);
    after[1] = static_cast<std::uint32_t>(state >> 32);
    after[2] = deal.needs_no_guess ? 1 : 0;
    const int count = std::min(mines, static_cast<int>(deal.mines.size()));
    std::copy_n(deal.mines.begin(), count, io);
    return count;
}

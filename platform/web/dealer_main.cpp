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

// `io` holds the random numbers' state (two 32-bit words, low first) and room for
// `mines` cells after a third word: the state is replaced by the new one, the third
// word says whether the board needs no guess and the cells follow.  Returns the
// number of cells written.
extern "C" EMSCRIPTEN_KEEPALIVE int sapperon_deal(int width, int height, int mines, int first_cell,
                                                  std::uint32_t* io) {
    sapperon::Random random;
    random.set_state(io[0] | (std::uint64_t{io[1]} << 32));
    const sapperon::Deal deal = sapperon::deal_first_move_board(width, height, mines, first_cell, random);
    const std::uint64_t state = random.state();
    io[0] = static_cast<std::uint32_t>(state);
    io[1] = static_cast<std::uint32_t>(state >> 32);
    io[2] = deal.needs_no_guess ? 1 : 0;
    const int count = std::min(mines, static_cast<int>(deal.mines.size()));
    std::copy_n(deal.mines.begin(), count, io + 3);
    return count;
}

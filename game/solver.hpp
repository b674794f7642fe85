#pragma once
// A player who never guesses.  It knows a board only as the game shows it (the
// numbers of the uncovered squares and the count of mines) and uncovers only
// squares it has proven safe:
//  - one number: its covered neighbours are all safe when its flags (mines it has
//    proven) match it, all mines when they are exactly as many as it lacks;
//  - two numbers that share covered squares: what the one allows in the shared
//    squares bounds what the other's own squares hold (a subset, and more);
//  - where both stop, the whole border at once: every arrangement of mines on the
//    covered squares beside the numbers that agrees with all of them, joined with
//    the count of mines left for the squares beside none, so that a square is safe
//    when no arrangement at all puts a mine on it.
// Uncovering an empty square opens its neighbours, as the game's flood does (the
// player would open each of them anyway: the empty square proves them safe).
//
// Cells are numbered as on the Board: (row - 1) * width + column, from 1.  The work
// is counted in steps (a square looked at, an arrangement tried); a budget bounds
// it without a clock, so the same board always gives the same answer.
#include <cstdint>
#include <memory>
#include <span>

namespace sapperon {

enum class Reasoning : std::uint8_t {
    local,         // single numbers and pairs of numbers only
    whole_border,  // and, where they stop, the whole border with the count of mines left
};

enum class SolveResult : std::uint8_t {
    solved,       // every safe square uncovered, not one guess made
    needs_guess,  // stuck: no covered square is proven safe or proven a mine
    gave_up,      // the work budget ran out first (count it as needing a guess)
};

struct SolveOutcome {
    SolveResult result = SolveResult::needs_guess;
    std::int64_t work = 0;  // steps spent
    int uncovered = 0;      // safe squares uncovered before it stopped
};

inline constexpr std::int64_t default_solver_work = 4'000'000;

// Keeps its tables between boards of the same size, for a dealer that tries many.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Plays the board (width x height, its mines' cells, each once) from an Enter
    // on first_cell.  A mine there, or a size or cell off the board, is not solved
    // (needs_guess).
    SolveOutcome solve(int width, int height, std::span<const int> mines, int first_cell,
                       std::int64_t work_budget = default_solver_work, Reasoning reasoning = Reasoning::whole_border);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// One board, with tables of its own.
SolveOutcome solve_without_guessing(int width, int height, std::span<const int> mines, int first_cell,
                                    std::int64_t work_budget = default_solver_work,
                                    Reasoning reasoning = Reasoning::whole_border);

}  // namespace sapperon

#include "game/solver.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <vector>

#include "game/minefield.hpp"

// The tables are ints in one block of memory, and the border's search needs no
// sort and no sets: the browser downloads this code, so it is kept small.

namespace sapperon {

namespace {

// The largest board the solver takes, in squares (the game's is 30 x 21).
constexpr int most_cells = 1024;
// What the player knows of a square.
constexpr int covered = 0, open = 1, flagged = 2;
// What a step of the whole border found for a variable.
constexpr int unknown = 0, all_safe = 1, all_mines = 2;

enum class Step : std::uint8_t { progress, stuck, out_of_work };

}  // namespace

struct Solver::Work {
    // The board's shape, kept while the size stays (cells from 0).
    int width = 0;
    int height = 0;
    int cells = 0;
    // What the player knows, in counts: the mines, those flagged, the safe squares
    // still covered; how full the lists below are.
    int mine_total = 0;
    int flags = 0;
    int safe_left = 0;
    int todo_size = 0;
    int changed_size = 0;
    int constraints = 0;
    int variables = 0;
    int interior_size = 0;
    int parts = 0;
    // The work done and allowed, in steps.
    std::int64_t spent = 0;
    std::int64_t budget = 0;
    bool out_of_work = false;

    // Every table below lives in `memory`, laid out by shape(): one allocation,
    // and no code to grow a list (each has room for the most it can hold).
    std::vector<int> memory;
    int* neighbours = nullptr;  // 8 a cell, the first neighbour_count of them used, ascending
    int* neighbour_count = nullptr;
    int* row = nullptr;
    int* column = nullptr;

    // The board and what the player knows of it.
    int* mined = nullptr;
    int* value = nullptr;
    int* square = nullptr;
    int* covered_around = nullptr;
    int* flags_around = nullptr;

    // Numbers to look at again: for the single-number rule (a stack), for the
    // pair rule (a stack without repeats).
    int* todo = nullptr;
    int* changed = nullptr;
    int* is_changed = nullptr;

    // The whole border.  Constraints: the numbers that still lack squares.
    // Variables: the covered squares beside them, those beside the same numbers
    // together (they are alike: only how many of them are mines matters).
    int* constraint_of = nullptr;  // per cell, -1 for none
    int* constraint_need = nullptr;
    int* variable_of = nullptr;  // per cell, -1 for none
    int* variable_size = nullptr;
    int* variable_count = nullptr;
    int* variable_constraints = nullptr;  // 8 a variable, padded with -1
    int* same_first = nullptr;            // variables by their first constraint, as linked lists
    int* first_variable = nullptr;
    int* constraint_start = nullptr;  // each constraint's variables, one list after another
    int* constraint_variables = nullptr;
    int* interior = nullptr;  // covered squares beside no number
    // Components (variables joined through their constraints), one after another.
    int* order = nullptr;
    int* placed = nullptr;
    int* component_start = nullptr;
    int* component_capacity = nullptr;
    int* counts_at = nullptr;
    int* seen_at = nullptr;
    int* counts = nullptr;  // per component, mine count k -> possible
    int* sum = nullptr;
    int* room = nullptr;
    int* count = nullptr;
    int* tried = nullptr;
    int* highest = nullptr;
    int* decision = nullptr;
    int* others_below = nullptr;
    // These may need more than a few entries a cell.
    std::vector<int> seen_mine, seen_safe;  // per component, [k * size + position]
    std::vector<int> before, after;

    void shape(int w, int h) {
        if (w == width && h == height) return;
        width = w;
        height = h;
        cells = w * h;
        memory.assign(static_cast<std::size_t>(cells) * 72 + 16, 0);  // 67 entries a cell and 5 are taken below
        int* next = memory.data();
        auto take = [&](int entries) {
            int* table = next;
            next += entries;
            return table;
        };
        for (int** table : {&neighbour_count,
                            &row,
                            &column,
                            &mined,
                            &value,
                            &square,
                            &covered_around,
                            &flags_around,
                            &changed,
                            &is_changed,
                            &constraint_of,
                            &constraint_need,
                            &variable_of,
                            &variable_size,
                            &variable_count,
                            &same_first,
                            &first_variable,
                            &interior,
                            &order,
                            &placed,
                            &component_capacity,
                            &counts_at,
                            &seen_at,
                            &sum,
                            &room,
                            &count,
                            &tried,
                            &highest,
                            &decision})
            *table = take(cells);
        for (int** table : {&constraint_start, &component_start}) *table = take(cells + 1);
        for (int** table : {&neighbours, &variable_constraints, &constraint_variables}) *table = take(cells * 8);
        todo = take(cells * 9);
        counts = take(cells * 2 + 1);
        others_below = take(cells + 2);
        assert(next <= memory.data() + memory.size());
        for (int n = 0; n < cells; ++n) {
            const int r = n / w;
            const int c = n % w;
            row[n] = r;
            column[n] = c;
            for_each_neighbour(w, h, n + 1, CellPosition{r + 1, c + 1},
                               [&](int m) { neighbours[8 * n + neighbour_count[n]++] = m - 1; });
        }
    }

    int neighbour(int n, int i) const { return neighbours[8 * n + i]; }

    bool spend(std::int64_t steps) {
        spent += steps;
        if (spent > budget) out_of_work = true;
        return !out_of_work;
    }

    void mark_changed(int n) {
        if (is_changed[n]) return;
        is_changed[n] = 1;
        changed[changed_size++] = n;
    }

    // Opens n (proven safe) or flags it (proven a mine): its numbered neighbours
    // lack one square less and are looked at again.
    void settle(int n, bool mine) {
        assert(mined[n] == (mine ? 1 : 0));
        square[n] = mine ? flagged : open;
        if (mine) {
            ++flags;
        } else {
            --safe_left;
            todo[todo_size++] = n;
            mark_changed(n);
        }
        for (int i = 0; i < neighbour_count[n]; ++i) {
            const int m = neighbour(n, i);
            --covered_around[m];
            if (mine) ++flags_around[m];
            if (square[m] == open) {
                todo[todo_size++] = m;
                mark_changed(m);
            }
        }
    }

    // The single-number rule until it has nothing more to say.
    void single_numbers() {
        while (todo_size > 0 && spend(1)) {
            const int n = todo[--todo_size];
            if (square[n] != open || covered_around[n] == 0) continue;
            const int lacking = value[n] - flags_around[n];
            if (lacking != 0 && lacking != covered_around[n]) continue;
            for (int i = 0; i < neighbour_count[n]; ++i)
                if (square[neighbour(n, i)] == covered) settle(neighbour(n, i), lacking != 0);
        }
    }

    bool adjacent(int n, int m) const { return std::abs(row[n] - row[m]) <= 1 && std::abs(column[n] - column[m]) <= 1; }

    // Numbers a and b share covered squares: the mines in the shared ones are
    // bounded by both, which may settle the squares of one that the other lacks.
    bool pair(int a, int b) {
        std::array<int, 8> only_a{}, only_b{}, shared{};
        int only_a_count = 0, only_b_count = 0, shared_count = 0;
        for (int i = 0; i < neighbour_count[a]; ++i) {
            const int m = neighbour(a, i);
            if (square[m] != covered) continue;
            if (adjacent(m, b))
                shared[shared_count++] = m;
            else
                only_a[only_a_count++] = m;
        }
        if (shared_count == 0) return false;
        for (int i = 0; i < neighbour_count[b]; ++i) {
            const int m = neighbour(b, i);
            if (square[m] == covered && !adjacent(m, a)) only_b[only_b_count++] = m;
        }
        const int need_a = value[a] - flags_around[a];
        const int need_b = value[b] - flags_around[b];
        const int most = std::min(shared_count, std::min(need_a, need_b));
        const int least = std::max(0, std::max(need_a - only_a_count, need_b - only_b_count));
        bool settled = false;
        auto settle_part = [&](const std::array<int, 8>& part, int size, int fewest, int most_mines) {
            if (size == 0 || (most_mines != 0 && fewest != size)) return;
            for (int i = 0; i < size; ++i)
                if (square[part[i]] == covered) settle(part[i], most_mines != 0);
            settled = true;
        };
        settle_part(only_a, only_a_count, need_a - most, need_a - least);
        settle_part(only_b, only_b_count, need_b - most, need_b - least);
        settle_part(shared, shared_count, least, most);
        return settled;
    }

    bool pairs() {
        while (changed_size > 0) {
            const int a = changed[--changed_size];
            is_changed[a] = 0;
            if (square[a] != open || covered_around[a] == 0) continue;
            for (int dr = -2; dr <= 2; ++dr) {
                const int r = row[a] + dr;
                if (r < 0 || r >= height) continue;
                for (int dc = -2; dc <= 2; ++dc) {
                    const int c = column[a] + dc;
                    if (c < 0 || c >= width || (dr == 0 && dc == 0)) continue;
                    const int b = r * width + c;
                    if (square[b] != open || covered_around[b] == 0) continue;
                    if (!spend(1)) return false;
                    if (pair(a, b)) {
                        mark_changed(a);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Every arrangement of one component's variables (order[base] onwards, `size`
    // of them) that agrees with its numbers; records, for each mine count k, which
    // variables may hold a mine and which a safe square.  Depth first, on a stack
    // of its own (a component may have hundreds of variables).
    void search(int component, int base, int size) {
        auto assign = [&](int position, int x) {
            const int v = order[base + position];
            for (int i = 0; i < variable_count[v]; ++i) {
                sum[variable_constraints[8 * v + i]] += x;
                room[variable_constraints[8 * v + i]] -= variable_size[v];
            }
            count[v] = x;
        };
        auto unassign = [&](int position) {
            const int v = order[base + position];
            for (int i = 0; i < variable_count[v]; ++i) {
                sum[variable_constraints[8 * v + i]] -= count[v];
                room[variable_constraints[8 * v + i]] += variable_size[v];
            }
        };
        int position = 0;
        int mines = 0;
        bool deeper = true;
        while (position >= 0) {
            if (deeper) {
                if (!spend(1)) return;
                if (position == size) {
                    counts[counts_at[component] + mines] = 1;
                    spend(size);
                    const int at = seen_at[component] + mines * size;
                    for (int i = 0; i < size; ++i) {
                        const int v = order[base + i];
                        if (count[v] > 0) seen_mine[at + i] = 1;
                        if (count[v] < variable_size[v]) seen_safe[at + i] = 1;
                    }
                    deeper = false;
                    --position;
                    continue;
                }
                // The counts this variable may take, given its numbers so far.
                const int v = order[base + position];
                int low = 0;
                int high = variable_size[v];
                for (int i = 0; i < variable_count[v]; ++i) {
                    const int c = variable_constraints[8 * v + i];
                    const int lacking = constraint_need[c] - sum[c];
                    high = std::min(high, lacking);
                    low = std::max(low, lacking - (room[c] - variable_size[v]));
                }
                if (low > high) {
                    deeper = false;
                    --position;
                    continue;
                }
                tried[position] = low;
                highest[position] = high;
                assign(position, low);
                mines += low;
                ++position;
                continue;
            }
            // Back at `position`: its next count, or further back.
            unassign(position);
            mines -= tried[position];
            if (tried[position] < highest[position]) {
                ++tried[position];
                assign(position, tried[position]);
                mines += tried[position];
                ++position;
                deeper = true;
            } else {
                --position;
            }
        }
    }

    void find_variables();
    void find_components();
    Step whole_border();
};

void Solver::Work::find_variables() {
    constraints = 0;
    for (int n = 0; n < cells; ++n) {
        constraint_of[n] = -1;
        variable_of[n] = -1;
        if (square[n] != open || covered_around[n] == 0) continue;
        constraint_of[n] = constraints;
        constraint_need[constraints++] = value[n] - flags_around[n];
    }
    std::fill_n(first_variable, constraints, -1);
    variables = 0;
    interior_size = 0;
    for (int n = 0; n < cells; ++n) {
        if (square[n] != covered) continue;
        // The numbers beside n, ascending (the neighbours are).
        std::array<int, 8> touched{};
        touched.fill(-1);
        int k = 0;
        for (int i = 0; i < neighbour_count[n]; ++i)
            if (constraint_of[neighbour(n, i)] >= 0) touched[k++] = constraint_of[neighbour(n, i)];
        if (k == 0) {
            interior[interior_size++] = n;
            continue;
        }
        // A variable beside the same numbers has the same first one.
        int v = first_variable[touched[0]];
        while (v >= 0 &&
               !std::equal(touched.begin(), touched.end(), variable_constraints + static_cast<std::ptrdiff_t>(v) * 8))
            v = same_first[v];
        if (v < 0) {
            v = variables++;
            variable_size[v] = 0;
            variable_count[v] = k;
            std::copy(touched.begin(), touched.end(), variable_constraints + static_cast<std::ptrdiff_t>(v) * 8);
            same_first[v] = first_variable[touched[0]];
            first_variable[touched[0]] = v;
        }
        ++variable_size[v];
        variable_of[n] = v;
    }
    // Each constraint's variables, one list after another.
    std::fill_n(constraint_start, constraints + 1, 0);
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) ++constraint_start[variable_constraints[8 * v + i] + 1];
    for (int c = 0; c < constraints; ++c) constraint_start[c + 1] += constraint_start[c];
    int* filled = sum;  // the next free place of each constraint's list
    std::copy_n(constraint_start, constraints, filled);
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) constraint_variables[filled[variable_constraints[8 * v + i]]++] = v;
}

void Solver::Work::find_components() {
    int ordered = 0;
    std::fill_n(placed, variables, 0);
    parts = 0;
    int counts_size = 0;
    int seen_size = 0;
    for (int v = 0; v < variables; ++v) {
        if (placed[v]) continue;
        // Breadth first from v through the numbers, so that each number's
        // variables come close together in the search and it closes early.
        const int start = ordered;
        order[ordered++] = v;
        placed[v] = 1;
        int capacity = 0;
        for (int next = start; next < ordered; ++next) {
            const int u = order[next];
            capacity += variable_size[u];
            for (int i = 0; i < variable_count[u]; ++i) {
                const int c = variable_constraints[8 * u + i];
                for (int j = constraint_start[c]; j < constraint_start[c + 1]; ++j)
                    if (!placed[constraint_variables[j]]) {
                        placed[constraint_variables[j]] = 1;
                        order[ordered++] = constraint_variables[j];
                    }
            }
        }
        component_start[parts] = start;
        component_capacity[parts] = capacity;
        counts_at[parts] = counts_size;
        seen_at[parts] = seen_size;
        ++parts;
        counts_size += capacity + 1;
        seen_size += (capacity + 1) * (ordered - start);
    }
    component_start[parts] = ordered;
    std::fill_n(counts, counts_size, 0);
    seen_mine.assign(seen_size, 0);
    seen_safe.assign(seen_size, 0);
    std::fill_n(sum, constraints, 0);
    std::fill_n(room, constraints, 0);
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) room[variable_constraints[8 * v + i]] += variable_size[v];
}

Step Solver::Work::whole_border() {
    find_variables();
    find_components();
    if (!spend(cells)) return Step::out_of_work;
    for (int p = 0; p < parts; ++p) {
        search(p, component_start[p], component_start[p + 1] - component_start[p]);
        if (out_of_work) return Step::out_of_work;
    }

    // The counts joined: the border's mines and the interior's together make the
    // mines left.  before[p][s]: the components before p may hold s mines; after
    // likewise for those from p on.
    const int left = mine_total - flags;
    const int sums = left + 1;
    before.assign(static_cast<std::size_t>(parts + 1) * sums, 0);
    after.assign(static_cast<std::size_t>(parts + 1) * sums, 0);
    before[0] = 1;
    after[static_cast<std::size_t>(parts) * sums] = 1;
    std::int64_t steps = 0;
    auto join = [&](const int* from, int p, int* to) {
        for (int k = 0; k <= std::min(component_capacity[p], left); ++k)
            if (counts[counts_at[p] + k]) {
                steps += left - k + 1;
                for (int s = 0; s + k <= left; ++s)
                    if (from[s]) to[s + k] = 1;
            }
    };
    auto row_of = [&](std::vector<int>& table, int p) { return table.data() + static_cast<std::ptrdiff_t>(p) * sums; };
    for (int p = 0; p < parts; ++p) join(row_of(before, p), p, row_of(before, p + 1));
    for (int p = parts - 1; p >= 0; --p) join(row_of(after, p + 1), p, row_of(after, p));

    bool progress = false;
    std::fill_n(decision, variables, unknown);
    others_below[0] = 0;
    for (int p = 0; p < parts; ++p) {
        // others_below[s]: how many mine counts below s the other components may hold.
        for (int s = 0; s <= left; ++s) {
            bool possible = false;
            for (int t = 0; t <= s && !possible; ++t, ++steps)
                possible = before[p * sums + t] && after[(p + 1) * sums + s - t];
            others_below[s + 1] = others_below[s] + (possible ? 1 : 0);
        }
        const int base = component_start[p];
        const int size = component_start[p + 1] - base;
        for (int position = 0; position < size; ++position) {
            bool ever_mine = false, ever_safe = false;
            for (int k = 0; k <= std::min(component_capacity[p], left); ++k) {
                // k mines here leave from left - interior - k to left - k to the others.
                const int fewest = std::max(0, left - interior_size - k);
                if (!counts[counts_at[p] + k] || others_below[left - k + 1] == others_below[fewest]) continue;
                ever_mine = ever_mine || seen_mine[seen_at[p] + k * size + position];
                ever_safe = ever_safe || seen_safe[seen_at[p] + k * size + position];
            }
            if (ever_mine && ever_safe) continue;
            decision[order[base + position]] = ever_mine ? all_mines : all_safe;
            progress = true;
        }
        steps += static_cast<std::int64_t>(size) * (component_capacity[p] + 1);
    }
    if (!spend(steps / 16)) return Step::out_of_work;  // each of these is a few instructions
    for (int n = 0; n < cells; ++n)
        if (variable_of[n] >= 0 && decision[variable_of[n]] != unknown)
            settle(n, decision[variable_of[n]] == all_mines);
    if (interior_size > 0) {
        bool ever_mine = false, ever_safe = false;
        for (int s = 0; s <= left; ++s)
            if (before[static_cast<std::size_t>(parts) * sums + s] && left - s <= interior_size) {
                ever_mine = ever_mine || left - s > 0;
                ever_safe = ever_safe || left - s < interior_size;
            }
        if (!(ever_mine && ever_safe)) {
            for (int i = 0; i < interior_size; ++i) settle(interior[i], ever_mine);
            progress = true;
        }
    }
    return progress ? Step::progress : Step::stuck;
}

Solver::Solver() : work_(std::make_unique<Work>()) {}
Solver::~Solver() = default;

SolveOutcome Solver::solve(int width, int height, std::span<const int> mines, int first_cell, std::int64_t work_budget,
                           Reasoning reasoning) {
    SolveOutcome outcome;
    if (width < 1 || height < 1 || width > most_cells || height > most_cells || width * height > most_cells ||
        first_cell < 1 || first_cell > width * height)
        return outcome;
    Work& w = *work_;
    w.shape(width, height);
    const int cells = w.cells;
    std::fill_n(w.mined, cells, 0);
    for (const int n : mines)
        if (n >= 1 && n <= cells) w.mined[n - 1] = 1;
    w.mine_total = static_cast<int>(std::count(w.mined, w.mined + cells, 1));
    for (int n = 0; n < cells; ++n) {
        w.value[n] = 0;
        for (int i = 0; i < w.neighbour_count[n]; ++i) w.value[n] += w.mined[w.neighbour(n, i)];
        w.square[n] = covered;
        w.covered_around[n] = w.neighbour_count[n];
        w.flags_around[n] = 0;
        w.is_changed[n] = 0;
    }
    w.flags = 0;
    w.safe_left = cells - w.mine_total;
    w.todo_size = 0;
    w.changed_size = 0;
    w.spent = 0;
    w.budget = work_budget;
    w.out_of_work = false;

    auto finish = [&](SolveResult result) {
        outcome.result = result;
        outcome.work = w.spent;
        outcome.uncovered = cells - w.mine_total - w.safe_left;
        return outcome;
    };
    if (w.mined[first_cell - 1]) return finish(SolveResult::needs_guess);
    w.settle(first_cell - 1, false);
    while (true) {
        w.single_numbers();
        if (w.out_of_work) return finish(SolveResult::gave_up);
        if (w.safe_left == 0) return finish(SolveResult::solved);
        if (w.pairs()) continue;
        if (w.out_of_work) return finish(SolveResult::gave_up);
        if (reasoning == Reasoning::local) return finish(SolveResult::needs_guess);
        const Step step = w.whole_border();
        if (step == Step::out_of_work) return finish(SolveResult::gave_up);
        if (step == Step::stuck) return finish(SolveResult::needs_guess);
    }
}

SolveOutcome solve_without_guessing(int width, int height, std::span<const int> mines, int first_cell,
                                    std::int64_t work_budget, Reasoning reasoning) {
    Solver solver;
    return solver.solve(width, height, mines, first_cell, work_budget, reasoning);
}

}  // namespace sapperon

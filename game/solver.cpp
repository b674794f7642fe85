#include "game/solver.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <vector>

// Every table is a std::vector<int>, and the border's search needs no sort and no
// sets: the browser downloads this code, so it is kept to a few kilobytes.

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
    std::vector<int> neighbours;  // 8 a cell, the first neighbour_count of them used, ascending
    std::vector<int> neighbour_count, row, column;

    // The board and what the player knows of it.
    std::vector<int> mined, value, square, covered_around, flags_around;
    int mine_total = 0;
    int flags = 0;
    int safe_left = 0;

    // Numbers to look at again: for the single-number rule, for the pair rule.
    std::vector<int> todo, changed, is_changed;

    std::int64_t spent = 0;
    std::int64_t budget = 0;
    bool out_of_work = false;

    // The whole border.  Constraints: the numbers that still lack squares.
    // Variables: the covered squares beside them, those beside the same numbers
    // together (they are alike: only how many of them are mines matters).
    std::vector<int> constraint_of, constraint_need;                       // per cell (-1: none), per constraint
    std::vector<int> variable_of;                                          // per cell, -1 for none
    std::vector<int> variable_size, variable_count, variable_constraints;  // 8 a variable, padded with -1
    std::vector<int> same_first, first_variable;              // variables by their first constraint, as linked lists
    std::vector<int> constraint_start, constraint_variables;  // each constraint's variables
    std::vector<int> interior;                                // covered squares beside no number
    // Components (variables joined through their constraints), one after another.
    std::vector<int> order, placed, component_start, component_capacity, counts_at, seen_at;
    std::vector<int> counts;                // per component, mine count k -> possible
    std::vector<int> seen_mine, seen_safe;  // per component, [k * size + position]
    std::vector<int> sum, room, count, tried, highest, decision;
    std::vector<int> before, after, others_below;

    void shape(int w, int h) {
        if (w == width && h == height) return;
        width = w;
        height = h;
        cells = w * h;
        neighbours.assign(static_cast<std::size_t>(cells) * 8, 0);
        neighbour_count.assign(cells, 0);
        row.assign(cells, 0);
        column.assign(cells, 0);
        for (int n = 0; n < cells; ++n) {
            const int r = n / w;
            const int c = n % w;
            row[n] = r;
            column[n] = c;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if ((dr == 0 && dc == 0) || r + dr < 0 || r + dr >= h || c + dc < 0 || c + dc >= w) continue;
                    neighbours[8 * n + neighbour_count[n]++] = (r + dr) * w + c + dc;
                }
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
        changed.push_back(n);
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
            todo.push_back(n);
            mark_changed(n);
        }
        for (int i = 0; i < neighbour_count[n]; ++i) {
            const int m = neighbour(n, i);
            --covered_around[m];
            if (mine) ++flags_around[m];
            if (square[m] == open) {
                todo.push_back(m);
                mark_changed(m);
            }
        }
    }

    // The single-number rule until it has nothing more to say.
    void single_numbers() {
        while (!todo.empty() && spend(1)) {
            const int n = todo.back();
            todo.pop_back();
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
        while (!changed.empty()) {
            const int a = changed.back();
            changed.pop_back();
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
    constraint_of.assign(cells, -1);
    constraint_need.clear();
    for (int n = 0; n < cells; ++n) {
        if (square[n] != open || covered_around[n] == 0) continue;
        constraint_of[n] = static_cast<int>(constraint_need.size());
        constraint_need.push_back(value[n] - flags_around[n]);
    }
    const int constraints = static_cast<int>(constraint_need.size());
    first_variable.assign(constraints, -1);
    variable_of.assign(cells, -1);
    variable_size.clear();
    variable_count.clear();
    variable_constraints.clear();
    same_first.clear();
    interior.clear();
    for (int n = 0; n < cells; ++n) {
        if (square[n] != covered) continue;
        // The numbers beside n, ascending (the neighbours are).
        std::array<int, 8> touched{};
        touched.fill(-1);
        int k = 0;
        for (int i = 0; i < neighbour_count[n]; ++i)
            if (constraint_of[neighbour(n, i)] >= 0) touched[k++] = constraint_of[neighbour(n, i)];
        if (k == 0) {
            interior.push_back(n);
            continue;
        }
        // A variable beside the same numbers has the same first one.
        int v = first_variable[touched[0]];
        while (v >= 0 && !(variable_count[v] == k &&
                           std::equal(touched.begin(), touched.end(),
                                      variable_constraints.begin() + static_cast<std::ptrdiff_t>(v) * 8)))
            v = same_first[v];
        if (v < 0) {
            v = static_cast<int>(variable_size.size());
            variable_size.push_back(0);
            variable_count.push_back(k);
            variable_constraints.insert(variable_constraints.end(), touched.begin(), touched.end());
            same_first.push_back(first_variable[touched[0]]);
            first_variable[touched[0]] = v;
        }
        ++variable_size[v];
        variable_of[n] = v;
    }
    // Each constraint's variables, one list after another.
    constraint_start.assign(constraints + 1, 0);
    const int variables = static_cast<int>(variable_size.size());
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) ++constraint_start[variable_constraints[8 * v + i] + 1];
    for (int c = 0; c < constraints; ++c) constraint_start[c + 1] += constraint_start[c];
    constraint_variables.assign(constraint_start[constraints], 0);
    std::vector<int>& filled = sum;  // the next free place of each constraint's list
    filled.assign(constraint_start.begin(), constraint_start.end() - 1);
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) constraint_variables[filled[variable_constraints[8 * v + i]]++] = v;
}

void Solver::Work::find_components() {
    const int variables = static_cast<int>(variable_size.size());
    const int constraints = static_cast<int>(constraint_need.size());
    order.clear();
    placed.assign(variables, 0);
    component_start.clear();
    component_capacity.clear();
    counts_at.clear();
    seen_at.clear();
    int counts_size = 0;
    int seen_size = 0;
    for (int v = 0; v < variables; ++v) {
        if (placed[v]) continue;
        // Breadth first from v through the numbers, so that each number's
        // variables come close together in the search and it closes early.
        const int start = static_cast<int>(order.size());
        order.push_back(v);
        placed[v] = 1;
        int capacity = 0;
        for (std::size_t next = start; next < order.size(); ++next) {
            const int u = order[next];
            capacity += variable_size[u];
            for (int i = 0; i < variable_count[u]; ++i) {
                const int c = variable_constraints[8 * u + i];
                for (int j = constraint_start[c]; j < constraint_start[c + 1]; ++j)
                    if (!placed[constraint_variables[j]]) {
                        placed[constraint_variables[j]] = 1;
                        order.push_back(constraint_variables[j]);
                    }
            }
        }
        component_start.push_back(start);
        component_capacity.push_back(capacity);
        counts_at.push_back(counts_size);
        seen_at.push_back(seen_size);
        counts_size += capacity + 1;
        seen_size += (capacity + 1) * (static_cast<int>(order.size()) - start);
    }
    component_start.push_back(static_cast<int>(order.size()));
    counts.assign(counts_size, 0);
    seen_mine.assign(seen_size, 0);
    seen_safe.assign(seen_size, 0);
    sum.assign(constraints, 0);
    room.assign(constraints, 0);
    for (int v = 0; v < variables; ++v)
        for (int i = 0; i < variable_count[v]; ++i) room[variable_constraints[8 * v + i]] += variable_size[v];
    count.assign(variables, 0);
    tried.assign(variables, 0);
    highest.assign(variables, 0);
}

Step Solver::Work::whole_border() {
    find_variables();
    find_components();
    if (!spend(cells)) return Step::out_of_work;
    const int parts = static_cast<int>(component_capacity.size());
    for (int p = 0; p < parts; ++p) {
        search(p, component_start[p], component_start[p + 1] - component_start[p]);
        if (out_of_work) return Step::out_of_work;
    }

    // The counts joined: the border's mines and the interior's together make the
    // mines left.  before[p][s]: the components before p may hold s mines; after
    // likewise for those from p on.
    const int left = mine_total - flags;
    const int sums = left + 1;
    const int interior_size = static_cast<int>(interior.size());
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
    decision.assign(variable_size.size(), unknown);
    others_below.assign(sums + 1, 0);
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
            for (const int n : interior) settle(n, ever_mine);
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
    w.mined.assign(cells, 0);
    for (const int n : mines)
        if (n >= 1 && n <= cells) w.mined[n - 1] = 1;
    w.mine_total = static_cast<int>(std::count(w.mined.begin(), w.mined.end(), 1));
    w.value.assign(cells, 0);
    for (int n = 0; n < cells; ++n)
        for (int i = 0; i < w.neighbour_count[n]; ++i) w.value[n] += w.mined[w.neighbour(n, i)];
    w.square.assign(cells, covered);
    w.covered_around = w.neighbour_count;
    w.flags_around.assign(cells, 0);
    w.flags = 0;
    w.safe_left = cells - w.mine_total;
    w.todo.clear();
    w.changed.clear();
    w.is_changed.assign(cells, 0);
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

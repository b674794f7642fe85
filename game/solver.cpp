#include "game/solver.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace sapperon {

namespace {

// The largest board the solver takes, in squares (the game's is 30 x 21).
constexpr int most_cells = 1024;
using MineCounts = std::bitset<most_cells + 1>;  // bit k: k mines is possible

enum class Square : std::uint8_t { covered, open, flagged };
enum class Step : std::uint8_t { progress, stuck, out_of_work };

// Every sum of one count from a (none above a_most) and one from b.
MineCounts add_counts(const MineCounts& a, int a_most, const MineCounts& b) {
    MineCounts sums;
    for (int k = 0; k <= a_most; ++k)
        if (a[k]) sums |= b << k;
    return sums;
}

}  // namespace

struct Solver::Work {
    // The board's shape, kept while the size stays.
    int width = 0;
    int height = 0;
    int cells = 0;
    std::vector<std::array<std::int16_t, 8>> neighbours;  // in ascending order
    std::vector<std::uint8_t> neighbour_count;
    std::vector<std::int16_t> row, column;

    // The board and what the player knows of it (cells from 0).
    std::vector<std::uint8_t> mined, value;
    std::vector<Square> square;
    std::vector<std::uint8_t> covered_around, flags_around;
    int mine_total = 0;
    int flags = 0;
    int safe_left = 0;

    // Numbers to look at again: for the single-number rule, for the pair rule.
    std::vector<int> todo;
    std::vector<int> changed;
    std::vector<std::uint8_t> is_changed;

    std::int64_t spent = 0;
    std::int64_t budget = 0;
    bool out_of_work = false;

    // The whole border: numbers that still lack squares (constraints), and the
    // covered squares beside them, grouped by the numbers they touch (variables:
    // squares beside the same numbers are alike, only how many of them are mines
    // matters).
    struct Variable {
        int first = 0;  // into border_cells
        int size = 0;
        std::array<std::int16_t, 8> constraints{};
        int constraint_count = 0;
    };
    std::vector<std::int16_t> constraint_of;  // per cell, -1 for none
    std::vector<int> constraint_cell, constraint_need;
    std::vector<std::vector<int>> constraint_variables;
    std::vector<int> border_cells, interior_cells;
    std::vector<std::array<std::int16_t, 8>> signature;  // per border cell, padded with -1
    std::vector<Variable> variables;
    std::vector<int> parent;  // union-find over constraints

    // One component's search.
    std::vector<int> order;
    std::vector<int> sum, room, count;
    std::vector<int> tried, highest;                 // per position in `order`
    std::vector<std::uint8_t> seen_mine, seen_safe;  // [k * size + position]
    MineCounts feasible;

    void shape(int w, int h) {
        if (w == width && h == height) return;
        width = w;
        height = h;
        cells = w * h;
        neighbours.assign(cells, {});
        neighbour_count.assign(cells, 0);
        row.assign(cells, 0);
        column.assign(cells, 0);
        for (int n = 0; n < cells; ++n) {
            const int r = n / w;
            const int c = n % w;
            row[n] = static_cast<std::int16_t>(r);
            column[n] = static_cast<std::int16_t>(c);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if ((dr == 0 && dc == 0) || r + dr < 0 || r + dr >= h || c + dc < 0 || c + dc >= w) continue;
                    neighbours[n][neighbour_count[n]++] = static_cast<std::int16_t>((r + dr) * w + c + dc);
                }
        }
    }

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

    void uncover(int n) {
        assert(!mined[n]);
        square[n] = Square::open;
        --safe_left;
        todo.push_back(n);
        mark_changed(n);
        for (int i = 0; i < neighbour_count[n]; ++i) {
            const int m = neighbours[n][i];
            --covered_around[m];
            if (square[m] == Square::open) {
                todo.push_back(m);
                mark_changed(m);
            }
        }
    }

    void flag(int n) {
        assert(mined[n]);
        square[n] = Square::flagged;
        ++flags;
        for (int i = 0; i < neighbour_count[n]; ++i) {
            const int m = neighbours[n][i];
            --covered_around[m];
            ++flags_around[m];
            if (square[m] == Square::open) {
                todo.push_back(m);
                mark_changed(m);
            }
        }
    }

    // All covered neighbours of n safe, or all mines.
    void settle_around(int n, bool mines) {
        for (int i = 0; i < neighbour_count[n]; ++i) {
            const int m = neighbours[n][i];
            if (square[m] != Square::covered) continue;
            if (mines)
                flag(m);
            else
                uncover(m);
        }
    }

    // The single-number rule until it has nothing more to say.
    void single_numbers() {
        while (!todo.empty() && spend(1)) {
            const int n = todo.back();
            todo.pop_back();
            if (square[n] != Square::open || covered_around[n] == 0) continue;
            const int lacking = value[n] - flags_around[n];
            if (lacking == 0)
                settle_around(n, false);
            else if (lacking == covered_around[n])
                settle_around(n, true);
        }
    }

    bool adjacent(int n, int m) const { return std::abs(row[n] - row[m]) <= 1 && std::abs(column[n] - column[m]) <= 1; }

    // Numbers a and b share covered squares: the mines in the shared ones are
    // bounded by both, which may settle the squares of one that the other lacks.
    bool pair(int a, int b) {
        std::array<int, 8> only_a{}, only_b{}, shared{};
        int only_a_count = 0, only_b_count = 0, shared_count = 0;
        for (int i = 0; i < neighbour_count[a]; ++i) {
            const int m = neighbours[a][i];
            if (square[m] != Square::covered) continue;
            if (adjacent(m, b))
                shared[shared_count++] = m;
            else
                only_a[only_a_count++] = m;
        }
        if (shared_count == 0) return false;
        for (int i = 0; i < neighbour_count[b]; ++i) {
            const int m = neighbours[b][i];
            if (square[m] == Square::covered && !adjacent(m, a)) only_b[only_b_count++] = m;
        }
        const int need_a = value[a] - flags_around[a];
        const int need_b = value[b] - flags_around[b];
        const int most = std::min({shared_count, need_a, need_b});
        const int least = std::max({0, need_a - only_a_count, need_b - only_b_count});
        bool settled = false;
        auto settle = [&](const std::array<int, 8>& part, int size, int fewest, int most_mines) {
            if (size == 0 || (most_mines != 0 && fewest != size)) return;
            for (int i = 0; i < size; ++i) {
                if (square[part[i]] != Square::covered) continue;
                if (most_mines == 0)
                    uncover(part[i]);
                else
                    flag(part[i]);
            }
            settled = true;
        };
        settle(only_a, only_a_count, need_a - most, need_a - least);
        settle(only_b, only_b_count, need_b - most, need_b - least);
        settle(shared, shared_count, least, most);
        return settled;
    }

    bool pairs() {
        while (!changed.empty()) {
            const int a = changed.back();
            changed.pop_back();
            is_changed[a] = 0;
            if (square[a] != Square::open || covered_around[a] == 0) continue;
            for (int dr = -2; dr <= 2; ++dr) {
                const int r = row[a] + dr;
                if (r < 0 || r >= height) continue;
                for (int dc = -2; dc <= 2; ++dc) {
                    const int c = column[a] + dc;
                    if (c < 0 || c >= width || (dr == 0 && dc == 0)) continue;
                    const int b = r * width + c;
                    if (square[b] != Square::open || covered_around[b] == 0) continue;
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

    // Every arrangement of one component's variables that agrees with its numbers;
    // records, for each mine count k, which variables may hold a mine and which may
    // hold a safe square.  Depth first over `order`, on a stack of its own (a
    // component may have hundreds of variables).
    void search() {
        const int size = static_cast<int>(order.size());
        tried.assign(size, 0);
        highest.assign(size, 0);
        auto assign = [&](int position, int x) {
            const Variable& variable = variables[order[position]];
            for (int i = 0; i < variable.constraint_count; ++i) {
                sum[variable.constraints[i]] += x;
                room[variable.constraints[i]] -= variable.size;
            }
            count[order[position]] = x;
        };
        auto unassign = [&](int position) {
            const Variable& variable = variables[order[position]];
            for (int i = 0; i < variable.constraint_count; ++i) {
                sum[variable.constraints[i]] -= count[order[position]];
                room[variable.constraints[i]] += variable.size;
            }
        };
        int position = 0;
        int mines = 0;
        bool deeper = true;
        while (position >= 0) {
            if (deeper) {
                if (!spend(1)) return;
                if (position == size) {
                    feasible[mines] = true;
                    spend(size);
                    for (int i = 0; i < size; ++i) {
                        const int v = order[i];
                        if (count[v] > 0) seen_mine[mines * size + i] = 1;
                        if (count[v] < variables[v].size) seen_safe[mines * size + i] = 1;
                    }
                    deeper = false;
                    --position;
                    continue;
                }
                // The counts this variable may take, given its numbers so far.
                const Variable& variable = variables[order[position]];
                int low = 0;
                int high = variable.size;
                for (int i = 0; i < variable.constraint_count; ++i) {
                    const int c = variable.constraints[i];
                    const int lacking = constraint_need[c] - sum[c];
                    high = std::min(high, lacking);
                    low = std::max(low, lacking - (room[c] - variable.size));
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

    int root(int c) {
        while (parent[c] != c) c = parent[c] = parent[parent[c]];
        return c;
    }

    Step whole_border();
};

Step Solver::Work::whole_border() {
    // The numbers that still lack squares, and the covered squares around them.
    constraint_of.assign(cells, -1);
    constraint_cell.clear();
    constraint_need.clear();
    for (int n = 0; n < cells; ++n) {
        if (square[n] != Square::open || covered_around[n] == 0) continue;
        constraint_of[n] = static_cast<std::int16_t>(constraint_cell.size());
        constraint_cell.push_back(n);
        constraint_need.push_back(value[n] - flags_around[n]);
    }
    border_cells.clear();
    interior_cells.clear();
    signature.assign(cells, {});
    for (int n = 0; n < cells; ++n) {
        if (square[n] != Square::covered) continue;
        auto& touched = signature[n];
        touched.fill(-1);
        int k = 0;
        for (int i = 0; i < neighbour_count[n]; ++i)
            if (constraint_of[neighbours[n][i]] >= 0) touched[k++] = constraint_of[neighbours[n][i]];
        (k > 0 ? border_cells : interior_cells).push_back(n);
    }
    if (!spend(static_cast<std::int64_t>(cells))) return Step::out_of_work;

    // Squares beside the same numbers become one variable.
    std::sort(border_cells.begin(), border_cells.end(),
              [&](int a, int b) { return signature[a] < signature[b] || (signature[a] == signature[b] && a < b); });
    variables.clear();
    for (int i = 0; i < static_cast<int>(border_cells.size()); ++i) {
        const auto& touched = signature[border_cells[i]];
        if (i > 0 && touched == signature[border_cells[i - 1]]) {
            ++variables.back().size;
            continue;
        }
        Variable variable;
        variable.first = i;
        variable.size = 1;
        for (const std::int16_t c : touched)
            if (c >= 0) variable.constraints[variable.constraint_count++] = c;
        variables.push_back(variable);
    }
    const int constraint_total = static_cast<int>(constraint_cell.size());
    constraint_variables.resize(constraint_total);
    for (auto& list : constraint_variables) list.clear();
    parent.resize(constraint_total);
    for (int c = 0; c < constraint_total; ++c) parent[c] = c;
    for (int v = 0; v < static_cast<int>(variables.size()); ++v) {
        const Variable& variable = variables[v];
        for (int i = 0; i < variable.constraint_count; ++i) {
            constraint_variables[variable.constraints[i]].push_back(v);
            parent[root(variable.constraints[i])] = root(variable.constraints[0]);
        }
    }

    // Each component alone: the mine counts it may hold, and for each count what
    // each variable may be.
    struct Component {
        MineCounts counts;
        int capacity = 0;
        std::vector<int> order;
        std::vector<std::uint8_t> seen_mine, seen_safe;
    };
    std::vector<Component> components;
    std::vector<int> component_of_root(constraint_total, -1);
    std::vector<int> members;
    sum.assign(constraint_total, 0);
    room.assign(constraint_total, 0);
    count.assign(variables.size(), 0);
    std::vector<std::uint8_t> placed(variables.size(), 0);
    for (int v = 0; v < static_cast<int>(variables.size()); ++v) {
        if (placed[v]) continue;
        // Breadth first from v through the numbers, so that each number's
        // variables come close together in the search and it closes early.
        order.assign(1, v);
        placed[v] = 1;
        for (std::size_t next = 0; next < order.size(); ++next) {
            const Variable& variable = variables[order[next]];
            for (int i = 0; i < variable.constraint_count; ++i)
                for (const int u : constraint_variables[variable.constraints[i]])
                    if (!placed[u]) {
                        placed[u] = 1;
                        order.push_back(u);
                    }
        }
        int capacity = 0;
        for (const int u : order) {
            capacity += variables[u].size;
            for (int i = 0; i < variables[u].constraint_count; ++i)
                room[variables[u].constraints[i]] += variables[u].size;
        }
        const std::size_t size = order.size();
        seen_mine.assign((capacity + 1) * size, 0);
        seen_safe.assign((capacity + 1) * size, 0);
        feasible.reset();
        search();
        if (out_of_work) return Step::out_of_work;
        components.push_back({feasible, capacity, order, seen_mine, seen_safe});
    }

    // The counts joined: the border's mines and the interior's together make the
    // mines left.
    const int left = mine_total - flags;
    const int interior = static_cast<int>(interior_cells.size());
    const int parts = static_cast<int>(components.size());
    std::vector<MineCounts> before(parts + 1), after(parts + 1);
    std::vector<int> before_most(parts + 1, 0);
    before[0][0] = true;
    after[parts][0] = true;
    for (int i = 0; i < parts; ++i) {
        const Component& part = components[i];
        before[i + 1] = add_counts(part.counts, part.capacity, before[i]);
        before_most[i + 1] = before_most[i] + part.capacity;
        spend(part.capacity + 1);
    }
    for (int i = parts - 1; i >= 0; --i) {
        after[i] = add_counts(components[i].counts, components[i].capacity, after[i + 1]);
        spend(components[i].capacity + 1);
    }
    auto fits = [&](int border_mines) { return border_mines <= left && left - border_mines <= interior; };
    std::vector<int> others_below(static_cast<std::size_t>(left) + 2);

    bool progress = false;
    for (int i = 0; i < parts; ++i) {
        const Component& part = components[i];
        const MineCounts others = add_counts(before[i], before_most[i], after[i + 1]);
        // others_below[s]: how many of the other components' sums lie below s.
        for (int s = 0; s <= left; ++s) others_below[s + 1] = others_below[s] + (others[s] ? 1 : 0);
        if (!spend(left + before_most[i] + part.capacity)) return Step::out_of_work;
        std::vector<int> possible;
        for (int k = 0; k <= std::min(part.capacity, left); ++k) {
            // The others must hold from left - interior - k to left - k mines.
            const int fewest = std::max(0, left - interior - k);
            if (part.counts[k] && others_below[left - k + 1] > others_below[fewest]) possible.push_back(k);
        }
        const int size = static_cast<int>(part.order.size());
        for (int p = 0; p < size; ++p) {
            bool ever_mine = false, ever_safe = false;
            for (const int k : possible) {
                ever_mine = ever_mine || part.seen_mine[k * size + p];
                ever_safe = ever_safe || part.seen_safe[k * size + p];
            }
            if (ever_mine && ever_safe) continue;
            const Variable& variable = variables[part.order[p]];
            for (int j = 0; j < variable.size; ++j) {
                const int n = border_cells[variable.first + j];
                if (ever_mine)
                    flag(n);
                else
                    uncover(n);
            }
            progress = true;
        }
    }
    if (interior > 0) {
        bool ever_mine = false, ever_safe = false;
        for (int s = 0; s <= left; ++s)
            if (before[parts][s] && fits(s)) {
                ever_mine = ever_mine || left - s > 0;
                ever_safe = ever_safe || left - s < interior;
            }
        if (!(ever_mine && ever_safe)) {
            for (const int n : interior_cells) {
                if (ever_mine)
                    flag(n);
                else
                    uncover(n);
            }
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
    if (width < 1 || height < 1 || width * height > most_cells || first_cell < 1 || first_cell > width * height)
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
        for (int i = 0; i < w.neighbour_count[n]; ++i) w.value[n] += w.mined[w.neighbours[n][i]];
    w.square.assign(cells, Square::covered);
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
    w.uncover(first_cell - 1);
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

// Feeds the whole program, from start-up to its end, with keys the keyboard can
// produce, time that passes between them and file operations that fail, and
// checks what must hold between any two keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "shell/program.hpp"
#include "shell/run_program.hpp"
#include "tests/fuzz/fuzz_platform.hpp"

namespace {

using namespace sapperon;
using namespace sapperon::testing;

// A platform whose next game can have its mines on the first cells of the board,
// so that one Enter in the bottom row opens most of it and games are won.
class KeysPlatform : public EventPlatform {
public:
    bool mines_on_first_cells = false;
    std::optional<std::vector<int>> take_fixed_mines(int mine_count, int /*cell_count*/) override {
        if (!mines_on_first_cells) return std::nullopt;
        mines_on_first_cells = false;
        std::vector<int> cells;
        for (int n = 1; n <= mine_count; ++n) cells.push_back(n);
        return cells;
    }
};

constexpr std::size_t max_events = 4096;

const std::array<std::string, 32>& special_keys() {
    static const std::array<std::string, 32> table{
        keys::up,
        keys::down,
        keys::left,
        keys::right,
        keys::up,
        keys::down,
        keys::left,
        keys::right,
        keys::enter,
        keys::enter,
        keys::space,
        keys::esc,
        keys::backspace,
        keys::tab,
        keys::home,
        keys::end,
        keys::page_up,
        keys::page_down,
        keys::insert,
        keys::del,
        keys::function_key(1),
        keys::function_key(2),
        keys::function_key(3),
        keys::function_key(4),
        keys::function_key(5),
        keys::function_key(6),
        keys::function_key(7),
        keys::function_key(8),
        keys::function_key(9),
        keys::function_key(10),
        keys::none,
        keys::enter,
    };
    return table;
}

constexpr std::array<const char*, 5> file_ops{"open", "read", "write", "close", "delete"};
// The disk failures and a few of the other kind.
constexpr std::array<int, 12> failure_numbers{61, 68, 70, 71, 72, 75, 76, 5, 53, 57, 63, 67};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeysPlatform platform;
    for (std::size_t i = 0; i < size && platform.events.size() < max_events; ++i) {
        const std::uint8_t b = data[i];
        Event event;
        if (b < 0x20) {
            event.key = special_keys()[b];
        } else if (b < 0x7f) {
            event.key = std::string(1, static_cast<char>(b));
        } else if (b == 0x7f) {
            platform.mines_on_first_cells = true;
            continue;
        } else if (b < 0xa0) {
            event.seconds = 0.5;
        } else if (b < 0xc0) {
            event.seconds = 2;
        } else if (b < 0xc7) {
            event.seconds = 600;
        } else if (b == 0xc7) {
            event.other_rules = true;
        } else if (b < 0xe0) {
            // Characters above 126, as Alt and the number pad give them.
            event.key = std::string(1, static_cast<char>(0x80 + (b - 0xc8) * 5));
        } else {
            const std::uint8_t next = i + 1 < size ? data[++i] : 0;
            event.failing_op = file_ops[(b - 0xe0) % file_ops.size()];
            event.failure = failure_numbers[next % failure_numbers.size()];
        }
        platform.events.push_back(std::move(event));
    }

    Program program(platform);
    platform.program = &program;
    try {
        run_screens(program, Screen::start_up);
    } catch (const OutOfKeys&) {
        // The keys ran out before the program ended.
    }
    const std::string broken = broken_invariant(program);
    if (!broken.empty()) invariant_broken(broken);
    return 0;
}

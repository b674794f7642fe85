#include "platform/replay/replay_film.hpp"

#include <algorithm>

#include "platform/failure.hpp"
#include "platform/headless/joined.hpp"
#include "platform/headless/overloaded.hpp"
#include "platform/replay/memory_files.hpp"
#include "platform/replay/run_to_stop.hpp"

namespace sapperon::headless {

namespace {

// The headless platform playing a replay with a camera at every poll: whatever
// the program drew since the last poll is kept as a frame at the moment of the
// poll.  Its files and the replay are another's, which outlive it.
class FilmingPlatform : public HeadlessPlatform {
public:
    FilmingPlatform(FileSystem& files, const std::vector<ReplayLine>& lines, const std::string& name)
        : HeadlessPlatform(files), lines_(lines), name_(name) {}

    // The set-up lines before the first key or wait.
    void set_up() {
        while (next_ < lines_.size() && is_set_up(lines_[next_])) run(lines_[next_++]);
    }
    // The line the program did not reach, if any.
    [[nodiscard]] const ReplayLine* unplayed() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }

    std::string poll_key() override {
        capture();
        std::string key = HeadlessPlatform::poll_key();
        if (!key.empty() && !film_.frames.empty()) film_.key_times.push_back(film_time());
        return key;
    }

    // From now on every change is filmed; the first is kept whole.
    void start_filming() {
        filming_ = true;
        graphics().take_dirty();
        shown_.assign(graphics().data(), graphics().data() + static_cast<std::size_t>(width) * height);
    }
    Film take_film() {
        capture();
        if (!film_.frames.empty()) film_.end_time = film_time();
        return std::move(film_);
    }

private:
    static constexpr int width = Framebuffer::width;
    static constexpr int height = Framebuffer::height;

    static bool is_set_up(const ReplayLine& line) {
        return line.kind == ReplayLine::Kind::clock || line.kind == ReplayLine::Kind::mines ||
               line.kind == ReplayLine::Kind::rules;
    }
    // The lines as the script driver runs them: set-up lines at once, a key or a
    // wait once the program waits (after the pause it is in, if any).
    void waiting_point(WaitingPoint) override {
        while (next_ < lines_.size()) {
            const ReplayLine& line = lines_[next_++];
            run(line);
            if (!is_set_up(line)) return;
        }
        throw ProgramStopped{0, {}};
    }
    void run(const ReplayLine& line);
    void capture();
    [[nodiscard]] std::int64_t film_time() { return (clock().microseconds() - origin_) / 1000; }

    const std::vector<ReplayLine>& lines_;
    const std::string& name_;
    std::size_t next_ = 0;
    bool filming_ = false;
    std::vector<std::uint8_t> shown_;
    std::int64_t origin_ = 0;  // microseconds of the first frame
    Film film_;
};

void FilmingPlatform::run(const ReplayLine& line) {
    switch (line.kind) {
        case ReplayLine::Kind::clock: {
            const ClockLine& c = line.clock;
            clock().set(c.year, c.month, c.day, c.hour, c.minute, c.second);
            start_filming();
            break;
        }
        case ReplayLine::Kind::rules: set_rule_set(line.value == 1 ? RuleSet::modern : RuleSet::classic); break;
        case ReplayLine::Kind::mines: fix_mines(line.cells, name_ + ":" + std::to_string(line.number)); break;
        case ReplayLine::Kind::key:
            end_pause();
            for (std::int64_t i = 0; i < line.value; ++i) queue_key(line.key);
            break;
        case ReplayLine::Kind::wait:
            end_pause();
            start_wait(line.value);
            break;
    }
}

void FilmingPlatform::capture() {
    if (!filming_ || mode() != VideoMode::graphics || !graphics().dirty()) return;
    const DirtyRect dirty = graphics().take_dirty();
    const std::uint8_t* now = graphics().data();
    const auto index = [](int x, int y) { return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x); };
    // The box of the pixels that really changed: a screen draws some things again
    // as they were.
    int x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (int y = dirty.y1; y <= dirty.y2; ++y) {
        for (int x = dirty.x1; x <= dirty.x2; ++x) {
            if (now[index(x, y)] == shown_[index(x, y)]) continue;
            x1 = std::min(x1, x);
            x2 = std::max(x2, x);
            y1 = std::min(y1, y);
            y2 = std::max(y2, y);
        }
    }
    if (x2 < 0) return;
    if (film_.frames.empty()) {
        origin_ = clock().microseconds();
        x1 = 0, y1 = 0, x2 = width - 1, y2 = height - 1;
    }
    FilmFrame frame{film_time(), x1, y1, x2 - x1 + 1, y2 - y1 + 1, {}};
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    std::uint8_t* out = frame.pixels.data();
    for (int y = y1; y <= y2; ++y) {
        out = std::copy(now + index(x1, y), now + index(x2, y) + 1, out);
        std::copy(now + index(x1, y), now + index(x2, y) + 1,
                  shown_.begin() + static_cast<std::ptrdiff_t>(index(x1, y)));
    }
    film_.frames.push_back(std::move(frame));
}

// Keeps a message, the pieces joined.
void add(ReplayErrors& errors, std::initializer_list<std::string_view> pieces) {
    errors.messages.push_back(joined(pieces));
}

// Keeps a message about line `line` of the replay `name`.
void add_at(ReplayErrors& errors, const std::string& name, int line, std::string_view message) {
    add(errors, {name, ":", std::to_string(line), ": ", message});
}

}  // namespace

std::variant<std::vector<ScriptLine>, ReplayErrors> read_replay(std::string_view text, const std::string& name) {
    ReplayErrors errors;
    if (text.size() > max_replay_bytes) {
        add(errors,
            {name, ": a replay is at most ", std::to_string(max_replay_bytes >> 20), " MB; this file is larger"});
        return errors;
    }
    ParsedScript script = parse_replay_lines(text);
    for (const auto& error : script.errors) add_at(errors, name, error.line, error.message);
    int mines_lines = 0;
    int clock_lines = 0;
    bool modern = false;
    std::int64_t waited = 0;
    for (const ScriptLine& line : script.lines) {
        const auto complain = [&](std::string_view message) { add_at(errors, name, line.number, message); };
        const bool first = &line == &script.lines.front();
        std::visit(Overloaded{
                       [&](const RulesLine& rules) {
                           if (!first) complain("the rules line comes first");
                           modern = rules.rules == RuleSet::modern;
                       },
                       [&](const MinesLine&) {
                           if (++mines_lines > 1) complain("a replay has one mines line");
                           const bool after_rules = &line == &script.lines[1] &&
                                                    std::holds_alternative<RulesLine>(script.lines.front().command);
                           if (!first && !after_rules) complain("the mines line comes first");
                       },
                       [&](const ClockLine&) {
                           if (++clock_lines > 1) complain("a replay has one clock line: the moment the game began");
                       },
                       [&](const WaitLine& wait) {
                           waited += wait.microseconds;
                           if (waited > max_replay_wait) complain("a replay waits at most a day in all");
                       },
                       [](const auto&) {},  // the keys
                   },
                   line.command);
    }
    if (script.errors.empty() && errors.messages.empty()) {
        if (mines_lines == 0 && !modern) add(errors, {name, ": the replay has no mines line"});
        if (clock_lines == 0) add(errors, {name, ": the replay has no clock line"});
    }
    if (!errors.messages.empty()) return errors;
    return std::move(script.lines);
}

namespace {

// A whole number of at most nine decimal digits, or -1.
int digits_of(std::string_view text) {
    int value = text.empty() || text.size() > 9 ? -1 : 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The next word of `rest`, up to one of `ends`, which is left out.
std::string_view next_word(std::string_view& rest, std::string_view ends = " ") {
    const auto end = std::min(rest.find_first_of(ends), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return word;
}

// The seconds of a wait line, "3" or "0.25", as whole microseconds, or -1.
std::int64_t wait_microseconds(std::string_view text) {
    std::int64_t value = digits_of(next_word(text, "."));  // (the fraction is left)
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = i < text.size() ? text[i] : '0';
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value < 0 || text.size() > 6 ? -1 : value;
}

// `line` made one of the lines the game writes in a replay; false when the text
// is none of them.
bool read_own_line(std::string_view rest, ReplayLine& line) {
    const std::string_view word = next_word(rest);
    if (word == "key") {
        auto key = key_of_key_name(next_word(rest));
        line.value = rest.empty() ? 1 : digits_of(rest);
        if (!key || line.value < 0) return false;
        line.kind = ReplayLine::Kind::key;
        line.key = std::move(*key);
        return true;
    }
    if (word == "rules" && (rest == "modern" || rest == "classic")) {
        line.kind = ReplayLine::Kind::rules;
        line.value = rest == "modern" ? 1 : 0;
        return true;
    }
    if (word == "wait") {
        line.kind = ReplayLine::Kind::wait;
        line.value = wait_microseconds(rest);
        return line.value >= 0;
    }
    // The cells of the mines, or the clock's date and time ("2031-03-05 09:08:07").
    std::vector<int> numbers;
    while (!rest.empty()) {
        numbers.push_back(digits_of(next_word(rest, " -:")));
        if (numbers.back() < 0) return false;
    }
    if (word == "mines" && !numbers.empty() &&
        std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 1 && n <= max_cell_number; })) {
        line.kind = ReplayLine::Kind::mines;
        line.cells = std::move(numbers);
        return true;
    }
    if (word == "clock" && numbers.size() == 6) {
        line.kind = ReplayLine::Kind::clock;
        line.clock = {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
        return true;
    }
    return false;
}

// Films the lines of the replay `name`, its files `files`; what kept the film
// from being made goes into `errors`.
Film film_of(const std::vector<ReplayLine>& lines, std::string_view text, const std::string& name,
             void (*program)(Platform&), FileSystem& files, ReplayErrors& errors) {
    FilmingPlatform platform(files, lines, name);
    platform.set_up();
    if (run_to_stop(program, platform, name, errors.messages)) {
        if (const ReplayLine* line = platform.unplayed()) {
            add_at(errors, name, line->number, "the program ended before the replay did");
        }
    }
    if (!errors.messages.empty()) return {};
    Film film = platform.take_film();
    if (film.frames.empty()) add(errors, {name, ": the replay shows no game"});
    if (text.find("\n# TEST MINES") != std::string_view::npos) {
        film.note = "TEST MINES: the mines of this game were fixed by a test, not placed at random.";
    }
    return film;
}

}  // namespace

std::vector<ReplayLine> replay_lines(std::vector<ScriptLine> script) {
    std::vector<ReplayLine> lines;
    for (ScriptLine& line : script) {
        ReplayLine out;
        out.number = line.number;
        std::visit(
            Overloaded{
                [&](RulesLine& rules) {
                    out.kind = ReplayLine::Kind::rules, out.value = rules.rules == RuleSet::modern ? 1 : 0;
                },
                [&](ClockLine& c) { out.kind = ReplayLine::Kind::clock, out.clock = c; },
                [&](MinesLine& mines) { out.kind = ReplayLine::Kind::mines, out.cells = std::move(mines.cells); },
                [&](WaitLine& wait) { out.kind = ReplayLine::Kind::wait, out.value = wait.microseconds; },
                [&](KeyLine& key) {
                    out.kind = ReplayLine::Kind::key, out.value = key.count, out.key = std::move(key.key);
                },
                [](auto&) {},  // (read_replay lets no other line through)
            },
            line.command);
        lines.push_back(std::move(out));
    }
    return lines;
}

std::optional<std::vector<ReplayLine>> read_own_replay(std::string_view text) {
    std::vector<ReplayLine> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (line.empty() || line[0] == '#') continue;
        lines.emplace_back().number = number;
        if (!read_own_line(line, lines.back())) return std::nullopt;
    }
    return lines;
}

std::variant<Film, ReplayErrors> film_replay(std::string_view text, const std::string& name,
                                             void (*program)(Platform&)) {
    auto read = read_replay(text, name);
    if (auto* errors = std::get_if<ReplayErrors>(&read)) return std::move(*errors);
    ReplayErrors errors;
    MemoryFiles files;
    Film film =
        film_of(replay_lines(std::get<std::vector<ScriptLine>>(std::move(read))), text, name, program, files, errors);
    if (!errors.messages.empty()) return errors;
    return film;
}

Film film_own_replay(std::string_view text, const std::string& name, void (*program)(Platform&), FileSystem& files,
                     ReplayErrors& errors) {
    const auto lines = read_own_replay(text);
    if (!lines) {
        add(errors, {name, ": the replay is not one the game wrote"});
        return {};
    }
    return film_of(*lines, text, name, program, files, errors);
}

}  // namespace sapperon::headless

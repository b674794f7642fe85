#include "platform/replay/replay_film.hpp"

#include <algorithm>

#include "platform/failure.hpp"
#include "platform/headless/joined.hpp"
#include "platform/headless/overloaded.hpp"
#include "platform/replay/memory_files.hpp"
#include "platform/replay/run_to_stop.hpp"

namespace sapperon::replay {

// Replays are scripts of the headless driver, played on the headless platform.
using namespace headless;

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
    std::size_t film_bytes_ = 0;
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
            queue_key(line.key, line.value);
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
    film_bytes_ += sizeof frame + static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    if (film_bytes_ > max_film_bytes) {
        throw ProgramStopped{2, joined({name_, ": the film of this replay takes more than ",
                                        std::to_string(max_film_bytes >> 20), " MB, more than a game shows"})};
    }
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

namespace {

// A line of a script as a film runs it (the replay's parser lets no lines
// through but rules, mines, clock, wait and key lines).
ReplayLine replay_line_of(ScriptLine&& line) {
    ReplayLine out;
    out.number = line.number;
    std::visit(Overloaded{
                   [&](RulesLine& rules) {
                       out.kind = ReplayLine::Kind::rules, out.value = rules.rules == RuleSet::modern ? 1 : 0;
                   },
                   [&](ClockLine& c) { out.kind = ReplayLine::Kind::clock, out.clock = c; },
                   [&](MinesLine& mines) { out.kind = ReplayLine::Kind::mines, out.cells = std::move(mines.cells); },
                   [&](WaitLine& wait) { out.kind = ReplayLine::Kind::wait, out.value = wait.microseconds; },
                   [&](KeyLine& key) {
                       out.kind = ReplayLine::Kind::key, out.value = key.count, out.key = std::move(key.key);
                   },
                   [](auto&) {},
               },
               line.command);
    return out;
}

// What keeps lines from being a replay a game could give; its message is in
// misplaced_message.  (Kept apart from the messages: the browser's reader of the
// game's own replays needs only to know.)
enum class Misplaced : std::uint8_t {
    none,
    rules,
    mines,
    second_mines,
    second_clock,
    waits,
    keys,
    lines,
    no_mines,
    no_clock
};
struct Misplacement {
    Misplaced what = Misplaced::none;
    int line = 0;  // 0 for what the whole replay lacks
};

// The first line that a replay may not hold where it stands: a rules line first
// if any, one mines line next (a modern game given up before its first Enter
// has none), one clock line, at most max_replay_wait of waiting and
// max_replay_keys keys in all.
Misplacement first_misplaced(const std::vector<ReplayLine>& lines) {
    int mines_lines = 0;
    int clock_lines = 0;
    bool modern = false;
    std::int64_t waited = 0;
    std::int64_t keys = 0;
    for (const ReplayLine& line : lines) {
        const bool first = &line == &lines.front();
        Misplaced problem = Misplaced::none;
        switch (line.kind) {
            case ReplayLine::Kind::rules:
                if (!first) problem = Misplaced::rules;
                modern = line.value == 1;
                break;
            case ReplayLine::Kind::mines:
                if (++mines_lines > 1) problem = Misplaced::second_mines;
                if (!first && !(&line == &lines[1] && lines.front().kind == ReplayLine::Kind::rules)) {
                    problem = Misplaced::mines;
                }
                break;
            case ReplayLine::Kind::clock:
                if (++clock_lines > 1) problem = Misplaced::second_clock;
                break;
            case ReplayLine::Kind::wait:
                waited += line.value;  // (each wait is far below the limit: no overflow)
                if (waited > max_replay_wait) problem = Misplaced::waits;
                break;
            case ReplayLine::Kind::key:
                keys += line.value;
                if (keys > max_replay_keys) problem = Misplaced::keys;
                break;
        }
        if (problem != Misplaced::none) return {problem, line.number};
    }
    if (mines_lines == 0 && !modern) return {Misplaced::no_mines, 0};
    if (clock_lines == 0) return {Misplaced::no_clock, 0};
    return {};
}

std::string misplaced_message(Misplaced what) {
    switch (what) {
        case Misplaced::rules: return "the rules line comes first";
        case Misplaced::mines: return "the mines line comes first";
        case Misplaced::second_mines: return "a replay has one mines line";
        case Misplaced::second_clock: return "a replay has one clock line: the moment the game began";
        case Misplaced::waits: return "a replay waits at most 3 hours in all";
        case Misplaced::keys:
            return joined({"a replay holds at most ", std::to_string(max_replay_keys),
                           " keys, as many as three hours of a game can give"});
        case Misplaced::lines:
            return joined({"a replay has at most ", std::to_string(max_replay_lines), " lines, as a game's has"});
        case Misplaced::no_mines: return "the replay has no mines line";
        case Misplaced::no_clock: return "the replay has no clock line";
        case Misplaced::none: break;
    }
    return {};
}

}  // namespace

std::variant<std::vector<ReplayLine>, ReplayErrors> read_replay(std::string_view text, const std::string& name) {
    ReplayErrors errors;
    if (text.size() > max_replay_bytes) {
        add(errors,
            {name, ": a replay is at most ", std::to_string(max_replay_bytes >> 20), " MB; this file is larger"});
        return errors;
    }
    // Each line is kept only as the film runs it: the lines take memory by the
    // file, no more.
    struct Kept {
        std::vector<ReplayLine> lines;
        int first_too_many = 0;  // the number of the line past max_replay_lines
    } kept;
    kept.lines.reserve(
        std::min(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1, max_replay_lines));
    const std::optional<ScriptError> error = parse_replay_lines(
        text,
        [](void* taker, ScriptLine&& line) {
            Kept& to = *static_cast<Kept*>(taker);
            if (to.lines.size() < max_replay_lines) {
                to.lines.push_back(replay_line_of(std::move(line)));
            } else if (to.first_too_many == 0) {
                to.first_too_many = line.number;
            }
        },
        &kept);
    std::vector<ReplayLine>& lines = kept.lines;
    // The first wrong line: one the lines before it make wrong, else the one that
    // does not read, else what the whole replay lacks.
    Misplacement misplaced = first_misplaced(lines);
    if (misplaced.line == 0 && kept.first_too_many > 0) misplaced = {Misplaced::lines, kept.first_too_many};
    if (misplaced.line > 0) {
        add_at(errors, name, misplaced.line, misplaced_message(misplaced.what));
    } else if (error) {
        add_at(errors, name, error->line, error->message);
    } else if (misplaced.what != Misplaced::none) {
        add(errors, {name, ": ", misplaced_message(misplaced.what)});
    } else {
        return lines;
    }
    return errors;
}

namespace {

// A whole number of at most nine decimal digits, or -1.
int digits_of(std::string_view text) {
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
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
    if (word == "mines" && !numbers.empty()) {
        std::vector<bool> seen(max_cell_number + 1);
        for (const int n : numbers) {
            if (n < 1 || n > max_cell_number || seen[static_cast<std::size_t>(n)]) return false;
            seen[static_cast<std::size_t>(n)] = true;
        }
        line.kind = ReplayLine::Kind::mines;
        line.cells = std::move(numbers);
        return true;
    }
    if (word == "clock" && numbers.size() == 6) {
        line.kind = ReplayLine::Kind::clock;
        line.clock = {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
        const ClockLine& c = line.clock;
        return valid_date(c.year, c.month, c.day) && c.hour <= 23 && c.minute <= 59 && c.second <= 59;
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

std::optional<std::vector<ReplayLine>> read_own_replay(std::string_view text) {
    if (text.size() > max_replay_bytes) return std::nullopt;
    std::vector<ReplayLine> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (lines.size() == max_replay_lines) return std::nullopt;
        lines.emplace_back().number = number;
        if (!read_own_line(line, lines.back())) return std::nullopt;
    }
    if (first_misplaced(lines).what != Misplaced::none) return std::nullopt;
    return lines;
}

std::variant<Film, ReplayErrors> film_replay(std::string_view text, const std::string& name,
                                             void (*program)(Platform&)) {
    auto read = read_replay(text, name);
    if (auto* errors = std::get_if<ReplayErrors>(&read)) return std::move(*errors);
    ReplayErrors errors;
    MemoryFiles files;
    Film film = film_of(std::get<std::vector<ReplayLine>>(read), text, name, program, files, errors);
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

}  // namespace sapperon::replay

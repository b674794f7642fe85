/*
 * Checks a replay's text and films it by running the program on a headless platform with its files
 * in memory. The set-up lines at the start run before the program. After that, each waiting point
 * feeds in lines until one needs the program, and running out of lines there is the normal end.
 * Meanwhile a poll compares the screen with the last one filmed and keeps the rectangle that
 * differs as a frame, timed from the first frame.
 */
#include "platform/headless/replay_film.hpp"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/failure.hpp"
#include "platform/headless/joined.hpp"
#include "platform/headless/overloaded.hpp"

namespace sapperon::headless {

namespace {

// Record files that live only as long as the film is made (the game has one: a
// list is all it takes).
class MemoryFiles : public FileSystem {
public:
    // Opening an unknown name creates an empty file, and opening a known one shares its records.
    // The File holds a reference to them, so each Named has its own allocation, which stays put
    // when the list grows.
    std::unique_ptr<RecordFile> open(const std::string& name) override {
        auto found = find(name);
        if (found == files_.end()) {
            files_.push_back(std::make_unique<Named>(Named{name, {}}));
            // push_back may move the list, so the old iterator can't be used.
            found = files_.end() - 1;
        }
        return std::make_unique<File>((*found)->records);
    }
    // An unknown name is ignored. Erasing destroys the records, so no File opened on them may be
    // used afterwards.
    void remove(const std::string& name) override {
        if (const auto found = find(name); found != files_.end()) files_.erase(found);
    }

private:
    class File : public RecordFile {
    public:
        explicit File(std::vector<Record>& records) : records_(records) {}
        bool read(int n, Record& record) override {
            // Records count from 1. Outside the file the caller gets a blank record and false, not
            // a Failure.
            const bool inside = n >= 1 && static_cast<std::size_t>(n) <= records_.size();
            record = inside ? records_[static_cast<std::size_t>(n) - 1] : Record{};
            return inside;
        }
        void write(int first, std::span<const Record> records) override {
            // The last record number may be 32767: one record at 32767 adds up to 32768 and
            // passes, two do not.
            if (first < 1 || first + static_cast<long>(records.size()) > 32768) {
                throw Failure(failure_number::bad_record_number, "write");
            }
            // The number of the last record written. Three records at 4 give 6; if the file held
            // only one, records 2 and 3 are filled in blank.
            const auto end = static_cast<std::size_t>(first - 1) + records.size();
            if (records_.size() < end) records_.resize(end, Record{});
            std::copy(records.begin(), records.end(), records_.begin() + first - 1);
        }
        void close() override {}

    private:
        std::vector<Record>& records_;
    };

    struct Named {
        std::string name;
        std::vector<Record> records;  // (held by its open files: the list keeps it in one place)
    };
    std::vector<std::unique_ptr<Named>>::iterator find(const std::string& name) {
        return std::find_if(files_.begin(), files_.end(), [&](const auto& file) { return file->name == name; });
    }

    std::vector<std::unique_ptr<Named>> files_;
};

// The headless platform with a camera at every poll: whatever the program drew
// since the last poll is kept as a frame at the moment of the poll.  Its files
// are another's, which outlive it.
class FilmingPlatform : public HeadlessPlatform {
public:
    explicit FilmingPlatform(MemoryFiles& files) : HeadlessPlatform(files) {}

    std::string poll_key() override {
        // Before the base poll, which may move the clock on, so the frame gets the time at which
        // its drawing was finished.
        capture();
        std::string key = HeadlessPlatform::poll_key();
        // A key before the first frame has no film time, since origin_ is not set yet, and is left
        // out.
        if (!key.empty() && !film_.frames.empty()) film_.key_times.push_back(film_time());
        return key;
    }

    // From now on every change is filmed; the first is kept whole.
    void start_filming() {
        filming_ = true;
        // Drawing done so far is no change to film: the record is emptied and shown_ starts as a
        // copy of the screen. capture() indexes shown_, so it must be filled before the next poll.
        graphics().take_dirty();
        shown_.assign(graphics().data(), graphics().data() + static_cast<std::size_t>(width) * height);
    }
    Film take_film() {
        // Catches what was drawn after the last poll. The film is then moved out, so this is for
        // one call at the end.
        capture();
        if (!film_.frames.empty()) film_.end_time = film_time();
        return std::move(film_);
    }

private:
    static constexpr int width = Framebuffer::width;
    static constexpr int height = Framebuffer::height;

    void capture();
    [[nodiscard]] std::int64_t film_time() { return (clock().microseconds() - origin_) / 1000; }

    bool filming_ = false;
    std::vector<std::uint8_t> shown_;
    std::int64_t origin_ = 0;  // microseconds of the first frame
    Film film_;
};

void FilmingPlatform::capture() {
    // Leaving before take_dirty() keeps the changed area on record for a later poll.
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
    // x2 is still -1 when no pixel differs, and then no frame is made.
    if (x2 < 0) return;
    // The first frame covers the whole screen, whatever changed. origin_ must be set before
    // film_time() is called below, which makes this frame's time 0.
    if (film_.frames.empty()) {
        origin_ = clock().microseconds();
        x1 = 0, y1 = 0, x2 = width - 1, y2 = height - 1;
    }
    // Both corners are included, hence the + 1: x1 = 10 and x2 = 12 make a width of 3.
    FilmFrame frame{film_time(), x1, y1, x2 - x1 + 1, y2 - y1 + 1, {}};
    frame.pixels.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = y1; y <= y2; ++y) {
        frame.pixels.insert(frame.pixels.end(), now + index(x1, y), now + index(x2, y) + 1);
        // Copying the box alone is enough, as the pixels outside it already match shown_.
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
    // Checked before parsing, so an oversized text costs no more than this test. The shift by 20
    // turns bytes into units of 1,048,576.
    if (text.size() > max_replay_bytes) {
        add(errors,
            {name, ": a replay is at most ", std::to_string(max_replay_bytes >> 20), " MB; this file is larger"});
        return errors;
    }
    ParsedScript script = parse_replay_lines(text);
    for (const auto& error : script.errors) add_at(errors, name, error.line, error.message);
    int mines_lines = 0;
    int clock_lines = 0;
    std::int64_t waited = 0;
    for (const ScriptLine& line : script.lines) {
        const auto complain = [&](std::string_view message) { add_at(errors, name, line.number, message); };
        std::visit(Overloaded{
                       [&](const MinesLine&) {
                           if (++mines_lines > 1) complain("a replay has one mines line");
                           // Compares addresses, so line must stay a reference into script.lines.
                           // A second mines line draws both complaints.
                           if (&line != &script.lines.front()) complain("the mines line comes first");
                       },
                       [&](const ClockLine&) {
                           if (++clock_lines > 1) complain("a replay has one clock line: the moment the game began");
                       },
                       [&](const WaitLine& wait) {
                           // A running total: once it is over the limit, every further wait line
                           // is complained about as well.
                           waited += wait.microseconds;
                           if (waited > max_replay_wait) complain("a replay waits at most a day in all");
                       },
                       [](const auto&) {},  // the keys
                   },
                   line.command);
    }
    // Missing lines are reported only when nothing else is wrong, because a line that failed to
    // parse may be the very one that seems to be missing.
    if (script.errors.empty() && errors.messages.empty()) {
        if (mines_lines == 0) add(errors, {name, ": the replay has no mines line"});
        if (clock_lines == 0) add(errors, {name, ": the replay has no clock line"});
    }
    if (!errors.messages.empty()) return errors;
    return std::move(script.lines);
}

std::variant<Film, ReplayErrors> film_replay(std::string_view text, const std::string& name,
                                             void (*program)(Platform&)) {
    auto read = read_replay(text, name);
    if (auto* errors = std::get_if<ReplayErrors>(&read)) return std::move(*errors);
    const auto lines = std::get<std::vector<ScriptLine>>(std::move(read));

    MemoryFiles files;
    FilmingPlatform platform(files);
    // The next line to run, shared by the set-up loop and the waiting point. It moves on before
    // its line is run, so no line runs twice.
    std::size_t next = 0;
    // The lines as the script driver runs them: set-up lines at once, a key or a
    // wait once the program waits (after the pause it is in, if any).
    const auto run_line = [&](const ScriptLine& line) {
        std::visit(Overloaded{
                       [&](const ClockLine& c) {
                           platform.clock().set(c.year, c.month, c.day, c.hour, c.minute, c.second);
                           platform.start_filming();
                       },
                       [&](const MinesLine& mines) {
                           // The origin, such as "a.replay:1", opens the message if the mines
                           // don't fit the game.
                           platform.fix_mines(mines.cells, name + ":" + std::to_string(line.number));
                       },
                       [&](const KeyLine& key) {
                           // The pause's time passes before the key is queued; pause() then finds
                           // nothing left to end.
                           platform.end_pause();
                           for (int i = 0; i < key.count; ++i) platform.queue_key(key.key);
                       },
                       [&](const WaitLine& wait) {
                           platform.end_pause();
                           platform.start_wait(wait.microseconds);
                       },
                       [](const auto&) {},
                   },
                   line.command);
    };
    platform.on_waiting_point = [&](WaitingPoint) {
        while (next < lines.size()) {
            const ScriptLine& line = lines[next++];
            run_line(line);
            // Returning lets the program act on the key or wait before later lines run.
            if (needs_program(line.command)) return;
        }
        throw ProgramStopped{0, {}};
    };

    ReplayErrors errors;
    try {
        while (next < lines.size() && is_set_up(lines[next].command)) run_line(lines[next++]);
        program(platform);
        // A program that returns by itself is fine only if no lines are left; otherwise the
        // message points at the first line not run.
        if (next < lines.size()) {
            add_at(errors, name, lines[next].number, "the program ended before the replay did");
        }
    } catch (const ProgramStopped& stopped) {
        // Status 0 is the end thrown by the waiting point above. Mines that don't fit the game
        // arrive here with status 2 and their message.
        if (stopped.exit_status != 0) errors.messages.push_back(stopped.message);
    } catch (const Failure& failure) {
        add(errors, {name, ": the program stopped with failure ", std::to_string(failure.number)});
    } catch (const std::exception& error) {
        add(errors, {name, ": the program stopped with an error: ", error.what()});
    }
    if (!errors.messages.empty()) return errors;
    Film film = platform.take_film();
    // No frame means the screen never changed in graphics mode after filming began, or that
    // filming never saw a poll.
    if (film.frames.empty()) return ReplayErrors{{name + ": the replay shows no game"}};
    // Matches only straight after a line feed, so the marker has to begin a line other than the
    // first.
    if (text.find("\n# TEST MINES") != std::string_view::npos) {
        film.note = "TEST MINES: the mines of this game were fixed by a test, not placed at random.";
    }
    return film;
}

}  // namespace sapperon::headless

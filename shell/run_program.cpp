#include "shell/run_program.hpp"

#include "game/new_game.hpp"
#include "game/options_screen.hpp"
#include "game/replay_script.hpp"
#include "platform/failure.hpp"
#include "platform/platform.hpp"
#include "scores/highscore_tables.hpp"
#include "scores/new_highscore.hpp"
#include "scores/waiting_entries.hpp"
#include "shell/error_report.hpp"
#include "shell/main_menu.hpp"
#include "shell/program.hpp"
#include "shell/start_up.hpp"

namespace sapperon {

// The flow of the program, one row for each way a screen can end: the screen
// runs, and what happened on it picks the screen that comes next.  A failure on
// any screen leads to the error report instead (run_screens below).
Screen run_screen(Program& program, Screen screen) {
    Platform& platform = program.platform;
    Game& game = program.game;
    platform.show_tap_grid({});  // until the screen says where it can be tapped
    // New highscores that waited for another game to let go of the file are
    // saved as soon as it has.
    if (screen != Screen::start_up && screen != Screen::error_report) {
        for (Highscores* scores : {&program.highscores, &program.modern_highscores})
            retry_waiting_entries(platform, *scores);
    }
    // clang-format off
    switch (screen) {
        case Screen::start_up:
            start_up(program);                                      // the disk check passed
            return Screen::main_menu_full;

        case Screen::error_report:
            switch (error_report(program)) {
                case ReportEnd::main_menu:     return Screen::main_menu_full;  // a disk failure: no highscores
                case ReportEnd::program_end:   return Screen::end;             // any other, after a key
            }
            break;

        case Screen::main_menu_full:
            main_menu_full_entry(program);
            return Screen::main_menu_list;

        case Screen::main_menu_list:
            switch (main_menu_list_entry(program)) {
                case MenuChoice::start_game:   return Screen::new_game;
                case MenuChoice::options:      return Screen::options;
                case MenuChoice::highscores:                                   // only while they are enabled
                    program.tables_shown = platform.rule_set();
                    return Screen::highscore_tables;
                case MenuChoice::end_game:     return Screen::end;
            }
            break;

        case Screen::options:
            run_options_screen(platform, game.settings, program.menu_selection);
            return Screen::main_menu_list;                          // the banner stays

        case Screen::new_game:
            switch (start_new_game(platform, game)) {
                case GameEnd::abandoned:                                       // Esc
                case GameEnd::lost:            return Screen::main_menu_full;  // after the key that leaves the board
                case GameEnd::won:             return Screen::new_highscore;
            }
            break;

        case Screen::new_highscore: {
            // A modern game's time goes into the modern tables alone; the name
            // typed last starts the field in either.
            Highscores& scores = program.highscores_of(game.rules);
            Highscores& other = program.highscores_of(game.rules == RuleSet::modern ? RuleSet::classic : RuleSet::modern);
            const HighscoreEntry entry = enter_new_highscore(platform, scores, game.settings.level, game.clock.elapsed_time);
            other.player_name = scores.player_name;
            program.tables_shown = game.rules;
            switch (entry) {
                case HighscoreEntry::none:     return Screen::main_menu_full;
                case HighscoreEntry::named:    return Screen::highscore_tables;
            }
            break;
        }

        case Screen::highscore_tables:
            show_highscore_tables(platform, program.highscores_of(program.tables_shown));
            return Screen::main_menu_full;

        case Screen::end:
            break;
    }
    // clang-format on
    return Screen::end;
}

void run_screens(Program& program, Screen first) {
    for (Screen next = first; next != Screen::end;) {
        try {
            next = run_screen(program, next);
        } catch (const Failure& failure) {
            // A failure abandons its screen.  The first one of the run is reported on
            // the title screen; a second one ends the program at once.
            if (program.failure.reported) {
                end_after_second_failure(program, failure.number);
                next = Screen::end;
            } else {
                program.failure.recorded = failure.number;
                next = Screen::error_report;
            }
        }
    }
    // Whatever way the program ends, no entry that waited is given up before a
    // last wait, and the highscore files are not left open.
    for (Highscores* scores : {&program.highscores, &program.modern_highscores}) {
        finish_waiting_entries(program.platform, *scores);
        if (auto file = std::move(scores->file)) {
            try {
                file->close();
            } catch (const Failure&) {
            }
        }
    }
}

void run_program(Platform& platform) {
    Program program(platform);
    // The backends may ask about the last game while the program runs: the replay
    // of the last game that ended (never of one still in play, whose mines it
    // would tell), and whether the last game is over.
    struct Replay final : ProgramQuestion<std::optional<std::string>>::Answerer {
        const Game& game;
        explicit Replay(const Game& games) : game(games) {}
        [[nodiscard]] std::optional<std::string> answer() const override {
            if (game.record.over()) return replay_script(game.record);
            if (game.finished.exists) return replay_script(game.finished);
            return std::nullopt;
        }
    } replay{program.game};
    struct Over final : ProgramQuestion<bool>::Answerer {
        const GameRecord& record;
        explicit Over(const GameRecord& last) : record(last) {}
        [[nodiscard]] bool answer() const override { return record.over(); }
    } over{program.game.record};
    struct Answered {
        Platform& platform;
        ~Answered() {
            platform.last_game_replay.answered_by(nullptr);
            platform.last_game_over.answered_by(nullptr);
        }
    } answered{platform};
    platform.last_game_replay.answered_by(&replay);
    platform.last_game_over.answered_by(&over);
    run_screens(program, Screen::start_up);
}

}  // namespace sapperon

#include "shell/run_program.hpp"

#include "game/new_game.hpp"
#include "game/options_screen.hpp"
#include "game/replay_script.hpp"
#include "platform/failure.hpp"
#include "scores/highscore_tables.hpp"
#include "scores/new_highscore.hpp"
#include "shell/error_report.hpp"
#include "shell/main_menu.hpp"
#include "shell/start_up.hpp"

namespace sapperon {

Screen run_screen(Program& program, Screen screen) {
    switch (screen) {
        case Screen::start_up: return start_up(program);
        case Screen::error_report: return error_report(program);
        case Screen::main_menu_full: return main_menu_full_entry(program);
        case Screen::main_menu_list: return main_menu_list_entry(program);
        case Screen::options: return run_options_screen(program);
        case Screen::new_game: return start_new_game(program);
        case Screen::highscore_tables: return show_highscore_tables(program);
        case Screen::new_highscore: return enter_new_highscore(program);
        case Screen::end: break;
    }
    return Screen::end;
}

void run_screens(Program& program, Screen first) {
    for (Screen next = first; next != Screen::end;) {
        try {
            next = run_screen(program, next);
        } catch (const Failure& failure) {
            // A failure abandons its screen.  The first one of the run is reported on
            // the title screen; a second one ends the program at once.
            if (program.failure_reported) {
                end_after_second_failure(program, failure.number);
                next = Screen::end;
            } else {
                program.recorded_failure = failure.number;
                next = Screen::error_report;
            }
        }
    }
    // Whatever way the program ends, the highscore file is not left open.
    if (auto file = std::move(program.highscore_file)) {
        try {
            file->close();
        } catch (const Failure&) {
        }
    }
}

void run_program(Platform& platform) {
    Program program(platform);
    // The backends may ask for the last game's replay while the program runs.
    struct LastGameShown {
        Platform& platform;
        ~LastGameShown() { platform.last_game_replay = nullptr; }
    } shown{platform};
    platform.last_game_replay = [&program]() -> std::optional<std::string> {
        if (!program.last_game.exists) return std::nullopt;
        return replay_script(program.last_game);
    };
    run_screens(program, Screen::start_up);
}

}  // namespace sapperon

#include "shell/run_program.hpp"

#include "game/new_game.hpp"
#include "game/options_screen.hpp"
#include "platform/failure.hpp"
#include "scores/highscore_tables.hpp"
#include "scores/new_highscore.hpp"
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

void run_program(Platform& platform) {
    Program program(platform);
    run_program(program);
}

void run_program(Program& program) {
    for (Screen next = Screen::start_up; next != Screen::end;) {
        try {
            next = run_screen(program, next);
        } catch (const Failure& failure) {
            // Every failure of a screen ends up here: the screen is abandoned and the
            // title screen reports it.
            program.recorded_failure = failure.number;
            next = program.failure_reported ? Screen::end : Screen::error_report;
        }
    }
    if (program.highscore_file) program.highscore_file->close();
}

}  // namespace sapperon

#include "shell/start_up.hpp"

#include "scores/highscore_file.hpp"
#include "shell/text_print.hpp"
#include "shell/title_screen.hpp"

namespace sapperon {

Screen start_up(Program& program) {
    Platform& platform = program.platform;

    platform.random().seed(platform.seconds_since_midnight());

    program.cell_size = 20;
    program.settings.mines = 10;
    program.settings.width = 9;
    program.settings.height = 9;

    // No failure recorded yet; the screen the program was started from is cleared.
    program.recorded_failure.reset();
    program.failure_reported = false;
    platform.text().clear();

    platform.set_mode(VideoMode::text);
    TextScreen& screen = platform.text();
    draw_title_screen(screen);

    // The disk check, on the first pass only: a failure in it reaches the failure
    // handler, which draws the title screen again and reports on it.
    print_line(screen, 6, 2, "TESTING DISC ...", 31, 0);
    prepare_highscore_file(program);

    return finish_start_up(program);
}

Screen finish_start_up(Program& program) {
    Platform& platform = program.platform;
    TextScreen& screen = platform.text();

    if (program.highscores_disabled == 0) print_line(screen, 6, 2, "TESTING DISC .....: OK", 15, 0);
    print_line(screen, screen.cursor_row(), 2, "NOW LOADING ......: OK", 15, 0);

    // Three silent half notes at the default tempo: a second each.
    platform.pause(3.0);

    platform.set_mode(VideoMode::graphics);
    return Screen::main_menu_full;
}

}  // namespace sapperon

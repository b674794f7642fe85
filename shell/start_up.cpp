#include "shell/start_up.hpp"

#include "scores/highscore_file.hpp"
#include "shell/shell_phrases.hpp"
#include "shell/text_print.hpp"
#include "shell/title_screen.hpp"

namespace sapperon {

void start_up(Program& program) {
    Platform& platform = program.platform;

    platform.random().seed(platform.seconds_since_midnight());

    program.game.settings.mines = 10;
    program.game.settings.width = 9;
    program.game.settings.height = 9;

    // No failure recorded yet; the screen the program was started from is cleared.
    program.failure = {};
    platform.text().clear();

    platform.set_mode(VideoMode::text);
    TextScreen& screen = platform.text();
    draw_title_screen(screen);
    say_title_lines(platform);

    // The disk check, on the first pass only: a failure in it reaches the failure
    // handler, which draws the title screen again and reports on it.
    constexpr std::string_view testing = "TESTING DISC ...";
    print_line(screen, 6, 2, testing, 31, 0);
    say_line(platform, "TESTING DISC");  // said once, without the dots that blink
    // The title and the blinking line are up before the disk is touched.
    platform.show_screen();
    prepare_highscore_file(platform, program.highscores);

    finish_start_up(program);
}

void finish_start_up(Program& program) {
    Platform& platform = program.platform;
    TextScreen& screen = platform.text();

    constexpr std::string_view tested = "TESTING DISC .....: OK";
    constexpr std::string_view loaded = "NOW LOADING ......: OK";
    if (!program.highscores.disabled) {
        print_line(screen, 6, 2, tested, 15, 0);
        say_line(platform, "OK");
    }
    print_line(screen, screen.cursor_row(), 2, loaded, 15, 0);
    say_line(platform, loaded);

    // Three silent half notes at the default tempo: a second each.
    platform.pause(3.0);

    platform.set_mode(VideoMode::graphics);
}

}  // namespace sapperon

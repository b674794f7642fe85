#include "shell/error_report.hpp"

#include <cstdio>

#include "platform/failure.hpp"
#include "platform/platform.hpp"
#include "scores/highscore_file.hpp"
#include "shell/shell_phrases.hpp"
#include "shell/start_up.hpp"
#include "shell/text_print.hpp"
#include "shell/title_screen.hpp"

namespace sapperon {

namespace {

// The files are given up when a failure is reported: whatever their close says
// no longer matters.
void close_highscore_files_quietly(Program& program) {
    for (Highscores* scores : {&program.highscores, &program.modern_highscores}) {
        auto file = std::move(scores->file);
        if (!file) continue;
        try {
            file->close();
        } catch (const Failure&) {
        }
    }
}

// A file that this run created and could not finish is removed, so that the next
// start creates it again.  A file the player already had is left as it is.  When
// the removal itself fails the half-written file stays; the next start takes it
// as new again as long as it holds no whole record.
void remove_unfinished_highscore_files(Program& program) {
    for (Highscores* scores : {&program.highscores, &program.modern_highscores}) {
        if (!scores->file_was_new) continue;
        try {
            program.platform.files().remove(file_name_of(*scores));
        } catch (const Failure&) {
        }
    }
}

const char* failure_name(int number) {
    switch (number) {
        case failure_number::out_of_memory: return "OUT OF MEMORY";
        case failure_number::device_io_error: return "DEVICE I/O ERROR";
        case failure_number::disk_full: return "DISK FULL";
        case failure_number::bad_record_number: return "BAD RECORD NUMBER";
        case failure_number::too_many_files: return "TOO MANY FILES";
        case failure_number::device_unavailable: return "DEVICE UNAVAILABLE";
        case failure_number::permission_denied: return "PERMISSION DENIED";
        case failure_number::disk_not_ready: return "DISK NOT READY";
        case failure_number::disk_media_error: return "DISK-MEDIA ERROR";
        case failure_number::path_file_access_error: return "PATH/FILE ACCESS ERROR";
        case failure_number::path_not_found: return "PATH NOT FOUND";
        default: return "UNKNOWN ERROR";
    }
}

}  // namespace

ReportEnd error_report(Program& program) {
    Platform& platform = program.platform;
    // From here on a failure is no longer trapped.
    program.failure.reported = true;
    close_highscore_files_quietly(program);

    platform.set_mode(VideoMode::text);
    TextScreen& screen = platform.text();
    draw_title_screen(screen);

    const int number = program.failure.recorded.value_or(0);
    if (is_disk_failure(number)) {
        const std::string report =
            "DISC ERROR .......: NUMBER" + failure_number_text(number) + " - NO HIGHSCORES SHOWN!";
        print_line(screen, 6, 2, report, 15, 0);
        say_line(platform, report, Urgency::urgent);
        program.highscores.disabled = true;
        program.modern_highscores.disabled = true;
        if (number == failure_number::disk_full) remove_unfinished_highscore_files(program);
        finish_start_up(program);
        return ReportEnd::main_menu;
    }

    const std::string report = "UNKNOWN ERROR ....: NUMBER" + failure_number_text(number);
    print_text(screen, 6, 2, report, 15, 0);
    say_line(platform, report, Urgency::urgent);
    platform.beep();
    wait_for_key(platform);
    return ReportEnd::program_end;
}

std::string second_failure_message(int number) {
    return std::string("SAPPERON STOPPED: ") + failure_name(number) + " (ERROR" + failure_number_text(number) + ")";
}

void end_after_second_failure(Program& program, int number) {
    Platform& platform = program.platform;
    const std::string message = second_failure_message(number);
    if (platform.mode() != VideoMode::text) platform.set_mode(VideoMode::text);
    TextScreen& screen = platform.text();
    const int row = screen.cursor_column() == 1 ? screen.cursor_row() : screen.cursor_row() + 1;
    print_line(screen, row < TextScreen::rows ? row : TextScreen::rows, 1, message, 7, 0);
    say_line(platform, message, Urgency::urgent);
    std::fputs((message + "\n").c_str(), stderr);
    close_highscore_files_quietly(program);
}

}  // namespace sapperon

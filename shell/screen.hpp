#pragma once
// The screens of the program.  Each screen function runs its loop and returns
// what happened on it; run_screen alone decides, by the flow table, which screen
// comes next, and run_screens is the only loop over them.

namespace sapperon {

enum class Screen {
    start_up,        // title screen, disk check, then the main menu
    error_report,    // the title screen again, with the report of a failure
    main_menu_full,  // clear the board, draw the banner, then the list entry
    main_menu_list,  // the four entries and the menu loop
    options,
    new_game,  // set up and draw a board, then play it
    highscore_tables,
    new_highscore,
    end,
};

}  // namespace sapperon

#pragma once
// The compose table of the X input method: the dead keys and Compose key
// sequences through which a player types accented letters into the name field.
//
// Xlib reads the locale's table from a text file when SDL's video starts; for the
// usual UTF-8 locales it holds some 5700 sequences, and parsing them takes longer
// than all the rest of opening the window.  The game takes only the characters of
// code page 437, so while the video starts Xlib is given the same table without
// the sequences whose result holds none of them (about 270 are left): every
// sequence that can type something into the game works as before.  A table the
// player chose (XCOMPOSEFILE, ~/.XCompose) or one the game cannot find for sure
// is left to Xlib as it is.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sapperon::sdl {

using ReadTextFile = std::function<std::optional<std::string>(const std::string& path)>;

// Where Xlib keeps its locale tables.
inline constexpr std::string_view x_locale_folder = "/usr/share/X11/locale";

// The table without the sequences whose result is text with no character the game
// takes; comments, other lines and results given as a keysym alone stay.  An
// include line is replaced by the included table, treated the same way (%S is the
// locale folder, %H home, %L the locale's own table), when it can be read; else it
// stays as it is.
std::string game_compose_table(std::string_view table, const ReadTextFile& read, std::string_view locale_folder,
                               std::string_view home, std::string_view locale_table, int depth = 0);

// The file of the locale's table, as Xlib finds it through locale.alias and
// compose.dir in the locale folder; empty when they do not name one.
std::string locale_compose_file(std::string_view locale, std::string_view locale_folder, const ReadTextFile& read);

// For its lifetime (the start of SDL's video), Xlib reads the game's table from a
// file in memory; nothing changes when the player chose a table, when Xlib is told
// to look elsewhere, or when no table is found.
class GameComposeTable {
public:
    GameComposeTable();
    GameComposeTable(const GameComposeTable&) = delete;
    GameComposeTable& operator=(const GameComposeTable&) = delete;
    ~GameComposeTable();

private:
    int descriptor_ = -1;
};

}  // namespace sapperon::sdl

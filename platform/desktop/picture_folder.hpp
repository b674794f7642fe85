#pragma once
// The folder where a desktop game keeps what the player asks it to save: the
// screenshots of Ctrl+F5 and the finished games of Ctrl+F6, numbered
// sapperon-001 to sapperon-999.  Every file is written whole under a name of
// this game's own first, and then takes its number with a move that fails when
// the name exists: two games saving at the same moment never take one number,
// and a file that is told saved holds what its game wrote.  The files of one
// game (its replay and its GIF) take one number together, or none.  What
// happened, and in which folder, is told in the window's title for a few
// seconds (TitleMessage, in desktop_platform.hpp), never drawn over the game.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace sapperon {

// What a move to a name that may be taken did.
enum class Claim { moved, taken, failed };

// The few file operations the folder needs, from the system the game runs on.
struct FolderAccess {
    std::function<bool(const std::string& path)> exists;
    // Moves `from` to `to` unless a file named `to` exists (then: taken).
    std::function<Claim(const std::string& from, const std::string& to)> claim;
    // Moves `from` to `to`, whatever is there.
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<void(const std::string& path)> remove;
    // Tells this game's files apart from another's while they are written (the
    // process's number).
    std::string writer;
};

// The access of the system the game is built for: exclusive moves with
// renameat2(RENAME_NOREPLACE), else link(), else an exclusive create of the name
// and a rename over it, on POSIX systems; MoveFileExW without
// MOVEFILE_REPLACE_EXISTING on Windows.
FolderAccess system_folder_access();

class PictureFolder {
public:
    // folder: empty when the game has no folder to save in.  separator: '/' or '\\'.
    // shown_as: the folder as the messages name it (see shown_path), else as it is.
    PictureFolder(std::string folder, char separator, FolderAccess access, std::string shown_as = {});

    // The folder as the player is told of it.
    [[nodiscard]] const std::string& shown() const { return shown_; }

    [[nodiscard]] bool usable() const { return !folder_.empty(); }

    // "sapperon-004.png" of a path in the folder.
    [[nodiscard]] std::string file_name(const std::string& path) const { return path.substr(folder_.size() + 1); }

    // A file to save: its ending (".png") and how to write it to a path.
    struct File {
        const char* ending;
        std::function<bool(const std::string& path)> write;
    };
    struct Saved {
        std::optional<std::string> stem;  // "FOLDER/sapperon-004", when saved
        std::string failed_ending;        // when a file could not be written or moved
    };
    // Writes the files and gives them the first number for which no file of
    // their endings (nor of the endings `also_free`) exists, all together;
    // nothing is left behind when one of them fails, and no number is given
    // when all 999 are taken.
    Saved save(std::initializer_list<File> files, std::initializer_list<const char*> also_free = {}) const;

    // Saves a screenshot through write_png and returns what to tell the player
    // ("sapperon-004.png saved in ~/.local/share/sapperon").
    std::string save_screenshot(const std::function<bool(const std::string&)>& write_png) const;

private:
    std::string stem(int number) const;

    std::string folder_;
    std::string shown_;
    char separator_;
    FolderAccess access_;
};

// A path as a message names it: below the home folder, with "~" for it
// ("~/.local/share/sapperon"); else as it is.
std::string shown_path(const std::string& path, const std::string& home);

}  // namespace sapperon

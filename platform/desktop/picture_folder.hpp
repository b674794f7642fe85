#pragma once
// The folder where a desktop game keeps what the player asks it to save: the
// screenshots of Ctrl+F5 and the finished games of Ctrl+F6, numbered
// sapperon-001 to sapperon-999.  Every file is written beside its name first
// and then renamed, so that none ever shows half written.  What happened is
// told in the window's title for a few seconds (TitleMessage, in
// desktop_platform.hpp), never drawn over the game.
#include <functional>
#include <optional>
#include <string>

namespace sapperon {

// The few file operations the folder needs, from the system the game runs on.
struct FolderAccess {
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<void(const std::string& path)> remove;
};

class PictureFolder {
public:
    // folder: empty when the game has no folder to save in.  separator: '/' or '\\'.
    PictureFolder(std::string folder, char separator, FolderAccess access);

    [[nodiscard]] bool usable() const { return !folder_.empty(); }

    // "sapperon-NNN" in the folder, the first number for which no file of
    // the given endings exists; nothing when all 999 are taken.
    [[nodiscard]] std::optional<std::string> first_free(std::initializer_list<const char*> endings) const;

    // "sapperon-004.png" of a path in the folder.
    [[nodiscard]] std::string file_name(const std::string& path) const { return path.substr(folder_.size() + 1); }

    // Writes a file through write(path of the part), then gives it its name.
    // False, and nothing left behind, when either step fails.
    bool write_whole(const std::string& path, const std::function<bool(const std::string&)>& write) const;

    // Saves a screenshot through write_png and returns what to tell the player
    // ("sapperon-004.png saved").
    std::string save_screenshot(const std::function<bool(const std::string&)>& write_png) const;

private:
    std::string folder_;
    char separator_;
    FolderAccess access_;
};

}  // namespace sapperon

#pragma once
// Where the desktop game keeps its files (the highscore file, the settings and
// what Ctrl+F5 and Ctrl+F6 save): the folder given with --dir, used as the game
// uses the folder it is started from; else the user's data folder,
// $XDG_DATA_HOME/sapperon (normally ~/.local/share/sapperon).  Either is made
// when missing, with the folders above it.
#include <memory>
#include <string>

#include "platform/record_file.hpp"

namespace sapperon::sdl {

struct DataFolder {
    std::string path{};  // empty when the folder could not be made
    // When it could not: the failure number the title screen reports (a disk
    // failure).
    int failure_number = 0;
    // Why the folder cannot be made or written in, naming it, for a line on
    // standard error; empty when it can be used.
    std::string reason{};
};

// The user's data folder from XDG_DATA_HOME and HOME as the XDG rules have it
// (XDG_DATA_HOME only when it is an absolute path); empty when neither is one.
std::string user_data_folder(const char* xdg_data_home, const char* home);

// `directory`: what --dir gave, or empty.
DataFolder find_data_folder(const std::string& directory);

// The files of the folder; when it could not be made, files that cannot be
// opened, so that the game reports the disk failure and goes on without highscores.
std::unique_ptr<FileSystem> files_of(const DataFolder& folder);

}  // namespace sapperon::sdl

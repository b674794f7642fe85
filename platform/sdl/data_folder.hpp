#pragma once
// Where the desktop game keeps its files (the highscore file and the screenshots):
// the folder given with --dir, used as the game uses the folder it is started
// from; else the user's data folder (SDL's preference path: on Linux
// $XDG_DATA_HOME/sapperon, normally ~/.local/share/sapperon), made when missing.
#include <memory>
#include <string>

#include "platform/record_file.hpp"

namespace sapperon::sdl {

struct DataFolder {
    std::string path{};  // empty when the user's data folder could not be made
    // When it could not: the failure number the title screen reports (a disk
    // failure), and the reason, for a line on standard error.
    int failure_number = 0;
    std::string reason{};
};

// `directory`: what --dir gave, or empty.
DataFolder find_data_folder(const std::string& directory);

// The files of the folder; when it could not be made, files that cannot be
// opened, so that the game reports the disk failure and goes on without highscores.
std::unique_ptr<FileSystem> files_of(const DataFolder& folder);

}  // namespace sapperon::sdl

#pragma once
// Where the Windows game keeps its files (the highscore file and the
// screenshots): the folder given with --dir, used as the game uses the folder it
// is started from; else the user's %APPDATA%\sapperon.  Either is made when
// missing.
// Nothing is written beside the program unless --dir asks for it.
#include <memory>
#include <string>

#include "platform/record_file.hpp"

namespace sapperon::windows {

struct DataFolder {
    std::string path{};  // UTF-8; empty when the user's data folder could not be made
    // When it could not: the failure number the title screen reports (a disk
    // failure), and the reason, for a message.
    int failure_number = 0;
    std::string reason{};
};

// `directory`: what --dir gave, or empty.  `app_data`: the user's roaming
// application data folder, or empty when Windows has none for the user.
DataFolder find_data_folder(const std::string& directory, const std::string& app_data);
// The user's roaming application data folder (%APPDATA%), or empty.
std::string roaming_app_data();

// The files of the folder; when it could not be made, files that cannot be
// opened, so that the game reports the disk failure and goes on without highscores.
std::unique_ptr<FileSystem> files_of(const DataFolder& folder);

}  // namespace sapperon::windows

/*
 * Keeps the speech choice as a line of text in the data folder. Reading falls back to off, while
 * writing goes to a side file that is then renamed over the real one, so a failed write leaves the
 * old choice in place.
 */
#include "platform/sdl/speech_setting.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace sapperon::sdl {

namespace {

std::string path_in(const std::string& folder) { return folder + "/" + settings_file_name; }

}  // namespace

bool kept_speech_setting(const std::string& folder) {
    if (folder.empty()) return false;
    std::ifstream file(path_in(folder));
    bool speak = false;
    for (std::string line; std::getline(file, line);) {
        // The last matching line wins; lines that differ in any way, even by a trailing space, are
        // passed over.
        if (line == "speak on") speak = true;
        if (line == "speak off") speak = false;
    }
    return speak;
}

std::string keep_speech_setting(const std::string& folder, bool speak) {
    if (folder.empty()) return "there is no data folder to keep it in";
    const std::string path = path_in(folder);
    const std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::trunc);
        file << (speak ? "speak on\n" : "speak off\n");
        file.flush();
        if (!file) {
            // The reason is taken before remove(), which may change errno.
            const std::string why = std::strerror(errno);
            std::remove(part.c_str());
            return "cannot write " + part + ": " + why;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(part.c_str());
        return "cannot write " + path + ": " + why;
    }
    return {};
}

}  // namespace sapperon::sdl

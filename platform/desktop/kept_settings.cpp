/*
 * Looks up and rewrites the settings file, and settles two choices of the game from it. The lookup
 * and the rewrite both read through lines_of, so its limits hold for both. A choice given by the
 * caller is returned even when keeping it fails; only the problem text tells of that.
 */
#include "platform/desktop/kept_settings.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace sapperon {

namespace {

std::string path_in(const std::string& folder) { return folder + "/" + settings_file_name; }

// A settings file is a few short lines; anything much longer is not one.
constexpr std::size_t longest_line = 200;
constexpr std::size_t most_lines = 100;

std::vector<std::string> lines_of(const std::string& folder) {
    std::vector<std::string> lines;
    std::ifstream file(path_in(folder));
    // The count is tested before getline, so nothing more is read once the list is full. A file
    // that does not open gives an empty list.
    for (std::string line; lines.size() < most_lines && std::getline(file, line);)
        if (line.size() <= longest_line) lines.push_back(line);
    return lines;
}

}  // namespace

std::optional<std::string> kept_setting(const std::string& folder, const std::string& name) {
    if (folder.empty()) return std::nullopt;
    std::optional<std::string> value;
    // The space ends the name, so "rules" does not match a line "rulesets x". When several lines
    // carry the name, the last one wins.
    const std::string start = name + " ";
    for (const std::string& line : lines_of(folder))
        if (line.starts_with(start)) value = line.substr(start.size());
    return value;
}

std::string keep_setting(const std::string& folder, const std::string& name, const std::string& value) {
    if (folder.empty()) return "there is no data folder to keep it in";
    const std::string path = path_in(folder);
    const std::string part = path + ".part";
    {
        // The stream lives in this block so that it is closed before the rename. The old file
        // stays in place meanwhile, as its lines are copied from it.
        std::ofstream file(part, std::ios::trunc);
        for (const std::string& line : lines_of(folder))
            if (!line.starts_with(name + " ")) file << line << '\n';
        file << name << ' ' << value << '\n';
        file.flush();
        if (!file) {
            const std::string why = std::strerror(errno);
            std::remove(part.c_str());
            return "cannot write " + part + ": " + why;
        }
    }
#ifdef _WIN32
    std::remove(path.c_str());  // (Windows renames onto no existing file)
#endif
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(part.c_str());
        return "cannot write " + path + ": " + why;
    }
    return {};
}

RuleSet rules_to_play_by(const std::string& folder, std::optional<RuleSet> given, std::string& problem) {
    if (given) {
        problem = keep_setting(folder, "rules", *given == RuleSet::modern ? "modern" : "classic");
        return *given;
    }
    // An empty optional equals no string, so a missing setting gives classic, as does an unknown
    // word.
    return kept_setting(folder, "rules") == "modern" ? RuleSet::modern : RuleSet::classic;
}

bool speech_wanted(const std::string& folder, std::optional<bool> given, std::string& problem) {
    if (given) {
        problem = keep_setting(folder, "speak", *given ? "on" : "off");
        return *given;
    }
    return kept_setting(folder, "speak") == "on";
}

}  // namespace sapperon

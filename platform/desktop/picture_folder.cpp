#include "platform/desktop/picture_folder.hpp"

#include <cstdio>
#include <utility>

#include "platform/digits.hpp"

namespace sapperon {

PictureFolder::PictureFolder(std::string folder, char separator, FolderAccess access)
    : folder_(std::move(folder)), separator_(separator), access_(std::move(access)) {}

std::optional<std::string> PictureFolder::first_free(std::initializer_list<const char*> endings) const {
    for (int n = 1; n <= 999; ++n) {
        const std::string number = decimal(n);
        const std::string stem = folder_ + separator_ + "sapperon-" + std::string(3 - number.size(), '0') + number;
        bool taken = false;
        for (const char* ending : endings) taken = taken || access_.exists(stem + ending);
        if (!taken) return stem;
    }
    return std::nullopt;
}

bool PictureFolder::write_whole(const std::string& path, const std::function<bool(const std::string&)>& write) const {
    const std::string part = path + ".part";
    if (write(part) && access_.rename(part, path)) return true;
    access_.remove(part);
    return false;
}

std::string PictureFolder::save_screenshot(const std::function<bool(const std::string&)>& write_png) const {
    if (!usable()) {
        std::fputs("sapperon: no folder to save a screenshot in\n", stderr);
        return "no folder to save a screenshot in";
    }
    const std::optional<std::string> stem = first_free({".png"});
    if (!stem) {
        std::fputs("sapperon: no free name for a screenshot\n", stderr);
        return "no free name for a screenshot";
    }
    const std::string path = *stem + ".png";
    const std::string name = file_name(path);
    if (!write_whole(path, write_png)) {
        std::fprintf(stderr, "sapperon: cannot write %s\n", path.c_str());
        return name + " could not be saved";
    }
    return name + " saved";
}

}  // namespace sapperon

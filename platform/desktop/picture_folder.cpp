/*
 * Saves groups of files under the first free number of a folder, without overwriting a file that
 * another game saves there at the same time. PictureFolder does its file work through a
 * FolderAccess, whose claim is a move that reports a taken name instead of replacing it. A save
 * first writes the parts, then looks for a number, then claims the names one after another,
 * undoing its moves when a claim does not succeed. The messages for the player are made from the
 * result of that.
 */
#include "platform/desktop/picture_folder.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/digits.hpp"
#include "platform/os/outside_text.hpp"

#ifdef _WIN32
#include <windows.h>

#include "platform/os/wide_text.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace sapperon {

#ifdef _WIN32
FolderAccess system_folder_access() {
    using windows::to_wide;
    return {
        [](const std::string& path) { return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; },
        [](const std::string& from, const std::string& to) {
            // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists.
            if (MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), 0) != 0) return Claim::moved;
            // Read straight after the failed move, before another system call can replace the
            // error.
            const DWORD error = GetLastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Claim::taken : Claim::failed;
        },
        [](const std::string& from, const std::string& to) {
            return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        },
        [](const std::string& path) { DeleteFileW(to_wide(path).c_str()); },
        "w" + decimal(static_cast<std::int64_t>(GetCurrentProcessId()))};
}
#else
FolderAccess system_folder_access() {
    return {[](const std::string& path) {
                struct stat info {};
                return stat(path.c_str(), &info) == 0;
            },
            [](const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
                if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Claim::moved;
                if (errno == EEXIST) return Claim::taken;
                // These three errors can mean that the kernel or the file system lacks this kind
                // of rename, so the next way is tried. Other errors end the claim.
                if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Claim::failed;
#endif
                // A file system without the exclusive rename: a second link fails
                // just as well when the name exists.
                if (link(from.c_str(), to.c_str()) == 0) {
                    // Both names now stand for the same file; dropping the old one completes the
                    // move.
                    unlink(from.c_str());
                    return Claim::moved;
                }
                if (errno == EEXIST) return Claim::taken;
                if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) return Claim::failed;
                // Nor links (FAT): the name is taken by creating it, empty, and the
                // file then moved over it.
                const int claimed = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                // O_EXCL lets only one process create the name, so the one that gets a descriptor
                // owns the number and may rename over the empty file.
                if (claimed < 0) return errno == EEXIST ? Claim::taken : Claim::failed;
                close(claimed);
                if (std::rename(from.c_str(), to.c_str()) == 0) return Claim::moved;
                // The empty file made above would otherwise keep the number taken with nothing in
                // it.
                unlink(to.c_str());
                return Claim::failed;
            },
            [](const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; },
            [](const std::string& path) { std::remove(path.c_str()); },
            "p" + decimal(static_cast<std::int64_t>(getpid()))};
}
#endif

PictureFolder::PictureFolder(std::string folder, char separator, FolderAccess access, std::string shown_as)
    : folder_(std::move(folder)),
      shown_(shown_as.empty() ? folder_ : std::move(shown_as)),
      separator_(separator),
      access_(std::move(access)) {}

std::string shown_path(const std::string& path, const std::string& home) {
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // With the home "/home/ann/", cut to "/home/ann" above, "/home/ann/pics" becomes "~/pics". The
    // test for a slash below keeps "/home/anna" as it is, since it only begins with the same
    // letters.
    if (base.empty() || base == "/" || !path.starts_with(base)) return path;
    if (path.size() == base.size()) return "~";
    if (path[base.size()] != '/') return path;
    return "~" + path.substr(base.size());
}

// Pads the number to three digits: 7 gives one digit and two zeros, "007". The number must have at
// most three digits, because 3 - digits.size() is unsigned and would wrap round.
std::string PictureFolder::stem(int number) const {
    const std::string digits = decimal(number);
    return folder_ + separator_ + "sapperon-" + std::string(3 - digits.size(), '0') + digits;
}

PictureFolder::Saved PictureFolder::save(std::initializer_list<File> files,
                                         std::initializer_list<const char*> also_free) const {
    Saved saved;
    // Each file is written whole under this game's own name first.
    std::vector<std::string> parts;
    const auto remove_parts = [&] {
        for (const std::string& part : parts) access_.remove(part);
    };
    for (const File& file : files) {
        // With the writer "p4211" and the ending ".png" this is "sapperon-p4211.png.part". The
        // name is listed before the write, so that remove_parts also drops a file left half
        // written. parts[i] belongs to the i-th of the files throughout.
        parts.push_back(folder_ + separator_ + "sapperon-" + access_.writer + file.ending + ".part");
        if (!file.write(parts.back())) {
            saved.failed_ending = file.ending;
            remove_parts();
            return saved;
        }
    }
    for (int n = 1; n <= 999; ++n) {
        const std::string stem = this->stem(n);
        bool free = true;
        // This look only skips numbers known to be in use. Another game can still take a name
        // after it, which the claim below finds out.
        for (const File& file : files) free = free && !access_.exists(stem + file.ending);
        for (const char* ending : also_free) free = free && !access_.exists(stem + ending);
        if (!free) continue;
        // Counts the files that have their final name. If the first of two is moved and the second
        // is taken, moved is 1: one file goes back to its part name, and both are ready for the
        // next number.
        std::size_t moved = 0;
        Claim claim = Claim::moved;
        for (const File& file : files) {
            claim = access_.claim(parts[moved], stem + file.ending);
            if (claim != Claim::moved) break;
            ++moved;
        }
        if (claim == Claim::moved) {
            saved.stem = stem;
            return saved;
        }
        // Another game took the number first: what was moved goes back, and
        // the next number is tried.
        for (std::size_t i = 0; i < moved; ++i) access_.rename(stem + files.begin()[i].ending, parts[i]);
        if (claim == Claim::failed) {
            // The loop stopped before counting the file whose claim failed, so moved is the index
            // of that file.
            saved.failed_ending = files.begin()[moved].ending;
            remove_parts();
            return saved;
        }
    }
    // Neither the stem nor the failed ending is set here, which is how save_screenshot tells a
    // full folder from a failed write.
    remove_parts();
    return saved;
}

std::string PictureFolder::save_screenshot(const std::function<bool(const std::string&)>& write_png) const {
    if (!usable()) {
        std::fputs("sapperon: no folder to save a screenshot in\n", stderr);
        return "no folder to save a screenshot in";
    }
    const Saved saved = save({{".png", write_png}});
    if (saved.stem) return file_name(*saved.stem + ".png") + " saved in " + shown_;
    if (!saved.failed_ending.empty()) {
        std::fprintf(stderr, "sapperon: cannot write a screenshot in %s\n", escaped(folder_).c_str());
        return "the screenshot could not be saved";
    }
    std::fputs("sapperon: no free name for a screenshot\n", stderr);
    return "no free name for a screenshot";
}

}  // namespace sapperon

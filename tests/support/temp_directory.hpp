/*
 * Makes a randomly named directory under the system's temporary path and deletes it with its
 * contents when the owning object goes. Two free functions read and write whole files by path, so
 * a test can build a path with operator/ and hand it to them.
 */
#pragma once
// A fresh directory for a test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace sapperon::testing {

class TempDirectory {
public:
    TempDirectory() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() / ("sapperon-test-" + std::to_string(seed()));
            // When the name is already taken this returns false, path_ stays empty and the loop
            // tries another name.
            if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
        }
        if (path_.empty()) throw std::runtime_error("cannot make a temporary directory");
    }
    // With two owners, the first to go would delete the directory under the other.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory() {
        // Directories a test made read-only are opened up again first.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // This runs before the iterator moves on, so the directory can be entered by the next
            // step. Setting permissions follows links, so a linked directory is skipped to leave
            // its target unchanged.
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) open_up(it->path());
        }
        // The loop visits what lies inside, not the root itself.
        open_up(path_);
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    static void open_up(const std::filesystem::path& directory) {
        std::error_code ignored;
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }

    std::string path_;
};

// A missing file gives an empty vector, just as an empty file does.
inline std::vector<unsigned char> file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sapperon::testing

#pragma once
// Record files in memory, byte for byte as a disk would hold them: the highscore
// file of a replay's film, which lives only as long as the film is made, and the
// files of the unit tests (with failures ordered through FaultyFileSystem).  The
// game has one file: a list is all it takes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/record_file.hpp"

namespace sapperon::replay {

class MemoryFiles : public FileSystem {
public:
    std::unique_ptr<RecordFile> open(const std::string& name) override;
    void remove(const std::string& name) override;
    bool exists(const std::string& name) override;

    // The bytes of a file, made empty when it is missing.
    std::vector<std::uint8_t>& bytes(const std::string& name);
    // How many writes the files have taken.
    [[nodiscard]] int writes() const { return writes_; }

private:
    class File;
    struct Named {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Named>::iterator find(const std::string& name);

    std::vector<Named> files_;
    int writes_ = 0;
};

}  // namespace sapperon::replay

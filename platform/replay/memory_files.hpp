#pragma once
// Record files that live only as long as a film of a replay is made, in memory
// (the game has one: a list is all it takes).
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

private:
    struct Named {
        std::string name;
        std::vector<Record> records;  // (held by its open files: the list keeps it in one place)
    };
    std::vector<std::unique_ptr<Named>>::iterator find(const std::string& name);

    std::vector<std::unique_ptr<Named>> files_;
};

}  // namespace sapperon::replay

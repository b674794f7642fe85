#pragma once
// Files of a folder that could not be had (a data folder that could not be made):
// every file fails to open, with one failure number, so that the game reports
// the disk failure and goes on without highscores.
#include <memory>
#include <string>

#include "platform/failure.hpp"
#include "platform/record_file.hpp"

namespace sapperon {

class UnusableFiles : public FileSystem {
public:
    explicit UnusableFiles(int number) : number_(number) {}
    std::unique_ptr<RecordFile> open(const std::string& name) override {
        throw Failure(number_, "opening " + name + " in the data folder");
    }
    void remove(const std::string& name) override {
        throw Failure(number_, "deleting " + name + " in the data folder");
    }

private:
    int number_;
};

}  // namespace sapperon

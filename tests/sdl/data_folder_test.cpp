#include "platform/sdl/data_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/failure.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::sdl {
namespace {

using testing::TempDirectory;

// Points XDG_DATA_HOME somewhere for one test.
class DataHome {
public:
    explicit DataHome(const std::string& path) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;
    ~DataHome() {
        if (old_.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
        }
    }

private:
    std::string old_;
};

TEST(DataFolder, TheFolderOfTheCommandLineIsTakenAsItIs) {
    const DataHome home("/nonexistent");
    const DataFolder folder = find_data_folder("some/where");
    EXPECT_EQ(folder.path, "some/where");
    EXPECT_EQ(folder.failure_number, 0);
}

TEST(DataFolder, TheUsersDataFolderIsMadeWhenMissing) {
    const TempDirectory temp;
    const DataHome home(temp / "deep/share");
    const DataFolder folder = find_data_folder("");
    EXPECT_EQ(folder.path, temp / "deep/share/sapperon");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
    files_of(folder)->open("SAPPERON.HIG")->close();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path + "/SAPPERON.HIG"));
}

TEST(DataFolder, AFolderThatCannotBeMadeIsADiskFailureOfEveryFile) {
    const TempDirectory temp;
    testing::write_bytes(temp / "file", {});
    ::mkdir((temp / "locked").c_str(), 0500);
    struct Case {
        std::string data_home;
        int number;
    };
    std::vector<Case> cases = {{temp / "file", failure_number::path_not_found}};  // a file where a folder goes
    if (::geteuid() != 0) cases.push_back({temp / "locked", failure_number::permission_denied});  // root may write
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home);
        const DataHome home(c.data_home);
        const DataFolder folder = find_data_folder("");
        EXPECT_EQ(folder.path, "");
        EXPECT_EQ(folder.failure_number, c.number);
        EXPECT_NE(folder.reason, "");
        const auto files = files_of(folder);
        try {
            files->open("SAPPERON.HIG");
            ADD_FAILURE() << "the file opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, c.number);
        }
    }
}

}  // namespace
}  // namespace sapperon::sdl

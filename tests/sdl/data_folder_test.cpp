/*
 * Tests where the desktop game keeps its files: in the folder given on the command line, or else
 * in one derived from XDG_DATA_HOME or the home folder. find_data_folder makes the folder if
 * needed and returns its path with a failure number and a reason; files_of turns that result into
 * a file system, whose open fails if the folder could not be made. Most tests work on real folders
 * below a TempDirectory, with DataHome setting the variable for one scope.
 */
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
        // The old value is copied before setenv, which may invalidate the string that getenv
        // points to.
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    // A copy would put the old value back a second time, and possibly while the test still needs
    // the new one.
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

TEST(DataFolder, TheFolderOfTheCommandLineIsMadeAsTheDataFolderIs) {
    const TempDirectory temp;
    // A folder that must not be used: if the variable won over the argument, the path below would
    // differ.
    const DataHome home("/nonexistent");
    const DataFolder folder = find_data_folder(temp / "new/games");
    EXPECT_EQ(folder.path, temp / "new/games");
    EXPECT_EQ(folder.failure_number, 0);
    EXPECT_EQ(folder.reason, "");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
    EXPECT_EQ(find_data_folder(temp / "new/games").path, temp / "new/games");  // and found again
}

TEST(DataFolder, XdgDataHomeCountsOnlyAsAnAbsolutePath) {
    // user_data_folder takes both values as arguments, so nullptr can stand for an unset variable
    // and the environment is not touched. A relative data_home falls back to home, and the result
    // is empty when home is missing or relative too. A trailing slash is not doubled.
    const struct {
        const char *data_home, *home, *folder;
    } cases[] = {
        {"/data", "/home/ann", "/data/sapperon"},
        {"/data/", "/home/ann", "/data/sapperon"},
        {"data", "/home/ann", "/home/ann/.local/share/sapperon"},
        {"", "/home/ann", "/home/ann/.local/share/sapperon"},
        {nullptr, "/home/ann/", "/home/ann/.local/share/sapperon"},
        {"/", "/home/ann", "/sapperon"},
        {"./x", nullptr, ""},
        {nullptr, "home", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(user_data_folder(c.data_home, c.home), c.folder)
            << (c.data_home != nullptr ? c.data_home : "(unset)") << " " << (c.home != nullptr ? c.home : "(unset)");
    }
}

TEST(DataFolder, TheUsersDataFolderIsMadeWhenMissing) {
    const TempDirectory temp;
    // Neither "deep" nor "share" exists yet, so the parents have to be made as well.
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
    // One level deeper the reason still names temp / "file", the part of the path that is in the
    // way.
    cases.push_back({temp / "file/below", failure_number::path_not_found});
    if (::geteuid() != 0) cases.push_back({temp / "locked", failure_number::permission_denied});  // root may write
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home);
        // Lives for one pass of the loop, so the old value is back before the next case sets its
        // own.
        const DataHome home(c.data_home);
        const DataFolder folder = find_data_folder("");
        EXPECT_EQ(folder.path, "");
        EXPECT_EQ(folder.failure_number, c.number);
        // The folder that could not be made, and why.
        const std::string made = c.data_home == temp / "locked" ? temp / "locked/sapperon" : temp / "file";
        EXPECT_TRUE(folder.reason.starts_with("cannot make the folder " + made + ": ")) << folder.reason;
        // files_of accepts the failed result; the failure comes only on opening a file, with the
        // same number.
        const auto files = files_of(folder);
        try {
            files->open("SAPPERON.HIG");
            ADD_FAILURE() << "the file opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, c.number);
        }
    }
}

TEST(DataFolder, AFolderTheGameCannotWriteInIsNamedWithTheReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
    const TempDirectory temp;
    ::mkdir((temp / "read-only").c_str(), 0500);
    // The folder exists, so nothing has to be made and the path is kept, unlike in the failures
    // above; only the reason tells of the missing write permission.
    const DataFolder folder = find_data_folder(temp / "read-only");
    EXPECT_EQ(folder.path, temp / "read-only");  // the title screen reports the failure
    EXPECT_EQ(folder.reason, "cannot write in the folder " + (temp / "read-only") + ": Permission denied");
}

}  // namespace
}  // namespace sapperon::sdl

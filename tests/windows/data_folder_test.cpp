/*
 * Runs find_data_folder against real temporary directories. Its first argument, when not empty, is
 * the folder to use; otherwise a sapperon folder below the second argument is taken. The
 * DataFolder that comes back carries either a path or a failure number with a reason, and files_of
 * turns it into a file system that, for a failed folder, raises that number on open.
 */
#include "platform/windows/data_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/failure.hpp"
#include "tests/support/record_checks.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::windows {
namespace {

using sapperon::testing::failure_of;
using sapperon::testing::TempDirectory;

TEST(WindowsDataFolder, DirIsMadeWhenMissingAndUsed) {
    const TempDirectory temp;
    const DataFolder folder = find_data_folder(temp.path() + "\\games", "C:\\Users\\A\\AppData\\Roaming");
    EXPECT_EQ(folder.path, temp.path() + "\\games");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
    // Just the last folder of a path is made. Here its parent is missing too, so the path comes
    // back empty and the reason has to name the folder asked for.
    const DataFolder missing_above = find_data_folder(temp.path() + "\\no\\games", "");
    EXPECT_TRUE(missing_above.path.empty());
    EXPECT_NE(missing_above.reason.find(temp.path() + "\\no\\games"), std::string::npos) << missing_above.reason;
}

TEST(WindowsDataFolder, ElseSapperonInAppDataIsMadeOnceAndUsed) {
    const TempDirectory app_data;
    const DataFolder first = find_data_folder("", app_data.path());
    EXPECT_EQ(first.path, app_data.path() + "\\sapperon");
    EXPECT_TRUE(std::filesystem::is_directory(first.path));
    // The folder is there by now, which must count as success and not as a name already taken.
    EXPECT_EQ(find_data_folder("", app_data.path()).path, first.path);
    const auto files = files_of(first);
    files->open("SAPPERON.HIG");
    EXPECT_TRUE(std::filesystem::exists(app_data / "sapperon/SAPPERON.HIG"));
}

TEST(WindowsDataFolder, AFolderThatCannotBeMadeIsADiskFailureOfEveryFile) {
    const TempDirectory app_data;
    // A plain file of one byte takes the name, so the folder can be neither made nor used.
    testing::write_bytes(app_data / "sapperon", {1});
    const DataFolder in_the_way = find_data_folder("", app_data.path());
    EXPECT_TRUE(in_the_way.path.empty());
    EXPECT_EQ(in_the_way.failure_number, failure_number::path_file_access_error);
    EXPECT_FALSE(in_the_way.reason.empty());
    EXPECT_EQ(failure_of([&] { files_of(in_the_way)->open("SAPPERON.HIG"); }), failure_number::path_file_access_error);

    EXPECT_EQ(find_data_folder("", app_data.path() + "\\missing\\deeper").failure_number,
              failure_number::path_not_found);
    EXPECT_EQ(find_data_folder("", "").failure_number, failure_number::path_not_found);
}

}  // namespace
}  // namespace sapperon::windows

#include "platform/desktop/picture_folder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sapperon {
namespace {

// A folder kept in memory: the names that exist, and renames that may fail.
struct FakeFolder {
    std::set<std::string> files;
    bool renames = true;

    FolderAccess access() {
        return {[this](const std::string& path) { return files.count(path) > 0; },
                [this](const std::string& from, const std::string& to) {
                    if (!renames || files.erase(from) == 0) return false;
                    files.insert(to);
                    return true;
                },
                [this](const std::string& path) { files.erase(path); }};
    }
};

TEST(PictureFolderTest, ScreenshotTakesTheFirstFreeNumberAndSaysSo) {
    FakeFolder fake;
    fake.files = {"pics/sapperon-001.png", "pics/sapperon-003.png", "pics/sapperon-001.replay",
                  "pics/sapperon-002.gif"};
    const PictureFolder folder("pics", '/', fake.access());
    const auto write = [&](const std::string& part) { return fake.files.insert(part).second; };
    EXPECT_EQ(folder.save_screenshot(write), "sapperon-002.png saved");
    EXPECT_EQ(folder.save_screenshot(write), "sapperon-004.png saved");
    EXPECT_EQ(fake.files.count("pics/sapperon-004.png"), 1U);
    // A saved game needs both of its names free.
    EXPECT_EQ(folder.first_free({".replay", ".gif"}), "pics/sapperon-003");
}

TEST(PictureFolderTest, AFailedWriteOrRenameLeavesNothingBehind) {
    for (const bool write_fails : {true, false}) {
        FakeFolder fake;
        fake.renames = write_fails;  // the write fails, or else the rename
        const PictureFolder folder("C:\\pics", '\\', fake.access());
        const auto write = [&](const std::string& part) {
            fake.files.insert(part);  // a half-written part
            return !write_fails;
        };
        EXPECT_EQ(folder.save_screenshot(write), "sapperon-001.png could not be saved");
        EXPECT_TRUE(fake.files.empty());
    }
}

TEST(PictureFolderTest, NoFolderOrNoFreeNumberIsSaid) {
    FakeFolder fake;
    const auto write = [](const std::string&) { return true; };
    EXPECT_EQ(PictureFolder("", '/', fake.access()).save_screenshot(write), "no folder to save a screenshot in");
    for (int n = 1; n <= 999; ++n) {
        std::string number = std::to_string(n);
        fake.files.insert("p/sapperon-" + std::string(3 - number.size(), '0') + number + ".png");
    }
    const PictureFolder full("p", '/', fake.access());
    EXPECT_EQ(full.save_screenshot(write), "no free name for a screenshot");
    EXPECT_EQ(full.first_free({".png"}), std::nullopt);
}

}  // namespace
}  // namespace sapperon

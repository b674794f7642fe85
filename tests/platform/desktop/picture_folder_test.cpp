/*
 * Exercises the saving of screenshots and replays under numbered names, first on a folder in
 * memory and then with two real processes. A save writes its data under a part name and moves it
 * to the first number whose names are free. If another game takes that number in the meantime, the
 * save goes on to a later one, and files belonging together keep a common number. Failures must
 * leave no part behind. The in-memory folder makes the races and failed moves repeatable, and the
 * process test checks the same promises on the file system.
 */
#include "platform/desktop/picture_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

#ifndef _WIN32
// A short write counts as a failure. One write call per message also matters because both children
// share the pipe: POSIX keeps small pipe writes in one piece, so their lines cannot mix.
bool write_all(int descriptor, const std::string& text) {
    return write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}
#endif

// A folder kept in memory: the names that exist, and moves that may fail.
struct FakeFolder {
    std::set<std::string> files;
    bool moves = true;
    // Files another game creates just before this one's first move to their
    // number: another window taking the number between the look and the move.
    std::set<std::string> taken_meanwhile;

    // The functions go in by position: does it exist, claim a free name, move over whatever is
    // there, remove. They hold a pointer to this object, so it must outlive any folder that still
    // uses them.
    FolderAccess access() {
        return {[this](const std::string& path) { return files.count(path) > 0; },
                [this](const std::string& from, const std::string& to) {
                    // Cuts the ending off, so "pics/sapperon-001.replay" becomes
                    // "pics/sapperon-001" and the rival's files of that number appear together,
                    // whatever their endings.
                    const std::string number = to.substr(0, to.rfind('.'));
                    for (auto it = taken_meanwhile.begin(); it != taken_meanwhile.end();) {
                        if (it->rfind(number, 0) != 0) {
                            ++it;
                            continue;
                        }
                        files.insert(*it);
                        // Each rival file turns up once. Erasing returns the next iterator, which
                        // keeps the loop valid.
                        it = taken_meanwhile.erase(it);
                    }
                    if (!moves || files.count(from) == 0) return Claim::failed;
                    // A claim must not overwrite. Reporting taken separately from failed is what
                    // lets the caller try another number in one case and give up in the other.
                    if (files.count(to) > 0) return Claim::taken;
                    files.erase(from);
                    files.insert(to);
                    return Claim::moved;
                },
                [this](const std::string& from, const std::string& to) {
                    if (files.erase(from) == 0) return false;
                    files.insert(to);
                    return true;
                },
                [this](const std::string& path) { files.erase(path); }, "p1"};
    }
};

TEST(PictureFolderTest, ScreenshotTakesTheFirstFreeNumberAndSaysSo) {
    FakeFolder fake;
    fake.files = {"pics/sapperon-001.png", "pics/sapperon-003.png", "pics/sapperon-001.replay",
                  "pics/sapperon-002.gif"};
    const PictureFolder folder("pics", '/', fake.access(), "~/pics");
    // The insertion reports false if the part name exists already, so a part left over from an
    // earlier save would make the next one fail.
    const auto write = [&](const std::string& part) { return fake.files.insert(part).second; };
    EXPECT_EQ(folder.save_screenshot(write), "sapperon-002.png saved in ~/pics");
    // 001 and 003 have screenshots, so the free numbers are 002 and then 004. The GIF at 002 does
    // not matter, as a screenshot looks at the .png name alone.
    EXPECT_EQ(folder.save_screenshot(write), "sapperon-004.png saved in ~/pics");
    EXPECT_EQ(fake.files.count("pics/sapperon-004.png"), 1U);
    // A saved game needs both of its names free, even when it saves its replay alone.
    const PictureFolder::File replay{".replay", write};
    // 001 has a replay and 002 has a GIF, so 003 is the first number with both names free. Without
    // the extra ending in the next call, the GIF no longer counts and 002 will do.
    EXPECT_EQ(folder.save({replay}, {".gif"}).stem, "pics/sapperon-003");
    EXPECT_EQ(folder.save({replay}).stem, "pics/sapperon-002");
}

TEST(PictureFolderTest, APathBelowTheHomeFolderIsShownWithATilde) {
    const struct {
        const char *path, *home, *shown;
    } cases[] = {
        {"/home/ann/.local/share/sapperon", "/home/ann", "~/.local/share/sapperon"},
        {"/home/ann/.local/share/sapperon", "/home/ann/", "~/.local/share/sapperon"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/anna/games", "/home/ann", "/home/anna/games"},  // not below it, though it starts alike
        {"/srv/games", "/home/ann", "/srv/games"},
        {"/srv/games", "", "/srv/games"},
        {"/srv/games", "/", "/srv/games"},
        {"games", "/home/ann", "games"},
    };
    // The match must end at a folder boundary, which is why "anna" is not below "ann". A slash at
    // the end of the home path makes no difference, and an empty home or "/" shortens nothing.
    for (const auto& c : cases) EXPECT_EQ(shown_path(c.path, c.home), c.shown) << c.path << " " << c.home;
    // Without a separate name to show, the folder's own path is used in messages.
    EXPECT_EQ(PictureFolder("/srv/p", '/', FakeFolder{}.access()).shown(), "/srv/p");
}

TEST(PictureFolderTest, ANumberTakenMeanwhileIsLeftToItsGameWithBothFiles) {
    FakeFolder fake;
    const PictureFolder folder("pics", '/', fake.access());
    const auto write = [&](const std::string& part) { return fake.files.insert(part).second; };
    // Another game took 1 whole, and 2's GIF, between the look and the moves.
    fake.taken_meanwhile = {"pics/sapperon-001.replay", "pics/sapperon-001.gif", "pics/sapperon-002.gif"};
    const auto saved = folder.save({{".replay", write}, {".gif", write}});
    EXPECT_EQ(saved.stem, "pics/sapperon-003");
    // 002.replay must be absent. Number 2 looked free until its GIF appeared, so a replay already
    // placed there has to be withdrawn and both files go to 003.
    EXPECT_EQ(fake.files,
              (std::set<std::string>{"pics/sapperon-001.gif", "pics/sapperon-001.replay", "pics/sapperon-002.gif",
                                     "pics/sapperon-003.gif", "pics/sapperon-003.replay"}));
}

TEST(PictureFolderTest, AFailedWriteOrMoveLeavesNothingBehind) {
    for (const bool write_fails : {true, false}) {
        FakeFolder fake;
        // In the first round the moves would work but the write reports failure. In the second the
        // write succeeds and the claim fails.
        fake.moves = write_fails;  // the write fails, or else the move
        const PictureFolder folder("C:\\pics", '\\', fake.access());
        const auto write = [&](const std::string& part) {
            fake.files.insert(part);  // a half-written part
            return !write_fails;
        };
        EXPECT_EQ(folder.save_screenshot(write), "the screenshot could not be saved");
        EXPECT_TRUE(fake.files.empty());
        const auto saved = folder.save(
            {{".replay", [&](const std::string& part) { return fake.files.insert(part).second; }}, {".gif", write}});
        EXPECT_FALSE(saved.stem);
        // The replay's write always succeeds here, so a failing write is the GIF's, and the
        // finished replay part must go too. When moves fail, the replay is the first to be moved
        // and is the one named.
        EXPECT_EQ(saved.failed_ending, write_fails ? ".gif" : ".replay");
        EXPECT_TRUE(fake.files.empty());
    }
}

TEST(PictureFolderTest, NoFolderOrNoFreeNumberIsSaid) {
    FakeFolder fake;
    const auto write = [&](const std::string& part) { return fake.files.insert(part).second; };
    EXPECT_EQ(PictureFolder("", '/', fake.access()).save_screenshot(write), "no folder to save a screenshot in");
    for (int n = 1; n <= 999; ++n) {
        // Pads to three digits, so 7 becomes "007". The names must match the folder's own pattern,
        // or the numbers would still count as free.
        std::string number = std::to_string(n);
        fake.files.insert("p/sapperon-" + std::string(3 - number.size(), '0') + number + ".png");
    }
    const PictureFolder full("p", '/', fake.access());
    EXPECT_EQ(full.save_screenshot(write), "no free name for a screenshot");
    EXPECT_EQ(fake.files.size(), 999U);  // the part is gone too
}

#ifndef _WIN32
// Two games saving at the same moment in a real folder, in two processes let go
// together: each file takes a number of its own and holds what its game wrote,
// and a game's replay and GIF share one number.
TEST(PictureFolderTest, TwoGamesSavingAtOnceTakeNumbersOfTheirOwn) {
    const testing::TempDirectory directory;
    constexpr int rounds = 80;  // 40 of screenshots, 40 of games
    for (int round = 0; round < rounds; ++round) {
        // One pipe holds the children back until both exist, and the other carries their results
        // to the parent.
        int go[2];
        int told[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(told), 0);
        std::vector<pid_t> games;
        for (int game = 0; game < 2; ++game) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            // The child leaves through _exit on every path. Returning would run the rest of the
            // tests a second time, and an ordinary exit could flush copied output buffers again.
            if (pid == 0) {
                char byte = 0;
                // Blocks until the parent sends its byte, so neither game starts while the other
                // is still being forked.
                if (read(go[0], &byte, 1) != 1) _exit(3);
                const PictureFolder folder(directory.path(), '/', system_folder_access());
                // What this game writes: its name, then enough bytes that a write takes a while.
                const std::string mine = "game " + std::to_string(game) + " round " + std::to_string(round) + "\n" +
                                         std::string(64 << 10, static_cast<char>('a' + game));
                const auto write = [&](const std::string& path) {
                    std::ofstream out(path, std::ios::binary | std::ios::trunc);
                    return static_cast<bool>(out << mine);
                };
                // A failed save of a game becomes an empty message, which fails later when its
                // files cannot be read.
                const std::string message = round % 2 == 0
                                                ? folder.save_screenshot(write)
                                                : folder.save({{".replay", write}, {".gif", write}}).stem.value_or("");
                const std::string line = std::to_string(game) + " " + message + "\n";
                _exit(write_all(told[1], line) ? 0 : 4);
            }
            games.push_back(pid);
        }
        close(go[0]);
        // One byte for each child; the read above takes a single byte, so neither can use up the
        // other's signal.
        ASSERT_EQ(write(go[1], "gg", 2), 2);  // both at once
        close(go[1]);
        // The parent's own write end must be closed before reading, or the read loop below would
        // never see the end of the pipe.
        close(told[1]);
        // Waiting before reading is possible because two short lines fit in the pipe, so no child
        // blocks on its write.
        for (const pid_t pid : games) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(told[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        close(told[0]);
        std::istringstream lines(said);
        std::set<std::string> numbers;
        for (std::string line; std::getline(lines, line);) {
            const int game = line[0] - '0';
            std::string stem = line.substr(2);
            std::vector<std::string> saved;
            if (round % 2 == 0) {
                const std::string told_end = ".png saved in " + directory.path();
                ASSERT_TRUE(stem.ends_with(told_end)) << line;
                // Rebuilds the full path without its ending from the message, to match what a
                // saved game returns. The rest of the loop can then treat both kinds of round
                // alike.
                stem = directory.path() + "/" + stem.substr(0, stem.size() - told_end.size());
                saved = {stem + ".png"};
            } else {
                saved = {stem + ".replay", stem + ".gif"};
            }
            EXPECT_TRUE(numbers.insert(stem).second) << "two games took " << stem;
            for (const std::string& path : saved) {
                std::ifstream in(path, std::ios::binary);
                std::string first;
                // The first line tells whose file it is, and the rest must be exactly that game's
                // 65,536 letters. Together they reveal an overwritten, mixed or cut-off file.
                std::getline(in, first);
                EXPECT_EQ(first, "game " + std::to_string(game) + " round " + std::to_string(round)) << path;
                std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(rest, std::string(64 << 10, static_cast<char>('a' + game))) << path << " is not whole";
            }
        }
        // Both games must have reported; one missing line would pass the loop above unnoticed.
        EXPECT_EQ(numbers.size(), 2U) << said;
    }
    // Nothing but the numbered files: no part is left.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
        ++files;
    }
    // 40 screenshot rounds leave 2 files each and 40 game rounds leave 4 each: 80 + 160 = 240. A
    // lost or surplus file changes the total.
    EXPECT_EQ(files, rounds / 2 * 2 + rounds / 2 * 4);
}
#endif

}  // namespace
}  // namespace sapperon

// A new highscore when the file changed while the player typed the name: another
// game saved, the file was replaced, cut short, rewritten in place or removed.
// Real files, so that the save's hold and its fresh reading of the file are the
// ones the game uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/os/posix_files.hpp"
#include "scores/highscore_file.hpp"
#include "scores/new_highscore.hpp"
#include "scores/waiting_entries.hpp"
#include "scores_fixture.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// The fake platform with its highscore file on the disk; `meanwhile` runs when
// the name entry takes its Enter.
class DiskPlatform : public FakePlatform {
public:
    explicit DiskPlatform(const std::string& directory, double hold_wait_seconds = file_hold_wait_seconds)
        : disk(directory, hold_wait_seconds) {}
    FileSystem& files() override { return disk; }
    void tell(const std::string& message) override { told.push_back(message); }
    std::string poll_key() override {
        if (!keys.empty() && keys.front() == keys::enter && meanwhile) {
            auto change = std::move(meanwhile);
            meanwhile = nullptr;
            change();
        }
        return FakePlatform::poll_key();
    }

    PosixFileSystem disk;
    std::function<void()> meanwhile;
    std::vector<std::string> told;
};

Bytes record_bytes(const HighscoreRecord& record) {
    const Record bytes = encode_highscore_record(record);
    return {bytes.begin(), bytes.end()};
}

// 48 records: the blocks hold the given entries in their first places, empty
// places (named "Empty") after them.
Bytes file_with(const std::vector<HighscoreRecord>& easy, const std::vector<HighscoreRecord>& medium = {}) {
    Bytes bytes;
    for (int n = 1; n <= 48; ++n) {
        const int place = (n - 1) % 16;
        const auto& entries = n <= 16 ? easy : n <= 32 ? medium : std::vector<HighscoreRecord>{};
        const HighscoreRecord record = place < static_cast<int>(entries.size())
                                           ? entries[static_cast<std::size_t>(place)]
                                           : make_record("9999", "Empty");
        const Bytes one = record_bytes(record);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::string name_at(const Bytes& bytes, int n) {
    const auto start = bytes.begin() + (n - 1) * 128 + 4;
    return std::string(start, start + 25).substr(0, std::string(start, start + 25).find_last_not_of(' ') + 1);
}

class FileChangedDuringNameEntry : public ::testing::Test {
protected:
    TempDirectory directory;
    std::string path = directory / highscore_file_name;
    DiskPlatform platform{directory.path()};
    Highscores scores;

    // Wins a game of the level in `time` seconds as Eve, while `meanwhile` changes
    // the file; the file as the save left it.
    Bytes win(Level level, int time, std::function<void()> meanwhile) {
        prepare_highscore_file(platform, scores);
        scores.player_name.clear();
        platform.type("Eve");
        platform.press(keys::enter);
        platform.meanwhile = std::move(meanwhile);
        EXPECT_EQ(enter_new_highscore(platform, scores, level, time), HighscoreEntry::named);
        close_highscore_file(scores);
        return file_bytes(path);
    }
    // Another file put in the place of this one, as a game that saved does.
    void replace_with(const Bytes& bytes) {
        write_bytes(path + ".other", bytes);
        std::filesystem::rename(path + ".other", path);
    }
};

TEST_F(FileChangedDuringNameEntry, TheRecordGoesIntoWhatTheFileHoldsAtTheSave) {
    write_bytes(path, file_with({make_record("30", "Ann")}));
    const Bytes saved = win(Level::easy, 20, [&] {
        replace_with(file_with({make_record("10", "Bob"), make_record("30", "Ann")}, {make_record("40", "Cy")}));
    });
    ASSERT_EQ(saved.size(), 6144U);
    EXPECT_EQ(name_at(saved, 1), "Bob");
    EXPECT_EQ(name_at(saved, 2), "Eve");
    EXPECT_EQ(name_at(saved, 3), "Ann");
    EXPECT_EQ(name_at(saved, 4), "Empty");
    EXPECT_EQ(name_at(saved, 17), "Cy") << "the other game's MEDIUM entry stays";
}

TEST_F(FileChangedDuringNameEntry, ARewriteInPlaceIsReadAgainToo) {
    write_bytes(path, file_with({}));
    const Bytes saved = win(Level::medium, 50, [&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        const Bytes bob = record_bytes(make_record("10", "Bob"));
        ASSERT_EQ(::pwrite(fd, bob.data(), bob.size(), 0), 128);
        ASSERT_EQ(::pwrite(fd, bob.data(), bob.size(), 16 * 128), 128);
        ::close(fd);
    });
    EXPECT_EQ(name_at(saved, 1), "Bob");
    EXPECT_EQ(name_at(saved, 17), "Bob");
    EXPECT_EQ(name_at(saved, 18), "Eve");
}

TEST_F(FileChangedDuringNameEntry, AFileCutShortOrRemovedGetsItsEmptyPlacesBackAndTheRecord) {
    // Cut to nothing, to the EASY block alone, or removed: the places the file lacks
    // become empty ones, so that every table takes records again.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes = {
        {"cut to nothing", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
        {"cut to 16 records", [](const std::string& p) { std::filesystem::resize_file(p, 16 * 128); }},
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        write_bytes(path, file_with({make_record("5", "Ann")}));
        const Bytes saved = win(Level::medium, 50, [&, change = change] { change(path); });
        ASSERT_EQ(saved.size(), 6144U);
        EXPECT_EQ(name_at(saved, 17), "Eve");
        EXPECT_EQ(name_at(saved, 18), "Noname");
        EXPECT_EQ(name_at(saved, 33), "Noname");
        EXPECT_EQ(std::string(saved.begin() + 47 * 128, saved.begin() + 47 * 128 + 4), "9999");
    }
}

TEST_F(FileChangedDuringNameEntry, FifteenFasterEntriesSavedMeanwhileKeepTheirPlaces) {
    write_bytes(path, file_with({}));
    std::vector<HighscoreRecord> fast;
    for (int k = 1; k <= 15; ++k) fast.push_back(make_record(std::to_string(k), "Fast " + std::to_string(k)));
    const Bytes others = file_with(fast);
    const Bytes saved = win(Level::easy, 20, [&] { replace_with(others); });
    EXPECT_EQ(saved, others);
}

// Another game that keeps the file far longer than a save takes (stopped half way
// through its own save): it holds the lock through another open file.
class StuckGame {
public:
    explicit StuckGame(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    StuckGame(const StuckGame&) = delete;
    StuckGame& operator=(const StuckGame&) = delete;
    ~StuckGame() { let_go(); }
    void let_go() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The waiting file's record of an entry for the block that starts at `first`.
Bytes waiting_record(const HighscoreRecord& record, const std::string& block) {
    Bytes bytes = record_bytes(record);
    const std::string tag = "for" + block;
    std::copy(tag.begin(), tag.end(), bytes.begin() + 47);
    return bytes;
}

class AnotherGameKeepsTheFile : public FileChangedDuringNameEntry {
protected:
    AnotherGameKeepsTheFile() {
        // The wait for the other game's hold, short for the test.
        platform.disk = PosixFileSystem(directory.path(), 0.01);
    }
    std::string waiting = path + ".WAITING";
};

TEST_F(AnotherGameKeepsTheFile, AnEntryWaitsAndIsSavedAsSoonAsTheFileIsLetGo) {
    write_bytes(path, file_with({make_record("30", "Ann")}));
    prepare_highscore_file(platform, scores);
    close_highscore_file(scores);
    const Bytes before = file_bytes(path);  // as a start-up leaves it
    std::optional<StuckGame> other;
    const Bytes saved = win(Level::easy, 20, [&] { other.emplace(path); });
    EXPECT_EQ(saved, before) << "nothing is written without the hold";
    ASSERT_EQ(platform.told.size(), 1U);
    EXPECT_NE(platform.told[0].find("your entry waits and is saved as soon as the file is free"), std::string::npos);
    EXPECT_EQ(file_bytes(waiting), waiting_record(make_record("20", "Eve", "05.03.2031", "12:00:00"), "01"))
        << "another game may save it, should this one end first";

    // Between the screens the game tries again, without waiting.
    retry_waiting_entries(platform, scores);
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(platform.told.size(), 1U);

    other->let_go();
    retry_waiting_entries(platform, scores);
    const Bytes after = file_bytes(path);
    EXPECT_EQ(name_at(after, 1), "Eve");
    EXPECT_EQ(name_at(after, 2), "Ann");
    EXPECT_FALSE(std::filesystem::exists(waiting));
    EXPECT_TRUE(scores.waiting.empty());
    ASSERT_EQ(platform.told.size(), 2U);
    EXPECT_EQ(platform.told[1], "Your highscore entry that waited is saved");
    EXPECT_EQ(scores.file, nullptr) << "the file is left closed, as the tables screen leaves it";
}

TEST_F(AnotherGameKeepsTheFile, TheNextGameToHaveTheFileSavesWhatWaitedOnceAndOnlyTrueEntries) {
    const HighscoreRecord ann = make_record("30", "Ann");
    write_bytes(path, file_with({ann}));
    Bytes left;
    for (const auto& [record, block] : std::vector<std::pair<HighscoreRecord, std::string>>{
             {make_record("20", "Eve"), "01"},  // waited
             {ann, "01"},                       // saved before its game was stopped
             {make_record("40", "Max"), "17"},  // waited, for MEDIUM
             {make_record("9999", "Empty"), "01"},
             {make_record("1x", "Bad Time"), "01"},
             {make_record("", "No Time"), "01"},
             {make_record("10", "Bad Block"), "05"},
             {make_record("10", "No Block"), "  "},
         }) {
        const Bytes one = waiting_record(record, block);
        left.insert(left.end(), one.begin(), one.end());
    }
    Bytes untagged = record_bytes(make_record("10", "Untagged"));
    left.insert(left.end(), untagged.begin(), untagged.end());
    write_bytes(waiting, left);

    prepare_highscore_file(platform, scores);
    close_highscore_file(scores);
    const Bytes after = file_bytes(path);
    EXPECT_EQ(name_at(after, 1), "Eve");
    EXPECT_EQ(name_at(after, 2), "Ann");
    EXPECT_EQ(name_at(after, 3), "Empty");
    EXPECT_EQ(name_at(after, 17), "Max");
    EXPECT_EQ(name_at(after, 18), "Empty");
    EXPECT_EQ(name_at(after, 33), "Empty");
    EXPECT_FALSE(std::filesystem::exists(waiting));
}

TEST_F(AnotherGameKeepsTheFile, AStartUpReadsAWholeFileWithoutTheHoldAndAnEmptyOneFails) {
    const Bytes full = file_with({make_record("30", "Ann")});
    write_bytes(path, full);
    {
        const StuckGame other(path);
        EXPECT_NO_THROW(prepare_highscore_file(platform, scores));
        EXPECT_EQ(file_bytes(path), full) << "record 48 waits for the hold too";
        EXPECT_EQ(platform.told,
                  std::vector<std::string>{"Another game keeps the highscore file: it is read as it is"});
        close_highscore_file(scores);

        std::filesystem::resize_file(path, 100);
        EXPECT_THROW(prepare_highscore_file(platform, scores), FileBusy);
    }
    EXPECT_NO_THROW(prepare_highscore_file(platform, scores));
    EXPECT_EQ(file_bytes(path).size(), 6144U);
}

}  // namespace
}  // namespace sapperon::testing

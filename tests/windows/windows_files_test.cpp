/*
 * Runs the record files against real files in a temporary directory, with threads and second file
 * systems in the part of other games. A file opened through WindowsFileSystem is read and written
 * in records of 128 bytes counted from 1, and its reads, writes and holds take turns with other
 * games through a lock on the same path. Failures surface as numbers, which the first test ties to
 * the Windows errors. Where a test is about waiting, a latch or an atomic flag makes sure the lock
 * is taken before the call that has to wait.
 */
#include "platform/os/windows_files.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.hpp"
#include "platform/os/windows_errors.hpp"
#include "tests/support/record_checks.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::windows {
namespace {

using sapperon::testing::failure_of;
using sapperon::testing::file_bytes;
using sapperon::testing::record_of;
using sapperon::testing::TempDirectory;
using sapperon::testing::write_bytes;

const std::string file_name = "SAPPERON.HIG";

TEST(WindowsErrors, MapToTheReportedNumbers) {
    struct Case {
        DWORD error;
        int number;
    };
    // Several Windows errors fold into one number, so the number alone does not tell them apart: a
    // full disk and a file grown too large are both 61, a missing file and an invalid name both
    // 76.
    const Case cases[] = {
        {ERROR_DISK_FULL, 61},
        {ERROR_HANDLE_DISK_FULL, 61},
        {ERROR_FILE_TOO_LARGE, 61},
        {ERROR_DEV_NOT_EXIST, 68},
        {ERROR_BAD_NETPATH, 68},
        {ERROR_ACCESS_DENIED, 70},
        {ERROR_WRITE_PROTECT, 70},
        {ERROR_NOT_READY, 71},
        {ERROR_SHARING_VIOLATION, 71},
        {ERROR_LOCK_VIOLATION, 71},
        {ERROR_CRC, 72},
        {ERROR_WRITE_FAULT, 72},
        {ERROR_FILE_NOT_FOUND, 76},
        {ERROR_PATH_NOT_FOUND, 76},
        {ERROR_INVALID_NAME, 76},
        {ERROR_INVALID_DRIVE, 76},
        {ERROR_TOO_MANY_OPEN_FILES, 67},
        {ERROR_NOT_ENOUGH_MEMORY, 7},
        {ERROR_FILE_EXISTS, 75},
        {ERROR_INVALID_PARAMETER, 75},
    };
    for (const Case& c : cases) EXPECT_EQ(failure_number_from_windows_error(c.error), c.number) << "error " << c.error;
}

// The order of the members matters: files and path are both built from directory, so it has to be
// declared before them. It is then also destroyed after them.
class WindowsFiles : public ::testing::Test {
protected:
    TempDirectory directory;
    WindowsFileSystem files{directory.path()};
    std::string path = directory / file_name;
};

TEST_F(WindowsFiles, CreatesAMissingFileEmptyAndReadsBeyondItsEndAsZero) {
    auto file = files.open(file_name);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    // Filled with 0xAA first, so that a read which returned false but left the record alone would
    // be noticed.
    Record record = record_of(0xAA);
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record, record_of(0));
}

TEST_F(WindowsFiles, WritesRecordsByNumberAsTheSameBytesAndLeavesNoOtherFile) {
    write_bytes(path, std::vector<unsigned char>(128, 1));
    auto file = files.open(file_name);
    file->write(3, std::vector<Record>{record_of(3), record_of(4)});
    // Record n starts at byte (n - 1) * 128, so records 3 and 4 fill bytes 256 to 511. The file
    // ended at byte 128, which leaves record 2 as a gap that must read as zeros. Each resize fills
    // just the bytes it adds, so the four calls lay down 1, 0, 3 and 4 in turn.
    std::vector<unsigned char> expected(128, 1);
    expected.resize(256, 0);
    expected.resize(384, 3);
    expected.resize(512, 4);
    EXPECT_EQ(file_bytes(path), expected);
    Record record{};
    EXPECT_TRUE(file->read(4, record));
    EXPECT_EQ(record, record_of(4));
    // The new content went through a file of its own beside this one, now gone.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(WindowsFiles, TwoGamesSharingTheFileKeepEachOthersSaves) {
    auto first = files.open(file_name);
    WindowsFileSystem other_files{directory.path()};
    auto second = other_files.open(file_name);
    // Both games opened the file while it was empty. A save built from what a game saw at its
    // opening would wipe out the other's record, so each write has to start from the file as it is
    // now.
    first->write(1, std::vector<Record>{record_of(1)});
    second->write(2, std::vector<Record>{record_of(2)});
    Record record{};
    EXPECT_TRUE(first->read(2, record));
    EXPECT_EQ(record, record_of(2));
    EXPECT_TRUE(second->read(1, record));
    EXPECT_EQ(record, record_of(1));
}

TEST_F(WindowsFiles, ASaveWaitsWhileAnotherGameHoldsTheLock) {
    auto file = files.open(file_name);
    const std::wstring wide = std::filesystem::path(path).wstring();
    std::atomic<bool> released = false;
    // Without the latch the save could run before the other thread has the lock, and the test
    // would pass without any waiting.
    std::latch held(1);
    std::thread other([&] {
        FileLock lock(wide);
        lock.acquire();
        held.count_down();
        // Held long enough that a save which did not wait would end inside it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Set before the release: a save that waited can then only end with the flag true. Set
        // after it, the save could finish in between and the check would fail now and then.
        released = true;
        lock.release();
    });
    held.wait();
    file->write(1, std::vector<Record>{record_of(7)});
    EXPECT_TRUE(released);
    other.join();
    EXPECT_EQ(file_bytes(path), std::vector<unsigned char>(128, 7));
}

TEST_F(WindowsFiles, AHoldKeepsOtherGamesOutUntilItsRelease) {
    // A save reads, changes and writes under one hold: another game's read waits
    // for all of it, and a hold ends with the file's close as well.
    auto file = files.open(file_name);
    file->hold(FileHold::exclusive);
    file->hold(FileHold::exclusive);  // held once, however often asked
    file->write(1, std::vector<Record>{record_of(1)});
    std::atomic<bool> released = false;
    Record seen{};
    std::latch reading(1);
    std::thread other([&] {
        WindowsFileSystem other_files{directory.path()};
        auto other_file = other_files.open(file_name);
        // Counted down after the opening, so opening must get through while the hold is on and
        // just the read may wait. An opening that waited too would keep the main thread at the
        // latch, and the hold would not be released.
        reading.count_down();
        other_file->read(1, seen);
    });
    // The other game's read has begun; the hold goes on long enough that a read
    // which did not wait would end inside it.
    reading.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A read that slipped in between the two writes would see record_of(1); seeing record_of(2)
    // shows it waited for both.
    file->write(1, std::vector<Record>{record_of(2)});
    released = true;
    file->release();
    // The record seen is plain memory written by the other thread, so it may be looked at only
    // after the join.
    other.join();
    EXPECT_TRUE(released);
    EXPECT_EQ(seen, record_of(2));
    file->hold(FileHold::shared);
    file->close();
    // Another game may write at once (it would fail after waiting 10 s for a hold
    // that the close had kept).
    std::thread writer([&] {
        WindowsFileSystem other_files{directory.path()};
        // An exception that leaves a thread's function ends the whole program, so a write refused
        // here stops the test run instead of failing this one test.
        other_files.open(file_name)->write(1, std::vector<Record>{record_of(3)});
    });
    writer.join();
    EXPECT_EQ(file_bytes(path), std::vector<unsigned char>(128, 3));
}

TEST_F(WindowsFiles, FailuresCarryTheReportedNumbers) {
    std::filesystem::create_directory(directory / "HIG.DIR");
    EXPECT_EQ(failure_of([&] { files.open("HIG.DIR"); }), failure_number::path_file_access_error);
    EXPECT_EQ(failure_of([&] { files.open("NO-SUCH-DIR\\" + file_name); }), failure_number::path_not_found);
    EXPECT_EQ(failure_of([&] { files.remove("MISSING.HIG"); }), failure_number::path_not_found);

    auto file = files.open(file_name);
    EXPECT_EQ(failure_of([&] { file->write(0, std::vector<Record>(1)); }), failure_number::bad_record_number);
    // The number given is itself allowed, but two records from there would end one past the
    // highest, so the check has to cover the last record of a write and not just its first.
    EXPECT_EQ(failure_of([&] { file->write(max_record_number, std::vector<Record>(2)); }),
              failure_number::bad_record_number);
    // The second close must pass quietly; it is the read afterwards that fails.
    file->close();
    file->close();
    Record record{};
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), failure_number::bad_file_number);
}

TEST_F(WindowsFiles, AReadOnlyFileIsRefusedAndLeftAsItIs) {
    write_bytes(path, std::vector<unsigned char>(128, 5));
    const std::wstring wide = std::filesystem::path(path).wstring();
    ASSERT_NE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_EQ(failure_of([&] { files.open(file_name); }), failure_number::permission_denied);
    // Windows refuses to delete a file marked read-only, so the mark is taken off before anything
    // tries to.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(file_bytes(path), std::vector<unsigned char>(128, 5));
}

TEST_F(WindowsFiles, AFileBiggerThanAllRecordsIsWrittenInPlace) {
    // 1000 bytes above the largest file that is still saved by way of a copy, so this write has to
    // change the bytes in the file itself.
    const auto size = static_cast<std::size_t>(WindowsRecordFile::largest_copied_file) + 1000;
    write_bytes(path, std::vector<unsigned char>(size, 9));
    auto file = files.open(file_name);
    file->write(2, std::vector<Record>{record_of(2)});
    const auto bytes = file_bytes(path);
    ASSERT_EQ(bytes.size(), size);
    // Record 2 is bytes 128 to 255. Its first and last byte and the neighbour on either side are
    // checked, which catches a write that is off by one or too long.
    EXPECT_EQ(bytes[127], 9);
    EXPECT_EQ(bytes[128], 2);
    EXPECT_EQ(bytes[255], 2);
    EXPECT_EQ(bytes[256], 9);
}

TEST_F(WindowsFiles, AHoldThatCannotBeHadInTimeFailsAsBusyAndATryDoesNotWait) {
    // The second argument limits the wait for a hold; a small one lets the failure come soon.
    WindowsFileSystem impatient{directory.path(), 50};
    auto file = impatient.open(file_name);
    std::atomic<bool> holding = false;
    std::atomic<bool> done = false;
    std::thread other([&] {
        FileLock lock(std::filesystem::path(path).wstring());
        lock.acquire();
        holding = true;
        while (!done) std::this_thread::yield();
        lock.release();
    });
    while (!holding) std::this_thread::yield();
    // These are EXPECT and not ASSERT because the test must go on to set done and join. Returning
    // early would destroy a thread that is still running, which ends the program.
    EXPECT_THROW(file->hold(FileHold::exclusive), FileBusy);
    EXPECT_FALSE(file->try_hold(FileHold::exclusive));
    done = true;
    other.join();
    EXPECT_TRUE(file->try_hold(FileHold::exclusive));
    file->release();
}

TEST_F(WindowsFiles, AHeldWriteRemovesTheNewFilesKilledGamesLeftAndNothingElse) {
    write_bytes(path, std::vector<unsigned char>(128, 1));
    // These two fit the pattern of a leftover: the file's own name, two numbers joined by a dash,
    // then .new.
    for (const char* left : {".12-1.new", ".4077-23.new"}) write_bytes(path + left, {1});
    // Each of the first four misses that pattern in one part: no second number, a letter for the
    // first, another ending, another file's name. The last one fits it and stays only because it
    // is open.
    const std::vector<std::string> others = {"SAPPERON.HIG.12-.new", "SAPPERON.HIG.x-1.new", "SAPPERON.HIG.12-1.old",
                                             "OTHER.HIG.12-1.new", "SAPPERON.HIG.7-7.new"};
    for (const auto& name : others) write_bytes(directory / name, {2});
    // A new file a live game is writing is open without sharing.
    const HANDLE live = CreateFileW(std::filesystem::path(directory / others.back()).wstring().c_str(), GENERIC_WRITE,
                                    0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(live, INVALID_HANDLE_VALUE);
    auto file = files.open(file_name);
    file->hold(FileHold::exclusive);
    file->write(1, std::vector<Record>{record_of(3)});
    file->release();
    CloseHandle(live);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so both lists are sorted before they are compared.
    // Six names must be left: the five others and the file itself.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = others;
    expected.push_back(file_name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(file_bytes(path), std::vector<unsigned char>(128, 3));
}

}  // namespace
}  // namespace sapperon::windows

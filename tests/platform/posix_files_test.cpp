/*
 * Checks how records of 128 bytes are read, written and refused by number, using real files in a
 * temporary directory. A fixture roots the file system in that directory; tests act through an
 * opened file and, where the bytes matter, look at the disk by path too, so that a mistake in
 * reading cannot hide one in writing. Failures arrive as exceptions and are compared as numbers.
 * Tests that need fewer rights or a limit on file size run in a child process, whose exit status
 * tells which step went wrong.
 */
#include "platform/posix_files.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/failure.hpp"
#include "tests/platform/temp_directory.hpp"

namespace sapperon {
namespace {

using testing::file_bytes;
using testing::TempDirectory;
using testing::write_bytes;

const std::string file_name = "SAPPERON.HIG";

Record record_of(std::uint8_t fill) {
    Record record{};
    record.fill(fill);
    return record;
}

// Turns the outcome of an operation into a number to compare: that of the Failure it throws, or 0
// when it returns normally. An exception of another type passes through to the caller.
int failure_of(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

class PosixFiles : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and both members below use the
    // directory, so it must stay first.
    TempDirectory directory;
    PosixFileSystem files{directory.path()};
    std::string path = directory / file_name;
};

TEST_F(PosixFiles, CreatesAMissingFileEmptyAndReadsBeyondItsEndAsZero) {
    auto file = files.open(file_name);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    // Filled with 0xAA beforehand, so a read that left the record untouched would not pass for one
    // that gave zeros.
    Record record = record_of(0xAA);
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record, record_of(0));
}

TEST_F(PosixFiles, WritesRecordsByNumberExtendingTheFileWithZeros) {
    auto file = files.open(file_name);
    const std::vector<Record> two = {record_of(3), record_of(4)};
    // Two records from number 3 on fill offsets 256 to 511, so the empty file grows to four
    // records, and records 1 and 2 begin as zeros.
    file->write(3, two);
    EXPECT_EQ(std::filesystem::file_size(path), 4 * record_size);
    file->write(1, std::vector<Record>{record_of(1)});

    Record record{};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(file->read(n, record)) << n;
        // Record 2 was never written: it reads as zeros, yet counts as read because it lies inside
        // the file.
        EXPECT_EQ(record, record_of(n == 2 ? 0 : static_cast<std::uint8_t>(n))) << n;
    }
    EXPECT_FALSE(file->read(5, record));

    // What the file holds on the disk, after closing and opening it again.
    file->close();
    auto bytes = file_bytes(path);
    ASSERT_EQ(bytes.size(), 4 * record_size);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[record_size], 0);
    EXPECT_EQ(bytes[3 * record_size + 127], 4);
}

TEST_F(PosixFiles, AShortFileReadsAsItsBytesThenZerosAndIsNotAWholeRecord) {
    write_bytes(path, std::vector<unsigned char>(100, 7));
    auto file = files.open(file_name);
    Record record{};
    // The 100 bytes are handed over although the result is false, which here means that fewer than
    // 128 were there.
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record[99], 7);
    EXPECT_EQ(record[100], 0);

    // A write beyond the end keeps the short start and fills the gap with zeros.
    file->write(2, std::vector<Record>{record_of(9)});
    auto bytes = file_bytes(path);
    ASSERT_EQ(bytes.size(), 2 * record_size);
    EXPECT_EQ(bytes[99], 7);
    EXPECT_EQ(bytes[100], 0);
    // Offset 128 is the first byte of record 2; the zeros before it, from offset 100, complete
    // record 1.
    EXPECT_EQ(bytes[128], 9);
}

TEST_F(PosixFiles, OpenFailuresCarryTheirNumbers) {
    std::filesystem::create_directory(path);
    EXPECT_EQ(failure_of([&] { files.open(file_name); }), failure_number::path_file_access_error);
    EXPECT_EQ(failure_of([&] { files.open("no-such-directory/" + file_name); }), failure_number::path_not_found);
    EXPECT_EQ(failure_of([&] { files.remove("missing"); }), failure_number::path_not_found);
}

TEST_F(PosixFiles, ADeviceThatIsFullReadsZerosAndFailsWritesAsDiskFull) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::filesystem::create_symlink("/dev/full", path);
    auto file = files.open(file_name);
    Record record = record_of(1);
    // Reading /dev/full gives endless zeros, so even record 48 is whole, while each write to it
    // fails for lack of space.
    EXPECT_TRUE(file->read(1, record));
    EXPECT_TRUE(file->read(48, record));
    EXPECT_EQ(record, record_of(0));

    EXPECT_EQ(failure_of([&] { file->write(1, std::vector<Record>{record_of(5)}); }), failure_number::disk_full);
    // Out of space, the file closed itself; closing again is harmless.
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), failure_number::bad_file_number);
    EXPECT_NO_THROW(file->close());

    files.remove(file_name);
    // symlink_status looks at the link itself instead of following it: the link must be gone, and
    // the device behind it must remain.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_F(PosixFiles, AWriteThatFailsLeavesTheFileAsItWas) {
    const std::vector<unsigned char> old(2 * record_size, 0x55);
    write_bytes(path, old);
    auto file = files.open(file_name);
    // A directory in the way of the new file makes the write fail.
    std::filesystem::create_directories(path + ".new/inside");
    // The directory in the way has an entry inside, so it cannot be removed as an empty one. The
    // 48 records would change both the content and the length of the old file, so a partial write
    // would show.
    EXPECT_EQ(failure_of([&] { file->write(1, std::vector<Record>(48, record_of(1))); }),
              failure_number::path_file_access_error);
    EXPECT_EQ(file_bytes(path), old);

    // The file stays open and usable.
    std::filesystem::remove_all(path + ".new");
    file->write(2, std::vector<Record>{record_of(2)});
    Record record{};
    EXPECT_TRUE(file->read(1, record));
    EXPECT_EQ(record, record_of(0x55));
    EXPECT_TRUE(file->read(2, record));
    EXPECT_EQ(record, record_of(2));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(PosixFiles, AWriteThroughALinkChangesTheFileBehindItAndKeepsItsMode) {
    std::filesystem::create_directory(directory / "real");
    const std::string real = directory / "real/scores";
    write_bytes(real, std::vector<unsigned char>(record_size, 1));
    ::chmod(real.c_str(), 0640);
    // The link's target is relative to the directory that holds the link, so it leads to
    // real/scores beside it.
    std::filesystem::create_symlink("real/scores", path);

    auto file = files.open(file_name);
    file->write(2, std::vector<Record>{record_of(2)});
    // Putting a new file in place under the link's own name would leave a plain file here and the
    // real one unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(file_bytes(real).size(), 2 * record_size);
    struct stat status {};
    ASSERT_EQ(::stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640U);
}

TEST_F(PosixFiles, RecordNumbersOutOfRangeAndClosedFilesFail) {
    auto file = files.open(file_name);
    Record record{};
    EXPECT_EQ(failure_of([&] { file->read(0, record); }), failure_number::bad_record_number);
    // The first record is still in range; the second would be one past the largest number, so the
    // whole span counts, not just its start.
    EXPECT_EQ(failure_of([&] { file->write(max_record_number, std::vector<Record>(2)); }),
              failure_number::bad_record_number);
    file->close();
    EXPECT_NO_THROW(file->close());
    EXPECT_EQ(failure_of([&] { file->write(1, std::vector<Record>(1)); }), failure_number::bad_file_number);
}

// Runs `body` in a child process, which first becomes the user nobody when the
// tests run as root; the child's exit status, or -1 when it could not drop its rights.
int in_child(const std::function<int()>& body, bool unprivileged) {
    // Dropped rights and lowered limits cannot be taken back in general, so they are confined to a
    // child.
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0) {
            // The groups go first, since after setuid the process no longer has the right to
            // change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        }
        // Stays 98 when the body throws. The child leaves by _exit, which runs no destructors, so
        // the fixture is torn down by the parent alone.
        int result = 98;
        try {
            result = body();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    // 97 stands for a failed fork or wait, or a child ended by a signal. Bodies must keep clear of
    // 97 to 99 for their own results.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 97;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST_F(PosixFiles, ReadOnlyFilesAndDirectoriesRefuseWithPermissionDenied) {
    if (::geteuid() == 0) {
        // The child becomes user 65534 and must own the directory to create files in it and change
        // its mode.
        ASSERT_EQ(::chown(directory.path().c_str(), 65534, 65534), 0);
    }
    const int result = in_child(
        [&] {
            if (::geteuid() == 0) return 90;  // rights that would let everything through
            // A read-only file cannot be opened for writing.
            write_bytes(path, std::vector<unsigned char>(record_size, 1));
            ::chmod(path.c_str(), 0444);
            if (failure_of([&] { files.open(file_name); }) != failure_number::permission_denied) return 1;
            ::chmod(path.c_str(), 0644);

            // In a read-only directory a missing file cannot be made, and an existing
            // one opens but cannot be changed.
            ::chmod(directory.path().c_str(), 0555);
            if (failure_of([&] { files.open("OTHER.HIG"); }) != failure_number::permission_denied) return 2;
            auto file = files.open(file_name);
            // The file itself is writable again (0644); the refusal comes from the directory,
            // where no new file can be made.
            if (failure_of([&] { file->write(1, std::vector<Record>(48)); }) != failure_number::permission_denied) {
                return 3;
            }
            if (file_bytes(path) != std::vector<unsigned char>(record_size, 1)) return 4;
            Record record{};
            if (!file->read(1, record) || record != record_of(1)) return 5;
            return 0;
        },
        true);
    if (result == -1 || result == 90) {
        GTEST_SKIP() << "cannot give up the rights of root here";
    }
    EXPECT_EQ(result, 0) << "the step that failed";
}

TEST_F(PosixFiles, AWriteThatRunsOutOfSpaceClosesTheFileAndKeepsTheOldBytes) {
    const std::vector<unsigned char> old(record_size, 0x11);
    write_bytes(path, old);
    const int result = in_child(
        [&] {
            // A limit on the size of files stands in for a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is 512 bytes, while 48 records need 6144. With SIGXFSZ ignored, a write
            // past the limit returns an error instead of killing the child.
            const rlimit limit{4 * record_size, 4 * record_size};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 80;
            auto file = files.open(file_name);
            if (failure_of([&] { file->write(1, std::vector<Record>(48)); }) != failure_number::disk_full) return 1;
            Record record{};
            if (failure_of([&] { file->read(1, record); }) != failure_number::bad_file_number) return 2;
            if (std::filesystem::exists(path + ".new")) return 3;
            return 0;
        },
        false);
    if (result == 80) {
        GTEST_SKIP() << "cannot limit the size of files";
    }
    EXPECT_EQ(result, 0) << "the step that failed";
    // Read by the parent after the child has ended, outside the limit.
    EXPECT_EQ(file_bytes(path), old);
}

}  // namespace
}  // namespace sapperon

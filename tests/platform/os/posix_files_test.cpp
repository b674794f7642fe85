/*
 * Tests files of fixed-size records on a real file system: reading and writing by number, failures
 * and their numbers, holds between open files, and what a write does to the file on disk. The
 * fixture gives each test its own directory and a PosixFileSystem on it; results are then checked
 * from outside with plain system calls. A write normally builds a copy and puts it in the file's
 * place, and several tests pin down when the file must be changed in place instead. Steps that
 * need other rights or a size limit run in a forked child, whose exit status names the step that
 * failed.
 */
#include "platform/os/posix_files.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/failure.hpp"
#include "tests/support/record_checks.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

using testing::failure_of;
using testing::file_bytes;
using testing::record_of;
using testing::TempDirectory;
using testing::write_bytes;

const std::string file_name = "SAPPERON.HIG";

class PosixFiles : public ::testing::Test {
protected:
    // Must be declared before the other two: members are initialised in this order, and both take
    // their paths from it. It is also destroyed last, after the file system that works in it.
    TempDirectory directory;
    PosixFileSystem files{directory.path()};
    std::string path = directory / file_name;
};

TEST_F(PosixFiles, CreatesAMissingFileEmptyAndReadsBeyondItsEndAsZero) {
    auto file = files.open(file_name);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    // Filled with other bytes first, so that the zeros below must come from the read and cannot be
    // left over.
    Record record = record_of(0xAA);
    // False says that the file does not hold the whole record; the buffer is filled all the same.
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record, record_of(0));
}

TEST_F(PosixFiles, WritesRecordsByNumberExtendingTheFileWithZeros) {
    auto file = files.open(file_name);
    const std::vector<Record> two = {record_of(3), record_of(4)};
    // Two records from number 3 on fill 3 and 4. The file was empty, so 1 and 2 come into being as
    // zeros and the size is four records.
    file->write(3, two);
    EXPECT_EQ(std::filesystem::file_size(path), 4 * record_size);
    file->write(1, std::vector<Record>{record_of(1)});

    Record record{};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(file->read(n, record)) << n;
        // Record 2 was never written itself, so it still holds the zeros of the gap.
        EXPECT_EQ(record, record_of(n == 2 ? 0 : static_cast<std::uint8_t>(n))) << n;
    }
    EXPECT_FALSE(file->read(5, record));

    // What the file holds on the disk, after closing and opening it again.
    file->close();
    auto bytes = file_bytes(path);
    ASSERT_EQ(bytes.size(), 4 * record_size);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[record_size], 0);
    // A record is 128 bytes, so this is byte 511, the last of record 4.
    EXPECT_EQ(bytes[3 * record_size + 127], 4);
}

TEST_F(PosixFiles, AShortFileReadsAsItsBytesThenZerosAndIsNotAWholeRecord) {
    write_bytes(path, std::vector<unsigned char>(100, 7));
    auto file = files.open(file_name);
    Record record{};
    // 100 bytes are there and 28 are missing: the read delivers what exists, pads it with zeros
    // and answers false.
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record[99], 7);
    EXPECT_EQ(record[100], 0);

    // A write beyond the end keeps the short start and fills the gap with zeros.
    file->write(2, std::vector<Record>{record_of(9)});
    auto bytes = file_bytes(path);
    ASSERT_EQ(bytes.size(), 2 * record_size);
    EXPECT_EQ(bytes[99], 7);
    EXPECT_EQ(bytes[100], 0);
    // Byte 128 is the first of record 2, so the old 100 bytes and 28 zeros make up record 1.
    EXPECT_EQ(bytes[128], 9);
}

TEST_F(PosixFiles, OpenFailuresCarryTheirNumbers) {
    // A directory under the file's own name exists but cannot be opened as a file, which has a
    // different number from a path that is missing.
    std::filesystem::create_directory(path);
    EXPECT_EQ(failure_of([&] { files.open(file_name); }), failure_number::path_file_access_error);
    // Opening creates a missing file but not a missing directory. Removing creates nothing, so
    // there a missing file is a failure.
    EXPECT_EQ(failure_of([&] { files.open("no-such-directory/" + file_name); }), failure_number::path_not_found);
    EXPECT_EQ(failure_of([&] { files.remove("missing"); }), failure_number::path_not_found);
}

TEST_F(PosixFiles, ADeviceThatIsFullReadsZerosAndFailsWritesAsDiskFull) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // The device gives zeros without end and refuses writes for lack of space. Since it has no
    // end, even record 48 reads as whole.
    std::filesystem::create_symlink("/dev/full", path);
    auto file = files.open(file_name);
    Record record = record_of(1);
    EXPECT_TRUE(file->read(1, record));
    EXPECT_TRUE(file->read(48, record));
    EXPECT_EQ(record, record_of(0));

    EXPECT_EQ(failure_of([&] { file->write(1, std::vector<Record>{record_of(5)}); }), failure_number::disk_full);
    // Out of space, the file closed itself; closing again is harmless.
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), failure_number::bad_file_number);
    EXPECT_NO_THROW(file->close());

    files.remove(file_name);
    // symlink_status looks at the link itself. Plain exists would follow it to the device, which
    // must still be there after the removal.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_F(PosixFiles, AWriteGoesThroughANewFileOfItsOwnNameAndTouchesNoOtherFile) {
    const std::vector<unsigned char> old(2 * record_size, 0x55);
    write_bytes(path, old);
    // What another game, or anything else, keeps beside the file stays as it is.
    std::filesystem::create_directories(path + ".new/inside");
    // The six X are the placeholder mkstemp replaces in a template; here they are a real file's
    // name, which a write must not take for its own.
    write_bytes(path + ".XXXXXX", {1, 2, 3});
    auto file = files.open(file_name);
    file->write(2, std::vector<Record>{record_of(2)});
    Record record{};
    EXPECT_TRUE(file->read(1, record));
    EXPECT_EQ(record, record_of(0x55));
    EXPECT_TRUE(file->read(2, record));
    EXPECT_EQ(record, record_of(2));

    // The full listing shows both that the neighbours stayed and that the write left no copy of
    // its own behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Capitals sort before small letters, so .XXXXXX comes before .new.
    EXPECT_EQ(names, (std::vector<std::string>{file_name, file_name + ".XXXXXX", file_name + ".new"}));
    EXPECT_TRUE(std::filesystem::exists(path + ".new/inside"));
    EXPECT_EQ(file_bytes(path + ".XXXXXX"), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(PosixFiles, AWriteThroughALinkChangesTheFileBehindItAndKeepsItsMode) {
    std::filesystem::create_directory(directory / "real");
    const std::string real = directory / "real/scores";
    write_bytes(real, std::vector<unsigned char>(record_size, 1));
    ::chmod(real.c_str(), 0640);
    // The target is relative to the link's directory. The new file has to take the place of
    // real/scores; put in the place of `path`, it would replace the link and leave the real file
    // old.
    std::filesystem::create_symlink("real/scores", path);

    auto file = files.open(file_name);
    file->write(2, std::vector<Record>{record_of(2)});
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
    // The first record is still within range, the second is one past it, so the check must cover
    // the last record of a write and not just its start.
    EXPECT_EQ(failure_of([&] { file->write(max_record_number, std::vector<Record>(2)); }),
              failure_number::bad_record_number);
    file->close();
    EXPECT_NO_THROW(file->close());
    EXPECT_EQ(failure_of([&] { file->write(1, std::vector<Record>(1)); }), failure_number::bad_file_number);
}

// Runs `body` in a child process, which first becomes the user nobody when the
// tests run as root; the child's exit status, or -1 when it could not drop its rights.
int in_child(const std::function<int()>& body, bool unprivileged) {
    // EXPECT failures in the child do not reach the parent's results, so a body reports by its
    // return value. 97, 98 and 99 are used by this function itself; a body should return other
    // numbers.
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0) {
            // The order matters: once the user is changed, the process no longer has the right to
            // change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        }
        // Stays 98 when the body throws. The exception must not get out of here, or the child
        // would carry on with the test run as a second copy of it. _exit also skips the
        // destructors and exit handlers that belong to the parent.
        int result = 98;
        try {
            result = body();
        } catch (...) {
        }
        ::_exit(result);
    }
    int status = 0;
    // 97 covers a fork or wait that failed and a child ended by a signal.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 97;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

TEST_F(PosixFiles, AReadOnlyFileRefusesAndAFileInAReadOnlyDirectoryIsWrittenInPlace) {
    // The child becomes user 65534, who must own the directory to create files in it and change
    // its mode.
    if (::geteuid() == 0) {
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

            // In a read-only directory a missing file cannot be made; an existing one
            // that may be written is changed in place, since no copy can go beside it.
            ::chmod(directory.path().c_str(), 0555);
            if (failure_of([&] { files.open("OTHER.HIG"); }) != failure_number::permission_denied) return 2;
            auto file = files.open(file_name);
            file->hold(FileHold::exclusive);
            // failure_of gives 0 when nothing was thrown, so this step demands that the write
            // succeeds.
            if (failure_of([&] { file->write(2, std::vector<Record>{record_of(2)}); }) != 0) return 3;
            Record record{};
            if (!file->read(1, record) || record != record_of(1)) return 4;
            if (!file->read(2, record) || record != record_of(2)) return 5;
            file->close();
            if (file_bytes(path).size() != 2 * record_size) return 6;
            return 0;
        },
        true);
    // Neither case says anything about the files: the child could not drop its rights, or still
    // had those of root.
    if (result == -1 || result == 90) {
        GTEST_SKIP() << "cannot give up the rights of root here";
    }
    EXPECT_EQ(result, 0) << "the step that failed";
}

TEST_F(PosixFiles, AWriteThatRunsOutOfSpaceClosesTheFileAndKeepsTheOldBytes) {
    const std::vector<unsigned char> old(record_size, 0x11);
    write_bytes(path, old);
    // The limit would last for the rest of the process, so it is set in a child. Root is bound by
    // it too, and no rights need dropping.
    const int result = in_child(
        [&] {
            // A limit on the size of files stands in for a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // Four records are 512 bytes. With SIGXFSZ ignored, a write past the limit returns an
            // error instead of ending the process.
            const rlimit limit{4 * record_size, 4 * record_size};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 80;
            auto file = files.open(file_name);
            // 48 records need 6144 bytes, far past the limit, and the error must come out as a
            // full disk.
            if (failure_of([&] { file->write(1, std::vector<Record>(48)); }) != failure_number::disk_full) return 1;
            Record record{};
            // After running out of space the file is closed, which is why it is opened again
            // below.
            if (failure_of([&] { file->read(1, record); }) != failure_number::bad_file_number) return 2;
            // No copy is left behind, and the file was not touched in place either.
            if (std::distance(std::filesystem::directory_iterator(directory.path()), {}) != 1) return 3;
            // A change that fits within the limit is made in place.
            file = files.open(file_name);
            file->write(2, std::vector<Record>{record_of(2)});
            if (file_bytes(path).size() != 2 * record_size) return 4;
            return 0;
        },
        false);
    if (result == 80) {
        GTEST_SKIP() << "cannot limit the size of files";
    }
    EXPECT_EQ(result, 0) << "the step that failed";
    const auto left = file_bytes(path);
    // The file has grown to two records by now; the comparison runs over the length of `old`,
    // which is the first.
    EXPECT_TRUE(std::equal(old.begin(), old.end(), left.begin())) << "record 1 as it was";
}

}  // namespace
}  // namespace sapperon

namespace sapperon {
namespace {

// Whether another open file of the same name could be held exclusively now.
bool could_hold(const std::string& path) {
    // flock locks belong to the open file, not to the process, so a second open here meets the
    // same refusal another game would.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes the answer immediate. If the lock was had, closing the descriptor gives it up
    // again.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST_F(PosixFiles, AHoldFollowsTheNameToTheFileThatIsThereNow) {
    write_bytes(path, std::vector<unsigned char>(record_size, 1));
    auto file = files.open(file_name);

    // Another game put a new file in its place.
    write_bytes(path + ".other", std::vector<unsigned char>(record_size, 2));
    // The rename gives the name to another file, while `file` still has the old one open. That is
    // why the read before the hold finds 1 and the one after it finds 2.
    std::filesystem::rename(path + ".other", path);
    Record record{};
    EXPECT_TRUE(file->read(1, record));
    EXPECT_EQ(record, record_of(1)) << "before the hold: the file that was opened";
    file->hold(FileHold::shared);
    EXPECT_TRUE(file->read(1, record));
    EXPECT_EQ(record, record_of(2));
    file->release();

    // Removed: the hold creates it empty again, as opening it would.
    std::filesystem::remove(path);
    file->hold(FileHold::exclusive);
    // False because the file made by the hold is empty.
    EXPECT_FALSE(file->read(1, record));
    EXPECT_TRUE(std::filesystem::exists(path));
    file->release();
}

TEST_F(PosixFiles, AnExclusiveHoldKeepsOthersOutAcrossWritesUntilItIsReleased) {
    auto file = files.open(file_name);
    file->hold(FileHold::exclusive);
    EXPECT_FALSE(could_hold(path));
    // Each write puts a new file in place; the hold goes with it.
    file->write(1, std::vector<Record>{record_of(1)});
    // If the lock stayed with the replaced file, the new one under this name would be free and
    // could_hold would succeed.
    EXPECT_FALSE(could_hold(path));
    file->write(2, std::vector<Record>{record_of(2)});
    EXPECT_FALSE(could_hold(path));
    file->release();
    EXPECT_TRUE(could_hold(path));

    file->hold(FileHold::exclusive);
    file->close();
    EXPECT_TRUE(could_hold(path)) << "closing lets go";
}

TEST_F(PosixFiles, AHoldThatCannotBeHadInTimeFailsAsADiskNotReady) {
    // The second argument limits the wait for a hold, and a small value keeps the refusals below
    // quick.
    PosixFileSystem impatient{directory.path(), 0.05};
    auto file = impatient.open(file_name);
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The lock is taken on a descriptor of its own, so it stands for another game that is reading.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    // Beside a shared hold another shared one is had at once.
    file->hold(FileHold::shared);
    file->release();
    // hold throws when its time is up, and the failure carries the number for a disk not ready;
    // try_hold answers false instead.
    EXPECT_THROW(file->hold(FileHold::exclusive), FileBusy);
    EXPECT_EQ(failure_of([&] { file->hold(FileHold::exclusive); }), failure_number::disk_not_ready);
    EXPECT_FALSE(file->try_hold(FileHold::exclusive));
    EXPECT_TRUE(could_hold(path) == false) << "a hold that was not had is not let go of";
    ::close(other);
    // Closing `other` dropped its shared lock, so the attempt refused a moment ago now succeeds.
    EXPECT_TRUE(file->try_hold(FileHold::exclusive));
    EXPECT_FALSE(could_hold(path));
}

TEST_F(PosixFiles, AHugeSparseFileIsChangedWithoutFillingItsHoles) {
    write_bytes(path, std::vector<unsigned char>(48 * record_size, 7));
    // The shift is done in off_t; in a 32-bit int it would overflow.
    constexpr off_t terabyte = off_t{1} << 40;
    // Growing a file by truncate adds a hole: the size becomes a terabyte, but no blocks are taken
    // for it.
    if (::truncate(path.c_str(), terabyte) != 0) {
        GTEST_SKIP() << "the file system here takes no file of a terabyte";
    }
    auto file = files.open(file_name);
    file->hold(FileHold::exclusive);
    file->write(48, std::vector<Record>{record_of(48)});
    file->release();
    Record record{};
    EXPECT_TRUE(file->read(47, record));
    EXPECT_EQ(record, record_of(7));
    EXPECT_TRUE(file->read(48, record));
    EXPECT_EQ(record, record_of(48));

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, terabyte);
    // st_blocks counts units of 512 bytes, so this is the space really taken. It must stay below 1
    // MiB although the size is still a terabyte.
    EXPECT_LT(status.st_blocks * 512, 1 << 20) << "the holes stay holes";
}

TEST_F(PosixFiles, AFileSharedByAGroupKeepsItsGroupAndModeWhenAnotherMemberWritesIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play two users";
    }
    // The directory and the file belong to the group 65533, the file to user 65532.
    constexpr gid_t group = 65533;
    ASSERT_EQ(::chown(directory.path().c_str(), 0, group), 0);
    // The group may write in the directory, so a copy can be made beside the file.
    ASSERT_EQ(::chmod(directory.path().c_str(), 0775), 0);
    write_bytes(path, std::vector<unsigned char>(record_size, 1));
    ASSERT_EQ(::chown(path.c_str(), 65532, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);

    // Another member of the group (user 65531) saves.
    const int result = in_child(
        [&] {
            const gid_t groups[] = {group};
            // The group comes first, while the process still has the rights for it. The member's
            // own group is 65531, which a new file would normally get, so group 65533 is not kept
            // by itself.
            if (::setgroups(1, groups) != 0 || ::setgid(65531) != 0 || ::setuid(65531) != 0) return 90;
            auto file = files.open(file_name);
            file->hold(FileHold::exclusive);
            file->write(2, std::vector<Record>{record_of(2)});
            return 0;
        },
        false);
    ASSERT_EQ(result, 0);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, group);
    // The mask takes in the set-id and sticky bits too, so none of them may have been added.
    EXPECT_EQ(status.st_mode & 07777, 0664U);
    EXPECT_EQ(file_bytes(path).size(), 2 * record_size);
}

// The bytes of an access ACL (as the kernel keeps it in system.posix_acl_access)
// that gives the owner rw, the user `user` rw, the group r and others nothing.
std::vector<char> acl_granting(uid_t user) {
    // Two 16-bit fields and one of 32 bits make 8 bytes without padding, so the array can be
    // copied as it stands. With the version in front, five entries give 4 + 5 * 8 = 44 bytes.
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t none = 0xFFFFFFFF;
    // In order: owner, the named user, group, mask, others. 6 is read and write, 4 is read. The
    // mask caps what the named user gets, so it must be 6 as well. Entries that name nobody carry
    // `none` as their id.
    const Entry entries[] = {{0x01, 6, none}, {0x02, 6, user}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    std::vector<char> bytes(4 + sizeof entries);
    const std::uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    std::memcpy(bytes.data() + 4, entries, sizeof entries);
    return bytes;
}

// Gives an empty vector when the attribute is missing or cannot be read, which then differs from
// the value a test expects.
std::vector<char> attribute_of(const std::string& path, const char* name) {
    std::vector<char> value(4096);
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

// Tells the two ways of writing apart: a copy put in the file's place has another inode number, a
// change in place keeps it. 0 means the file could not be examined.
ino_t inode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::vector<std::string> names_in(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directories are listed in no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PosixFiles, TheCopyCarriesTheFilesAclAndAttributesOrTheFileIsChangedInPlace) {
    write_bytes(path, std::vector<unsigned char>(record_size, 1));
    const std::vector<char> acl = acl_granting(1501);
    const std::vector<char> note = {'k', 'e', 'p', 't'};
    // Both kinds are needed, and a file system may lack either, so one refusal skips the test.
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.sapperon-test", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "no ACLs or extended attributes here";
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const ino_t inode = before.st_ino;
    {
        // The block ends the life of `file`, so its hold is gone before the file is examined and
        // handed to another user.
        auto file = files.open(file_name);
        file->hold(FileHold::exclusive);
        file->write(2, std::vector<Record>{record_of(2)});
    }
    // The owner may give its copy all of them: the copy took the file's place.
    EXPECT_NE(inode_of(path), inode);
    EXPECT_EQ(attribute_of(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute_of(path, "user.sapperon-test"), note);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // With an ACL present, the group bits of the mode show its mask, so this also notices a mask
    // that was changed on the way.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(file_bytes(path).size(), 2 * record_size);

    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play the user the ACL lets in";
    }
    // The user the ACL lets in cannot give a copy the file's owner: in place.
    ASSERT_EQ(::chown(path.c_str(), 1500, 1500), 0);
    ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    // Taken anew, because the first half of the test put another file under the name.
    const ino_t shared = inode_of(path);
    const int result = in_child(
        [&] {
            // User 1501 is neither the owner nor in group 1500, and others have no rights, so
            // access rests on the ACL entry alone.
            if (::setgroups(0, nullptr) != 0 || ::setgid(1501) != 0 || ::setuid(1501) != 0) return 90;
            auto file = files.open(file_name);
            file->hold(FileHold::exclusive);
            file->write(3, std::vector<Record>{record_of(3)});
            return 0;
        },
        false);
    ASSERT_EQ(result, 0);
    // The same inode means a change in place. A copy would have belonged to 1501, and the owner
    // checked below would be lost.
    EXPECT_EQ(inode_of(path), shared);
    EXPECT_EQ(attribute_of(path, "system.posix_acl_access"), acl);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 1500U);
    EXPECT_EQ(after.st_gid, 1500U);
    EXPECT_EQ(file_bytes(path).size(), 3 * record_size);
    // A copy that was begun and given up must not remain either.
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{file_name});
}

TEST_F(PosixFiles, AFileOfTwoNamesIsChangedInPlaceSoThatBothSeeTheChange) {
    write_bytes(path, std::vector<unsigned char>(record_size, 1));
    // A second hard link. Replacing the file under one name would leave the other name with the
    // old bytes, so the two would part.
    ASSERT_EQ(::link(path.c_str(), (directory / "other name").c_str()), 0);
    auto file = files.open(file_name);
    file->write(1, std::vector<Record>{record_of(9)});
    EXPECT_EQ(file_bytes(directory / "other name"), file_bytes(path));
    EXPECT_EQ(file_bytes(path), std::vector<unsigned char>(record_size, 9));
}

TEST_F(PosixFiles, AHeldWriteRemovesTheCopiesKilledGamesLeftAndNothingElse) {
    write_bytes(path, std::vector<unsigned char>(record_size, 1));
    // Copies a killed game left: the pattern of a write's copies.
    for (const char* tag : {"Ab12Cd", "zzzzzz", "000000"}) write_bytes(path + "." + tag, {1});
    // Not of the pattern, or not a copy: they stay.
    const std::vector<std::string> others = {file_name + ".Ab12C",   file_name + ".Ab12Cde", file_name + ".Ab-2Cd",
                                             file_name + ".WAITING", "OTHER.HIG.Ab12Cd",     file_name + ".dir123",
                                             file_name + ".link12"};
    for (std::size_t k = 0; k < 5; ++k) write_bytes(directory / others[k], {2});
    std::filesystem::create_directory(directory / others[5]);
    std::filesystem::create_symlink("nowhere", directory / others[6]);
    // One a live game is writing: it holds its lock.
    const std::string live = path + ".Live12";
    write_bytes(live, {3});
    // The lock is what marks a copy as being in use. Apart from it, .Live12 looks just like the
    // three that were left behind.
    const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    auto file = files.open(file_name);
    file->write(1, std::vector<Record>{record_of(4)});
    // The five beyond `others` are the file itself, the three left copies and the live one.
    EXPECT_EQ(names_in(directory.path()).size(), others.size() + 5) << "an unheld write removes nothing";

    file->hold(FileHold::exclusive);
    // The same write, now under an exclusive hold, also clears away the left copies.
    file->write(1, std::vector<Record>{record_of(5)});
    file->release();
    std::vector<std::string> expected = others;
    expected.push_back(file_name);
    expected.push_back(file_name + ".Live12");
    std::sort(expected.begin(), expected.end());
    // Nine names remain: the seven others, the file and the live copy.
    EXPECT_EQ(names_in(directory.path()), expected);
    ::close(writer);
}

}  // namespace
}  // namespace sapperon

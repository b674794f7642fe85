/*
 * Checks that a failure ordered ahead of time comes out, with its number, at the next file
 * operation of its kind, and that the operation works again afterwards. The fixture lays the
 * failing file system over a native one in a temporary directory, so what reaches the disk can be
 * looked at. Thrown failures are compared as numbers, 0 standing for none.
 */
#include "platform/headless/faulty_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/failure.hpp"
#include "platform/os/native_files.hpp"
#include "tests/support/record_checks.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::headless {
namespace {

using sapperon::testing::failure_of;

class FaultyFiles : public ::testing::Test {
protected:
    // Each of the next two members is built on the one before it, so the order of declaration
    // matters; destruction runs backwards, and the directory outlives the file systems using it.
    sapperon::testing::TempDirectory directory;
    NativeFileSystem real{directory.path()};
    FaultyFileSystem files{real};
    Record record{};
    std::vector<Record> one = std::vector<Record>(1);
};

TEST_F(FaultyFiles, EachKindFailsOnceWithItsNumberThenWorksAgain) {
    struct Case {
        FileOperation operation;
        std::function<void(FaultyFileSystem&, std::unique_ptr<RecordFile>&)> run;
    };
    const Case cases[] = {
        {FileOperation::open, [](auto& fs, auto& file) { file = fs.open("F"); }},
        {FileOperation::read, [this](auto&, auto& file) { file->read(1, record); }},
        {FileOperation::write, [this](auto&, auto& file) { file->write(1, one); }},
        {FileOperation::remove, [](auto& fs, auto&) { fs.remove("F"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(file_operation_name(c.operation)));
        // Opened before the order is placed, since the open case would otherwise use up its order
        // here and not in the run.
        std::unique_ptr<RecordFile> file = files.open("F");
        files.fail_next(c.operation, 72);
        EXPECT_EQ(failure_of([&] { c.run(files, file); }), 72);
        EXPECT_EQ(failure_of([&] { c.run(files, file); }), 0);
    }
}

TEST_F(FaultyFiles, OrdersOfOneKindAreUsedInTurn) {
    files.fail_next(FileOperation::read, 71);
    files.fail_next(FileOperation::read, 72);
    auto file = files.open("F");
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), 71);
    // Orders are kept by kind: this write leaves the second read order waiting for the next read.
    EXPECT_EQ(failure_of([&] { file->write(1, one); }), 0);
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), 72);
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), 0);
}

TEST_F(FaultyFiles, AnOrderedDiskFullWriteClosesTheFileAndChangesNothing) {
    auto file = files.open("F");
    files.fail_next(FileOperation::write, 61);
    EXPECT_EQ(failure_of([&] { file->write(1, one); }), 61);
    // Size 0 shows that the record was stopped before it reached the disk.
    EXPECT_EQ(std::filesystem::file_size(directory / "F"), 0U);
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), failure_number::bad_file_number);

    // Closing the closed file is no operation: it neither fails nor uses the order.
    files.fail_next(FileOperation::close, 72);
    EXPECT_NO_THROW(file->close());
    EXPECT_EQ(files.pending(FileOperation::close), 1U);
}

TEST_F(FaultyFiles, AFailedCloseStillClosesTheFile) {
    auto file = files.open("F");
    files.fail_next(FileOperation::close, 57);
    EXPECT_EQ(failure_of([&] { file->close(); }), 57);
    EXPECT_EQ(failure_of([&] { file->read(1, record); }), failure_number::bad_file_number);
    EXPECT_NO_THROW(file->close());
}

TEST(FileOperationNames, MatchTheScriptWords) {
    for (const char* name : {"open", "read", "write", "close", "delete"}) {
        const auto operation = file_operation_from_name(name);
        ASSERT_TRUE(operation.has_value()) << name;
        EXPECT_EQ(file_operation_name(*operation), name);
    }
    // The word for FileOperation::remove is "delete"; the enumerator's own name is not accepted.
    EXPECT_FALSE(file_operation_from_name("remove").has_value());
}

}  // namespace
}  // namespace sapperon::headless

/*
 * Tests the file system that keeps each file as one value in a key-value store, using a store in
 * memory. The tests open files through StoredFileSystem, read and write records of 128 bytes, and
 * look directly into the store's map to see what was kept. Setting a failure number in the store
 * makes its gets or sets throw until it is put back to 0, which shows what a failed operation does
 * to the stored bytes and to the open file.
 */
#include "platform/web/stored_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/failure.hpp"

namespace sapperon::web {
namespace {

// A store in memory that fails on demand, as a full or forbidden localStorage does.
class MemoryStore : public ValueStore {
public:
    std::map<std::string, std::vector<std::uint8_t>> values;
    int fail_get = 0;  // failure number of every get, 0 for none
    int fail_set = 0;

    std::optional<std::vector<std::uint8_t>> get(const std::string& name) override {
        if (fail_get != 0) throw Failure(fail_get);
        auto it = values.find(name);
        // A missing name gives no value, which differs from a file that exists but is empty.
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& name, std::span<const std::uint8_t> value) override {
        // Throws before the map is touched, so a failed set leaves the old value whole.
        if (fail_set != 0) throw Failure(fail_set);
        values[name].assign(value.begin(), value.end());
    }
    void remove(const std::string& name) override { values.erase(name); }
};

Record filled(std::uint8_t value) {
    Record record;
    record.fill(value);
    return record;
}

// Returns the number of the Failure thrown, or 0 when the action succeeds; other exceptions pass
// through and fail the test.
int failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

TEST(StoredFile, OpeningAMissingFileCreatesItEmpty) {
    MemoryStore store;
    StoredFileSystem files(store);
    auto file = files.open("SAPPERON.HIG");
    ASSERT_TRUE(store.values.contains("SAPPERON.HIG"));
    EXPECT_TRUE(store.values["SAPPERON.HIG"].empty());
    // Filled with 7 beforehand, so the zeros found afterwards must come from the read.
    Record record = filled(7);
    EXPECT_FALSE(file->read(1, record));
    EXPECT_EQ(record, filled(0));
}

TEST(StoredFile, WritesExtendTheFileAndReadsPastItsEndGiveZeros) {
    MemoryStore store;
    StoredFileSystem files(store);
    auto file = files.open("F");
    const Record last = filled(0x39);
    // Record n starts at byte (n - 1) * 128. Record 48 therefore covers bytes 6016 to 6143, and
    // the 47 records before it, which were not written, must be zeros.
    file->write(48, std::span(&last, 1));
    const auto bytes = store.values.at("F");
    ASSERT_EQ(bytes.size(), 6144U);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 47 * 128, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + 47 * 128, bytes.end(), [](auto b) { return b == 0x39; }));

    // A file of 100 bytes: record 1 lies partly beyond its end.
    store.values["F"] = std::vector<std::uint8_t>(100, 0xAB);
    // Opened anew because the value was replaced directly in the store, not through the first
    // file.
    auto short_file = files.open("F");
    Record record;
    // False means the record was not wholly inside the file, yet the 100 bytes that exist are
    // still delivered and the rest is zeros.
    EXPECT_FALSE(short_file->read(1, record));
    EXPECT_EQ(record[99], 0xAB);
    EXPECT_EQ(record[100], 0);
    EXPECT_FALSE(short_file->read(2, record));
    EXPECT_EQ(record, filled(0));
}

TEST(StoredFile, ABlockOfRecordsIsStoredInOneChangeAndReadBack) {
    MemoryStore store;
    StoredFileSystem files(store);
    auto file = files.open("F");
    std::vector<Record> block;
    for (int i = 0; i < 16; ++i) block.push_back(filled(static_cast<std::uint8_t>(i + 1)));
    // Sixteen records from number 17 end at number 32, giving 32 * 128 = 4096 bytes. Record 32 is
    // the last of the block and holds 16.
    file->write(17, block);
    ASSERT_EQ(store.values.at("F").size(), 32U * 128);
    auto reopened = files.open("F");
    Record record;
    EXPECT_TRUE(reopened->read(32, record));
    EXPECT_EQ(record, filled(16));
    // Record 1 was not written, but it now lies inside the file, so the read succeeds and gives
    // zeros.
    EXPECT_TRUE(reopened->read(1, record));
    EXPECT_EQ(record, filled(0));
}

TEST(StoredFile, AFullStoreKeepsTheOldFileAndClosesIt) {
    MemoryStore store;
    StoredFileSystem files(store);
    auto file = files.open("F");
    const Record one = filled(1);
    file->write(1, std::span(&one, 1));
    // A copy, so that it can be compared with the stored value after the failed write.
    const std::vector<std::uint8_t> before = store.values["F"];

    store.fail_set = failure_number::disk_full;
    const Record two = filled(2);
    EXPECT_EQ(failure_of([&] { file->write(1, std::span(&two, 1)); }), 61);
    EXPECT_EQ(store.values["F"], before);
    Record record;
    // After a full store, even reading fails on this file object, while closing it again must do
    // no harm.
    EXPECT_NE(failure_of([&] { file->read(1, record); }), 0) << "the file was closed";
    EXPECT_NO_THROW(file->close());

    // The failure report removes the file.
    store.fail_set = 0;
    files.remove("F");
    EXPECT_FALSE(store.values.contains("F"));
}

TEST(StoredFile, AForbiddenStoreFailsAtOpenOrWrite) {
    MemoryStore store;
    StoredFileSystem files(store);
    store.fail_get = failure_number::permission_denied;
    // Opening has to look the file up first, so the refusal shows at once.
    EXPECT_EQ(failure_of([&] { files.open("F"); }), 70);

    // Readable but not writable: a missing file cannot be created...
    store.fail_get = 0;
    store.fail_set = failure_number::permission_denied;
    // Here the lookup succeeds and finds nothing, and storing the new empty file is what fails.
    EXPECT_EQ(failure_of([&] { files.open("F"); }), 70);
    // ...and an existing one fails at its first write, and stays open.
    store.values["F"] = {};
    // Opening an existing file stores nothing, so it succeeds although every set would fail.
    auto file = files.open("F");
    const Record one = filled(1);
    EXPECT_EQ(failure_of([&] { file->write(1, std::span(&one, 1)); }), 70);
    EXPECT_TRUE(store.values["F"].empty());
    Record record;
    // Unlike after a full store, the read does not throw: it returns false because the file is
    // still empty.
    EXPECT_FALSE(file->read(1, record));
}

TEST(StoredFile, RecordNumbersStartAtOne) {
    MemoryStore store;
    StoredFileSystem files(store);
    auto file = files.open("F");
    Record record;
    // Record 0 would lie before the first byte, so both reading and writing refuse it.
    EXPECT_EQ(failure_of([&] { file->read(0, record); }), failure_number::bad_record_number);
    EXPECT_EQ(failure_of([&] { file->write(0, std::span(&record, 1)); }), failure_number::bad_record_number);
}

}  // namespace
}  // namespace sapperon::web

/*
 * Checks which numbers count as disk failures, how errno values become failure numbers, and what
 * text a Failure carries.
 */
#include "platform/failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace sapperon {
namespace {

TEST(FailureNumbers, TheSevenDiskFailures) {
    // The range runs past the seven on both sides, so negative and large numbers must give false
    // too.
    for (int number = -100; number < 300; ++number) {
        const bool disk = number == 61 || number == 68 || number == 70 || number == 71 || number == 72 ||
                          number == 75 || number == 76;
        EXPECT_EQ(is_disk_failure(number), disk) << number;
    }
}

#ifndef _WIN32  // Windows' file layer has a table of its own (tests/windows)
TEST(FailureNumbers, ErrorsOfTheFileCallsMapToTheReportedNumbers) {
    struct Case {
        int error;
        int number;
    };
    // Several errors share one number, and not each result is a disk failure: 67 and 7 are outside
    // the seven.
    const Case cases[] = {
        {ENOSPC, 61}, {EDQUOT, 61},  {EFBIG, 61},  {ENXIO, 68}, {ENODEV, 68},     {EACCES, 70},
        {EPERM, 70},  {EROFS, 70},   {EBUSY, 71},  {EIO, 72},   {EISDIR, 75},     {ELOOP, 75},
        {ENOENT, 76}, {ENOTDIR, 76}, {EMFILE, 67}, {ENOMEM, 7}, {EOPNOTSUPP, 75},
    };
    for (const Case& c : cases) EXPECT_EQ(failure_number_from_errno(c.error), c.number) << "errno " << c.error;
}
#endif

TEST(FailureNumbers, AFailureCarriesItsNumber) {
    const Failure failure(72, "reading");
    EXPECT_EQ(failure.number, 72);
    // The constructor adds the number to the text it is given.
    EXPECT_STREQ(failure.what(), "reading (failure 72)");
}

}  // namespace
}  // namespace sapperon

#include "platform/os/outside_text.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

std::string file_of(const testing::TempDirectory& directory, const std::string& name, const std::string& text) {
    const std::string path = directory.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Whatever kind of file it is, a file is read no further than its limit and a
// byte, and one that is not text is refused after its first kilobyte.
TEST(OutsideText, ReadsUpToTheLimitAndRefusesWhatIsNoText) {
    const testing::TempDirectory directory;
    constexpr std::size_t limit = 4 << 20;
    const std::string whole = std::string(limit - 5, '#') + "\nmode";
    EXPECT_EQ(read_outside_text(file_of(directory, "whole", whole), limit, "script").text, whole);
    const std::string long_file = file_of(directory, "long", whole + "\n");
    EXPECT_EQ(read_outside_text(long_file, limit, "script").problem,
              long_file + ":2: a script is at most 4 MB; this file is larger");
    // A FIFO whose writer goes on and on, as the zero device does.
    const std::string fifo = directory.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream out(fifo, std::ios::binary);
        const std::string lines(1 << 16, '\n');
        while (out << lines) {
        }
        _exit(0);
    }
    EXPECT_EQ(read_outside_text(fifo, limit, "replay").problem,
              fifo + ":4194305: a replay is at most 4 MB; this file is larger");
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(read_outside_text("/dev/zero", limit, "replay").problem,
              "/dev/zero:1: this is not a replay: byte 1 is \\x00, not text");
    EXPECT_EQ(read_outside_text(directory.path() + "/none", limit, "replay").problem,
              directory.path() + "/none: cannot read the replay");
    EXPECT_EQ(read_outside_text(directory.path(), limit, "replay").problem,
              directory.path() + ": cannot read the replay");
    const auto refused = read_outside_text(file_of(directory, "gif", "GIF89a\x80\x02"), limit, "replay");
    EXPECT_TRUE(refused.text.empty());
}

TEST(OutsideText, EscapesWhatATerminalWouldObey) {
    EXPECT_EQ(escaped("plain text, 100 %"), "plain text, 100 %");
    EXPECT_EQ(escaped("\x1b]0;PWNED\x07\x1b[2J\r\n\t\x7f"), "\\x1B]0;PWNED\\x07\\x1B[2J\\x0D\\x0A\\x09\\x7F");
    // UTF-8: printable characters kept; C1 controls, stray and overlong bytes escaped.
    EXPECT_EQ(escaped("gr\xC3\xBC\xC3\x9F \xE2\x96\x84 \xC2\x9B"
                      "2J \xFF \xC0\xAF \xED\xA0\x80 \xE2\x96"),
              "gr\xC3\xBC\xC3\x9F \xE2\x96\x84 \\xC2\\x9B2J \\xFF \\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x96");
}

}  // namespace
}  // namespace sapperon

// The session bus that SDL's video start looks for.
#include "platform/sdl/session_bus.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sapperon::sdl {
namespace {

// The address as it stands while the guard lives, nullopt if the variable is unset. The result is
// copied into a string before no_launch is destroyed, so it still shows the value from inside the
// guard's life.
std::optional<std::string> bus_address_while_starting() {
    const NoSessionBusLaunch no_launch;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr ? std::optional<std::string>(address) : std::nullopt;
}

TEST(SessionBus, NoBusIsLaunchedWhereNoneIsKnownAndAKnownOneIsUsed) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("sapperon-bus-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    const char* runtime_before = std::getenv("XDG_RUNTIME_DIR");
    // Copied, since the setenv below may invalidate the pointer from getenv.
    const std::optional<std::string> kept_runtime =
        runtime_before != nullptr ? std::optional<std::string>(runtime_before) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    // None known: "no bus" for the start, and the environment as it was after it.
    EXPECT_EQ(bus_address_while_starting(), "disabled:");
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

    // The session's socket in the runtime folder.
    const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (runtime / "bus").string();
    // At most one byte less than the field is copied, and the structure starts zeroed, so the path
    // stays null-terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding creates the socket file called bus in the runtime folder; nothing listens on it, and
    // its presence is enough for the guard to leave the variable unset.
    ASSERT_EQ(bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(bus_address_while_starting(), std::nullopt);
    // Closing does not delete the socket's file. The folder is removed with it, so in the next
    // case only the address in the environment can count.
    close(socket_descriptor);

    // An address in the environment.
    std::filesystem::remove_all(runtime);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/somewhere", 1);
    EXPECT_EQ(bus_address_while_starting(), "unix:path=/somewhere");
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/somewhere");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (kept_runtime) {
        setenv("XDG_RUNTIME_DIR", kept_runtime->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace sapperon::sdl

#include "platform/sdl/session_bus.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace sapperon::sdl {

namespace {

constexpr const char* bus_address = "DBUS_SESSION_BUS_ADDRESS";

// The socket where a desktop session keeps its bus, as the bus library looks for it.
bool session_bus_socket_exists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

NoSessionBusLaunch::NoSessionBusLaunch() {
    if (std::getenv(bus_address) != nullptr || session_bus_socket_exists()) return;
    // The address of no bus at all: the library answers at once that there is none.
    told_ = setenv(bus_address, "disabled:", 1) == 0;
}

NoSessionBusLaunch::~NoSessionBusLaunch() {
    if (told_) unsetenv(bus_address);
}

}  // namespace sapperon::sdl

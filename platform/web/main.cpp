// The browser game: the module starts it as soon as it is loaded.
#include <exception>

#include "platform/web/web_platform.hpp"
#include "shell/run_program.hpp"

int main() {
    static sapperon::WebPlatform platform;
    bool fault = false;
    try {
        sapperon::run_program(platform);
    } catch (const std::exception&) {
        // Not a failure the game reports itself: the page says that it stopped.
        fault = true;
    }
    platform.finish(fault);
    return 0;
}

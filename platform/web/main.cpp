// The browser game: the page's script starts it once the module is loaded.
#include "platform/web/web_platform.hpp"
#include "shell/run_program.hpp"

int main() {
    static sapperon::WebPlatform platform;
    sapperon::run_program(platform);
    platform.finish();
    return 0;
}

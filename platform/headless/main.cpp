// sapperon-headless SCRIPT: the whole game on the headless platform, driven by a
// script; files live in the current directory.
#include <iostream>

#include "platform/headless/script_driver.hpp"
#include "shell/run_program.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every system: lines end in a line feed alone.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc != 2) {
        std::cerr << "usage: sapperon-headless SCRIPT\n";
        return 2;
    }
    return sapperon::headless::run_script_file(
        argv[1], [](sapperon::Platform& platform) { sapperon::run_program(platform); }, std::cout, std::cerr);
}

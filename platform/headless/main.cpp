// sapperon-headless SCRIPT: the whole game on the headless platform, driven by a
// script; files live in the current directory.
#include <iostream>

#include "platform/headless/script_driver.hpp"
#include "platform/posix_process.hpp"
#include "shell/run_program.hpp"

int main(int argc, char** argv) {
    sapperon::prepare_process();
    if (argc != 2) {
        std::cerr << "usage: sapperon-headless SCRIPT\n";
        return 2;
    }
    return sapperon::headless::run_script_file(
        argv[1], [](sapperon::Platform& platform) { sapperon::run_program(platform); }, std::cout, std::cerr);
}

#pragma once
// The record files of the system the program runs on.
#ifdef _WIN32
#include "platform/os/windows_files.hpp"
namespace sapperon {
using NativeFileSystem = windows::WindowsFileSystem;
}
#else
#include "platform/os/posix_files.hpp"
namespace sapperon {
using NativeFileSystem = PosixFileSystem;
}
#endif

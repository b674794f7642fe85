#pragma once
#include <string>

namespace sapperon {

class Platform;

// Polls the keyboard until a key comes and returns it; the backend sleeps while
// none is waiting.
std::string wait_for_key(Platform& platform);

}  // namespace sapperon

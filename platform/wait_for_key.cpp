/*
 * Takes an empty string from poll_key as no key yet and polls again.
 */
#include "platform/wait_for_key.hpp"

#include "platform/platform.hpp"

namespace sapperon {

std::string wait_for_key(Platform& platform) {
    std::string key;
    while (key.empty()) key = platform.poll_key();
    return key;
}

}  // namespace sapperon

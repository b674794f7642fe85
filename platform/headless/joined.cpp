/*
 * Appends the pieces in order to one string, with nothing put between them.
 */
#include "platform/headless/joined.hpp"

namespace sapperon::headless {

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

}  // namespace sapperon::headless

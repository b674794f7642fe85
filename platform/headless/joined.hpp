#pragma once
// Messages made of pieces, joined in one place out of the way of the checks that
// make them: a message built with + where it is thrown or kept carries, at every
// such spot, the code that cleans up its pieces (much of the browser's film).
#include <initializer_list>
#include <string>
#include <string_view>

namespace sapperon::headless {

std::string joined(std::initializer_list<std::string_view> pieces);

}  // namespace sapperon::headless

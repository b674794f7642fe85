#pragma once
// One visitor made of several lambdas, for taking a script line's variant apart.

namespace sapperon::headless {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace sapperon::headless

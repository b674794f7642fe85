#pragma once
// A queue of the headless platform: keys, fixed mines, ordered failures.
#include <cstddef>
#include <utility>
#include <vector>

namespace sapperon::headless {

// First in, first out: a vector and where its first item left is, emptied once
// all are taken (far less code than a deque, which the browser's film carries).
template <typename T>
class Queue {
public:
    void push(T item) { items_.push_back(std::move(item)); }
    [[nodiscard]] bool empty() const { return first_ == items_.size(); }
    [[nodiscard]] std::size_t size() const { return items_.size() - first_; }
    T& front() { return items_[first_]; }
    T take() {
        T item = std::move(items_[first_++]);
        if (first_ == items_.size()) {
            items_.clear();
            first_ = 0;
        }
        return item;
    }

private:
    std::vector<T> items_;
    std::size_t first_ = 0;
};

}  // namespace sapperon::headless

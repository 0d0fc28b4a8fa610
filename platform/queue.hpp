#pragma once
// ds_queue: first in, first out. Taking from an empty queue gives an empty value (0, "") and
// reports one line through the queue's log function when it has one.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "platform/log_fn.hpp"

namespace platform {

template <class T>
class ds_queue {
public:
    explicit ds_queue(log_fn log = {}) : log_(std::move(log)) {}

    void push(T v) { items_.push_back(std::move(v)); }
    // Removes and returns the oldest entry.
    T pop() {
        if (items_.empty()) {
            report("pop");
            return T{};
        }
        T v = std::move(items_.front());
        items_.pop_front();
        return v;
    }
    // The oldest entry, left in place.
    T head() const {
        if (items_.empty()) {
            report("head");
            return T{};
        }
        return items_.front();
    }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }

    void set_log(log_fn log) { log_ = std::move(log); }

private:
    void report(const char* what) const {
        if (log_) log_(std::string("queue: ") + what + " from an empty queue");
    }

    std::deque<T> items_;
    log_fn log_;
};

}  // namespace platform

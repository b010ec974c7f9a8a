#pragma once
// A double-ended queue that also tells the positions of its ends: a new queue
// has first 0 and last -1, pushFront moves first down, pushBack moves last up,
// and the queue is empty exactly when first > last. Positions may go negative.
#include <deque>
#include <optional>
#include <utility>

template <class T>
class List {
public:
    List() = default;

    bool isEmpty() const { return first_ > last_; }
    long long first() const { return first_; }
    long long last() const { return last_; }
    std::size_t size() const { return items_.size(); }

    void pushFront(T value) {
        items_.push_front(std::move(value));
        --first_;
    }
    void pushBack(T value) {
        items_.push_back(std::move(value));
        ++last_;
    }

    // Nothing on an empty queue.
    std::optional<T> front() const {
        if (isEmpty()) return std::nullopt;
        return items_.front();
    }
    std::optional<T> back() const {
        if (isEmpty()) return std::nullopt;
        return items_.back();
    }

    // Takes the end element out; an empty queue gives nothing and stays as it is.
    std::optional<T> popFront() {
        if (isEmpty()) return std::nullopt;
        std::optional<T> v(std::move(items_.front()));
        items_.pop_front();
        ++first_;
        return v;
    }
    std::optional<T> popBack() {
        if (isEmpty()) return std::nullopt;
        std::optional<T> v(std::move(items_.back()));
        items_.pop_back();
        --last_;
        return v;
    }

private:
    std::deque<T> items_;
    long long first_ = 0;
    long long last_ = -1;
};

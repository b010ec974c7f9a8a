#pragma once
// A design table: records kept in ascending id order, filled once by the
// table's registering function while its module loads and read-only after.
// A lookup of an id the table lacks gives null, never a default record.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class Record>
class DataTable {
public:
    const Record* find(int id) const {
        auto it = lower(id);
        return it != records_.end() && it->id == id ? &*it : nullptr;
    }
    bool contains(int id) const { return find(id) != nullptr; }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // In ascending id order.
    auto begin() const { return records_.cbegin(); }
    auto end() const { return records_.cend(); }
    const Record& front() const { return records_.front(); }
    const Record& back() const { return records_.back(); }

    // The registering functions' store: a later record with the same id
    // replaces the earlier one.
    void put(Record r) {
        if (records_.empty() || records_.back().id < r.id) {
            records_.push_back(std::move(r));
            return;
        }
        auto it = lower(r.id);
        if (it != records_.end() && it->id == r.id)
            *it = std::move(r);
        else
            records_.insert(it, std::move(r));
    }
    void clear() { records_.clear(); }

private:
    typename std::vector<Record>::const_iterator lower(int id) const {
        return std::lower_bound(records_.begin(), records_.end(), id,
                                [](const Record& r, int key) { return r.id < key; });
    }
    typename std::vector<Record>::iterator lower(int id) {
        return std::lower_bound(records_.begin(), records_.end(), id,
                                [](const Record& r, int key) { return r.id < key; });
    }
    std::vector<Record> records_;
};

// Lists inside records count from 1 in the game's rules; this reads element
// `i` (1-based) or null when the list is shorter.
template <class T>
const T* nth(const std::vector<T>& list, int i) {
    return i >= 1 && static_cast<std::size_t>(i) <= list.size() ? &list[static_cast<std::size_t>(i - 1)] : nullptr;
}

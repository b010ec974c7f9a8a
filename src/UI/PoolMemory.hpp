#pragma once
// A first-in, first-out pool of objects.
#include <any>
#include <deque>
#include <optional>

#include "engine/node.hpp"

class mPoolMemory {
public:
    static std::shared_ptr<mPoolMemory> create();
    void CreateMemory(std::any object);
    void FreeMemory(std::any object) { CreateMemory(std::move(object)); }
    // The oldest object; nothing (and the empty flag) when the pool is empty.
    std::optional<std::any> GetMemory();
    bool GetEmpty() const { return boolEmpty; }
    size_t size() const { return _PoolMemoryData.size(); }

    std::deque<std::any> _PoolMemoryData;
    bool boolEmpty = false;
    eng::NodePtr _view;
};

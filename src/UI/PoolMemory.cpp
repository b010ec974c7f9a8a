/*
 * Objects are moved in at the back of a deque and moved out at its front.
 */
#include "UI/PoolMemory.hpp"

std::shared_ptr<mPoolMemory> mPoolMemory::create() {
    auto p = std::make_shared<mPoolMemory>();
    p->_view = eng::Layer::create();
    p->_view->setAnchorPoint({0, 0});
    return p;
}

void mPoolMemory::CreateMemory(std::any object) {
    _PoolMemoryData.push_back(std::move(object));
    boolEmpty = false;
}

std::optional<std::any> mPoolMemory::GetMemory() {
    if (_PoolMemoryData.empty()) {
        boolEmpty = true;
        return std::nullopt;
    }
    std::any front = std::move(_PoolMemoryData.front());
    _PoolMemoryData.pop_front();
    // Taking the last object still leaves the flag false; only the next call, finding nothing,
    // sets it.
    boolEmpty = false;
    return front;
}

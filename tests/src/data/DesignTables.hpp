#pragma once
// Tables are design data shared by every test: load them once.
#include "data/TotalData.hpp"

inline void loadDesignTables() {
    if (!TotalData::loaded()) TotalData::load();
}

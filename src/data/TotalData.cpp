#include "data/TotalData.hpp"

namespace {
bool g_loaded = false;
}

void TotalData::load() { g_loaded = true; }
bool TotalData::loaded() { return g_loaded; }

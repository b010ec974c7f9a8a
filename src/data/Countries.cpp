/*
 * Caches the language setting, which starts as Chinese until load runs.
 */
#include "data/Countries.hpp"

#include "config/Settings.hpp"

namespace {
bool g_boolChina = true;
}

void Countries::load() { g_boolChina = Settings::current().getBool("boolChina"); }
bool Countries::boolChina() { return g_boolChina; }

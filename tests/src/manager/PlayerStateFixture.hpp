#pragma once
// A headless engine with an in-memory store and the design tables loaded;
// the game's singletons are destroyed after each case.
#include "../data/DesignTables.hpp"
#include "EngineFixture.hpp"
#include "core/Singleton.hpp"

class PlayerStateFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadDesignTables();
        clock->setDayOfYear(45);
    }
    void TearDown() override {
        resetGameSingletons();
        EngineFixture::TearDown();
    }
    eng::PreferenceStore& prefs() { return engine->prefs(); }
};

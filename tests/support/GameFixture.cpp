/*
 * Runs the whole game inside a test, from engine start to shutdown, and feeds it input. SetUp()
 * makes the data folder and log capture once, while startEngine() and startGame() can run again on
 * them, which is how restartGame() keeps saved data. Touches and keys go straight to the
 * director's event dispatcher, so they need a started engine.
 */
#include "GameFixture.hpp"

#include "Dorivuraver.hpp"
#include "UI/GameUIManager.hpp"
#include "config/Settings.hpp"

void GameFixture::SetUp() {
    dataDir = std::make_unique<TempDir>();
    logs = std::make_unique<eng::LogCapture>();
    Settings::resetToDefaults();
    if (startGameOnSetUp) {
        startEngine();
        startGame();
    }
}

// The clock is made anew here, so a restarted game begins at kStartTime again, however far the
// earlier run had stepped.
void GameFixture::startEngine() {
    clock = std::make_shared<eng::ManualClock>(kStartTime);
    clock->setDayOfYear(kStartDay);
    audio = std::make_shared<eng::RecordingAudio>();
    eng::Engine::Options o;
    o.dataDir = dataDir->path();
    o.clock = clock;
    o.audio = audio;
    o.seed = kSeed;
    o.assetDirs = {DORI_ASSET_DIR};
    engine = std::make_unique<eng::Engine>(o);
    host = std::make_unique<eng::HeadlessPlatform>(*engine);
}

void GameFixture::startGame() {
    Dorivuraver::run(kSeed);
    if (!parkStartupScreens) return;
    auto& ui = GameUIManager::instance();
    for (const char* name : {"CLandingUI", "mainloading"}) {
        if (!ui.find_window(name)) continue;
        ui.hide_window(name);
        ui.destroy_window(name);
    }
}

// Returning early without an engine lets TearDown() follow a test that stopped the game itself or
// never started it. The game shuts down while the engine still exists, then the host goes before
// the engine it refers to.
void GameFixture::stopGame() {
    if (!engine) return;
    Dorivuraver::shutdown();
    host.reset();
    engine.reset();
}

void GameFixture::restartGame() {
    stopGame();
    startEngine();
    startGame();
}

// The data folder goes last, once the game and engine that use it are gone.
void GameFixture::TearDown() {
    stopGame();
    Settings::resetToDefaults();
    logs.reset();
    dataDir.reset();
}

void GameFixture::touchBegan(float x, float y) {
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Began, 0, eng::Vec2(x, y));
}
void GameFixture::touchMoved(float x, float y) {
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Moved, 0, eng::Vec2(x, y));
}
void GameFixture::touchEnded(float x, float y) {
    engine->director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Ended, 0, eng::Vec2(x, y));
}
void GameFixture::tap(float x, float y) {
    touchBegan(x, y);
    touchEnded(x, y);
}
// The middle is taken in the node's own space and then converted, so parents' offsets count: a 100
// by 40 node is touched at its local point (50, 20).
void GameFixture::tapNode(const eng::Node& n) {
    eng::Size s = n.getContentSize();
    eng::Vec2 c = n.convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    tap(c.x, c.y);
}
void GameFixture::key(int code) {
    engine->director().getEventDispatcher().dispatchKey(code, true);
    engine->director().getEventDispatcher().dispatchKey(code, false);
}

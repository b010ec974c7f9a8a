#include "EngineFixture.hpp"

#include <random>

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("dorivuraver-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineFixture::SetUp() {
    logs = std::make_unique<eng::LogCapture>();
    clock = std::make_shared<eng::ManualClock>();
    audio = std::make_shared<eng::RecordingAudio>();
    eng::Engine::Options o;
    o.clock = clock;
    o.audio = audio;
    o.assetDirs = {DORI_ASSET_DIR};
    engine = std::make_unique<eng::Engine>(o);
    host = std::make_unique<eng::HeadlessPlatform>(*engine);
}

void EngineFixture::TearDown() {
    host.reset();
    engine.reset();
    logs.reset();
}

std::shared_ptr<eng::Scene> EngineFixture::runScene() {
    auto s = eng::Scene::create();
    engine->director().runWithScene(s);
    host->step();
    return s;
}

/*
 * Gives the widget tests a running scene and simple ways to touch it, and a renderer that keeps
 * what was drawn. Touches go to the director's event dispatcher at the position given. The
 * recorder writes stencil, polygon and texture calls into one log in the order they come, so a
 * test can tell which shapes were drawn into the mask and which came after it.
 */
#pragma once
// Shared bits of the UI widget tests: a running scene and touches.
#include "EngineFixture.hpp"
#include "engine/render.hpp"

class UiEngineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }
    void touch(eng::TouchPhase p, float x, float y) {
        engine->director().getEventDispatcher().dispatchTouch(p, 0, {x, y});
    }
    void began(float x, float y) { touch(eng::TouchPhase::Began, x, y); }
    void moved(float x, float y) { touch(eng::TouchPhase::Moved, x, y); }
    void ended(float x, float y) { touch(eng::TouchPhase::Ended, x, y); }
    void tap(float x, float y) {
        began(x, y);
        ended(x, y);
    }
    std::shared_ptr<eng::Scene> scene;
};

// Also records the stencil calls.
class StencilRecorder : public eng::RecordingRenderer {
public:
    void beginStencil(bool inverted, float alpha) override { log.push_back(inverted ? "begin inverted" : "begin"); lastAlpha = alpha; }
    void endStencilMask() override { log.push_back("mask"); }
    void endStencil() override { log.push_back("end"); }
    void drawPolygon(const std::vector<eng::Vec2>& pts, eng::Color4B fill, float w, eng::Color4B b) override {
        // The base call comes first, so the base class's own record is kept besides this one.
        RecordingRenderer::drawPolygon(pts, fill, w, b);
        log.push_back("polygon " + std::to_string(pts.size()));
        polygons.push_back(pts);
    }
    void drawTexture(const eng::TexturePtr& tex, const eng::Rect& src, const eng::Quad& dst, eng::Color4B tint,
                     eng::BlendFunc blend, bool grey) override {
        RecordingRenderer::drawTexture(tex, src, dst, tint, blend, grey);
        log.push_back("texture");
        sources.push_back(src);
    }
    std::vector<std::string> log;
    std::vector<std::vector<eng::Vec2>> polygons;
    std::vector<eng::Rect> sources;
    // Negative until the first beginStencil, then the alpha of the latest one.
    float lastAlpha = -1;
};

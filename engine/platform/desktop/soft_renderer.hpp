#pragma once
// eng::Renderer drawn on the CPU into a frame of ARGB pixels: used where the
// window system has no accelerated renderer. A frame's draws are recorded,
// then rasterised by several threads at once, each owning bands of rows, so
// the result does not depend on how the work was shared out.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw_common.hpp"
#include "soft_blend.hpp"

namespace eng::desktop {

class SoftRenderer : public DesktopRenderer {
public:
    // threads 0: one per core, at most 16.
    SoftRenderer(Size design, AssetResolver assets, int threads = 0);
    ~SoftRenderer() override;
    SoftRenderer(const SoftRenderer&) = delete;
    SoftRenderer& operator=(const SoftRenderer&) = delete;

    // The output's pixel size, taken at the next frameStart (a size other
    // than the target's goes back to a frame of the renderer's own).
    void setOutputSize(int w, int h);
    // Draw the next frames straight into these pixels (a window's surface:
    // w x h, `pitch` pixels a row, 0xXXRRGGBB) rather than into a frame of
    // the renderer's own; null goes back to its own. Taken at the next frameStart.
    void setTarget(uint32_t* pixels, int w, int h, int pitch);

    void frameStart(Color4B clear = {0, 0, 0, 255}) override;
    void flush() override;
    void beginFrame(Color4B clear) override;
    void drawTexture(const TexturePtr& tex, const Rect& src, const Quad& dst, Color4B tint, BlendFunc blend,
                     bool grey) override;
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) override;
    void drawLine(Vec2 a, Vec2 b, Color4B color, float width) override;
    void drawText(const std::string& text, const std::string& font, float size, const Quad& box, Color4B color,
                  int hAlign) override;
    void pushClipRect(const Rect& r) override;
    void popClip() override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void endStencilMask() override;
    void endStencil() override;

    const Letterbox& letterbox() const override { return lb_; }
    SDL_Surface* captureViewport() override;
    bool saveScreenshot(const std::string& file) override;
    Size measureText(const std::string& text, const std::string& font, float size) override;

    // The frame as drawn by the last flush: width() x height() pixels,
    // 0xAARRGGBB, rows top first, alpha always 255.
    // Rows are pitch() pixels apart.
    const uint32_t* pixels() const { return fb_; }
    int pitch() const { return int(fbPitch_); }
    int width() const { return outW_; }
    int height() const { return outH_; }
    int threads() const { return int(workers_.size()) + 1; }
    // The rows [first, end) whose pixels the flushes of this frame changed,
    // top first; a band whose draws are those it showed is not drawn again.
    const std::vector<std::pair<int, int>>& changedRows() const { return changed_; }
    // Bands the last flush drew (kBandRows rows each).
    int bandsDrawn() const { return bandsDrawn_; }
    // The next frame drawn whole (its pixels were touched from outside).
    void redrawAll() { redrawAll_ = true; }
    // The blend kernels the frames go through (the machine's best by default).
    void setKernels(const blend::Kernels& k) { kernels_ = &k; }
    const blend::Kernels& kernels() const { return *kernels_; }
    // Whether the bands take their shortcuts, which leave the picture the
    // same (on by default): draws to which a clear texel adds nothing skip the
    // clear ends of their pictures' rows; rows that read the same texels of
    // an upright draw fetch them once; a band starts at the last draw that
    // covers all of it with no blending.
    void takeShortcuts(bool on) { shortcuts_ = on; }

    static constexpr uint64_t kAloneFrames = 120, kUndrawnFrames = 1800;

    enum class Mode : uint8_t { Blend, Add, Copy, Mod, Mul, Custom };
    static Mode modeFor(BlendFunc b);

    struct Picture;
    struct Cmd;

private:
    struct Band;
    struct TextEntry {
        std::shared_ptr<Picture> pic;
        uint64_t lastFrame = 0;
    };

    Picture* picture(const TexturePtr& tex);
    void addConvex(const Vec2* px, int n, Cmd& c);
    void solidConvex(const Vec2* px, int n, Color4B color);
    void texturedQuad(const Picture* pic, const Vec2 px[4], const Vec2 texel[4], Color4B tint, Mode mode,
                      BlendFunc custom, bool grey, bool maskAll);
    void lineQuad(Vec2 a, Vec2 b, float widthPx, Color4B c);
    bool maskPhase() const { return !stencilPhases_.empty() && !stencilPhases_.back(); }
    void record(Cmd&& c);
    void rasterBand(Band& b);
    void workerLoop();
    void evictTexts();
    // Drops the pixels of pictures no frame has drawn for a while.
    void releasePictures();

    Letterbox lb_;
    Size design_;
    AssetResolver assets_;
    FontCache fonts_;
    int outW_ = 0, outH_ = 0, nextW_ = 0, nextH_ = 0;
    uint64_t frameNo_ = 0;
    std::vector<uint32_t> frame_;  // the renderer's own frame, when there is no target
    uint32_t* fb_ = nullptr;
    size_t fbPitch_ = 0;
    uint32_t* nextTarget_ = nullptr;
    int nextPitch_ = 0;
    std::vector<Cmd> cmds_;
    // Keeps what the recorded draws point at alive until they are drawn.
    std::vector<std::shared_ptr<const Picture>> keep_;
    std::vector<int> clips_;  // indices into clipRects_
    std::vector<SDL_Rect> clipRects_;
    std::vector<bool> stencilPhases_;  // per open stencil: content phase?
    bool drawn_ = false;
    bool shortcuts_ = true;
    std::unordered_map<std::string, TextEntry> texts_;
    // Textures whose pictures this renderer drew. A picture that only the
    // cache still names goes after two seconds undrawn, any other after
    // half a minute (a hidden screen's); drawn again, it is read again.
    std::vector<std::weak_ptr<Texture2D>> held_;
    std::unordered_map<std::string, bool> loggedTexts_;

    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<std::thread> workers_;
    std::mutex mu_;
    std::condition_variable wake_, doneCv_;
    uint64_t job_ = 0;
    int busy_ = 0, slots_ = 0;  // helpers at work, and helpers still to wake for this job
    bool quit_ = false;
    std::atomic<int> nextBand_{0};
    const blend::Kernels* kernels_;
    // What the output's pixels show, and which bands the last flush drew.
    std::vector<Band*> todo_;
    bool redrawAll_ = true;
    const uint32_t* shownFb_ = nullptr;
    size_t shownPitch_ = 0;
    const blend::Kernels* shownKernels_ = nullptr;
    std::vector<std::pair<int, int>> changed_;
    int bandsDrawn_ = 0;
};

}  // namespace eng::desktop

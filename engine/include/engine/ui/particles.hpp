#pragma once
// Particle systems from definition files of our own (JSON):
//
//   {
//     "texture": "Particles/spark.png",   asset path of each particle's picture
//     "maxParticles": 200,
//     "duration": 0.8,                    seconds of emission; -1 for ever
//     "emissionRate": 250,                particles per second (default: max / life)
//     "mode": "gravity" or "radius",
//     "life": [0.6, 0.2],                 [value, variance]: value +- variance
//     "angle": [90, 180], "speed": [150, 40], "gravity": [0, -100],
//     "radialAccel": [0, 0], "tangentialAccel": [0, 0],
//     "startRadius": [0, 0], "endRadius": [100, 0], "rotatePerSecond": [0, 0],
//     "startSize": [24, 8], "endSize": [4, 2],   -1 as an end value: as the start
//     "startSpin": [0, 0], "endSpin": [0, 0],
//     "startColor": [r, g, b, a], "startColorVar": [...], "endColor": [...], "endColorVar": [...],
//     "positionVar": [x, y],
//     "blend": "additive" or "normal"
//   }
//
// Colours are 0..255. Particles live in the system's own space. With
// auto-remove on, the system leaves its parent once its emission has ended
// and its last particle has died.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/sprite.hpp"

namespace eng {

struct ParticleDef {
    std::string texture;
    int maxParticles = 100;
    float duration = -1;
    float emissionRate = -1;
    enum class Mode { Gravity, Radius } mode = Mode::Gravity;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {255, 255, 255, 255}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {255, 255, 255, 0}, endColorVar[4] = {0, 0, 0, 0};
    Vec2 positionVar;
    bool additive = false;
};

// How deeply a particle file may nest (an object of numbers and short lists).
inline constexpr int kMaxParticleDepth = 4;

// Reads a definition. Throws std::runtime_error naming the file and field (or the depth).
ParticleDef readParticleDef(const std::string& assetPath);
ParticleDef parseParticleDef(const Json& j, const std::string& source);

class ParticleSystem : public Node {
public:
    // From a definition file; a missing or broken file gives an empty system
    // that finishes at once, with one debug line naming the file.
    static std::shared_ptr<ParticleSystem> create(const std::string& assetPath);
    static std::shared_ptr<ParticleSystem> createWithDef(const ParticleDef& def);
    // A swirling preset; its fields may be changed before it runs.
    static std::shared_ptr<ParticleSystem> createGalaxy();
    ParticleSystem();
    const char* typeName() const override { return "ParticleSystem"; }

    ParticleDef& def() { return def_; }
    const ParticleDef& def() const { return def_; }
    void setTexture(const TexturePtr& t) { tex_ = t; }
    const TexturePtr& getTexture() const { return tex_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setDuration(float d) { def_.duration = d; }
    void setEmissionRate(float r) { def_.emissionRate = r; }
    void setStartColor(Color4B c);
    void setEndColor(Color4B c);
    void setLife(float v) { def_.life = v; }
    void setSpeed(float v) { def_.speed = v; }
    void setSpeedVar(float v) { def_.speedVar = v; }
    void setStartSize(float v) { def_.startSize = v; }
    void setStartSizeVar(float v) { def_.startSizeVar = v; }
    void setAngle(float v) { def_.angle = v; }
    void setTotalParticles(int n) { def_.maxParticles = n; }

    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    float getElapsed() const { return elapsed_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const Affine& toWorld) override;

    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float color[4], deltaColor[4];
        float timeToLive = 0;
    };

private:
    void emitOne();
    float rnd(float base, float var);
    ParticleDef def_;
    TexturePtr tex_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    bool started_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace eng

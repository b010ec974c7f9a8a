/*
 * Turns JSON particle definitions into nodes that emit, move and draw small squares. Reader checks
 * the fields while parseParticleDef fills a ParticleDef, which keeps its defaults where the JSON
 * is silent; errors travel as exceptions until ParticleSystem::create turns them into a notice and
 * an empty system. Once the node has entered, update(dt) first emits through emitOne, then ages
 * and moves particles_, then drops the dead. emitOne settles the random choices and the changes
 * per second at birth, so update needs no random numbers. draw reads particles_ without changing
 * it.
 */
#include "engine/ui/particles.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng {

namespace {
// Holds references, not copies, so it must not outlive the JSON value and source name. An absent
// key keeps the default; a value of the wrong form throws through fail.
struct Reader {
    const Json& j;
    const std::string& source;
    [[noreturn]] void fail(const std::string& k, const std::string& what) const {
        throw std::runtime_error(source + ": field \"" + k + "\" " + what);
    }
    bool has(const char* k) const { return j.contains(k); }
    // A number a float holds (a JSON number may be far larger).
    float f(const Json& x, const char* k) const {
        double d = x.get<double>();
        // The test is negated so that NaN, for which the comparison is false, fails as well. It
        // comes before the cast because converting a double beyond float's range is undefined.
        if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) fail(k, "holds a number out of range");
        return float(d);
    }
    float num(const char* k, float def) const {
        if (!has(k)) return def;
        if (!j[k].is_number()) fail(k, "must be a number");
        return f(j[k], k);
    }
    // [value, variance] or a bare value.
    void pair(const char* k, float& v, float& var) const {
        // A bare number sets v and leaves var as it was: "life": 2 gives life 2 with the default
        // lifeVar.
        if (!has(k)) return;
        auto& x = j[k];
        if (x.is_number()) {
            v = f(x, k);
            return;
        }
        if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number())
            fail(k, "must be [value, variance]");
        v = f(x[0], k);
        var = f(x[1], k);
    }
    void vec(const char* k, Vec2& out) const {
        if (!has(k)) return;
        auto& x = j[k];
        if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number()) fail(k, "must be [x, y]");
        out = {f(x[0], k), f(x[1], k)};
    }
    void color(const char* k, float out[4]) const {
        if (!has(k)) return;
        auto& x = j[k];
        if (!x.is_array() || x.size() < 3 || x.size() > 4) fail(k, "must be [r, g, b] or [r, g, b, a]");
        for (size_t i = 0; i < x.size(); ++i) {
            if (!x[i].is_number()) fail(k, "must hold numbers");
            out[i] = f(x[i], k);
        }
        if (x.size() == 3) out[3] = 255;
    }
};
}  // namespace

ParticleDef parseParticleDef(const Json& j, const std::string& source) {
    if (!j.is_object()) throw std::runtime_error(source + ": a particle definition must be a JSON object");
    static const char* known[] = {"texture",     "maxParticles", "duration",      "emissionRate",    "mode",
                                  "life",        "angle",        "speed",         "gravity",         "radialAccel",
                                  "tangentialAccel", "startRadius", "endRadius",  "rotatePerSecond", "startSize",
                                  "endSize",     "startSpin",    "endSpin",       "startColor",      "startColorVar",
                                  "endColor",    "endColorVar",  "positionVar",   "blend",           "comment"};
    // An unknown key is an error, so a misspelt name cannot silently leave a default in place. A
    // new field needs an entry in known as well as a read below; "comment" is accepted but never
    // read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto* k : known) ok = ok || it.key() == k;
        if (!ok) throw std::runtime_error(source + ": unknown field \"" + it.key() + "\"");
    }
    Reader r{j, source};
    ParticleDef d;
    if (r.has("texture")) {
        if (!j["texture"].is_string()) r.fail("texture", "must be a text");
        d.texture = j["texture"].get<std::string>();
    }
    float maxParticles = r.num("maxParticles", float(d.maxParticles));
    // Checked as a float before the cast, since converting an out-of-range float to int is
    // undefined. A fraction is cut off: 10.9 becomes 10.
    if (!(maxParticles >= 0 && maxParticles <= 100000)) r.fail("maxParticles", "must be from 0 to 100000");
    d.maxParticles = int(maxParticles);
    d.duration = r.num("duration", d.duration);
    d.emissionRate = r.num("emissionRate", d.emissionRate);
    if (r.has("mode")) {
        std::string m = j["mode"].is_string() ? j["mode"].get<std::string>() : "";
        if (m == "gravity") d.mode = ParticleDef::Mode::Gravity;
        else if (m == "radius") d.mode = ParticleDef::Mode::Radius;
        else r.fail("mode", "must be \"gravity\" or \"radius\"");
    }
    r.pair("life", d.life, d.lifeVar);
    r.pair("angle", d.angle, d.angleVar);
    r.pair("speed", d.speed, d.speedVar);
    r.vec("gravity", d.gravity);
    r.pair("radialAccel", d.radialAccel, d.radialAccelVar);
    r.pair("tangentialAccel", d.tangentialAccel, d.tangentialAccelVar);
    r.pair("startRadius", d.startRadius, d.startRadiusVar);
    r.pair("endRadius", d.endRadius, d.endRadiusVar);
    r.pair("rotatePerSecond", d.rotatePerSecond, d.rotatePerSecondVar);
    r.pair("startSize", d.startSize, d.startSizeVar);
    r.pair("endSize", d.endSize, d.endSizeVar);
    r.pair("startSpin", d.startSpin, d.startSpinVar);
    r.pair("endSpin", d.endSpin, d.endSpinVar);
    r.color("startColor", d.startColor);
    r.color("startColorVar", d.startColorVar);
    r.color("endColor", d.endColor);
    r.color("endColorVar", d.endColorVar);
    r.vec("positionVar", d.positionVar);
    if (r.has("blend")) {
        std::string b = j["blend"].is_string() ? j["blend"].get<std::string>() : "";
        if (b == "additive") d.additive = true;
        else if (b == "normal") d.additive = false;
        else r.fail("blend", "must be \"additive\" or \"normal\"");
    }
    if (d.life < 0) r.fail("life", "must not be below 0");
    return d;
}

ParticleDef readParticleDef(const std::string& assetPath) {
    auto text = engine().files().readText(assetPath);
    if (!text) throw std::runtime_error(assetPath + ": particle file not found");
    // A particle file nests two levels; anything deeper is no particle file.
    Json j = parseJson(*text, assetPath, kMaxParticleDepth);
    return parseParticleDef(j, assetPath);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& assetPath) {
    // Loading the texture sits inside the try too, so a std::exception from it is handled like a
    // bad file. The fallback has room for 0 particles, and its duration of 0 makes the first
    // active update stop it.
    try {
        return createWithDef(readParticleDef(assetPath));
    } catch (const std::exception& e) {
        notice(std::string("particle error: ") + e.what());
        ParticleDef d;
        d.maxParticles = 0;
        d.duration = 0;
        return createWithDef(d);
    }
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithDef(const ParticleDef& def) {
    auto p = makeNode<ParticleSystem>();
    p->def_ = def;
    if (!def.texture.empty()) p->tex_ = director().getTextureCache().addImage(def.texture);
    return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createGalaxy() {
    ParticleDef d;
    // The cap matches the steady state: 50 particles a second living about 4 seconds gives 200
    // alive at once.
    d.maxParticles = 200;
    // A negative duration never ends, because update tests elapsed_ against durations from 0 up.
    d.duration = -1;
    d.mode = ParticleDef::Mode::Gravity;
    d.speed = 60;
    d.speedVar = 10;
    d.radialAccel = -80;
    d.tangentialAccel = 80;
    d.angle = 90;
    d.angleVar = 360;
    d.life = 4;
    d.lifeVar = 1;
    d.startSize = 37;
    d.startSizeVar = 10;
    // Below 0 means that a particle keeps its starting size; see emitOne.
    d.endSize = -1;
    float sc[4] = {31, 64, 194, 255}, scv[4] = {0, 0, 0, 0}, ec[4] = {0, 0, 0, 255};
    std::copy(sc, sc + 4, d.startColor);
    std::copy(scv, scv + 4, d.startColorVar);
    std::copy(ec, ec + 4, d.endColor);
    d.emissionRate = 50;
    d.additive = true;
    return createWithDef(d);
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0, 0}); }

// emitOne reads def_, so a new colour reaches particles born later, while living ones keep the
// colours and rates they were given.
void ParticleSystem::setStartColor(Color4B c) {
    def_.startColor[0] = c.r;
    def_.startColor[1] = c.g;
    def_.startColor[2] = c.b;
    def_.startColor[3] = c.a;
}
void ParticleSystem::setEndColor(Color4B c) {
    def_.endColor[0] = c.r;
    def_.endColor[1] = c.g;
    def_.endColor[2] = c.b;
    def_.endColor[3] = c.a;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}
// Ends emission only: particles already alive go on moving and changing in update until their time
// runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = def_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Moves base by up to var either way: base 4, var 1 and a draw of 0.25 give 4 + 1 * (0.5 - 1) =
// 3.5. A var of 0 takes no number from the engine's generator, so turning a variance on shifts
// what later calls get.
float ParticleSystem::rnd(float base, float var) {
    if (var == 0) return base;
    return base + var * float(engine().random().random01() * 2 - 1);
}

// The lifetime is drawn first because each change per second is the distance from start to end
// divided by it: 200 down to 0 in 4 seconds is -50. The divisions are guarded, since the clamp can
// leave a lifetime of 0.
void ParticleSystem::emitOne() {
    Particle p;
    p.timeToLive = std::max(0.0f, rnd(def_.life, def_.lifeVar));
    // In Radius mode this offset has no lasting effect: update computes pos from angle and radius
    // in the same step that emits the particle.
    p.pos = {rnd(0, def_.positionVar.x), rnd(0, def_.positionVar.y)};
    p.start = {0, 0};
    for (int i = 0; i < 4; ++i) {
        float s = std::clamp(rnd(def_.startColor[i], def_.startColorVar[i]), 0.0f, 255.0f);
        float e = std::clamp(rnd(def_.endColor[i], def_.endColorVar[i]), 0.0f, 255.0f);
        p.color[i] = s;
        p.deltaColor[i] = p.timeToLive > 0 ? (e - s) / p.timeToLive : 0;
    }
    float ss = std::max(0.0f, rnd(def_.startSize, def_.startSizeVar));
    p.size = ss;
    if (def_.endSize < 0) p.deltaSize = 0;
    else p.deltaSize = p.timeToLive > 0 ? (std::max(0.0f, rnd(def_.endSize, def_.endSizeVar)) - ss) / p.timeToLive : 0;
    float sa = rnd(def_.startSpin, def_.startSpinVar), ea = rnd(def_.endSpin, def_.endSpinVar);
    p.rotation = sa;
    p.deltaRotation = p.timeToLive > 0 ? (ea - sa) / p.timeToLive : 0;
    float a = rnd(def_.angle, def_.angleVar) * float(M_PI) / 180;
    if (def_.mode == ParticleDef::Mode::Gravity) {
        float v = rnd(def_.speed, def_.speedVar);
        p.dir = {std::cos(a) * v, std::sin(a) * v};
        p.radialAccel = rnd(def_.radialAccel, def_.radialAccelVar);
        p.tangentialAccel = rnd(def_.tangentialAccel, def_.tangentialAccelVar);
    } else {
        float sr = rnd(def_.startRadius, def_.startRadiusVar), er = rnd(def_.endRadius, def_.endRadiusVar);
        p.radius = sr;
        p.deltaRadius = p.timeToLive > 0 ? (er - sr) / p.timeToLive : 0;
        p.angle = a;
        // Holds radians per second, the unit of p.angle, to which update adds it.
        p.degreesPerSecond = rnd(def_.rotatePerSecond, def_.rotatePerSecondVar) * float(M_PI) / 180;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        // With no emission rate set, the cap is spread over one lifetime: 200 particles and life 4
        // give 50 a second. If life is 0 too, the rate is 0 and nothing is emitted.
        float rate = def_.emissionRate > 0 ? def_.emissionRate
                                           : (def_.life > 0 ? float(def_.maxParticles) / def_.life : 0);
        if (rate > 0) {
            emitCounter_ += dt;
            float interval = 1.0f / rate;
            // Time is spent one interval at a time and the rest carries over: at 50 a second, a
            // first step of 0.05 emits two and keeps 0.01.
            while (emitCounter_ >= interval && int(particles_.size()) < def_.maxParticles) {
                emitOne();
                emitCounter_ -= interval;
            }
            // When the cap stopped the loop, unspent time would pile up and burst out once there
            // is room, so at most one interval is kept.
            if (emitCounter_ > interval) emitCounter_ = interval;
        }
        elapsed_ += dt;
        if (def_.duration >= 0 && elapsed_ >= def_.duration) stopSystem();
    }
    for (auto& p : particles_) {
        // Particles born above are aged by the full dt as well. Expired ones skip the motion and
        // are erased after the loop, which keeps the iteration valid.
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (def_.mode == ParticleDef::Mode::Gravity) {
            Vec2 radial = p.pos - p.start;
            float len = radial.length();
            // At the centre there is no direction to normalise, so the radial and tangential parts
            // are zero and gravity alone acts.
            Vec2 n = len > 0 ? radial * (1 / len) : Vec2{};
            Vec2 tangential{-n.y, n.x};
            Vec2 acc = n * p.radialAccel + tangential * p.tangentialAccel + def_.gravity;
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        for (int i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.deltaColor[i] * dt, 0.0f, 255.0f);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // Waits until emission has ended and the last particle is gone. Removal comes last, so no
    // member is used after the node has left its parent.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& toWorld) {
    if (particles_.empty()) return;
    BlendFunc blend = def_.additive ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied();
    bool grey = isGreyInTree();
    uint8_t op = getDisplayedOpacity();
    for (auto& p : particles_) {
        float h = p.size / 2;
        Affine t = toWorld * Affine::translate(p.pos.x, p.pos.y) * Affine::rotateCW(p.rotation);
        // The clamps in emitOne and update keep the channels within 0 to 255, so these casts stay
        // in range. Node opacity scales alpha: 200 with opacity 128 gives 100.
        Color4B c{uint8_t(p.color[0]), uint8_t(p.color[1]), uint8_t(p.color[2]), uint8_t(p.color[3] * op / 255)};
        if (tex_) {
            drawImage(r, tex_, textureRect(tex_), t, Rect(-h, -h, p.size, p.size), c, blend, grey);
        } else {
            std::vector<Vec2> pts{t.apply({-h, -h}), t.apply({h, -h}), t.apply({h, h}), t.apply({-h, h})};
            r.drawPolygon(pts, c, 0, c);
        }
    }
}

}  // namespace eng

// Armature nodes: playback, events, the pose and its drawing.
#include "engine/armature.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/render.hpp"

namespace eng {

namespace {
// Frame times add up in binary fractions: a hair under a whole frame counts as reached.
constexpr double kEps = 1e-6;
// A step never runs more passes than this (a huge speed on a one-frame animation).
constexpr int kMaxPassesPerStep = 1000;
const std::string kNoBone;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Turns the short way round: fmod brings the difference inside ±360, then one correction brings it
// within ±180. From 350 to 10 the difference is -340 and becomes 20, so halfway gives 360, not
// 180.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
}

// The angle is negated because rotation counts clockwise while cos and sin build a
// counter-clockwise turn. Scale acts along the bone's own axes, before the turn.
Affine boneLocal(const BonePose& p) {
    // translate · rotate (clockwise) · scale, in one go.
    float r = -p.rotation * float(M_PI) / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    Affine t;
    t.a = c * p.scaleX;
    t.b = s * p.scaleX;
    t.c = -s * p.scaleY;
    t.d = c * p.scaleY;
    t.tx = p.x;
    t.ty = p.y;
    return t;
}
}  // namespace

const char* armatureMovementName(ArmatureMovement m) {
    switch (m) {
        case ArmatureMovement::Start: return "start";
        case ArmatureMovement::LoopComplete: return "loopComplete";
        case ArmatureMovement::Complete: return "complete";
    }
    return "";
}

ArmatureNode::ArmatureNode() {
    // The armature's origin sits at the node's position.
    ignoreAnchor_ = true;
}

// A failed load still returns a node, only without data: play() on it returns false and draw()
// does nothing. The folder is joined as it stands, so it must bring its own trailing slash.
std::shared_ptr<ArmatureNode> ArmatureNode::create(const std::string& name, const std::string& folder) {
    auto a = std::make_shared<ArmatureNode>();
    a->name_ = name;
    std::string path = folder + name;
    if (auto d = armatureCache().load(path)) a->setData(std::move(d));
    else notice("armature " + name + ": no export to play (" + ArmatureCache::keyFor(path) + ".json)");
    return a;
}

std::shared_ptr<ArmatureNode> ArmatureNode::createWithData(ArmatureDataPtr data) {
    auto a = std::make_shared<ArmatureNode>();
    if (data) a->name_ = data->name;
    a->setData(std::move(data));
    return a;
}

// pose_ gets one slot per bone; computePose() and boneState() index it by bone number without a
// check.
void ArmatureNode::setData(ArmatureDataPtr data) {
    data_ = std::move(data);
    if (!data_) return;
    size_ = data_->setupBox.size;
    pose_.assign(data_->bones.size(), BoneState{});
    poseDirty_ = true;
}

bool ArmatureNode::hasAnimation(std::string_view a) const { return data_ && data_->animation(a); }

std::vector<std::string> ArmatureNode::animationNames() const {
    std::vector<std::string> out;
    if (data_)
        for (auto& a : data_->animations) out.push_back(a.name);
    return out;
}

Rect ArmatureNode::getBoundingBox() const { return rectApplyAffine(getArmatureBox(), nodeToParentTransform()); }

// --- playback -------------------------------------------------------------------

bool ArmatureNode::play(const std::string& animation, int loops) {
    const ArmatureAnimation* a = data_ ? data_->animation(animation) : nullptr;
    if (!a) {
        notice("armature " + name_ + ": no animation " + animation);
        return false;
    }
    anim_ = a;
    current_ = a->name;
    // Here 0 means endless. kExportLoop follows the export's flag (looping gives 0, otherwise one
    // pass); other negative counts end up as 0 too.
    loopTarget_ = loops == kExportLoop ? (a->loop ? 0 : 1) : std::max(0, loops);
    passesDone_ = 0;
    cursors_.assign(a->tracks.size(), 0);
    // Start is only noted here and sent by the next update(), so the receiver is not called from
    // inside play().
    startPending_ = true;
    restart(0, false);
    return true;
}

// Also works after stop() or after the end, since both keep anim_. passesDone_ is not reset, so
// finished passes still count toward loopTarget_.
void ArmatureNode::gotoAndPlay(int frame) {
    if (!anim_) {
        notice("armature " + name_ + ": go to frame " + std::to_string(frame) + " with no animation playing");
        return;
    }
    restart(frame, false);
}

void ArmatureNode::gotoAndPause(int frame) {
    if (!anim_) {
        notice("armature " + name_ + ": go to frame " + std::to_string(frame) + " with no animation playing");
        return;
    }
    restart(frame, true);
}

// Shared by play() and both jumps; anim_ must be set. In a 10-frame animation, frame 25 becomes 9
// and -3 becomes 0.
void ArmatureNode::restart(int frame, bool hold) {
    frame = std::clamp(frame, 0, anim_->frames - 1);
    time_ = frame;
    nextEvent_ = firstEventAt(frame);
    playing_ = true;
    complete_ = false;
    paused_ = hold;
    // Held, the frame's events wait for the resume; played, for the next step.
    freshStep_ = !hold;
    // An update() in progress compares this number after a receiver returns and gives up if it
    // moved, so it does not overwrite the time set here.
    ++generation_;
    poseDirty_ = true;
}

// anim_ and time_ stay, so the pose freezes where it is. A Start not yet sent is dropped.
void ArmatureNode::stop() {
    playing_ = false;
    startPending_ = false;
    ++generation_;
}

// With kEps added before the floor, 6.9999999 reads as frame 7; the clamp keeps the result on an
// existing frame.
int ArmatureNode::currentFrame() const {
    if (!anim_) return 0;
    return std::clamp(int(std::floor(time_ + kEps)), 0, anim_->frames - 1);
}

// Binary search, so events must be sorted by frame, as the reader leaves them. With events at 0,
// 4, 4 and 9, frame 4 gives index 1 and frame 5 gives 3.
size_t ArmatureNode::firstEventAt(int frame) const {
    const auto& ev = anim_->events;
    return size_t(std::lower_bound(ev.begin(), ev.end(), frame,
                                   [](const ArmatureEvent& e, int f) { return e.frame < f; }) -
                  ev.begin());
}

void ArmatureNode::onEnter() {
    Node::onEnter();
    // A clean-up while detached ends the step; entering again brings it back.
    scheduleUpdate();
}

bool ArmatureNode::interrupted(uint64_t generation) const {
    return generation != generation_ || paused_ || !playing_ || !running_;
}

// e.frame is where the event sits and reached is where the step landed, so a receiver can tell how
// late a long step delivers it.
void ArmatureNode::sendEvent(const ArmatureEvent& e, int reached) {
    if (!onFrameEvent_) return;
    auto fn = onFrameEvent_;  // the handler may replace itself
    fn(*this, ArmatureFrameEvent{anim_->name, e.name, e.bone.empty() ? kNoBone : e.bone, e.frame, reached});
}

void ArmatureNode::sendMovement(ArmatureMovement m) {
    if (!onMovement_) return;
    auto fn = onMovement_;
    std::string name = current_;  // the handler may play another
    fn(*this, m, name);
}

// At 24 frames per second and speed 1, a dt of 0.125 moves 3 frames. A step that crosses the end
// is cut into passes, so each pass sends its own events and movement.
void ArmatureNode::update(float dt) {
    if (!anim_ || !playing_ || paused_) return;
    // Held while the receivers run: one of them may drop the last other reference.
    NodePtr keep;
    if (onFrameEvent_ || onMovement_) keep = shared_from_this();
    const uint64_t gen = generation_;
    if (startPending_) {
        startPending_ = false;
        sendMovement(ArmatureMovement::Start);
        if (interrupted(gen)) return;
    }
    const ArmatureAnimation& a = *anim_;
    // The first step after play() or gotoAndPlay() moves by 0, so the requested frame is shown and
    // its events go out before time advances.
    double target = time_ + (freshStep_ ? 0.0 : double(dt) * data_->frameRate * speed_);
    freshStep_ = false;
    poseDirty_ = true;
    for (int pass = 0; pass < kMaxPassesPerStep; ++pass) {
        const bool ends = target + kEps >= a.frames;
        // An ending pass stops on the last frame first, so the remaining events go out before the
        // pass is counted. With 10 frames and a target of 13, this pass reaches 9 and the next one
        // aims for 3.
        time_ = ends ? a.frames - 1 : target;
        const int reached = currentFrame();
        while (nextEvent_ < a.events.size() && a.events[nextEvent_].frame <= reached) {
            // The index moves on before the call: if the receiver pauses, the resume must not send
            // this event again.
            const ArmatureEvent& e = a.events[nextEvent_++];
            sendEvent(e, reached);
            if (interrupted(gen)) return;
        }
        if (!ends) return;
        ++passesDone_;
        if (loopTarget_ != 0 && passesDone_ >= loopTarget_) {
            // Set before the call, with nothing written after it, so the receiver may start
            // another animation.
            playing_ = false;
            complete_ = true;
            sendMovement(ArmatureMovement::Complete);
            return;
        }
        // A target of 9.9999999 already counted as 10 through kEps; the subtraction would leave it
        // just below 0.
        target = std::max(0.0, target - a.frames);
        time_ = 0;
        nextEvent_ = 0;
        sendMovement(ArmatureMovement::LoopComplete);
        if (interrupted(gen)) return;
    }
    // At the pass limit the time left is folded into one pass, and the whole loops in it go
    // unreported.
    time_ = std::fmod(target, double(a.frames));
}

// --- the pose ---------------------------------------------------------------------

BonePose ArmatureNode::sample(const ArmatureTrack& track, size_t ti, double t) const {
    const auto& keys = track.keys;
    // Outside the keys the nearest end pose holds. The list cannot be empty, since the reader
    // drops tracks without keys.
    if (t <= keys.front().frame) return keys.front().pose;
    if (t >= keys.back().frame) return keys.back().pose;
    // The key frame at or before t; playback moves forward, so start from the last one found.
    uint32_t& k = cursors_[ti];
    // After a new loop or a jump back the remembered key lies past t, so the search starts over.
    if (k >= keys.size() || keys[k].frame > t) k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= t) ++k;
    const ArmatureKeyFrame& from = keys[k];
    if (!from.tween || k + 1 >= keys.size()) return from.pose;
    const ArmatureKeyFrame& to = keys[k + 1];
    // The divisor is above 0 because the reader demands rising frames. Between keys at 10 and 20,
    // t = 15 gives 0.5.
    float u = float((t - from.frame) / double(to.frame - from.frame));
    // z and display are not blended: they keep this key's values until the next key is reached.
    BonePose p = from.pose;
    p.x = lerp(from.pose.x, to.pose.x, u);
    p.y = lerp(from.pose.y, to.pose.y, u);
    p.rotation = lerpAngle(from.pose.rotation, to.pose.rotation, u);
    p.scaleX = lerp(from.pose.scaleX, to.pose.scaleX, u);
    p.scaleY = lerp(from.pose.scaleY, to.pose.scaleY, u);
    p.opacity = lerp(from.pose.opacity, to.pose.opacity, u);
    return p;
}

// Parents stand before their children in the bone list, so one forward run finds each parent's
// transform and opacity already computed for this pose.
void ArmatureNode::computePose() const {
    poseDirty_ = false;
    if (!data_) return;
    const auto& bones = data_->bones;
    if (cursors_.size() != (anim_ ? anim_->tracks.size() : 0)) cursors_.assign(anim_ ? anim_->tracks.size() : 0, 0);
    bool reorder = drawOrder_.size() != bones.size();
    for (size_t i = 0; i < bones.size(); ++i) {
        const ArmatureBone& b = bones[i];
        int track = anim_ ? anim_->trackOfBone[i] : -1;
        BonePose p = track >= 0 ? sample(anim_->tracks[size_t(track)], size_t(track), time_) : b.setup;
        BoneState& s = pose_[i];
        Affine local = boneLocal(p);
        float opacity = p.opacity / 255.0f;
        if (b.parent >= 0) {
            const BoneState& parent = pose_[size_t(b.parent)];
            s.transform = parent.transform * local;
            s.opacity = parent.opacity * opacity;
        } else {
            s.transform = local;
            s.opacity = opacity;
        }
        s.display = p.display;
        // Compared with the previous pose before it is overwritten, so the sort runs only when
        // some z changed.
        if (s.z != p.z) reorder = true;
        s.z = p.z;
    }
    if (reorder) {
        drawOrder_.resize(bones.size());
        for (size_t i = 0; i < bones.size(); ++i) drawOrder_[i] = int(i);
        // Lower z is drawn first; bones with equal z keep their list order.
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [this](int x, int y) { return pose_[size_t(x)].z < pose_[size_t(y)].z; });
    }
}

// The pointer leads into pose_, which the next computed pose overwrites and setData() refills:
// read it at once instead of keeping it.
const ArmatureNode::BoneState* ArmatureNode::boneState(std::string_view bone) const {
    if (!data_) return nullptr;
    int i = data_->boneIndex(bone);
    if (i < 0) return nullptr;
    if (poseDirty_) computePose();
    return &pose_[size_t(i)];
}

void ArmatureNode::draw(Renderer& r, const Affine& toWorld) {
    if (!data_ || data_->bones.empty()) return;
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    if (poseDirty_) computePose();
    Color3B tint = getDisplayedColor();
    bool grey = isGreyInTree();
    for (int i : drawOrder_) {
        const BoneState& s = pose_[size_t(i)];
        if (s.display < 0 || s.opacity <= 0) continue;
        const ArmatureImage& im = data_->images[size_t(s.display)];
        float w = im.rect.size.width, h = im.rect.size.height;
        // The pivot counts from the image's top left with y down, while bones have y up. A 40 x 20
        // image with pivot (10, 5) spans x -10..30 and y -15..5.
        float x0 = -im.pivot.x, x1 = w - im.pivot.x, y0 = im.pivot.y - h, y1 = im.pivot.y;
        Affine t = toWorld * s.transform;
        Quad q;
        q.corners[0] = t.apply({x0, y0});
        q.corners[1] = t.apply({x1, y0});
        q.corners[2] = t.apply({x1, y1});
        q.corners[3] = t.apply({x0, y1});
        auto a = uint8_t(std::lround(float(alpha) * s.opacity));
        if (a == 0) continue;
        r.drawTexture(data_->textures[size_t(im.sheet)], im.rect, q, Color4B(tint.r, tint.g, tint.b, a),
                      BlendFunc::alphaNonPremultiplied(), grey);
    }
}

}  // namespace eng

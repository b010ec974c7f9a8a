/*
 * Timed changes to nodes, and the manager that plays them frame by frame. A leaf action reads the
 * node's state in startWithTarget, then update turns a progress value t, nominally 0 to 1, into a
 * position, scale, colour and so on. Composites and easings own other actions and only remap t
 * before passing it down, so a whole tree runs from one step call. The manager keeps a list of
 * slots per target, steps the live ones and stops those that are done. Since a call-back may add,
 * remove or destroy things in the middle of that walk, ended slots are only marked, and a later
 * sweep takes them out.
 */
#include "engine/action.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/log.hpp"

namespace eng {

namespace {
// Actions live in size-classed blocks of their own, cut in the order they are
// made: the clones of one running action sit together, away from the nodes and
// with no allocator headers between, so a frame's walk over thousands of them
// reads less memory. Freed objects are reused by their size class; the blocks
// stay for the run.
class ActionPool {
public:
    // Sizes are rounded up to a multiple of 16 and served by class: 40 bytes give class 3, a block
    // of 48. From 369 bytes on the class would be 24 or more, so the request goes to the global
    // heap.
    void* allocate(size_t bytes) {
        size_t cls = (bytes + kGrain - 1) / kGrain;
        if (cls >= kClasses) return ::operator new(bytes);
        std::lock_guard lock(mutex_);
        // A free block stores the pointer to the next free one in its own first bytes, so the list
        // needs no memory of its own; the smallest block of 16 bytes has room for it.
        if (void* p = free_[cls]) {
            free_[cls] = *static_cast<void**>(p);
            return p;
        }
        size_t size = cls * kGrain;
        // When the chunk's tail is too short, it is given up and a new chunk begins. The old chunk
        // stays in chunks_, because live objects still sit in it.
        if (left_ < size) {
            chunks_.push_back(std::make_unique<unsigned char[]>(kChunk));
            next_ = chunks_.back().get();
            left_ = kChunk;
        }
        void* p = next_;
        next_ += size;
        left_ -= size;
        return p;
    }
    // The byte count must be the one given to allocate, since it alone decides between heap and
    // pool and picks the free list.
    void deallocate(void* p, size_t bytes) {
        size_t cls = (bytes + kGrain - 1) / kGrain;
        if (cls >= kClasses) return ::operator delete(p);
        std::lock_guard lock(mutex_);
        *static_cast<void**>(p) = free_[cls];
        free_[cls] = p;
    }

private:
    static constexpr size_t kGrain = 16, kClasses = 24, kChunk = 64 * 1024;
    std::mutex mutex_;
    void* free_[kClasses] = {};
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    // The part of the newest chunk not yet cut: next_ is its start and left_ its length in bytes.
    unsigned char* next_ = nullptr;
    size_t left_ = 0;
};
// Never destroyed: actions may go after every static.
ActionPool& actionPool() {
    static auto* pool = new ActionPool;
    return *pool;
}
template <class T>
std::shared_ptr<T> makeAction() {
    // The object and its reference counts share one allocation, so an action costs a single block.
    return std::allocate_shared<T>(ActionAllocator<T>());
}
}  // namespace

#ifdef __SANITIZE_ADDRESS__
// The sanitizer watches each object on its own.
void* allocateActionMemory(size_t bytes) { return ::operator new(bytes); }
void freeActionMemory(void* p, size_t) { ::operator delete(p); }
#else
// These two must stay a pair: memory taken by one goes back through the other with the same size,
// as the pool keeps no header that would tell it.
void* allocateActionMemory(size_t bytes) { return actionPool().allocate(bytes); }
void freeActionMemory(void* p, size_t bytes) { actionPool().deallocate(p, bytes); }
#endif

namespace {
template <class T>
std::shared_ptr<T> finite(const ActionPtr& a) {
    return std::static_pointer_cast<T>(a);
}
// A null action stays null, so wrappers around nothing can be cloned as well.
FiniteActionPtr cloneF(const FiniteActionPtr& a) { return a ? a->cloneFinite() : nullptr; }
// Gives null for a null action, for one whose reverse() gives null, and for a reverse that is not
// a finite action. The composites and easings take null to mean that they cannot be reversed
// either.
FiniteActionPtr reverseF(const FiniteActionPtr& a) {
    if (!a) return nullptr;
    return std::dynamic_pointer_cast<FiniteTimeAction>(a->reverse());
}
// Works in float so that b may lie below a: 200 to 100 at t 0.25 gives 175. The clamp is needed
// because easings may pass a t outside 0 to 1: 0 to 255 at t 1.1 would be about 280, which does
// not fit the byte.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    float v = a + (float(b) - float(a)) * t;
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

std::shared_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return std::static_pointer_cast<FiniteTimeAction>(clone());
}

// Setting the clock back lets the same object run again, which Repeat and RepeatForever rely on.
// The overrides below call this before they read the node.
void ActionInterval::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    elapsed_ = 0;
}

// Turns elapsed time into progress: 0.5 s of a 2 s action gives t 0.25. The last step is cut to
// exactly 1 however late the frame is, and an action without duration gets t 1 at its first step.
void ActionInterval::step(double dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? float(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    update(t);
}

// --- instants ----------------------------------------------------------------------

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = makeAction<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
ActionPtr CallFunc::clone() const { return create(fn_); }
void CallFunc::execute() {
    if (fn_) {
        auto fn = fn_;  // the call may stop this action
        fn();
    }
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = makeAction<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
ActionPtr CallFuncN::clone() const { return create(fn_); }
void CallFuncN::execute() {
    if (fn_) {
        // Called through a copy, so the function object outlives the call even if the call drops
        // this action.
        auto fn = fn_;
        fn(target_);
    }
}

std::shared_ptr<Show> Show::create() { return makeAction<Show>(); }
ActionPtr Show::clone() const { return create(); }
// The opposite is fixed, not remembered: reversing a Show hides the node even if it was visible
// before the Show ran.
ActionPtr Show::reverse() const { return Hide::create(); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() { return makeAction<Hide>(); }
ActionPtr Hide::clone() const { return create(); }
ActionPtr Hide::reverse() const { return Show::create(); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() { return makeAction<ToggleVisibility>(); }
ActionPtr ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

std::shared_ptr<Place> Place::create(Vec2 p) {
    auto a = makeAction<Place>();
    a->pos_ = p;
    return a;
}
ActionPtr Place::clone() const { return create(pos_); }
void Place::execute() {
    if (target_) target_->setPosition(pos_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = makeAction<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
ActionPtr RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// --- intervals ----------------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(double d) {
    // Only the duration is set. Inside a Sequence that is enough to hold back the next step.
    auto a = makeAction<DelayTime>();
    a->duration_ = d;
    return a;
}
ActionPtr DelayTime::clone() const { return create(duration_); }

std::shared_ptr<MoveBy> MoveBy::create(double d, Vec2 delta) {
    auto a = makeAction<MoveBy>();
    a->duration_ = d;
    a->delta_ = delta;
    return a;
}
ActionPtr MoveBy::clone() const { return create(duration_, delta_); }
ActionPtr MoveBy::reverse() const { return create(duration_, -delta_); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // start_ is the origin of the movement and previous_ the position this action last wrote;
    // update compares the node with the latter to notice moves made by others.
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile are kept (stacking), as a move "by" should.
    Vec2 cur = target_->getPosition();
    // Example: this action last wrote (10, 0) and another has since moved the node to (10, 5). The
    // difference (0, 5) goes into start_, so the next position keeps the other's move instead of
    // overwriting it.
    Vec2 diff = cur - previous_;
    start_ += diff;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(double d, Vec2 pos) {
    auto a = makeAction<MoveTo>();
    a->duration_ = d;
    a->end_ = pos;
    return a;
}
// Passes the goal, not delta_, which belongs to the start position of one particular run.
ActionPtr MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // The distance is worked out at each start, so a restarted action heads for the same goal from
    // wherever the node is. The goal itself shifts with moves made by others while it runs: from
    // (0, 0) to (100, 0), with a foreign move of (0, 5), it ends at (100, 5).
    delta_ = end_ - t->getPosition();
}

std::shared_ptr<ScaleTo> ScaleTo::create(double d, float s) { return create(d, s, s); }
std::shared_ptr<ScaleTo> ScaleTo::create(double d, float sx, float sy) {
    auto a = makeAction<ScaleTo>();
    a->duration_ = d;
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}
ActionPtr ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
// Writes an absolute scale each time, so unlike MoveBy it overrides scale changes made by others
// while it runs.
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(double d, float s) { return create(d, s, s); }
std::shared_ptr<ScaleBy> ScaleBy::create(double d, float sx, float sy) {
    auto a = makeAction<ScaleBy>();
    a->duration_ = d;
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}
ActionPtr ScaleBy::clone() const { return create(duration_, endX_, endY_); }
// The factors are inverted, 4 becoming 0.25. A factor of 0 has no inverse and stays 0, which
// avoids a division by zero.
ActionPtr ScaleBy::reverse() const {
    return create(duration_, endX_ != 0 ? 1 / endX_ : 0, endY_ != 0 ? 1 / endY_ : 0);
}
void ScaleBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    // Here endX_ and endY_ are factors, not final scales: a start of 2 with factor 3 gives a delta
    // of 4 and so ends at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

std::shared_ptr<RotateTo> RotateTo::create(double d, float deg) {
    auto a = makeAction<RotateTo>();
    a->duration_ = d;
    a->dst_ = deg;
    return a;
}
ActionPtr RotateTo::clone() const { return create(duration_, dst_); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Whole turns are dropped and the sign stays: 450 becomes 90 and -450 becomes -90. The first
    // update therefore writes an equivalent angle, not necessarily the number the node held.
    start_ = std::fmod(t->getRotation(), 360.0f);
    // Example: from 350 to 10 the difference is -340, which the correction below turns into +20,
    // so the node ends at 370. One turn at most is corrected: from 0 to 720 still leaves 360.
    diff_ = dst_ - start_;
    // The short way round.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(double d, float deg) {
    auto a = makeAction<RotateBy>();
    a->duration_ = d;
    a->delta_ = deg;
    return a;
}
ActionPtr RotateBy::clone() const { return create(duration_, delta_); }
ActionPtr RotateBy::reverse() const { return create(duration_, -delta_); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Taken without reduction, and delta_ is applied in full, so 720 degrees really are two turns.
    start_ = t->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(double d, uint8_t o) {
    auto a = makeAction<FadeTo>();
    a->duration_ = d;
    a->to_ = o;
    return a;
}
ActionPtr FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The fade begins at the opacity the node has now, whatever that is.
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp8(from_, to_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(double d) {
    auto a = makeAction<FadeIn>();
    a->duration_ = d;
    a->to_ = 255;
    return a;
}
ActionPtr FadeIn::clone() const { return create(duration_); }
// The reverse fades to 0, not back to the opacity the node had before the fade in.
ActionPtr FadeIn::reverse() const { return FadeOut::create(duration_); }

std::shared_ptr<FadeOut> FadeOut::create(double d) {
    auto a = makeAction<FadeOut>();
    a->duration_ = d;
    a->to_ = 0;
    return a;
}
ActionPtr FadeOut::clone() const { return create(duration_); }
ActionPtr FadeOut::reverse() const { return FadeIn::create(duration_); }

std::shared_ptr<TintTo> TintTo::create(double d, uint8_t r, uint8_t g, uint8_t b) {
    auto a = makeAction<TintTo>();
    a->duration_ = d;
    a->to_ = Color3B(r, g, b);
    return a;
}
ActionPtr TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (target_)
        target_->setColor(Color3B(lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)));
}

std::shared_ptr<TintBy> TintBy::create(double d, int dr, int dg, int db) {
    auto a = makeAction<TintBy>();
    a->duration_ = d;
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return a;
}
ActionPtr TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Clamping can make this inexact: 200 plus 100 stops at 255, and the reverse then arrives at 155.
ActionPtr TintBy::reverse() const { return create(duration_, -dr_, -dg_, -db_); }
void TintBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintBy::update(float t) {
    if (!target_) return;
    // Each value is computed anew from the starting colour, so rounding and clamping do not add up
    // over frames. From 200 with a change of 100, t 0.5 gives 250 and t 1 gives 255.
    auto ch = [t](uint8_t f, int d) { return uint8_t(std::clamp(int(std::lround(f + d * t)), 0, 255)); };
    target_->setColor(Color3B(ch(from_.r, dr_), ch(from_.g, dg_), ch(from_.b, db_)));
}

std::shared_ptr<Blink> Blink::create(double d, int blinks) {
    auto a = makeAction<Blink>();
    a->duration_ = d;
    // At least one blink, because update divides by this number.
    a->times_ = std::max(1, blinks);
    return a;
}
ActionPtr Blink::clone() const { return create(duration_, times_); }
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Remembered so that the blinking leaves the node as it found it, whether it runs to its end
    // or is stopped halfway.
    originalVisible_ = t->isVisible();
}
void Blink::stop() {
    // Done before the base class's stop, while the target is still at hand.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes an equal slice, hidden in its first half and visible in its second. With
    // two blinks the slice is 0.5: t 0.1 hides the node and t 0.3 shows it.
    float slice = 1.0f / times_;
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

std::shared_ptr<JumpBy> JumpBy::create(double d, Vec2 delta, float height, int jumps) {
    auto a = makeAction<JumpBy>();
    a->duration_ = d;
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return a;
}
ActionPtr JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the displacement is negated; the height stays, so the way back also hops upwards.
ActionPtr JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction of the current hop. With two jumps, t 0.25 gives 0.5, the top of the first hop.
    float frac = std::fmod(t * jumps_, 1.0f);
    // At the end no hop height may remain. This matters when an easing overshoots: t 1.05 with two
    // jumps would otherwise be 0.1 into a third hop.
    if (t >= 1) frac = 0;
    // 4 * f * (1 - f) is 0 at both ends of a hop and 1 in its middle, so height_ is the peak above
    // the straight line to the goal.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 cur = target_->getPosition();
    // Moves made by others are taken into the origin, as in MoveBy::update.
    start_ += cur - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<JumpTo> JumpTo::create(double d, Vec2 pos, float height, int jumps) {
    auto a = makeAction<JumpTo>();
    a->duration_ = d;
    a->end_ = pos;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return a;
}
ActionPtr JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    // Like MoveTo, the displacement is found at the start, so the jump lands on end_ unless others
    // move the node meanwhile.
    delta_ = end_ - t->getPosition();
}

// --- animation --------------------------------------------------------------------------

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, double delay, int loops) {
    auto a = makeAction<Animation>();
    a->frames = std::move(frames);
    a->delayPerUnit = delay;
    a->loops = std::max(1, loops);
    return a;
}

std::shared_ptr<Animate> Animate::create(const AnimationPtr& anim) {
    auto a = makeAction<Animate>();
    a->anim_ = anim;
    // The length is fixed here for all loops together; changing the animation's delay or frames
    // later does not change it. Without an animation the action lasts no time.
    a->duration_ = anim ? anim->duration() * anim->loops : 0;
    return a;
}
ActionPtr Animate::clone() const { return create(anim_); }
ActionPtr Animate::reverse() const {
    if (!anim_) return create(anim_);
    // The animation is shared with other Animate objects, so the frames are reversed in a copy.
    auto r = std::make_shared<Animation>(*anim_);
    std::reverse(r->frames.begin(), r->frames.end());
    return create(r);
}
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No frame has index -1, so the first update always sets one.
    lastIndex_ = -1;
    // A target that is not a Sprite leaves this null; the action then just lets its time pass.
    sprite_ = dynamic_cast<Sprite*>(t);
    if (sprite_) original_ = sprite_->getSpriteFrame();
}
void Animate::stop() {
    if (anim_ && anim_->restoreOriginalFrame && target_ && sprite_) sprite_->setSpriteFrame(original_);
    // Clearing the pointer keeps a second stop from putting the original frame back over a newer
    // one.
    sprite_ = nullptr;
    ActionInterval::stop();
}
void Animate::update(float t) {
    if (!target_ || !anim_ || anim_->frames.empty()) return;
    const size_t n = anim_->frames.size();
    const int loops = std::max(1, anim_->loops);
    // Progress counted in frames over all loops. With 4 frames and 2 loops, t 0.6 gives 4.8, index
    // 4, which is frame 0 of the second pass. At t 1 it gives 8, one past the end, so the next
    // step cuts it to 7, the last frame.
    double units = std::clamp(double(t), 0.0, 1.0) * double(n) * loops;
    size_t idx = size_t(units);
    if (idx >= n * size_t(loops)) idx = n * size_t(loops) - 1;
    idx %= n;
    // The sprite is touched only when the frame changes, not on each update.
    if (int(idx) != lastIndex_) {
        lastIndex_ = int(idx);
        if (sprite_) sprite_->setSpriteFrame(anim_->frames[idx]);
    }
}

// --- composites ------------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
    auto s = makeAction<Sequence>();
    double total = 0;
    s->actions_.reserve(actions.size());
    for (auto& a : actions) {
        // Null entries are skipped, so the list may hold gaps; with no entry left the duration is
        // 0.
        if (!a) continue;
        total += a->getDuration();
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = total;
    return s;
}
// True if any step, however deep, says so. The manager reads this once, in add, to decide whether
// the node must be held during a step.
bool Sequence::callsOut() const {
    for (auto& a : actions_)
        if (a->callsOut()) return true;
    return false;
}
ActionPtr Sequence::clone() const {
    std::vector<FiniteActionPtr> c;
    c.reserve(actions_.size());
    // The steps are cloned as well, since each keeps the state of its run; sharing them would let
    // two running sequences disturb each other.
    for (auto& a : actions_) c.push_back(cloneF(a));
    return create(std::move(c));
}
// Steps are reversed one by one and their order turned round: A, B becomes reverse B, reverse A.
// One step that cannot be reversed makes the whole result null.
ActionPtr Sequence::reverse() const {
    std::vector<FiniteActionPtr> c;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto r = reverseF(*it);
        if (!r) return nullptr;
        c.push_back(r);
    }
    return create(c);
}
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No step is started here. Each starts when its turn comes, so a MoveTo in second place
    // measures from where the first step left the node.
    current_ = 0;
    begin_ = 0;
    currentStarted_ = false;
}
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    // An index past the end marks the sequence as stopped; update checks for it after calling a
    // step, and a second stop finds no step to stop.
    current_ = actions_.size();
    ActionInterval::stop();
}
// Moves only forwards: if t falls again, as under an elastic easing, finished steps are not
// revisited.
void Sequence::update(float t) {
    Node* target = target_;
    // Some easings dip below 0, and time before the start has no step to go to. At t 1 the exact
    // duration replaces the product, free of rounding.
    double now = std::max(0.0, double(t) * duration_);
    if (t >= 1) now = duration_;
    // Finish every step whose end lies behind us, starting the next with the
    // time left over, so nothing drifts. A step may stop the whole sequence
    // (its call-back removes the node): then we stop too.
    while (current_ < actions_.size()) {
        // Example: steps of 1, 0 and 2 seconds at t 0.5 make now 1.5. The first step is finished,
        // the instant gets its single update(1), and the third starts and at once receives (1.5 -
        // 1) / 2 = 0.25.
        auto& a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        double d = a->getDuration();
        double end = begin_ + d;
        // At t 1 each remaining step is finished even if the summed ends differ from the duration
        // by a rounding error; otherwise a last call-back could be left out.
        bool finishes = now >= end || (t >= 1);
        if (!finishes) {
            float local = d > 0 ? float((now - begin_) / d) : 1.0f;
            a->update(std::clamp(local, 0.0f, 1.0f));
            return;
        }
        a->update(1.0f);
        if (current_ >= actions_.size()) return;  // stopped from inside
        a->stop();
        ++current_;
        begin_ = end;
        currentStarted_ = false;
        if (!target_) return;
    }
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
    auto s = makeAction<Spawn>();
    double d = 0;
    s->actions_.reserve(actions.size());
    for (auto& a : actions) {
        if (!a) continue;
        // The children run side by side, so the longest one sets the duration.
        d = std::max(d, a->getDuration());
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = d;
    return s;
}
bool Spawn::callsOut() const {
    for (auto& a : actions_)
        if (a->callsOut()) return true;
    return false;
}
ActionPtr Spawn::clone() const {
    std::vector<FiniteActionPtr> c;
    c.reserve(actions_.size());
    for (auto& a : actions_) c.push_back(cloneF(a));
    return create(std::move(c));
}
ActionPtr Spawn::reverse() const {
    std::vector<FiniteActionPtr> c;
    for (auto& a : actions_) {
        auto r = reverseF(a);
        if (!r) return nullptr;
        c.push_back(r);
    }
    return create(c);
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // One flag per child. stop and update index it, so they depend on this start having run.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(t);
}
// Stops only the children still running, then flags all of them, so that a repeated stop or an
// update still on the stack does not stop any twice.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}
void Spawn::update(float t) {
    double now = double(t) * duration_;
    // Progress is shared out by time: for children of 1 and 3 seconds, t 0.5 makes now 1.5, which
    // finishes the first and gives the second 0.5. The check of target_ ends the walk if a child's
    // action stopped this Spawn.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        float local = d > 0 ? float(std::min(1.0, now / d)) : 1.0f;
        if (t >= 1) local = 1;
        actions_[i]->update(local);
        // The flag goes up before the child's stop, so a stop of the whole Spawn from inside it
        // skips this child.
        if (local >= 1 && i < finished_.size()) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

std::shared_ptr<Repeat> Repeat::create(const FiniteActionPtr& inner, int times) {
    auto r = makeAction<Repeat>();
    r->inner_ = inner;
    r->times_ = std::max(1, times);
    r->duration_ = inner ? inner->getDuration() * r->times_ : 0;
    return r;
}
ActionPtr Repeat::clone() const { return create(cloneF(inner_), times_); }
ActionPtr Repeat::reverse() const {
    auto r = reverseF(inner_);
    return r ? create(r, times_) : nullptr;
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    completed_ = 0;
    if (inner_) inner_->startWithTarget(t);
}
void Repeat::stop() {
    // While passes remain, the inner action is started and must be stopped; after the last pass
    // update has already done so.
    if (inner_ && completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}
// The pass count also ends the action, so a stopped Repeat reads as done even if its time is not
// up.
bool Repeat::isDone() const { return completed_ >= times_ || ActionInterval::isDone(); }
void Repeat::update(float t) {
    if (!inner_ || !target_) return;
    double d = inner_->getDuration();
    double now = double(t) * duration_;
    // The number of passes that should be complete by now. For 4 passes of 0.5 s, t 0.6 makes now
    // 1.2 and the target 2; the rest, 0.2 / 0.5 = 0.4, goes to the third pass below. The small
    // addition keeps a quotient just under a whole number from losing a pass. A body without
    // duration runs all its passes in the first update.
    int target = d > 0 ? int(std::floor(now / d + 1e-9)) : times_;
    if (t >= 1) target = times_;
    while (completed_ < std::min(target, times_)) {
        inner_->update(1.0f);
        // The body's last update may have stopped this Repeat, which has then already stopped the
        // inner action.
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Each new pass starts from the node's present state, so a repeated MoveBy goes on from
        // where it arrived. After the last pass nothing is started that would need stopping.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_ && d > 0) inner_->update(float((now - completed_ * d) / d));
}

std::shared_ptr<RepeatForever> RepeatForever::create(const FiniteActionPtr& inner) {
    auto r = makeAction<RepeatForever>();
    r->inner_ = inner;
    return r;
}
ActionPtr RepeatForever::clone() const { return create(cloneF(inner_)); }
ActionPtr RepeatForever::reverse() const {
    auto r = reverseF(inner_);
    return r ? create(r) : nullptr;
}
void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    elapsed_ = 0;
    if (inner_) inner_->startWithTarget(t);
}
void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}
void RepeatForever::step(double dt) {
    if (!inner_ || !target_) return;
    double d = inner_->getDuration();
    // Without this branch the loop below would take nothing off elapsed_ and the final division
    // would be by zero.
    if (d <= 0) {
        // An instant body runs once per frame.
        inner_->update(1.0f);
        if (target_) inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // Whole passes that ended in this step, each starting with the previous one's leftover.
    int guard = 0;
    // Example: a body of 0.5 s with 1.2 s elapsed runs two whole passes and then gets 0.2 / 0.5 =
    // 0.4. The guard limits a very short body after a long frame to 10000 passes in one step; time
    // not used up stays in elapsed_.
    while (elapsed_ >= d && target_ && guard++ < 10000) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        elapsed_ -= d;
        inner_->startWithTarget(target_);
    }
    if (target_) inner_->update(float(elapsed_ / d));
}

// --- easings -----------------------------------------------------------------------------------

namespace easing {
// Runs below zero first, to about -0.1 near t 0.42, then climbs to 1, so the action briefly goes
// the wrong way before it sets off.
float backIn(float t) {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}
// The same curve turned about its middle, 1 - backIn(1 - t): it passes 1 by about 0.1 and settles
// back.
float backOut(float t) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// 2^-10 is about 0.00098, so subtracting 0.001 brings the start close to zero, and t 0 is set
// exactly. At t 1 the result is only 0.999; ActionEase::update does not ask the curve there.
float exponentialIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }
float exponentialOut(float t) { return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1; }
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A quarter period of shift makes the sine -1 at t 0, so the curve starts at 0 and then swings
    // around 1 with shrinking width. The period must not be 0.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * float(M_PI * 2) / period) + 1;
}
float rateIn(float t, float rate) { return std::pow(t, rate); }
// The root that undoes rateIn: with rate 2, t 0.5 gives 0.25 there and about 0.71 here.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
}  // namespace easing

void ActionEase::init(const FiniteActionPtr& inner) {
    inner_ = inner;
    // An easing takes as long as what it wraps; it changes only how the time is spread.
    duration_ = inner ? inner->getDuration() : 0;
}
void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}
void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}
// The inner action is driven by update alone, so its own clock does not advance. At the end it
// gets exactly 1 past the curve, so it reaches its goal even where the formula falls a little
// short. Before that the eased value may lie outside 0 to 1, which wrapped actions must bear.
void ActionEase::update(float t) {
    if (inner_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

// Defines create, clone and reverse of an easing without a parameter. The reverse pairs the
// reversed inner action with the curve Rev: for the back and sine pairs, Rev(t) is 1 - Name(1 -
// t), so the motion is played back as it went. An inner action that cannot be reversed gives null.
#define ENG_EASE_COMMON(Name, Rev)                                                   \
    std::shared_ptr<Name> Name::create(const FiniteActionPtr& inner) {               \
        auto e = makeAction<Name>();                                           \
        e->init(inner);                                                              \
        return e;                                                                    \
    }                                                                                \
    ActionPtr Name::clone() const { return create(cloneF(inner_)); }                 \
    ActionPtr Name::reverse() const {                                                \
        auto r = reverseF(inner_);                                                   \
        return r ? ActionPtr(Rev::create(r)) : nullptr;                              \
    }

ENG_EASE_COMMON(EaseBackIn, EaseBackOut)
float EaseBackIn::ease(float t) const { return easing::backIn(t); }
ENG_EASE_COMMON(EaseBackOut, EaseBackIn)
float EaseBackOut::ease(float t) const { return easing::backOut(t); }
ENG_EASE_COMMON(EaseBackInOut, EaseBackInOut)
float EaseBackInOut::ease(float t) const {
    // Each half is scaled by one half, which would also halve the dip; the larger s keeps it at
    // about 0.1.
    const float s = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
ENG_EASE_COMMON(EaseExponentialIn, EaseExponentialOut)
float EaseExponentialIn::ease(float t) const { return easing::exponentialIn(t); }
ENG_EASE_COMMON(EaseExponentialOut, EaseExponentialIn)
float EaseExponentialOut::ease(float t) const { return easing::exponentialOut(t); }
ENG_EASE_COMMON(EaseExponentialInOut, EaseExponentialInOut)
float EaseExponentialInOut::ease(float t) const {
    if (t == 0 || t == 1) return t;
    // Each half of the time gets its own formula, and both give 0.5 where they meet.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
}
ENG_EASE_COMMON(EaseSineIn, EaseSineOut)
float EaseSineIn::ease(float t) const { return -1 * std::cos(t * float(M_PI_2)) + 1; }
ENG_EASE_COMMON(EaseSineOut, EaseSineIn)
float EaseSineOut::ease(float t) const { return std::sin(t * float(M_PI_2)); }
ENG_EASE_COMMON(EaseSineInOut, EaseSineInOut)
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(float(M_PI) * t) - 1); }
// Names itself as its reverse, so the way back bounces at its end too rather than at its start.
ENG_EASE_COMMON(EaseBounceOut, EaseBounceOut)
float EaseBounceOut::ease(float t) const {
    // Four parabolas that meet at 1, each later one shallower: their low points are 0, 0.75,
    // 0.9375 and about 0.984. The shifts of t put each low point in the middle of its arc.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
#undef ENG_EASE_COMMON

// The same for easings with one number, stored in the field named by Param. Clone and reverse hand
// that number on unchanged.
#define ENG_EASE_P_COMMON(Name, Param, Rev)                                          \
    std::shared_ptr<Name> Name::create(const FiniteActionPtr& inner, float p) {      \
        auto e = makeAction<Name>();                                           \
        e->init(inner);                                                              \
        e->Param = p;                                                                \
        return e;                                                                    \
    }                                                                                \
    ActionPtr Name::clone() const { return create(cloneF(inner_), Param); }          \
    ActionPtr Name::reverse() const {                                                \
        auto r = reverseF(inner_);                                                   \
        return r ? ActionPtr(Rev::create(r, Param)) : nullptr;                       \
    }

ENG_EASE_P_COMMON(EaseIn, rate, EaseOut)
float EaseIn::ease(float t) const { return easing::rateIn(t, rate); }
ENG_EASE_P_COMMON(EaseOut, rate, EaseIn)
float EaseOut::ease(float t) const { return easing::rateOut(t, rate); }
ENG_EASE_P_COMMON(EaseInOut, rate, EaseInOut)
float EaseInOut::ease(float t) const {
    // With rate 2, t 0.25 becomes 0.5 and gives 0.125, while t 0.75 becomes 1.5 and gives 0.875:
    // the second half is the first one turned round.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
ENG_EASE_P_COMMON(EaseElasticIn, period, EaseElasticOut)
float EaseElasticIn::ease(float t) const {
    // The ends are returned as they are, since the swing has not quite died out at t 0.
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * float(M_PI * 2) / period);
}
ENG_EASE_P_COMMON(EaseElasticOut, period, EaseElasticIn)
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, period); }
ENG_EASE_P_COMMON(EaseElasticInOut, period, EaseElasticInOut)
float EaseElasticInOut::ease(float t) const {
    if (t == 0 || t == 1) return t;
    t *= 2;
    float p = period;
    float s = p / 4;
    // Now t runs from -1 to 1: growing swings before 0, shrinking ones after it, and both formulas
    // give 0.5 at the middle.
    t -= 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * float(M_PI * 2) / p);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * float(M_PI * 2) / p) * 0.5f + 1;
}
#undef ENG_EASE_P_COMMON

// --- manager -------------------------------------------------------------------------------------

ActionManager::SlotList::SlotList(SlotList&& o) noexcept
    : inline_(std::move(o.inline_)), heap_(o.heap_), size_(o.size_), cap_(o.cap_) {
    // The list moved from must forget its heap array, or both would delete it. A capacity of 1
    // stands for the slot in place.
    o.heap_ = nullptr;
    o.size_ = 0;
    o.cap_ = 1;
}

ActionManager::SlotList& ActionManager::SlotList::operator=(SlotList&& o) noexcept {
    if (this == &o) return *this;
    delete[] heap_;
    inline_ = std::move(o.inline_);
    heap_ = o.heap_;
    size_ = o.size_;
    cap_ = o.cap_;
    o.heap_ = nullptr;
    o.size_ = 0;
    o.cap_ = 1;
    return *this;
}

// The first slot lives in the list itself; the second moves both to the heap, and the capacity
// doubles from there: 1, 2, 4. Growth moves the slots, so a Slot reference does not survive a
// push.
void ActionManager::SlotList::push_back(Slot&& s) {
    if (size_ == cap_) {
        uint32_t cap = cap_ * 2;
        Slot* grown = new Slot[cap];
        Slot* old = data();
        for (uint32_t i = 0; i < size_; ++i) grown[i] = std::move(old[i]);
        delete[] heap_;
        heap_ = grown;
        cap_ = cap;
        // The slot in place is out of use once there is a heap array, so it must not hold on to an
        // action.
        inline_ = Slot{};
    }
    data()[size_++] = std::move(s);
}

// Closes up the live slots in their old order. Dead actions are handed to the caller instead of
// being released here, where a destructor calling back could find the list half moved.
void ActionManager::SlotList::sweep(std::vector<ActionPtr>& out) {
    Slot* d = data();
    uint32_t w = 0;
    for (uint32_t r = 0; r < size_; ++r) {
        if (d[r].dead) {
            out.push_back(std::move(d[r].action));
            continue;
        }
        if (w != r) d[w] = std::move(d[r]);
        ++w;
    }
    // The tail is reset so that no action is kept alive beyond the new size.
    for (uint32_t i = w; i < size_; ++i) d[i] = Slot{};
    size_ = w;
    // Back to the slot in place once one action is left: the frame's walk
    // should not follow a pointer per node for an action that ended long ago.
    if (heap_ && size_ <= 1) {
        // The last slot is moved out before its array is deleted.
        inline_ = size_ ? std::move(heap_[0]) : Slot{};
        delete[] heap_;
        heap_ = nullptr;
        cap_ = 1;
    }
}

ActionManager::~ActionManager() = default;

uint32_t ActionManager::indexFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? kNone : it->second;
}

// Returns 0 and does nothing without an action or a target. The action is started at once, but its
// first step waits for an update.
ActionId ActionManager::add(ActionPtr action, Node* target) {
    if (!action || !target) return 0;
    uint32_t i = indexFor(target);
    if (i == kNone) {
        i = uint32_t(elements_.size());
        elements_.emplace_back();
        elements_.back().target = target;
        byTarget_[target] = i;
    }
    ActionId id = next_++;
    action->startWithTarget(target);
    bool out = action->callsOut();
    // Looked up only after the start, because starting an action could add others and so move the
    // elements.
    Element& e = elements_[i];
    e.slots.push_back(Slot{std::move(action), id, epoch_, false, out});
    ++e.live;
    if (out) ++e.callsOut;
    byId_[id] = target;
    ++target->actionCount_;
    return id;
}

// Ends one live slot: marks it and corrects the counts, but leaves it in place so that indices in
// a running walk stay good. The slot must not be dead already, or the counts would be lowered
// twice.
void ActionManager::kill(uint32_t element, uint32_t slot) {
    Element& e = elements_[element];
    Slot& s = e.slots[slot];
    s.dead = true;
    --e.live;
    if (s.callsOut) --e.callsOut;
    // Only the first dead slot enters the element, so dirty_ holds each index once.
    if (e.deadSlots++ == 0) dirty_.push_back(element);
    byId_.erase(s.id);
    if (e.target) --e.target->actionCount_;
    // The slot keeps the action alive until the sweep; stopping it comes last,
    // since whatever it does must find the books already right.
    Action* a = s.action.get();
    // stop may run code that grows the arrays, so e and s are not used after it.
    a->stop();
}

// An id that has ended or was never given out is ignored.
void ActionManager::remove(ActionId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    uint32_t i = indexFor(it->second);
    if (i == kNone) return;
    Element& e = elements_[i];
    for (uint32_t j = 0; j < e.slots.size(); ++j) {
        if (e.slots[j].id == id && !e.slots[j].dead) {
            kill(i, j);
            break;
        }
    }
    // During an update the slots must not shift under the walk; update sweeps when it is through.
    if (!updating_) sweep();
}

// Removes only the first live match, the one added earliest; others with the same tag go on.
void ActionManager::removeByTag(int tag, Node* target) {
    uint32_t i = indexFor(target);
    if (i == kNone) return;
    Element& e = elements_[i];
    for (uint32_t j = 0; j < e.slots.size(); ++j)
        if (!e.slots[j].dead && e.slots[j].action->getTag() == tag) {
            remove(e.slots[j].id);
            return;
        }
}

void ActionManager::removeAllFromTarget(Node* target) {
    uint32_t i = indexFor(target);
    if (i == kNone) return;
    // Stopping an action may start others on the target; those stay.
    const uint32_t m = elements_[i].slots.size();
    for (uint32_t j = 0; j < m; ++j) {
        // A stop may have made the manager forget this target, and index i would then no longer be
        // its element.
        if (indexFor(target) != i) break;
        if (!elements_[i].slots[j].dead) kill(i, j);
    }
    if (!updating_) sweep();
}

// For a node that is going away: its actions are dropped without stop(), and the node itself, its
// actionCount_ included, is not touched.
void ActionManager::forgetTarget(Node* target) {
    uint32_t i = indexFor(target);
    if (i == kNone) return;
    Element& e = elements_[i];
    for (uint32_t j = 0; j < e.slots.size(); ++j) {
        Slot& s = e.slots[j];
        if (s.dead) continue;
        s.dead = true;
        byId_.erase(s.id);
        if (e.deadSlots++ == 0) dirty_.push_back(i);
    }
    e.live = e.callsOut = 0;
    // A null target marks the element as dead. update passes over it, and sweep does not count it
    // a second time.
    e.target = nullptr;
    byTarget_.erase(target);
    ++deadElements_;
    if (!updating_) sweep();
}

size_t ActionManager::countFor(const Node* target) const {
    uint32_t i = indexFor(target);
    return i == kNone ? 0 : elements_[i].live;
}

// The pointer is borrowed: it holds only as long as the manager or someone else keeps the action.
Action* ActionManager::getByTag(int tag, const Node* target) const {
    uint32_t i = indexFor(target);
    if (i == kNone) return nullptr;
    const Element& e = elements_[i];
    for (uint32_t j = 0; j < e.slots.size(); ++j)
        if (!e.slots[j].dead && e.slots[j].action->getTag() == tag) return e.slots[j].action.get();
    return nullptr;
}

// byId_ loses an entry as soon as its action ends, so this is right even before the sweep.
bool ActionManager::isRunning(ActionId id) const { return byId_.count(id) != 0; }

size_t ActionManager::count() const { return byId_.size(); }

void ActionManager::update(double dt) {
    updating_ = true;
    // Example: an action added between updates carries the epoch of the next one, say 7, and is
    // stepped with 0 there. One added during update 7 is not reached until update 8, where its
    // epoch is older and it gets the full dt.
    const uint32_t now = epoch_;
    // Elements made during this update wait for the next one; the arrays may
    // grow under a call-back, so entries are found again by index after each step.
    const uint32_t n = uint32_t(elements_.size());
    for (uint32_t i = 0; i < n; ++i) {
        Node* t = elements_[i].target;
        // Actions of a node that is not running keep their place and their time; they go on when
        // it runs again.
        if (!t || elements_[i].live == 0 || !t->isRunning()) continue;
        // Hold the node while a call-back may drop the last other reference to it.
        NodePtr keep;
        if (elements_[i].callsOut) keep = t->shared_from_this();
        // Fixed before the walk, so actions that a step adds to this node wait for the next
        // update.
        const uint32_t m = elements_[i].slots.size();
        for (uint32_t j = 0; j < m; ++j) {
            Slot& s = elements_[i].slots[j];
            if (s.dead) continue;
            // The object stays where it is when slots move, so this pointer remains good where s
            // may not.
            Action* a = s.action.get();
            // An action started since the last update begins its clock now.
            a->step(s.epoch == now ? 0.0 : dt);
            Element& e = elements_[i];
            if (e.target != t) break;  // the node went away inside the step
            // The step may have removed its own action already; killing it again would spoil the
            // counts.
            if (!e.slots[j].dead && a->isDone()) kill(i, j);
            if (elements_[i].target != t || !t->isRunning()) break;
        }
    }
    ++epoch_;
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    // A few dead elements are tolerated, so most frames without an ended action leave here.
    if (dirty_.empty() && deadElements_ < 16) return;
    std::vector<ActionPtr> trash;  // released last: their destructors may call back in
    for (uint32_t i : dirty_) {
        Element& e = elements_[i];
        e.slots.sweep(trash);
        e.deadSlots = 0;
        // A target with no live action gives up its element; its next action gets a new one.
        if (e.live == 0 && e.target) {
            byTarget_.erase(e.target);
            e.target = nullptr;
            ++deadElements_;
        }
    }
    // Emptied before the elements move, since its indices would point at the wrong ones
    // afterwards.
    dirty_.clear();
    // Closing the gaps moves every element after the first gap, so it waits
    // until a quarter of the array is dead.
    if (deadElements_ >= 16 && deadElements_ * 4 >= elements_.size()) {
        // With 100 elements, 16 dead are not enough, as 64 is below 100; 25 are. The live ones
        // move down in order, and byTarget_ is corrected for each one moved.
        uint32_t w = 0;
        for (uint32_t r = 0; r < elements_.size(); ++r) {
            if (!elements_[r].target) continue;
            if (w != r) {
                elements_[w] = std::move(elements_[r]);
                byTarget_[elements_[w].target] = w;
            }
            ++w;
        }
        elements_.resize(w);
        deadElements_ = 0;
    }
}

}  // namespace eng

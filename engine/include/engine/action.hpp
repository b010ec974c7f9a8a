#pragma once
// Timed node actions. Actions are templates: Node::runAction runs a clone, so
// one template may run on many nodes. Composite actions work on their total
// elapsed time, so a finished step hands its leftover time to the next one and
// sequences do not drift.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"

namespace eng {

// Actions and their lists are cut from blocks of their own (action.cpp), so the
// objects of a running action sit together and a frame walks less memory.
void* allocateActionMemory(size_t bytes);
void freeActionMemory(void* p, size_t bytes);
template <class T>
struct ActionAllocator {
    using value_type = T;
    ActionAllocator() = default;
    template <class U>
    ActionAllocator(const ActionAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateActionMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { freeActionMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ActionAllocator<U>&) const { return true; }
};

class Action {
public:
    virtual ~Action() = default;
    virtual ActionPtr clone() const = 0;
    // A new action that plays this one backwards, or null where none exists.
    virtual ActionPtr reverse() const { return nullptr; }
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances by dt seconds of the action's own time.
    virtual void step(double dt) = 0;
    Node* getTarget() const { return target_; }
    // Whether stepping this action can run outside code (a call-back), which
    // may destroy the node it runs on.
    virtual bool callsOut() const { return false; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    // Sets the state at normalised time t (0 start, 1 end; easings may overshoot).
    virtual void update(float t) = 0;
    ActionPtr clone() const override = 0;
    virtual std::shared_ptr<FiniteTimeAction> cloneFinite() const;

protected:
    double duration_ = 0;
};
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* t) override { FiniteTimeAction::startWithTarget(t); done_ = false; }
    bool isDone() const override { return done_; }
    void step(double) override { update(1); }
    void update(float t) override {
        if (!done_ && t >= 1) { done_ = true; execute(); }
    }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* t) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
};

// --- instants -----------------------------------------------------------------
class CallFunc : public ActionInstant {
public:
    bool callsOut() const override { return true; }
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void execute() override;

private:
    std::function<void()> fn_;
};
// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    bool callsOut() const override { return true; }
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    ActionPtr clone() const override;
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void execute() override;
};
class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void execute() override;
};
class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void execute() override;
};
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 p);
    ActionPtr clone() const override;
    void execute() override;

private:
    Vec2 pos_;
};
class RemoveSelf : public ActionInstant {
public:
    bool callsOut() const override { return true; }
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    ActionPtr clone() const override;
    void execute() override;

private:
    bool cleanup_ = true;
};

// --- intervals --------------------------------------------------------------------
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(double d);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(double d, Vec2 delta);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
};
class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(double d, Vec2 pos);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return nullptr; }
    void startWithTarget(Node* t) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(double d, float s);
    static std::shared_ptr<ScaleTo> create(double d, float sx, float sy);
    ActionPtr clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(double d, float s);
    static std::shared_ptr<ScaleBy> create(double d, float sx, float sy);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
};

class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(double d, float deg);
    ActionPtr clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float dst_ = 0, start_ = 0, diff_ = 0;
};
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(double d, float deg);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(double d, uint8_t opacity);
    ActionPtr clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(double d);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(double d);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(double d, uint8_t r, uint8_t g, uint8_t b);
    ActionPtr clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};
class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(double d, int dr, int dg, int db);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(double d, int blinks);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(double d, Vec2 delta, float height, int jumps);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};
class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(double d, Vec2 pos, float height, int jumps);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return nullptr; }
    void startWithTarget(Node* t) override;

private:
    Vec2 end_;
};

// --- frame animation ---------------------------------------------------------------
struct Animation {
    std::vector<SpriteFramePtr> frames;
    double delayPerUnit = 0.1;  // seconds per frame
    int loops = 1;
    bool restoreOriginalFrame = false;
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, double delay, int loops = 1);
    double duration() const { return frames.size() * delayPerUnit; }
};
using AnimationPtr = std::shared_ptr<Animation>;

class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(const AnimationPtr& anim);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    const AnimationPtr& getAnimation() const { return anim_; }
    // Index of the frame last shown, -1 before the first.
    int currentFrameIndex() const { return lastIndex_; }

private:
    AnimationPtr anim_;
    SpriteFramePtr original_;
    Sprite* sprite_ = nullptr;
    int lastIndex_ = -1;
};

// --- composites ----------------------------------------------------------------------
class Sequence : public ActionInterval {
public:
    bool callsOut() const override;
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> make(A... a) { return create({FiniteActionPtr(a)...}); }
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteActionPtr, ActionAllocator<FiniteActionPtr>> actions_;
    size_t current_ = 0;
    double begin_ = 0;  // start time of the current step
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    bool callsOut() const override;
    static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> make(A... a) { return create({FiniteActionPtr(a)...}); }
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteActionPtr, ActionAllocator<FiniteActionPtr>> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    bool callsOut() const override { return inner_ && inner_->callsOut(); }
    static std::shared_ptr<Repeat> create(const FiniteActionPtr& inner, int times);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

private:
    FiniteActionPtr inner_;
    int times_ = 1;
    int completed_ = 0;
};

class RepeatForever : public Action {
public:
    bool callsOut() const override { return inner_ && inner_->callsOut(); }
    static std::shared_ptr<RepeatForever> create(const FiniteActionPtr& inner);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;
    const FiniteActionPtr& inner() const { return inner_; }

private:
    FiniteActionPtr inner_;
    double elapsed_ = 0;
};

// --- easings: the wrapped action's time is bent by a curve ---------------------------
class ActionEase : public ActionInterval {
public:
    bool callsOut() const override { return inner_ && inner_->callsOut(); }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    const FiniteActionPtr& inner() const { return inner_; }

protected:
    void init(const FiniteActionPtr& inner);
    FiniteActionPtr inner_;
};

#define ENG_DECLARE_EASE(Name)                                                 \
    class Name : public ActionEase {                                           \
    public:                                                                    \
        static std::shared_ptr<Name> create(const FiniteActionPtr& inner);     \
        ActionPtr clone() const override;                                      \
        ActionPtr reverse() const override;                                    \
        float ease(float t) const override;                                    \
    };
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseBackInOut)
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseExponentialInOut)
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseBounceOut)
#undef ENG_DECLARE_EASE

#define ENG_DECLARE_EASE_P(Name, Param, Default)                                            \
    class Name : public ActionEase {                                                        \
    public:                                                                                 \
        static std::shared_ptr<Name> create(const FiniteActionPtr& inner, float p = Default); \
        ActionPtr clone() const override;                                                   \
        ActionPtr reverse() const override;                                                 \
        float ease(float t) const override;                                                 \
        float Param = Default;                                                              \
    };
ENG_DECLARE_EASE_P(EaseIn, rate, 2.0f)
ENG_DECLARE_EASE_P(EaseOut, rate, 2.0f)
ENG_DECLARE_EASE_P(EaseInOut, rate, 2.0f)
ENG_DECLARE_EASE_P(EaseElasticIn, period, 0.3f)
ENG_DECLARE_EASE_P(EaseElasticOut, period, 0.3f)
ENG_DECLARE_EASE_P(EaseElasticInOut, period, 0.3f)
#undef ENG_DECLARE_EASE_P

// The bare curves, for tests and for widgets that ease by hand.
namespace easing {
float backIn(float t);
float backOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float elasticOut(float t, float period);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
}  // namespace easing

// --- the manager that steps running actions -------------------------------------------
// Targets are kept in one contiguous array in the order they first ran an
// action, each with its actions in the order they were started, so a frame
// walks memory in order. Removals only mark; dead entries are swept when
// enough have gathered, never by a walk over every action each frame.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Takes an action already cloned for the target.
    ActionId add(ActionPtr action, Node* target);
    void remove(ActionId id);
    void removeByTag(int tag, Node* target);
    void removeAllFromTarget(Node* target);
    // The node is going away: forget it without touching it.
    void forgetTarget(Node* target);
    size_t countFor(const Node* target) const;
    Action* getByTag(int tag, const Node* target) const;
    bool isRunning(ActionId id) const;
    // Steps the actions of every node that is in the running scene.
    void update(double dt);
    size_t count() const;

private:
    struct Slot {
        ActionPtr action;
        ActionId id = 0;
        uint32_t epoch = 0;  // the update it was started before or during
        bool dead = false;
        bool callsOut = false;
    };
    // A short list with room for one action in place: most nodes run one.
    class SlotList {
    public:
        SlotList() = default;
        SlotList(SlotList&& o) noexcept;
        SlotList& operator=(SlotList&& o) noexcept;
        ~SlotList() { delete[] heap_; }
        Slot* data() { return heap_ ? heap_ : &inline_; }
        const Slot* data() const { return heap_ ? heap_ : &inline_; }
        uint32_t size() const { return size_; }
        Slot& operator[](uint32_t i) { return data()[i]; }
        const Slot& operator[](uint32_t i) const { return data()[i]; }
        void push_back(Slot&& s);
        // Moves the dead slots' actions into `out` and closes the gaps.
        void sweep(std::vector<ActionPtr>& out);

    private:
        Slot inline_;
        Slot* heap_ = nullptr;
        uint32_t size_ = 0, cap_ = 1;
    };
    struct Element {
        Node* target = nullptr;
        uint32_t live = 0;       // slots not dead
        uint32_t deadSlots = 0;  // dead slots not swept yet
        uint32_t callsOut = 0;   // live slots that may run outside code
        SlotList slots;
    };
    static constexpr uint32_t kNone = ~0u;
    uint32_t indexFor(const Node* target) const;
    // Marks one slot dead and stops its action (which may call out).
    void kill(uint32_t element, uint32_t slot);
    void sweepElement(uint32_t element, std::vector<ActionPtr>& trash);
    void sweep();

    std::vector<Element> elements_;
    std::unordered_map<const Node*, uint32_t> byTarget_;  // live elements only
    std::unordered_map<ActionId, const Node*> byId_;      // live actions only
    ActionId next_ = 1;
    uint32_t epoch_ = 0;
    bool updating_ = false;
    size_t deadElements_ = 0;
    std::vector<uint32_t> dirty_;  // elements holding dead slots, each once
};

}  // namespace eng

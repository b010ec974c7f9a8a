/*
 * Builds engine actions and runs them on the bound node, Action. The fixed sequences set a
 * starting state, run, and finish in a callback that stops the node's actions before anything else
 * begins. ActionEx() switches between two moves by means of the flag is, while Shake() and
 * afterSwing() call each other to keep a wobble going. Both the one-shot moves and the wobble read
 * times, so play() also changes the length of later Sequence() and reverse() moves.
 */
#include "Actions/NodeActions.hpp"

#include "engine/armature.hpp"
#include "engine/log.hpp"

using namespace eng;

std::shared_ptr<NodeActions> NodeActions::create(NodePtr node) {
    auto a = std::make_shared<NodeActions>();
    a->Action = std::move(node);
    a->times = 0.5;
    return a;
}

// The double is ignored; the duration stays at the 0.5 s set by create().
std::shared_ptr<NodeActions> NodeActions::createEx(NodePtr node, const std::string& kind, double, float angle, float x1,
                                                   float y1, float x2, float y2) {
    auto a = create(std::move(node));
    a->strName = kind;
    a->rot = angle;
    a->pointbegin1 = {x1, y1};
    a->pointbegin2 = {x2, y2};
    return a;
}

// Wraps a step so that it does nothing once this object is gone. The object must be owned by a
// shared_ptr, or the weak pointer is empty from the start.
FiniteActionPtr NodeActions::call(std::function<void(NodeActions&)> fn) {
    std::weak_ptr<NodeActions> self = weak_from_this();
    return CallFunc::create([self, fn] {
        if (auto s = self.lock()) fn(*s);
    });
}

// The angle counts only for RotateBy. The point is an offset for MoveBy and a position for MoveTo.
FiniteActionPtr NodeActions::CreateAction(const std::string& kind, double seconds, float angle, Vec2 point) const {
    if (kind == "RotateBy") return RotateBy::create(seconds, angle);
    if (kind == "MoveBy") return MoveBy::create(seconds, point);
    if (kind == "MoveTo") return MoveTo::create(seconds, point);
    if (kind == "FadeIn") return FadeIn::create(seconds);
    return nullptr;
}

void NodeActions::RepeatForeverPlay(const std::string& kind, double seconds, float angle, float x, float y) {
    auto a = CreateAction(kind, seconds, angle, {x, y});
    if (!a || !Action) return;
    action = RepeatForever::create(a);
    Action->runAction(action);
}

void NodeActions::RepeatForeverPlayReverse(const std::string& kind, double seconds, float angle, float x, float y) {
    auto a = CreateAction(kind, seconds, angle, {x, y});
    if (!a || !Action) return;
    auto back = std::dynamic_pointer_cast<FiniteTimeAction>(a->reverse());
    std::vector<FiniteActionPtr> steps{a};
    // An action whose reverse isn't a finite one is repeated forwards only.
    if (back) steps.push_back(back);
    action = RepeatForever::create(eng::Sequence::create(steps));
    Action->runAction(action);
}

void NodeActions::SequenceEx(const std::string& kind, double seconds, float angle, float x, float y,
                             FiniteActionPtr extra) {
    auto a = CreateAction(kind, seconds, angle, {x, y});
    // An unknown kind runs nothing, but clearing the flag makes the next ActionEx() call
    // reverse().
    if (!a) {
        is = false;
        return;
    }
    action = extra ? eng::Sequence::make(a, extra) : a;
    if (Action) Action->runAction(action);
}

void NodeActions::Sequence() {
    auto a = CreateAction(strName, times, rot, pointbegin1);
    if (!a) return;
    action = a;
    if (Action) Action->runAction(a);
    is = false;
}

// Not an undo of Sequence(): it runs the same kind of action with the second point. An action2 set
// beforehand is used in its place, once, as it is reset afterwards.
void NodeActions::reverse() {
    if (!action2) action2 = CreateAction(strName, times, rot, pointbegin2);
    if (!action2) return;
    if (Action) Action->runAction(action2);
    is = true;
    action2.reset();
}

void NodeActions::ActionEx() {
    if (is) Sequence();
    else reverse();
}

void NodeActions::Actions01() {
    if (!Action) return;
    Action->setScale(0);
    // An earlier run ends faded out, so full opacity has to be restored.
    Action->setOpacity(255);
    Action->stopAllActions();
    Action->runAction(eng::Sequence::make(ScaleTo::create(0.2, 1.5f), DelayTime::create(2), call([](NodeActions& s) {
        // Stopping must come before the new sequence, or it would stop that one too. The whole run
        // takes 0.2 + 2 + 1 = 3.2 s.
        s.Action->stopAllActions();
        s.Action->runAction(eng::Sequence::make(FadeOut::create(1), s.call([](NodeActions& t) {
            t.Action->setScale(0);
            t.Action->stopAllActions();
        })));
    })));
}

void NodeActions::Actions02() {
    if (!Action) return;
    Action->setScale(1.5f);
    Action->stopAllActions();
    Action->runAction(eng::Sequence::make(ScaleTo::create(0.2, 1.0f), call([](NodeActions& s) { s.Action->stopAllActions(); })));
}

void NodeActions::Actions03(Vec2 from, Vec2 to, std::function<void()> cb) {
    if (!Action) return;
    log(strfmt("NodeActions:Actions03 (%g, %g) -> (%g, %g)", from.x, from.y, to.x, to.y));
    Action->setOpacity(255);
    Action->setPosition(from);
    Action->stopAllActions();
    Action->runAction(eng::Sequence::make(MoveTo::create(0.8, to), DelayTime::create(0.5), FadeOut::create(0.2),
                                          call([cb](NodeActions& s) {
                                              // Actions are stopped before cb, so cb can start new
                                              // motion on the node. It comes after 0.8 + 0.5 + 0.2
                                              // = 1.5 s.
                                              s.Action->stopAllActions();
                                              if (cb) cb();
                                          })));
}

// Leaves actions already running alone at the start, but the final step stops them all.
void NodeActions::Actions04(double seconds, std::function<void()> cb) {
    if (!Action) return;
    Action->setOpacity(0);
    Action->runAction(eng::Sequence::make(FadeIn::create(seconds), call([cb](NodeActions& s) {
        s.Action->stopAllActions();
        s.Action->setOpacity(255);
        if (cb) cb();
    })));
}

void NodeActions::Actions06() {
    if (!Action) return;
    Action->stopAllActions();
    // Gives the pulse a fixed base; otherwise a restart halfway would pulse round whatever scale
    // was reached.
    Action->setScale(1);
    auto shrink = ScaleBy::create(1, 0.8f);
    auto grow = std::dynamic_pointer_cast<FiniteTimeAction>(shrink->reverse());
    action = RepeatForever::create(eng::Sequence::make(shrink, grow));
    Action->runAction(action);
}

void NodeActions::Actions07(std::function<void()> cb) {
    if (!Action) return;
    log("NodeActions:Actions07");
    Action->setOpacity(255);
    Action->stopAllActions();
    Action->runAction(eng::Sequence::make(DelayTime::create(2), FadeOut::create(0.2), call([cb](NodeActions& s) {
        s.Action->stopAllActions();
        if (cb) cb();
    })));
}

// Gets the wobble ready and starts nothing; Shake() must follow. The side of the next swing, kept
// in bflang, isn't reset.
void NodeActions::play() {
    times = 0.2;
    bend = false;
    if (!Action) return;
    Action->stopAllActions();
    Action->setRotation(0);
}

// Swings 15 degrees to one side and back, changing sides on each call. Each way takes times
// seconds.
void NodeActions::Shake() {
    if (!Action) return;
    float angle;
    if (bflang) {
        bflang = false;
        angle = 15;
    } else {
        bflang = true;
        angle = -15;
    }
    auto swing = RotateBy::create(times, angle);
    auto back = std::dynamic_pointer_cast<FiniteTimeAction>(swing->reverse());
    Action->runAction(eng::Sequence::make(swing, back, call([](NodeActions& s) { s.afterSwing(); })));
}

// Halves the time after each swing: 0.2, 0.1, 0.05, 0.025, 0.0125, 0.00625. The last is not above
// 0.01, so after six swings play() resets the node and the wobble starts afresh, unless bend is
// set.
void NodeActions::afterSwing() {
    Action->stopAllActions();
    if (times > 0.01) {
        times /= 2;
        Shake();
    } else if (!bend) {
        play();
        Shake();
    }
}

void NodeActions::RepeatForeverStop() {
    if (Action) Action->stopAllActions();
    // Bars a fresh round until play() clears it.
    bend = true;
}

void NodeActions::addBone(const std::string& name, const NodePtr& bone) {
    // Our armatures take their bones from the export alone: the call is only logged.
    if (dynamic_cast<ArmatureNode*>(Action.get()) && bone) log("NodeActions:addBone " + name);
}

/*
 * Spawns icons from a timer on a helper layer and sends each through a chain of actions:
 * runActions() makes it appear, fly() moves it in two hops and landed() removes it and counts it.
 * Spawning and landing overlap, and the burst ends when the landed count reaches the number
 * spawned. Timer and action callbacks hold weak pointers, since the host node may outlive this
 * object.
 */
#include "Actions/JumpAction.hpp"

#include <algorithm>
#include <cmath>

#include "UI/UiSeams.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"

using namespace eng;

std::shared_ptr<jumpAcrio> jumpAcrio::create(NodePtr host) {
    auto j = std::make_shared<jumpAcrio>();
    j->view = std::move(host);
    return j;
}

jumpAcrio::~jumpAcrio() {
    if (_layer && Engine::hasCurrent()) _layer->removeFromParent();
}

// Resets both counters, which startActions() doesn't do, so call this before each start.
void jumpAcrio::setActions(int itemId, Vec2 begin, Vec2 end, std::function<void()> onAllLanded, int tickCount,
                           std::function<void()> onSpawningDone) {
    if (ifRun) return;
    mode = itemId;
    beginPoint = begin;
    endPoint = end;
    callFuncs = std::move(onAllLanded);
    TotalFrame = tickCount;
    callBacks = std::move(onSpawningDone);
    runMout = 0;
    callControll = 0;
    _node.clear();
}

void jumpAcrio::startActions() {
    if (ifRun || !view) return;
    _layer = Layer::create();
    view->addChild(_layer);
    std::weak_ptr<jumpAcrio> self = weak_from_this();
    _layer->schedule([self](float) {
        if (auto s = self.lock()) s->runActions();
    }, 0.2);
    ifRun = true;
}

// Each hop height is a random whole number between 0.2 and 0.4 of the rise: a rise of 100 gives 20
// to 40, and one of -100 gives -40 to -20. The turning point has the target's y, so the second
// rise, and with it h2, is 0.
std::tuple<int, int, Vec2> jumpAcrio::getHeight() const {
    Vec2 turn{endPoint.x * 1.1f, endPoint.y};
    auto hop = [](double rise) {
        double h = 0.4 * rise;
        int lo = int(std::floor(std::min(h / 2, h))), hi = int(std::floor(std::max(h / 2, h)));
        return lo == hi ? lo : engine().random().randomInt(lo, hi);
    };
    int h1 = hop(double(endPoint.y) - beginPoint.y);
    int h2 = hop(double(endPoint.y) - turn.y);
    return {h1, h2, turn};
}

void jumpAcrio::runActions() {
    ++runMout;
    // The last tick only ends the spawning, so a tickCount of 5 shows four icons. That is why the
    // landed count is compared with TotalFrame - 1.
    if (runMout >= TotalFrame) {
        if (_layer) {
            _layer->stopAllActions();
            _layer->unscheduleAll();
            _layer->removeFromParent();
            _layer.reset();
        }
        auto done = callBacks;
        if (done) done();
        // Nothing left in flight (a burst of one tick shows no icon): it ends here.
        if (ifRun && callControll >= TotalFrame - 1) finish();
        return;
    }
    int id = runMout;
    auto info = UiSeams::instance().item(mode);
    auto icon = Sprite::create("CUI/game/ImageView/Stop/" + (info ? info->iconPng : std::string()));
    icon->setTag(id);
    _node[id] = icon;
    view->addChild(icon, 10);
    icon->setVisible(true);
    auto& rnd = engine().random();
    icon->setPosition(float(rnd.randomInt(int(beginPoint.x) - 50, int(beginPoint.x) + 50)),
                      float(rnd.randomInt(int(beginPoint.y) - 50, int(beginPoint.y) + 50)));
    icon->setScale(0.01f);
    icon->setOpacity(0);
    std::weak_ptr<jumpAcrio> self = weak_from_this();
    icon->runAction(Sequence::make(Spawn::make(ScaleTo::create(0.2, 1.0f), FadeIn::create(0.2)), DelayTime::create(0.6),
                                   CallFunc::create([self, id] {
                                       if (auto s = self.lock()) s->fly(id);
                                   })));
}

void jumpAcrio::fly(int id) {
    auto it = _node.find(id);
    if (it == _node.end()) return;
    auto [h1, h2, turn] = getHeight();
    // The two scalings share 0.65 s: with s1 at 0.30 the icon grows for 0.30 s and shrinks for
    // 0.35 s.
    double s1 = engine().random().randomInt(28, 35) / 100.0;
    auto a = Spawn::make(ScaleTo::create(s1, 1.5f), EaseOut::create(JumpTo::create(1.5, turn, float(h1), 1), 0.3f));
    auto b = Spawn::make(ScaleTo::create(0.65 - s1, 0.4f), EaseIn::create(JumpTo::create(0.1, endPoint, float(h2), 1), 0.1f));
    std::weak_ptr<jumpAcrio> self = weak_from_this();
    it->second->runAction(Sequence::make(a, b, CallFunc::create([self, id] {
                                             if (auto s = self.lock()) s->landed(id);
                                         })));
}

void jumpAcrio::landed(int id) {
    auto it = _node.find(id);
    if (it == _node.end()) return;
    // Holds the icon while the map's reference to it is erased.
    NodePtr icon = it->second;
    _node.erase(it);
    icon->removeFromParent();
    ++callControll;
    if (callControll == TotalFrame - 1) finish();
}

void jumpAcrio::finish() {
    ifRun = false;
    // ifRun is already false, so the callback may set up a new burst; the copy keeps the running
    // function intact when setActions() replaces callFuncs.
    auto cb = callFuncs;
    if (cb) cb();
}

void jumpAcrio::stopAction(bool callBack) {
    if (!ifRun) return;
    if (_layer) {
        _layer->removeFromParent();
        _layer.reset();
    }
    // The map is emptied first, so a late fly() or landed() finds no icon and returns.
    auto icons = std::move(_node);
    _node.clear();
    for (auto& [id, icon] : icons) icon->removeFromParent();
    ifRun = false;
    if (callBack && callFuncs) callFuncs();
}

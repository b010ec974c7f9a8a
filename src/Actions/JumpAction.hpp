#pragma once
// The reward burst: copies of an item's icon appear one after another round a
// start point, hop to a target point and vanish; a call-back comes when the
// last one lands (and another when spawning ends).
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "engine/node.hpp"

class jumpAcrio : public std::enable_shared_from_this<jumpAcrio> {
public:
    static std::shared_ptr<jumpAcrio> create(eng::NodePtr host);
    ~jumpAcrio();

    // Ignored while a burst runs.
    void setActions(int itemId, eng::Vec2 begin, eng::Vec2 end, std::function<void()> onAllLanded, int tickCount,
                    std::function<void()> onSpawningDone = {});
    void startActions();
    void runActions();
    // First hop height, second hop height and turning point.
    std::tuple<int, int, eng::Vec2> getHeight() const;
    // Removes the spawner and the icons in flight; with the flag, calls the
    // on-all-landed call-back.
    void stopAction(bool callBack = false);

    eng::NodePtr view;
    bool ifRun = false;
    int mode = 0;
    eng::Vec2 beginPoint, endPoint;
    int TotalFrame = 0;
    int runMout = 0;
    int callControll = 0;
    std::function<void()> callFuncs, callBacks;
    std::map<int, eng::NodePtr> _node;
    eng::NodePtr _layer;

private:
    void fly(int id);
    void landed(int id);
    void finish();
};

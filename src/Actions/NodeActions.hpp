#pragma once
// Ready-made motion for one bound node: fixed sequences (pop, shrink, glide
// and fade, fade-in, pulse, hold and fade), a damped wobble, and a toggle
// between two targets.
#include <functional>
#include <memory>
#include <string>

#include "engine/action.hpp"

class NodeActions : public std::enable_shared_from_this<NodeActions> {
public:
    static std::shared_ptr<NodeActions> create(eng::NodePtr node = nullptr);
    static std::shared_ptr<NodeActions> createEx(eng::NodePtr node, const std::string& kind, double unused, float angle,
                                                 float x1, float y1, float x2, float y2);

    // The node every sequence runs on.
    eng::NodePtr Action;
    double times = 0;
    bool bflang = false;
    bool bend = false;
    eng::ActionPtr action;
    eng::FiniteActionPtr action2;
    bool is = true;
    std::string strName;
    float rot = 0;
    eng::Vec2 pointbegin1, pointbegin2;

    void SetAction(eng::NodePtr node) { Action = std::move(node); }
    // "RotateBy", "MoveBy", "MoveTo" and "FadeIn"; any other kind gives nothing.
    eng::FiniteActionPtr CreateAction(const std::string& kind, double seconds, float angle, eng::Vec2 point) const;
    void RepeatForeverPlay(const std::string& kind, double seconds, float angle, float x, float y);
    void RepeatForeverPlayReverse(const std::string& kind, double seconds, float angle, float x, float y);
    void SequenceEx(const std::string& kind, double seconds, float angle, float x, float y,
                    eng::FiniteActionPtr extra = nullptr);
    void Sequence();
    void reverse();
    void ActionEx();
    void Actions01();
    void Actions02();
    void Actions03(eng::Vec2 from, eng::Vec2 to, std::function<void()> callback = {});
    void Actions04(double seconds, std::function<void()> callback = {});
    void Actions05(double seconds, std::function<void()> callback = {}) { Actions04(seconds, std::move(callback)); }
    void Actions06();
    void Actions07(std::function<void()> callback = {});
    void play();
    void Shake();
    void RepeatForeverStop();
    void addBone(const std::string& name, const eng::NodePtr& bone);

private:
    void afterSwing();
    eng::FiniteActionPtr call(std::function<void(NodeActions&)> fn);
};

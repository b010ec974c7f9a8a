#pragma once
// The tutorial spotlight: a dark node with a hole. A touch that begins inside
// the hole goes on to whatever lies below it; any other touch is swallowed
// and its moves and end go to the handlers.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input.hpp"
#include "engine/ui/clipping_node.hpp"
#include "engine/ui/draw_node.hpp"

class Mask {
public:
    struct Handlers {
        std::function<void(eng::Touch&)> began, moved, ended;
    };
    // Without a stencil: a circle of radius 100 at (1000, 100). Without a
    // mask node: a black layer of alpha 150 over the window.
    static std::shared_ptr<Mask> create(eng::NodePtr maskNode = nullptr, eng::NodePtr stencil = nullptr,
                                        std::optional<Handlers> handlers = std::nullopt);
    ~Mask();

    eng::DrawNodePtr drawCircle(std::optional<eng::Vec2> centre = std::nullopt, std::optional<float> radius = std::nullopt);
    // A rectangle b wide and 2a high around the centre.
    eng::DrawNodePtr drawRect(std::optional<eng::Vec2> centre = std::nullopt, std::optional<float> a = std::nullopt,
                              std::optional<float> b = std::nullopt);
    eng::DrawNodePtr drawPolygon(std::optional<std::vector<eng::Vec2>> points = std::nullopt);
    void destroy();
    // The even-odd crossing test against a polygon.
    static bool inside(const std::vector<eng::Vec2>& polygon, eng::Vec2 p);

    std::vector<eng::Vec2> points;
    eng::ClippingNodePtr clip;
    eng::DrawNodePtr draw;
    eng::NodePtr maskDisp;
    eng::TouchListenerPtr listener;
    eng::EventDispatcher* eventDispatcher = nullptr;

private:
    eng::DrawNodePtr useShape(std::vector<eng::Vec2> pts);
    std::optional<Handlers> handlers_;
};

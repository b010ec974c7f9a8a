#pragma once
// Shakes a node by eight offsets, one per 0.01 s step (at most one step a
// frame), for a given time; then stops the node's actions and puts it back.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/node.hpp"

class Shareke : public std::enable_shared_from_this<Shareke> {
public:
    static std::shared_ptr<Shareke> create() { return std::make_shared<Shareke>(); }
    // Amplitudes a, b, c, d give the offsets (a, -a, b, -b, c, -c, d, -d).
    void setAction(eng::NodePtr node, double seconds, std::function<void()> callback = {},
                   std::optional<std::array<float, 4>> amplitudes = std::nullopt);
    void PlayAction();
    void stopAction();
    // One step of the shake.
    void step();

    eng::NodePtr node;
    double Time = 0;
    int runFrame = 0;
    double runtime = 0;
    std::function<void()> callfun;
    std::array<float, 8> ShaderBoundbox{10, -10, -10, 10, -10, 10, 10, -10};
    float nodeX = 0, nodeY = 0;
    int steps = 0;
};

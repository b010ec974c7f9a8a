#pragma once
// Named UI actions. The prepared sequences are templates: running one runs a
// copy, so the same entry may run on several nodes at once.
#include <functional>
#include <string>

#include "engine/action.hpp"

namespace effectAction_config {

inline const std::string JELLY = "jelly";
inline const std::string JELLY2 = "jelly2";
inline const std::string BLINK = "blink";
inline const std::string EXPOUTL = "expOutL";
inline const std::string EXPOUTR = "expOutR";
inline const std::string POP = "pop";
inline const std::string SCALE_ONE_TO_ONE = "Scale1to1";

// (node, fromScale, toScale, seconds, callback): sets the node's scale at
// once and answers ScaleTo(toScale, seconds) followed by the callback; the
// caller runs it where it likes. Nothing without a node.
using ScaleFactory = std::function<eng::ActionPtr(eng::Node*, float, float, double, std::function<void()>)>;

struct Entry {
    eng::ActionPtr action;  // a prepared sequence
    ScaleFactory factory;   // "Scale1to1"
    explicit operator bool() const { return action || factory; }
};

// The entry of a name; an unknown name writes "can't find action:" + name.
Entry get_acction(const std::string& name);

// The "Scale1to1" factory itself.
eng::ActionPtr Scale1to1(eng::Node* node, float fromScale, float toScale, double seconds,
                         std::function<void()> callback = {});

}  // namespace effectAction_config

/*
 * Keeps named scale, blink and move effects in a table built on first use and looked up by
 * get_acction. An entry carries either a ready action or, for SCALE_ONE_TO_ONE, a factory that the
 * caller runs with its own node.
 */
#include "config/effectAction_config.hpp"

#include <map>

#include "engine/log.hpp"

namespace effectAction_config {

using namespace eng;

eng::ActionPtr Scale1to1(Node* node, float fromScale, float toScale, double seconds, std::function<void()> cb) {
    if (!node) return nullptr;
    // The start scale is set at once, before the returned action is run; cb, if given, is the last
    // step.
    node->setScale(fromScale);
    std::vector<FiniteActionPtr> steps{ScaleTo::create(seconds, toScale)};
    if (cb) steps.push_back(CallFunc::create(std::move(cb)));
    return Sequence::create(steps);
}

namespace {
// Built once; the engine runs copies, so sharing the templates is safe.
const std::map<std::string, Entry>& registry() {
    static const std::map<std::string, Entry> r = [] {
        std::map<std::string, Entry> m;
        m[JELLY].action = Sequence::make(ScaleTo::create(0.1, 0.8f), ScaleTo::create(0.05, 1.3f), ScaleTo::create(0.05, 1.0f));
        // Width and height move in opposite ways, 1.4 by 0.6 then 0.8 by 1.2, before settling at
        // 1.
        m[JELLY2].action = Sequence::make(ScaleTo::create(0.1, 1.4f, 0.6f), ScaleTo::create(0.05, 0.8f, 1.2f),
                                          ScaleTo::create(0.05, 1.0f, 1.0f));
        m[BLINK].action = Sequence::make(Blink::create(1, 5));
        m[EXPOUTL].action = Sequence::make(EaseExponentialOut::create(MoveTo::create(1, {400, 100})));
        m[EXPOUTR].action = Sequence::make(EaseExponentialOut::create(MoveTo::create(1, {400, 100})));
        // A template has no node to set a scale on, so a 0.001-second step shrinks it to 0 first.
        m[POP].action = Sequence::make(ScaleTo::create(0.001, 0.0f), ScaleTo::create(1, 1.3f), ScaleTo::create(0.05, 1.0f));
        m[SCALE_ONE_TO_ONE].factory = Scale1to1;
        return m;
    }();
    return r;
}
}  // namespace

Entry get_acction(const std::string& name) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        log("can't find action:" + name);
        // An unknown name gives a default Entry, not an exception.
        return {};
    }
    return it->second;
}

}  // namespace effectAction_config

/*
 * Plays the native side from a script: pay stores a request, and an answer, given by hand or by a
 * matching automatic rule, goes into a due list. The callback runs later, when the director's
 * frame poller calls deliver, so pay returns before its own answer arrives. The bridge in use is
 * held as an engine service.
 */
#include "engine/bridge.hpp"

#include "engine/engine.hpp"
#include "engine/lifetime.hpp"

namespace eng {

NativeBridge* nativeBridge() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().findService<NativeBridge>();
}

void setNativeBridge(std::shared_ptr<NativeBridge> bridge) { Engine::current().setService<NativeBridge>(std::move(bridge)); }

ScriptedNativeBridge::ScriptedNativeBridge() {
    if (Engine::hasCurrent()) {
        director_ = &Engine::current().director();
        engineLife_ = engineLifetime();
        pollerId_ = director_->addFramePoller([this] { deliver(); });
    }
}

ScriptedNativeBridge::~ScriptedNativeBridge() {
    // The poller captures this, so it must go before the bridge does. If the engine went first,
    // director_ points at nothing and is left alone.
    if (director_ && !engineLife_.expired()) director_->removeFramePoller(pollerId_);
}

void ScriptedNativeBridge::pay(const std::string& kind, const std::string& op, const std::string& t3,
                               const std::string& t4, const std::string& t5, Callback cb) {
    requests_.push_back({kind, op, t3, t4, t5, std::move(cb), false});
    for (auto& a : auto_)
        if (a.kind == kind && a.op == op) {
            // The first matching rule wins, so a later rule for the same kind and op has no
            // effect.
            queue(requests_.size() - 1, a.status, a.data);
            break;
        }
}

size_t ScriptedNativeBridge::unanswered() const {
    size_t n = 0;
    for (auto& r : requests_)
        if (!r.answered) ++n;
    return n;
}

void ScriptedNativeBridge::queue(size_t i, const std::string& status, const std::string& data) {
    // Marked when queued, not when delivered, so a second answer to the same request is refused in
    // between.
    requests_[i].answered = true;
    due_.push_back({requests_[i].cb, status, data});
}

bool ScriptedNativeBridge::answer(size_t i, const std::string& status, const std::string& data) {
    if (i >= requests_.size() || requests_[i].answered) return false;
    queue(i, status, data);
    return true;
}

bool ScriptedNativeBridge::answerNext(const std::string& status, const std::string& data) {
    for (size_t i = 0; i < requests_.size(); ++i)
        if (!requests_[i].answered) return answer(i, status, data);
    return false;
}

void ScriptedNativeBridge::setAutoAnswer(const std::string& kind, const std::string& op, const std::string& status,
                                         const std::string& data) {
    auto_.push_back({kind, op, status, data});
}

void ScriptedNativeBridge::deliver() {
    // An answer may send the next request (and answer it): only what is due now runs.
    auto due = std::move(due_);
    // A moved-from vector has no promised content, so it is emptied before callbacks queue new
    // answers in it.
    due_.clear();
    for (auto& d : due)
        if (d.cb) d.cb(d.status, d.data);
}

}  // namespace eng

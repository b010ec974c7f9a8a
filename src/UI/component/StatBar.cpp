/*
 * Animates loading bars one point per step, using actions found again by tag. fill replaces a fill
 * already running on the bar, and fillRow chains two of them, starting the second bar when the
 * first is done.
 */
#include "UI/component/StatBar.hpp"

#include <memory>

#include "engine/action.hpp"

namespace StatBar {
namespace {

// Tags of the two actions a bar may run for its row.
constexpr int kFillTag = 0x57A7;
constexpr int kFadeTag = 0x57A8;

// One point a frame until the next point would pass the target.
class FillAction : public eng::Action {
public:
    FillAction(float to, Step step, Done done) : to_(to), step_(std::move(step)), done_(std::move(done)) {}
    // The tag is copied too, so that stop and isFilling also find a clone.
    eng::ActionPtr clone() const override {
        auto a = std::make_shared<FillAction>(to_, step_, done_);
        a->setTag(getTag());
        return a;
    }
    bool isDone() const override { return finished_; }
    bool callsOut() const override { return true; }
    void step(double) override {
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(target_);
        if (finished_ || !bar) {
            finished_ = true;
            return;
        }
        // From 40 to 42.5 the bar shows 41 and 42; 43 would pass, so it lands on 42.5 and calls
        // done without a last step call. A bar already above the target drops straight to it.
        float p = bar->getPercent() + 1;
        if (p <= to_) {
            bar->setPercent(p);
            if (step_) step_(p);
            return;
        }
        bar->setPercent(to_);
        finished_ = true;
        // Copied: the callback may start another fill on this bar, which drops this action.
        auto done = done_;
        if (done) done();
    }

private:
    float to_;
    Step step_;
    Done done_;
    bool finished_ = false;
};

}  // namespace

// The replaced fill is dropped without its done callback being called.
void fill(eng::ui::LoadingBar& bar, float to, Step step, Done done) {
    bar.stopActionByTag(kFillTag);
    auto a = std::make_shared<FillAction>(to, std::move(step), std::move(done));
    a->setTag(kFillTag);
    bar.runAction(a);
}

void stop(eng::ui::LoadingBar& bar) { bar.stopActionByTag(kFillTag); }

bool isFilling(const eng::ui::LoadingBar& bar) { return bar.getActionByTag(kFillTag) != nullptr; }

void fillRow(const Row& row) {
    if (!row.current) return;
    auto& cur = *row.current;
    cur.stopActionByTag(kFadeTag);
    cur.setOpacity(120);
    // Matches the fill at 60 frames a second: a value of 90 takes 1.5 seconds for both.
    auto fade = eng::FadeIn::create(row.value / 60.0);
    fade->setTag(kFadeTag);
    cur.runAction(fade);
    cur.setPercent(0);
    // Held weakly, so a next bar destroyed during the first fill is skipped.
    std::weak_ptr<eng::ui::LoadingBar> next = row.next;
    fill(cur, row.value, row.onCurrent, [next, nextValue = row.nextValue, currentDone = row.currentDone,
                                          nextDone = row.nextDone] {
        if (currentDone) currentDone();
        if (auto n = next.lock()) fill(*n, nextValue, {}, nextDone);
    });
}

}  // namespace StatBar

/*
 * Keeps one tile's colour, sprite and neighbour links, animates it and removes it with a particle
 * burst. Setting the links also gathers the neighbours of the same colour; Search then empties
 * these lists while adding the cluster to the shared STAR_SAME_LIST, so the lists must be rebuilt
 * before another search. Slides, the idle pulse and the delayed pop all run as actions on the
 * view, and once pop has dropped the view those calls do nothing.
 */
#include "entity/Star.hpp"

#include <algorithm>

#include "core/AudioManager.hpp"
#include "core/LayerManager.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/UserManager.hpp"

std::vector<Star*> STAR_SAME_LIST;

namespace {
struct ColourRow {
    std::string word;
    eng::Color4B pop;
};
const std::array<ColourRow, Star::kColours>& colours() {
    static const std::array<ColourRow, Star::kColours> rows{{
        {"orange", {255, 255, 0, 255}},
        {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},
        {"blue", {85, 100, 255, 255}},
        {"purple", {160, 80, 200, 255}},
    }};
    return rows;
}
bool isColour(int t) { return t >= 1 && t <= Star::kColours; }

// A straight slide that ends exactly on its end point, whatever the frames
// made of it: one action where a move and a call-back would be two.
class CellSlide : public eng::ActionInterval {
public:
    static std::shared_ptr<CellSlide> create(double seconds, eng::Vec2 to) {
        auto a = std::make_shared<CellSlide>();
        a->duration_ = seconds;
        a->to_ = to;
        return a;
    }
    eng::ActionPtr clone() const override { return create(duration_, to_); }
    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        from_ = t->getPosition();
    }
    void update(float t) override {
        if (target_) target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
    }

private:
    eng::Vec2 from_, to_;
};
}  // namespace

const std::string& Star::colourWord(int type) {
    static const std::string none;
    return isColour(type) ? colours()[std::size_t(type - 1)].word : none;
}

eng::Color4B Star::popColour(int type) {
    return isColour(type) ? colours()[std::size_t(type - 1)].pop : eng::Color4B{255, 255, 255, 255};
}

std::shared_ptr<Star> Star::create() {
    auto s = std::make_shared<Star>();
    s->view = eng::Sprite::create(imagePath(1));
    return s;
}

void Star::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}

eng::Vec2 Star::getPosition() const { return view ? view->getPosition() : eng::Vec2{}; }

void Star::setTpye(int t) {
    if (!isColour(t)) {
        eng::log("Star: there is no colour " + std::to_string(t));
        return;
    }
    type = t;
    if (view) view->setTexture(imagePath(t));
}

void Star::setOnTaget() {
    if (view) view->setTexture(selectedImagePath(type));
}

void Star::move(int mode, int n) {
    if (!view) return;
    view->setScale(1);
    // This also cancels a pop still waiting from destroy, which is an action of the same view.
    view->stopAllActions();
    eng::Vec2 from = view->getPosition();
    if ((mode != 1 && mode != 2) || n == 0) return;  // nothing to move: the view stands where it is
    // Cells are 64 units apart: a fall of 3 from y 320 ends at y 128.
    eng::Vec2 by = mode == 1 ? eng::Vec2(0, -64.0f * float(n)) : eng::Vec2(-64.0f * float(n), 0);
    view->runAction(CellSlide::create(0.2, from + by));
}

void Star::breath() {
    if (!view) return;
    // An interrupted pulse may have left another scale; from 1, each round shrinks to 0.8 and
    // returns in two seconds.
    view->setScale(1);
    view->stopAllActions();
    view->runAction(eng::RepeatForever::create(
        eng::Sequence::make(eng::ScaleTo::create(1, 0.8f), eng::ScaleTo::create(1, 1.0f))));
}

void Star::setUDLF(int r, int c, Star* u, Star* d, Star* l, Star* ri) {
    row = r;
    col = c;
    up = u;
    down = d;
    left = l;
    right = ri;
    // Colours are compared now, so the neighbours must already have theirs; a later setTpye does
    // not refresh the list.
    FindList();
}

void Star::FindList() {
    STAR_LIST.clear();
    for (Star* n : {up, down, left, right})
        if (n && n->type == type) STAR_LIST.push_back(n);
}

void Star::Search(Grid* copy) {
    // The lists are shared with the nested searches: a search from a neighbour
    // may empty the rest of this one's list, which then ends.
    while (!STAR_LIST.empty()) {
        // Taking the neighbour out before the nested search is what ends the recursion. For two
        // cells A and B of one colour, A takes B, B takes A, and A's list is then empty.
        Star* n = STAR_LIST.pop_front();
        // A cell can be reached from several sides, so it is matched by its place and listed once.
        bool listed = std::any_of(STAR_SAME_LIST.begin(), STAR_SAME_LIST.end(),
                                  [n](const Star* s) { return s->row == n->row && s->col == n->col; });
        if (!listed) STAR_SAME_LIST.push_back(n);
        // The starting cell is cleared only when a neighbour leads back to it, so a cell without a
        // match keeps its value in the copy. Row 3, col 5 is entry [2][4].
        if (copy && n->row >= 1 && n->row <= 10 && n->col >= 1 && n->col <= 10)
            (*copy)[std::size_t(n->row - 1)][std::size_t(n->col - 1)] = 0;
        n->Search(copy);
    }
}

void Star::destroy(double delay) {
    if (!view) return;
    // A weak reference, so the waiting action does not keep the cell alive; if the cell is gone by
    // then, nothing pops.
    std::weak_ptr<Star> self = weak_from_this();
    view->runAction(eng::Sequence::make(eng::DelayTime::create(delay), eng::CallFunc::create([self] {
                                            if (auto s = self.lock()) s->pop();
                                        })));
}

void Star::pop() {
    if (!view) return;
    // Must come before the view goes, because the burst takes its place from the view and the
    // view's parent.
    RadiusMode1();
    if (UserManager::instance().getBgSongState()) AudioManager::instance().playEffect("sounds/pop.ogg", false);
    up = down = left = right = nullptr;
    // destroy runs this from an action of the view itself, so this extra reference keeps the
    // sprite alive until the function returns.
    auto keep = view;
    view->removeFromParent();
    view.reset();
}

void Star::RadiusMode1() {
    eng::ParticleDef d;
    d.texture = "CUI/star.png";
    d.duration = 0.2f;
    d.emissionRate = 200;
    d.maxParticles = 60;
    d.mode = eng::ParticleDef::Mode::Gravity;
    d.speed = 550;
    d.speedVar = 100;
    d.life = 0.5f;
    d.lifeVar = 0.1f;
    d.gravity = {0, -800};
    d.angle = 100;
    d.angleVar = 70;
    d.additive = false;
    d.startSize = 26;
    d.startSizeVar = 8;
    d.endSize = 10;
    d.endSpin = 0;
    d.endSpinVar = 1000;
    d.positionVar = {12, 12};
    eng::Color4B c = popColour(type);
    // The particle colours are passed on the 0 to 255 scale; start and end are equal, so the burst
    // keeps one colour.
    float rgba[4] = {float(c.r), float(c.g), float(c.b), float(c.a)};
    std::copy(rgba, rgba + 4, d.startColor);
    std::copy(rgba, rgba + 4, d.endColor);
    emitter = eng::ParticleSystem::createWithDef(d);
    emitter->setAutoRemoveOnFinish(true);
    eng::Layer* ui = LayerManager::exists() ? LayerManager::instance().get_layer_ui() : nullptr;
    eng::Vec2 at = getPosition();
    if (view && view->getParent()) at = view->getParent()->convertToWorldSpace(at);
    if (!ui) {
        eng::log("Star: there is no UI layer for the pop burst");
        return;
    }
    // The cell's place on the board, wherever the board stands on the screen.
    emitter->setPosition(ui->convertToNodeSpace(at));
    ui->addChild(emitter, 10);
}

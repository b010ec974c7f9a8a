/*
 * Finds the tutorial step that is due, leaves one control after another open to touch, and records
 * the step as done. The static half needs no dialog: panduan matches the saved step to a window
 * name, and seek tests its conditions and opens "guide", whose setshow starts the sub-steps. A
 * touch calls next, which draws the following hole or, after the last, hides the window; onhide
 * then advances the saved step. UserManager keeps the step and sub-step, so an interrupted guide
 * can resume. Battle steps also use a shared poll timer and pause or resume the battle.
 */
#include "UI/Dlg/DlgGuide.hpp"

#include <algorithm>
#include <cmath>

#include "GameEngineHelper.hpp"
#include "GameFireSence.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "core/Singleton.hpp"
#include "data/data_logPlayerConfigs.hpp"
#include "data/data_newHandConfig.hpp"
#include "data/data_newHandStepConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/BattleHud.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"
#include "utils/timer.hpp"

namespace {
// Marks the hand's bob so that drawSubStep and onhide can stop that one action.
constexpr int kNudgeTag = 3101;
// How far the hand bobs each way.
constexpr float kNudge = 20;
constexpr double kPollSeconds = 0.5;
// The usage-event row of a completed step.
constexpr int kStepDoneRow = 3;

// One poll for the whole run, shared by the check, the dialog and the HUD.
struct GuidePoll : Singleton<GuidePoll> {
    timer poll;
};

UserManager& user() { return UserManager::instance(); }

const NewHandStepConfig* stepRecord(int step) { return data_newHandStepConfigs().find(step); }

// A battle that a pause or a resume may touch: started and not yet ending.
GameSenceManager* runningBattle() {
    GameSenceManager* m = GameSenceManager::current();
    if (!m || !m->inBattle()) return nullptr;
    if (GameFireSence::exists() && GameFireSence::instance().isEnding()) return nullptr;
    return m;
}

void pauseBattle() {
    if (GameSenceManager* m = runningBattle()) m->gamePusefun();
}
void resumeBattle() {
    if (GameSenceManager* m = runningBattle()) m->gameContinuefun();
}
}  // namespace

// --- the check --------------------------------------------------------------------------

int DlgGuide::savedStep() {
    // The result runs from 1 to the number of steps plus one, and that extra value means the
    // tutorial is over. With 20 steps, a stored 0 gives 1 and a stored 57 gives 21, which panduan
    // turns away.
    int64_t s = user().getGuideId();
    return s < 1 ? 1 : int(std::min<int64_t>(s, int64_t(data_newHandStepConfigs().size()) + 1));
}

std::optional<std::string> DlgGuide::getWindosName(int code) {
    if (const char* name = guideWindowName(code)) return std::string(name);
    return std::nullopt;
}

void DlgGuide::panduan(const std::string& window) {
    const int step = savedStep();
    if (step > int(data_newHandStepConfigs().size())) return;  // the tutorial is over
    const NewHandStepConfig* r = stepRecord(step);
    if (!r || window.empty()) return;
    auto name = getWindosName(r->windows);
    if (!name || *name != window) return;
    seek(*r);
}

bool DlgGuide::condition(int kind, int arg) {
    switch (kind) {
        case 1: {
            GameDataManager::instance().setisWin(0);
            if (arg == 0) return true;
            // The saved step moves on, but the false answer ends seek, so the following step is
            // looked at by a later check and not in this one.
            user().setGuideId(savedStep() + 1);  // this step is passed over
            return false;
        }
        case 2:
            // At or above: a battle may lift the level past the one awaited.
            return UiSeams::instance().playerLevel() >= arg;
        case 3:
        case 6:
            return true;
        case 4: {
            // Only a HUD that was made has a magazine to read.
            auto hud = GameUIManager::instance().find_window("CGame");
            // A missing window gives a null pointer, which the cast passes on as null, so without
            // a HUD the condition does not hold.
            auto* calls = dynamic_cast<BattleHud*>(hud.get());
            return calls && calls->getBullet() <= arg;
        }
        case 5: {
            GameSenceManager* m = GameSenceManager::current();
            // The tests run left to right, so the fight's time is read only once a battle is on
            // and its object exists.
            return m && m->inBattle() && GameFireSence::exists() && GameFireSence::instance().m_fubenTime >= arg;
        }
        case 7: {
            // A bonus button leaves its bonus level's id as the checkpoint; a
            // step awaiting that button would otherwise never open and every
            // step after it would wait for ever.
            const int c = GameDataManager::instance().getCurrentCheckpoint();
            return c == arg || c == chooseLevel(arg).checkpoint;
        }
        default:
            eng::notice("DlgGuide: no condition " + std::to_string(kind));
            return false;
    }
}

void DlgGuide::seek(const NewHandStepConfig& step) {
    // The first condition that fails ends the check. The listed order matters because kind 1
    // changes saved data while being tested; a failing condition ahead of it prevents that change.
    for (const GuideCondition& c : step.Conditions)
        if (!condition(c.kind, c.arg)) return;
    closeTime();
    const NewHandConfig* overlay = data_newHandConfigs().find(step.id);
    if (!overlay || overlay->area.empty()) {
        eng::notice("DlgGuide: no overlay record for step " + std::to_string(step.id));
        return;
    }
    GameUIManager::instance().setshow_window("guide", overlay);
    // Has to follow the opening of the window: show hides the extra picture, which callBackStar
    // may switch on through add.
    callBackStar();
}

void DlgGuide::callBackStar() {
    const NewHandStepConfig* r = stepRecord(savedStep());
    if (!r || !r->callStar) return;
    // Code 1 pauses the battle; code 2 pauses it and shows the extra picture as well. With no
    // running battle the pause does nothing.
    if (*r->callStar == 1 || *r->callStar == 2) pauseBattle();
    if (*r->callStar == 2)
        if (auto d = GameUIManager::instance().find_window_as<DlgGuide>("guide")) d->add();
}

void DlgGuide::callBackEnd() {
    const NewHandStepConfig* r = stepRecord(savedStep());
    if (!r || !r->callEnd) return;
    // Whatever the code, the battle resumes; code 1 also restarts the poll that seek stopped, so
    // that the next battle step can be found.
    resumeBattle();
    if (*r->callEnd == 1) openTime();
}

// --- the poll ---------------------------------------------------------------------------

void DlgGuide::openTime() {
    timer& t = GuidePoll::instance().poll;
    // A repeated call leaves a running timer alone and so does not restart its half-second wait.
    if (!t.isIdle()) return;
    t.start(kPollSeconds, [](float) { DlgGuide::panduan("CGame"); });
}

bool DlgGuide::closeTime() {
    if (!GuidePoll::exists()) return false;
    timer& t = GuidePoll::instance().poll;
    const bool running = !t.isIdle();
    if (running) t.stop();
    return running;
}

bool DlgGuide::polling() { return GuidePoll::exists() && !GuidePoll::instance().poll.isIdle(); }

// --- placement ----------------------------------------------------------------------------

std::vector<eng::Vec2> DlgGuide::getpoints(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

DlgGuide::HandPlace DlgGuide::handPlace(int arrow, const eng::Rect& a, eng::Size hand, eng::Size screen) {
    const float x = a.origin.x, y = a.origin.y, w = a.size.width, h = a.size.height;
    // The room needed beside the hole is two nudges plus the hand's width: a hand 100 wide needs
    // 140. With the hole at x = 120, side 1 comes to -20, so the opposite side is tried.
    const float n = kNudge, reach = 2 * kNudge + hand.width, half = hand.height / 2;
    // Along the hole's edge the hand slides to stay on the screen.
    auto across = [half](float v, float limit) { return std::clamp(v, half, std::max(half, limit - half)); };
    // Side 1 is left of the hole, 2 right, 3 above and 4 below. The picture points left, so only
    // the right side needs no turn; the other rotations make the finger face the hole.
    auto place = [&](int side) -> HandPlace {
        switch (side) {
            case 1: return {{x - n, across(y + h / 2, screen.height)}, 180, {-n, 0}, 1};
            case 3: return {{across(x + w / 2, screen.width), y + h + n}, 270, {0, -n}, 3};
            case 4: return {{across(x + w / 2, screen.width), y - n}, 90, {0, n}, 4};
            default: return {{x + w + n, across(y + h / 2, screen.height)}, 0, {n, 0}, 2};
        }
    };
    // Whether the hand's whole bob, body included, stays on the screen.
    auto fits = [&](int side) {
        switch (side) {
            case 1: return x - reach >= 0;
            case 3: return y + h + reach <= screen.height;
            case 4: return y - reach >= 0;
            default: return x + w + reach <= screen.width;
        }
    };
    const int given = arrow >= 1 && arrow <= 4 ? arrow : 2;
    // Both tables are indexed by side code, so entry 0 is a filler. Arrow 1 tries the sides in the
    // order 1, 2, 3, 4, and arrow 4 tries 4, 3, 1, 2.
    const int opposite[] = {0, 2, 1, 4, 3};
    const int turned[] = {0, 3, 3, 1, 1};
    for (int side : {given, opposite[given], turned[given], opposite[turned[given]]})
        if (fits(side)) return place(side);
    // No side has room, so the requested one is used even though the hand may leave the screen.
    return place(given);
}

// --- the dialog -------------------------------------------------------------------------

DlgPtr DlgGuide::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgGuide>();
    // The window's colour layer, holding the layout, is the dimmed part of
    // the spotlight; the view is a clear layer holding the spotlight.
    d->buildView(row);
    d->dim_ = d->view;
    const eng::Size w = eng::director().getWinSize();
    auto view = eng::LayerColor::create({0, 0, 0, 0}, w.width, w.height);
    view->setIgnoreAnchorPointForPosition(false);
    view->setAnchorPoint({0.5f, 0.5f});
    d->dim_->setPosition(w.width / 2, w.height / 2);
    d->view = view;

    d->Hand = d->widget("Image_hand", d->Panel.get());
    d->ImageBack = d->widget("Image_57", d->Panel.get());
    d->text = d->widget<eng::ui::Text>("Label", d->ImageBack.get());
    d->Image = d->widget("Image_36", d->Panel.get());
    d->Image->setVisible(false);

    // The dialog owns the mask that receives these handlers; a shared pointer in them could form a
    // cycle that keeps both alive.
    std::weak_ptr<DlgGuide> self = d;
    Mask::Handlers h;
    h.began = [self](eng::Touch&) {
        if (auto s = self.lock()) s->next();
    };
    h.moved = [](eng::Touch&) {};
    h.ended = [](eng::Touch&) {};
    d->mask = Mask::create(d->dim_, nullptr, h);
    d->view->addChild(d->mask->clip);
    return d;
}

// The spotlight's own destructor takes its listener off a dispatcher that still runs.
DlgGuide::~DlgGuide() = default;

void DlgGuide::setshow(std::any d) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The caller must
    // pass exactly a const NewHandConfig*.
    const NewHandConfig* const* r = std::any_cast<const NewHandConfig*>(&d);
    record = r ? *r : nullptr;
    if (!record) {
        eng::log("DlgGuide: opened without an overlay record");
        return;
    }
    max = int(record->area.size());
    int64_t saved = user().getGuideIdIndex();
    index = saved < 0 || saved >= max ? 0 : int(saved);  // a stale resume point starts the step again
    // index counts the sub-steps already passed, and next adds one before drawing: with three
    // holes, a saved 1 reopens at hole 2.
    next();
    show();
}

void DlgGuide::show() {
    Dlgbase::show();
    setVisibleImage(false);
    // Each showing starts as unfinished, so a hide that does not come through next leaves the step
    // uncompleted.
    onHide = false;
}

void DlgGuide::setVisibleImage(bool on) {
    if (Image) Image->setVisible(on);
}

std::optional<eng::Rect> DlgGuide::hole() const {
    if (!record || index < 1 || index > int(record->area.size())) return std::nullopt;
    return record->area[size_t(index - 1)];
}

void DlgGuide::next() {
    if (!record) return;
    if (index < max) {
        // Saved before the increment, so the sub-step about to be drawn is the one to resume at.
        user().setGuideIdIndex(index);
        ++index;
        drawSubStep(index);
        return;
    }
    // callBackEnd reads the saved step and must run before onhide advances it. The flag below must
    // be set before the hide, because onhide uses it to tell a finished guide from an interrupted
    // one.
    callBackEnd();
    onHide = true;
    GameUIManager::instance().hide_window("guide");
}

void DlgGuide::drawSubStep(int i) {
    const size_t k = size_t(i - 1);
    setVisibleImage(false);

    const eng::Rect& a = record->area[k];
    auto clip = mask->clip;
    clip->removeFromParent();
    mask->drawPolygon(getpoints(a.origin.x, a.origin.y, a.size.width, a.size.height));
    view->addChild(clip);

    const eng::Size hs = Hand->getContentSize();
    const HandPlace p = handPlace(k < record->arrow.size() ? record->arrow[k] : 2, a,
                                  {hs.width * std::abs(Hand->getScaleX()), hs.height * std::abs(Hand->getScaleY())},
                                  eng::director().getWinSize());
    handPlaced = p;
    // The old bob repeats for ever and would keep pulling the hand back to the previous hole.
    Hand->stopActionByTag(kNudgeTag);
    Hand->setRotation(p.rotation);
    Hand->setPosition(p.at);
    // For a hole whose right edge is at x = 300, the hand rests at 320 and swings between 340 and
    // 300.
    auto nudge = eng::RepeatForever::create(eng::Sequence::make(eng::MoveTo::create(0.3, p.at + p.nudge),
                                                                eng::MoveTo::create(0.3, p.at - p.nudge)));
    nudge->setTag(kNudgeTag);
    Hand->runAction(nudge);

    const std::string info = k < record->info.size() ? record->info[k] : std::string();
    if (info.empty() || k >= record->frame.size()) {
        ImageBack->setVisible(false);
        return;
    }
    ImageBack->setVisible(true);
    GAMEENGINEHELPER::SetString_Engine(text.get(), info);
    const eng::Size b = ImageBack->getContentSize();
    // With a centred anchor this point is the bubble's top left corner: (100, 400) and a 200 by 80
    // bubble give the centre (200, 360).
    const eng::Vec2 f = record->frame[k];
    ImageBack->setPosition(f.x + b.width / 2, f.y - b.height / 2);
}

void DlgGuide::onhide(Callback callback, bool cleanup) {
    Hand->stopActionByTag(kNudgeTag);
    Dlgbase::onhide(std::move(callback), cleanup);
    record = nullptr;
    // An interrupted guide ends here with its step and sub-step still saved.
    if (!onHide) return;
    onHide = false;
    // After the last step this is one past the table, which panduan takes as the end.
    const int64_t step = int64_t(savedStep()) + 1;
    user().setGuideId(step);
    user().setGuideIdIndex(0);
    if (const LogPlayerConfig* row = data_logPlayerConfigs::find(kStepDoneRow))
        UiSeams::instance().addLog(row->logID_o, step);
}

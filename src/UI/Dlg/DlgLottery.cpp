/*
 * Runs a three-reel prize machine in two modes: from the menu, each reel is drawn for a free turn
 * or gold; after a battle, one press spins all three. onBtn_sm settles the cost, then onBtn_smEX
 * rolls the prize, credits it at once and works out how far the reel must travel. The per-frame
 * tick only plays that result: MoveOneByone shifts the cells until the target is reached, and
 * CLEnd shows the burst. The per-reel arrays are indexed from 1, and show must have laid out the
 * strips through showList before a draw.
 */
#include "UI/Dlg/DlgLottery.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "data/data_luckWinConfig.hpp"
#include "engine/engine.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {
const std::string kIcons = "CUI/game/ImageView/Stop/";
constexpr double kLightsEvery = 0.3;
constexpr double kDropSeconds = 0.3;
// The daily task that counts the menu's draws.
constexpr int kDrawsTask = 6;

UserManager& user() { return UserManager::instance(); }
}  // namespace

DlgPtr DlgLottery::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgLottery>();
    d->buildView(row);
    std::weak_ptr<DlgLottery> self = d;
    // Wraps an action so that it runs only while the dialog still exists. The dialog keeps the
    // button wrappers, so a shared pointer captured here could keep it alive for ever.
    auto call = [self](std::function<void(DlgLottery&)> fn) {
        return [self, fn] {
            if (auto s = self.lock()) fn(*s);
        };
    };
    eng::Node* panel = d->Panel.get();
    d->returnButton = d->wrapButton("Button_Clear_0", call([](DlgLottery& s) { s.FunButtleClear(); }), panel);
    eng::Node* bar = d->widget("ImageView_01_0", panel).get();
    for (const char* shop : {"Button_04", "Button_03"})
        d->shopButtons.push_back(d->wrapButton(shop, call([](DlgLottery& s) { s.onBtnShop(); }), bar));
    eng::Node* buttons = d->widget("Image_50", panel).get();
    const char* suffix[kReels] = {"", "_0", "_1"};
    for (int k = 1; k <= kReels; ++k) {
        // Both buttons of a reel lead to the same handler, which picks the rules by mode;
        // refresButton decides which of the two is seen.
        auto press = call([k](DlgLottery& s) { s.onBtn_sm(k); });
        d->startButtons[size_t(k)] = d->wrapButton(std::string("Button_52") + suffix[k - 1], press, buttons);
        d->spinButtons[size_t(k)] = d->wrapButton(std::string("Button_36") + suffix[k - 1], press, buttons);
    }
    d->IniterFont();
    d->initgLitter();
    d->initListView();
    return d;
}

void DlgLottery::IniterFont() {
    eng::Node* bar = widget("ImageView_01_0", Panel.get()).get();
    topBar = TopBar::find(*this, bar);
    shopPlaque = childAt(*this, bar, "ImageView_04");
    shopButton = childAt(*this, bar, "Button_03");
    spinning = childAt(*this, Panel.get(), "Panel_7");
    spinningInner = childAt(*this, spinning.get(), "Panel_8");
}

void DlgLottery::initgLitter() {
    eng::Node* machine = widget("Image_3", Panel.get()).get();
    lights[0] = childAt(*this, machine, "Image_12/Image_12_0");
    lights[1] = childAt(*this, machine, "Image_12_01/Image_12_0");
    luckBg = childAt<eng::ui::ImageView>(*this, machine, "luckBg");
}

void DlgLottery::initListView() {
    eng::Node* machine = widget("Image_3", Panel.get()).get();
    reelPanel = childAt<eng::ui::ScrollView>(*this, machine, "ScrollView_179");
    // The reels move by code alone, so the player must not be able to scroll them.
    reelPanel->setTouchEnabled(false);
    reelPanel->setInnerContainerSize(reelPanel->getContentSize());
    auto templ = childAt<eng::ui::ImageView>(*this, machine, "Image_35");
    templ->setTouchEnabled(false);
    templ->setVisible(false);
    // 33 cells, made once: a spin only moves, hides and shows them.
    for (int k = 1; k <= kReels; ++k) {
        showListView[size_t(k)].reserve(kPrizes);
        // The strips and reels built later hold plain pointers to these cells, so the cells must
        // not be moved or reallocated while the dialog lives.
        for (Cell& c : listLottoryPng[size_t(k)]) {
            c.node = std::static_pointer_cast<eng::ui::ImageView>(templ->clone());
            c.node->setTouchEnabled(false);
            c.node->setVisible(false);
            c.label = childAt<eng::ui::Text>(*this, c.node.get(), "Label_46");
            reelPanel->addChild(c.node);
        }
    }
}

// --- showing ------------------------------------------------------------------------

void DlgLottery::show() {
    Dlgbase::show();
    // Kept hidden until the start position and the pictures of the current mode are set.
    view->setVisible(false);
    eng::Size w = eng::director().getWinSize();
    if (postBattle()) {
        // Drops in from above the window.
        view->setPosition(w.width / 2, w.height * 2);
        view->setVisible(true);
        view->runAction(eng::EaseElasticOut::create(eng::MoveTo::create(kDropSeconds, {w.width / 2, w.height / 2})));
        shopPlaque->setVisible(false);
        shopButton->setVisible(false);
        luckBg->loadTexture("CUI/game/ImageView/choujiangdi2.png");
    } else {
        luckBg->loadTexture("CUI/game/ImageView/choujiangdi.png");
        shopPlaque->setVisible(true);
        shopButton->setVisible(true);
        view->setVisible(true);
    }
    spinning->setVisible(false);
    spinningInner->setVisible(true);
    AudioManager::instance().playBackgroundMusic(std::string("sounds/LuckBG.mp3"), true);
    setFont();
    setLitter();
    showList();
    std::weak_ptr<DlgLottery> self = std::static_pointer_cast<DlgLottery>(shared_from_this());
    if (Dialage* tip = diale())
        tip->setCallFuncs([self](int id) {
            if (auto s = self.lock()) s->diaBtnEntenr(id);
        });
}

void DlgLottery::setFont() { topBar.refresh(); }

void DlgLottery::diaBtnEntenr(int) { setFont(); }

void DlgLottery::setLitter() {
    // show can run again on the same dialog; a second timer left running would flip the lamps
    // twice as often.
    if (lightsTick_) view->unschedule(lightsTick_);
    std::weak_ptr<DlgLottery> self = std::static_pointer_cast<DlgLottery>(shared_from_this());
    lightsTick_ = view->schedule(
        [self](float) {
            // Each lamp flips from its own state, so two that start out opposite keep alternating.
            if (auto s = self.lock())
                for (auto& l : s->lights) l->setVisible(!l->isVisible());
        },
        float(kLightsEvery));
}

// The mode selects the table: the post-battle wheels and the menu wheels have separate records
// under the same numbers. A wheel without a record gives null, which callers must test.
const std::vector<WheelEntry>* DlgLottery::prizesOf(int wheel) const {
    if (postBattle()) {
        const LuckWinConfig* r = data_luckWinConfigs().find(wheel);
        return r ? &r->rewardProbability : nullptr;
    }
    const LuckConfig* r = data_luckConfigs().find(wheel);
    return r ? &r->rewardProbability : nullptr;
}

const std::vector<std::string>* DlgLottery::iconsOf(int wheel) const {
    if (postBattle()) {
        const LuckWinConfig* r = data_luckWinConfigs().find(wheel);
        return r ? &r->iconpng : nullptr;
    }
    const LuckConfig* r = data_luckConfigs().find(wheel);
    return r ? &r->iconpng : nullptr;
}

void DlgLottery::showList() {
    for (int k = 1; k <= kReels; ++k) {
        const auto* prizes = prizesOf(k);
        const auto* icons = iconsOf(k);
        if (!prizes) eng::notice("Lottery: wheel " + std::to_string(k) + " has no record; its reel shows nothing");
        for (int j = 1; j <= kPrizes; ++j) {
            Cell& c = listLottoryPng[size_t(k)][size_t(j - 1)];
            // A record with too few entries leaves the remaining cells with item 0, amount 0 and
            // the label "x0".
            const WheelEntry* e = prizes ? nth(*prizes, j) : nullptr;
            const std::string* icon = icons ? nth(*icons, j) : nullptr;
            c.ids = j;
            c.type = e ? e->item : 0;
            c.mout = e ? e->amount : 0;
            if (icon) c.node->loadTexture(kIcons + *icon);
            GAMEENGINEHELPER::SetString_Engine(c.label.get(), "x" + std::to_string(c.mout));
            c.node->setVisible(false);
        }
        prizeListView[size_t(k)] = getRandlist(k);
        auto& reel = showListView[size_t(k)];
        reel.clear();
        // The first five cells of the strip fill the rows from the top down, so the front of the
        // reel list is the highest cell and the back is the next to leave.
        for (int pos = 1; pos <= 5; ++pos) {
            Cell* c = prizeListView[size_t(k)][size_t(pos - 1)];
            c->node->setVisible(true);
            c->node->setPosition(kReelX[k - 1], kRowY[pos - 1]);
            reel.push_back(c);
        }
        // The zero-based strip index of the cell that entered last. Cells 0 to 4 are on show, so
        // the next one to enter is cell 5.
        circulation[size_t(k)] = 4;
    }
    TotalFrame.fill(0);
    runToFrame.fill(0);
    result.fill(nullptr);
    if (postBattle()) {
        preFree = user().getZPANFirst();
        // A list saved short reads the first-run spin for the places it lacks.
        if (preFree.size() < size_t(kReels)) preFree.resize(size_t(kReels), 1);
    }
    refresButton();
    startRun.fill(false);
    // One tick a frame, from this show until the window is hidden.
    if (tick_) view->unschedule(tick_);
    std::weak_ptr<DlgLottery> self = std::static_pointer_cast<DlgLottery>(shared_from_this());
    tick_ = view->schedule(
        [self](float) {
            if (auto s = self.lock()) s->tick();
        },
        0);
}

std::vector<DlgLottery::Cell*> DlgLottery::getRandlist(int wheel) {
    auto& cells = listLottoryPng[size_t(wheel)];
    std::vector<int> pool;
    for (int j = 1; j <= kPrizes; ++j) pool.push_back(j);
    std::vector<Cell*> strip;
    auto& rnd = eng::engine().random();
    // The last number of the pool, prize 11, is never picked.
    for (int i = 1; i < kPrizes; ++i) {
        int at = rnd.randomInt(1, int(pool.size()) - 1);
        strip.push_back(&cells[size_t(pool[size_t(at - 1)] - 1)]);
        pool.erase(pool.begin() + (at - 1));
    }
    // Prize 11 goes to position 4 of the strip, the same row in which a finished spin leaves its
    // prize, so it is the one lined up before the first spin.
    strip.insert(strip.begin() + 3, &cells[size_t(kPrizes - 1)]);
    return strip;
}

void DlgLottery::refresButton() {
    if (postBattle()) {
        for (int k = 1; k <= kReels; ++k) {
            startButtons[size_t(k)]->button->setVisible(false);
            // Only the middle button is offered after a battle; onBtn_sm lets it spin the outer
            // reels too.
            spinButtons[size_t(k)]->button->setVisible(k == 2);
            childAt(*this, spinButtons[size_t(k)]->button.get(), "Label_49")->setVisible(false);
        }
        return;
    }
    for (int k = 1; k <= kReels; ++k) {
        eng::Node* start = startButtons[size_t(k)]->button.get();
        start->setVisible(true);
        spinButtons[size_t(k)]->button->setVisible(false);
        // This count is read again at the start of each draw, after the turn has been deducted, so
        // the caption changes from free to priced when the last free turn goes.
        const bool free = user().getLockmout(k) > 0;
        auto tag = childAt(*this, start, "Image_55");
        GAMEENGINEHELPER::SetString_Engine(childAt<eng::ui::Text>(*this, start, "Label_54").get(),
                                           free ? "免费获取" : "立即获取");
        tag->setVisible(!free);
        const LuckConfig* wheel = data_luckConfigs().find(k);
        if (!free)
            GAMEENGINEHELPER::SetString_Engine(childAt<eng::ui::Text>(*this, tag.get(), "Label_54").get(),
                                               std::to_string(wheel ? wheel->buyGold : 0));
    }
}

// --- draws ----------------------------------------------------------------------------

int DlgLottery::freeSpin(int wheel) const {
    return wheel >= 1 && size_t(wheel) <= preFree.size() ? preFree[size_t(wheel - 1)] : 0;
}

void DlgLottery::onBtn_sm(int k) {
    // A reel that is still turning ignores presses; otherwise its target would change in mid-spin.
    if (k < 1 || k > kReels || startRun[size_t(k)]) return;
    const auto* prizes = prizesOf(k);
    if (!prizes || prizes->empty()) {
        eng::notice("Lottery: wheel " + std::to_string(k) + " has no prizes; nothing drawn");
        return;
    }
    if (postBattle()) {
        if (freeSpin(k) <= 0) return;
        // The spin used and the prizes it brings are one committed write.
        user().batch([&] {
            preFree[size_t(k - 1)] -= 1;
            user().setZPANFirst(preFree);
            // Reel 2 carries the other two along, and only its own spin count goes down.
            if (k == 2) {
                onBtn_smEX(1);
                onBtn_smEX(3);
            }
            onBtn_smEX(k);
        });
        return;
    }
    if (user().getLockmout(k) <= 0) {
        const LuckConfig* wheel = data_luckConfigs().find(k);
        const int price = wheel ? wheel->buyGold : 0;
        std::weak_ptr<DlgLottery> self = std::static_pointer_cast<DlgLottery>(shared_from_this());
        // Gold bricks are spent at once, so the price and the prize go to the store together.
        user().batch([&] {
            GameCom::instance().Goldmode(2, price, [self, k](const std::string& code, const std::string&) {
                auto s = self.lock();
                // Any code but "1" ends here without a draw, as does a dialog that has gone in the
                // meantime.
                if (!s || code != "1") return;
                // The bar is refreshed after payment but before the prize is credited, so it shows
                // the price gone without giving the result away.
                s->setFont();
                s->onBtn_smEX(k);
            });
        });
        return;
    }
    // The free turn and the prize it brings belong to one batch, so neither is written without the
    // other.
    user().batch([&] {
        user().setluckmout(k, user().getLockmout(k) - 1);
        onBtn_smEX(k);
    });
}

int DlgLottery::prizeOfRoll(const std::vector<WheelEntry>& prizes, int r) {
    if (prizes.empty()) return 0;
    // Weights are added up until the sum passes the roll. With 1000, 2500 and 6500, a roll of 999
    // gives prize 1, 1000 to 3499 give prize 2, and 3500 upward gives prize 3. Negative weights
    // count as zero.
    int total = 0;
    for (size_t i = 0; i < prizes.size(); ++i) {
        total += std::max(0, prizes[i].tenThousandths());
        if (total > r) return int(i) + 1;
    }
    // When the weights add up to less than 10000, the rolls left over go to the last prize.
    return int(prizes.size());
}

int DlgLottery::GenResults(int wheel) {
    const auto* prizes = prizesOf(wheel);
    // Zero means no prize; real prizes count from 1.
    if (!prizes) return 0;
    return prizeOfRoll(*prizes, eng::engine().random().randomInt(0, 9999));
}

void DlgLottery::onBtn_smEX(int k) {
    refresButton();
    TotalFrame[size_t(k)] = runToFrame[size_t(k)] = 0;
    result[size_t(k)] = nullptr;
    // A burst removes itself from the screen when it ends, but this pointer still holds it and is
    // dropped before the next spin.
    if (auto& e = emitter[size_t(k)]) {
        e->removeFromParent();
        e.reset();
    }
    // One sound handle serves all the reels, so starting another reel replaces the rolling sound
    // instead of layering it.
    AudioManager::instance().stopEffect(Auid);
    Auid.reset();

    const int prize = GenResults(k);
    auto& strip = prizeListView[size_t(k)];
    auto at = std::find_if(strip.begin(), strip.end(), [prize](Cell* c) { return c->ids == prize; });
    if (prize == 0 || at == strip.end()) {
        eng::log("Lottery: reel " + std::to_string(k) + " drew no prize");
        return;
    }
    const int N = kPrizes, p = int(at - strip.begin()) + 1, c = circulation[size_t(k)];
    // c is a zero-based index and p a position from 1. The spin makes two full turns plus the way
    // to the prize, 22 to 33 cells in all. With c = 4 and p = 7 the target is 25 and the reel
    // stops after 27 cells: (4 + 27) mod 11 puts index 9 on top, which leaves index 6, position 7,
    // in the fourth row.
    TotalFrame[size_t(k)] = c <= p ? 2 * N + (p - c) : 2 * N + (N - c) + p;
    result[size_t(k)] = *at;
    // Credited before the reel moves, so leaving during the spin does not cost the player the
    // prize.
    Account((*at)->type, (*at)->mout);
    Auid = AudioManager::instance().playEffect("sounds/LuckRoll.mp3");
    spinning->setVisible(true);
    spinningInner->setVisible(false);
    startRun[size_t(k)] = true;
}

void DlgLottery::Account(int item, int amount) { GameCom::instance().addProp(item, amount); }

// --- reels ------------------------------------------------------------------------------

float DlgLottery::speedOf(int n, int T) {
    // n counts cells that have left the reel, not screen frames. The step per tick climbs 7, 11,
    // 15 and so on to 27, then holds at 48.
    if (n < 6) return float(7 + 4 * n);
    // Slows down over the last cells: 24 with four to go, 20 at the target and 19 for the extra
    // cell before the stop.
    if (T - n < 5) return float(20 + (T - n));
    return 48;
}

void DlgLottery::tick() {
    for (int k = 1; k <= kReels; ++k)
        if (startRun[size_t(k)]) MoveOneByone(speedOf(runToFrame[size_t(k)], TotalFrame[size_t(k)]), k);
}

void DlgLottery::MoveOneByone(float speed, int k) {
    auto& reel = showListView[size_t(k)];
    auto& strip = prizeListView[size_t(k)];
    // Calling back() on an empty reel would be undefined, and an incomplete strip would break the
    // index arithmetic below.
    if (reel.empty() || strip.size() != size_t(kPrizes)) return;
    for (Cell* c : reel) c->node->setPositionY(c->node->getPositionY() - speed);
    // At most one cell leaves per tick, and one enters in its place, so the reel keeps its five
    // cells.
    if (reel.back()->node->getPositionY() <= kExitY) {
        reel.back()->node->setVisible(false);
        reel.pop_back();
        ++runToFrame[size_t(k)];
        int& c = circulation[size_t(k)];
        c = c + 1 >= kPrizes ? 0 : c + 1;
        Cell* next = strip[size_t(c)];
        // The new cell is placed relative to the current top one, which keeps the spacing even
        // however far the last step overshot. An empty reel starts again at the first row.
        float top = reel.empty() ? kRowY[0] - kRowStep : reel.front()->node->getPositionY();
        next->node->setVisible(true);
        next->node->setPosition(kReelX[k - 1], top + kRowStep);
        reel.insert(reel.begin(), next);
    }
    // The two extra cells carry the prize down from the upper rows to the fourth; changing this 2
    // without the target formula would stop the reel on another cell.
    if (runToFrame[size_t(k)] - 2 == TotalFrame[size_t(k)]) {
        startRun[size_t(k)] = false;
        // Items 1 and 2 have their own burst; everything else, including a missing result, uses
        // burst 3.
        const int item = result[size_t(k)] ? result[size_t(k)]->type : 0;
        CLEnd(item == 1 || item == 2 ? item : 3, k);
    }
}

bool DlgLottery::anyRunning() const {
    // Entry 0 is skipped because reels count from 1.
    return std::any_of(startRun.begin() + 1, startRun.end(), [](bool r) { return r; });
}

void DlgLottery::CLEnd(int kind, int k) {
    setFont();
    auto burst = eng::ParticleSystem::create("CUI/CJ_Arma/special" + std::to_string(kind) + ".plist");
    burst->setScale(2);
    burst->setDuration(1);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(kReelX[k - 1] + 100, kBurstY);
    view->addChild(burst, 20);
    emitter[size_t(k)] = burst;
    if (!postBattle()) GameDataManager::instance().setDayTask(kDrawsTask, 1);
    // The caller has already cleared this reel's flag, so this is true when the last one stops.
    // Until then the sound and the spinning panel stay on for the others.
    if (!anyRunning()) {
        AudioManager::instance().stopEffect(Auid);
        Auid.reset();
        spinning->setVisible(false);
        spinningInner->setVisible(true);
    }
    AudioManager::instance().playEffect("sounds/LuckReward.mp3");
}

// --- leaving ------------------------------------------------------------------------------

void DlgLottery::removeBursts() {
    for (auto& e : emitter)
        if (e) {
            e->removeFromParent();
            e.reset();
        }
}

void DlgLottery::leave(const std::string& next) {
    // Hiding with cleanup may drop the last outside reference to the dialog, and members are still
    // used after it.
    auto keep = shared_from_this();
    auto& audio = AudioManager::instance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    Auid.reset();
    auto& ui = GameUIManager::instance();
    // Cleaning up ends the reel tick and the lights; a running spin stops where it is.
    ui.hide_window("Lottery", {}, true);
    // Opened only after this window is hidden and its music stopped, so that the stop cannot
    // silence the next screen.
    showScreenOrHub(next, "Lottery");
    LottoryDate.reset();
    removeBursts();
}

void DlgLottery::FunButtleClear() { leave("Menu"); }

void DlgLottery::onBtnShop() { leave("CShop"); }

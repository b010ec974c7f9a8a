/*
 * Runs the preparation screen before a battle: the player ticks props, fills up to two weapon
 * slots, buys supplies or armour work, and then starts the chosen level. The tick choice lives in
 * tabQuire, while stocks, guns and armour are read from the user and data managers and written
 * back as they change. A paid purchase comes back as a step number to callDlgFunc, which hands out
 * the goods and redraws the labels. Ticked consumables leave the stock at once, so a way out must
 * go through leaveTo, which refunds them, and a start through setButtle01, which passes them to
 * the battle.
 */
#include "UI/Dlg/DlgGetready.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/Dlg/DlgNewMonster.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/GunPicture.hpp"
#include "core/AudioManager.hpp"
#include "data/DataTable.hpp"
#include "data/data_armorConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "data/data_shopRaidConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"
#include "utils/KeypadMainLayer.hpp"

namespace {

// The picker counts as open while its y is below kPickerDismissed. Both resting heights, 650 and
// 668, therefore read as closed, and 0 reads as open; a hidden height under 650 would break that
// test.
constexpr float kPickerHidden = 668;
constexpr float kPickerDismissed = 650;
// Gun cells stay children of the list for good. The ones not on offer wait at y 400, while those
// on offer are set to y 10.
const eng::Vec2 kParked{0, 400};
// Where the gun list's first cell stands when the list rests at its start.
constexpr double kListStart = 196;

UserManager& user() { return UserManager::instance(); }
GameDataManager& books() { return GameDataManager::instance(); }

void setText(eng::Node* label, const std::string& text) { GAMEENGINEHELPER::SetString_Engine(label, text); }

// Positions count from 1, as slots and shop values do here. A missing entry reads as 0, so a short
// or empty list needs no check by the caller.
int at(const std::vector<int>& list, int i) {
    const int* v = nth(list, i);
    return v ? *v : 0;
}
// Writes by the same 1-based position and fills a short list with zeros: putting 1 at position 4
// of {2} gives {2, 0, 0, 1}. The position must be at least 1, since 0 would index before the list.
void put(std::vector<int>& list, int i, int v) {
    if (int(list.size()) < i) list.resize(size_t(i), 0);
    list[size_t(i - 1)] = v;
}

// "购买" + the first pack size + "个需要花费".
std::string packText(const std::vector<int>& counts) { return "购买" + std::to_string(at(counts, 1)) + "个需要花费"; }

}  // namespace

DlgPtr DlgGetready::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgGetready>();
    d->buildView(row);
    d->card = d->widget("ImageView_bg", d->Panel.get());
    d->armourBox = d->widget("ImageView_02", d->card.get());
    d->supplies = d->widget("ImageView_03", d->card.get());
    d->picker = d->widget("Panel_37", d->Panel.get());
    d->propList = d->widget<eng::ui::ScrollView>("ScrollView_10", d->card.get());
    d->gunScroll = d->widget<eng::ui::ScrollView>("ScrollView_39", d->widget("Image_38", d->picker.get()).get());
    // The buttons are stored in the dialog and hold these callbacks, so a strong pointer would
    // form a cycle that keeps the dialog alive. Each callback locks the weak pointer and does
    // nothing once the dialog is gone.
    std::weak_ptr<DlgGetready> self = d;
    auto call = [self](void (DlgGetready::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    // Several buttons share the name Button_01, so the parent passed to wrapButton decides which
    // one is meant.
    auto header = d->widget("ImageView_01", d->Panel.get());
    d->buttons_.push_back(d->wrapButton("Button_03", call(&DlgGetready::FunButtle02), header.get()));
    d->buttons_.push_back(d->wrapButton("Button_04", call(&DlgGetready::FunButtle05), header.get()));
    d->buttons_.push_back(d->wrapButton("Button_Clear", call(&DlgGetready::FunButtleClear), d->Panel.get()));
    d->buttons_.push_back(d->wrapButton("Button_01", call(&DlgGetready::FunButtle01), d->card.get()));
    d->buttons_.push_back(d->wrapButton("Button_01", call(&DlgGetready::FunButtle03), d->armourBox.get()));
    d->buttons_.push_back(d->wrapButton("Button_02", call(&DlgGetready::FunButtle04), d->armourBox.get()));
    d->buttons_.push_back(d->wrapButton("Button_01", call(&DlgGetready::FunButtle06),
                                        d->widget("ImageView_01", d->supplies.get()).get()));
    d->buttons_.push_back(d->wrapButton("Button_01", call(&DlgGetready::FunButtle07),
                                        d->widget("ImageView_03", d->supplies.get()).get()));
    d->buttons_.push_back(d->wrapButton(
        "Button_31",
        [self] {
            if (auto s = self.lock()) s->showGunListView(1);
        },
        d->widget("ImageView_04", d->supplies.get()).get()));
    d->buttons_.push_back(d->wrapButton("Button_31_0", call(&DlgGetready::pressSlot2),
                                        d->widget("ImageView_05", d->supplies.get()).get()));

    // The templates only serve as the source of clones.
    d->widget("Panel_01", d->Panel.get())->setVisible(false);
    d->widget("Panel_30", d->Panel.get())->setVisible(false);
    // The two slot cards are cloned once, hidden, and live as long as their slots; fillCard later
    // decides whether they show.
    d->selectGun1 = d->creteGunPanle(*d->widget("ImageView_04", d->supplies.get()));
    d->selectGun2 = d->creteGunPanle(*d->widget("ImageView_05", d->supplies.get()));

    // A tap on the picker itself, outside its buttons and list, closes it.
    d->picker->setTouchEnabled(true);
    // The open check keeps a tap from starting a second close on a picker that already rests at
    // one of its closed heights.
    d->picker->addClickEventListener([self](eng::ui::Widget*) {
        if (auto s = self.lock(); s && s->isPickerOpen()) {
            s->parkCells();
            s->closePicker(kPickerDismissed);
        }
    });
    d->picker->setPosition(0, kPickerHidden);
    return d;
}

// Reads the level from global record 1 and falls back to 6 without it. Labels, sale and delivery
// all ask here, so they agree on when the armour opens.
int DlgGetready::armourUnlockLevel() const {
    const GlobalConfig* g = data_globalConfigs().find(1);
    return g ? g->armorUnlockLevel : 6;
}

void DlgGetready::show() {
    Dlgbase::show();
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    // The keypad gets the same way out as the clear button, so ticked consumables are refunded on
    // that path too.
    KeypadMainLayer::instance().addKeypadMainLayer(view.get(), [self] {
        if (auto s = self.lock()) s->FunButtleClear();
    });
    // A slide left over from the last showing would go on moving the picker after it is placed, so
    // it is stopped first.
    picker->stopAllActions();
    picker->setPosition(0, kPickerHidden);
    setFont();
    Setscrollview();
    showGunList();
    gunScroll->scrollToPercentHorizontal(50, 0.5f, true);
    // Answers of the tip dialog run through the same step numbers as purchases. The tip ids used
    // here, -1, 100 and 101, lie outside 1 to 13, so for them callDlgFunc grants nothing and just
    // redraws the labels.
    if (Dialage* tipDialog = diale())
        tipDialog->setCallFuncs([self](int id) {
            if (auto s = self.lock()) s->callDlgFunc(id);
        });
}

// The two-second schedule is removed from the view before the base class hides it, and icons
// caught in mid-pulse return to full size and opacity.
void DlgGetready::onhide(Callback callback, bool cleanup) {
    setDynamicAmin(true);
    Dlgbase::onhide(std::move(callback), cleanup);
}

// --- labels ---------------------------------------------------------------------

void DlgGetready::setFont() {
    auto& u = user();
    const int64_t level = u.getlevel();
    const int unlock = armourUnlockLevel();
    auto info = widget("ImageView_01", armourBox.get());
    auto heading = widget("Label_01", info.get());
    auto armourLevel = widget("LabelBMFont_02", info.get());
    auto points = widget("Label_2726", info.get());
    auto cover = widget("Panel_37", armourBox.get());
    // Below the unlock level the cover lies over the armour box and the heading names the level
    // needed; level and points are hidden because they mean nothing yet.
    if (level < unlock) {
        setText(heading.get(), "解锁需要等级" + std::to_string(unlock));
        armourLevel->setVisible(false);
        points->setVisible(false);
        cover->setVisible(true);
    } else {
        cover->setVisible(false);
        setText(heading.get(), "血量");
        armourLevel->setVisible(true);
        points->setVisible(true);
        // Points read as current/maximum, the maximum coming from the record of the current armour
        // level. Without such a record the maximum shows as 0.
        const int64_t al = u.getArmorlevel();
        setText(armourLevel.get(), "LV." + std::to_string(al));
        const ArmorConfig* a = data_armorConfigs().find(int(al));
        setText(points.get(), eng::strfmt("%lld/%d", static_cast<long long>(u.getArmorHP()), a ? a->armorValue : 0));
    }

    auto header = widget("ImageView_01", Panel.get());
    setText(widget("Label_01", widget("ImageView_02", header.get()).get()).get(), std::to_string(u.getMoney()));
    setText(widget("Label_01", widget("ImageView_03", header.get()).get()).get(), std::to_string(u.getGold()));
    setText(widget("LabelBMFont_01", header.get()).get(), "LV." + std::to_string(level));
    const LevelConfig* lc = data_levelConfigs().find(int(level));
    // The bar is the share of this level's need: 150 experience of 600 gives 25 percent. It is
    // capped at 100, and a missing level record or a need of 0 gives an empty bar instead of a
    // division by zero.
    const double need = lc ? lc->levelExp : 0;
    auto bar = widget<eng::ui::LoadingBar>("LoadingBar_01", widget("ImageView_01", header.get()).get());
    bar->setPercent(need > 0 ? float(std::min(100.0, double(u.getExperience()) / need * 100)) : 0.f);

    setText(widget("Label_01", widget("ImageView_01", supplies.get()).get()).get(),
            "x" + std::to_string(u.getGrenade()));
    setText(widget("Label_01", widget("ImageView_03", supplies.get()).get()).get(), "x" + std::to_string(u.getkit()));
}

// --- props ------------------------------------------------------------------------

void DlgGetready::Initerscrollview() {
    auto templ = widget("Panel_01", Panel.get());
    propList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    propList->setInnerContainerSize({800, 150});
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    // Slots count from 1 and stand 100 apart, so slot 3 is at x 200. listscrollview and shareAc
    // are filled in step and indexed with s - 1, while tabQuire, locked_ and pulsing_ are indexed
    // with s itself.
    for (int s = 1; s <= kSlots; ++s) {
        auto cell = templ->clone();
        cell->setName("Panel_01_" + std::to_string(s));
        cell->setVisible(true);
        cell->setPosition(float(100 * (s - 1)), 0);
        propList->addChild(cell);
        buttons_.push_back(wrapButton(
            "Button_01",
            [self, s] {
                if (auto d = self.lock()) d->tapSlot(s);
            },
            cell.get()));
        listscrollview.push_back(cell);
        shareAc.push_back(Shareke::create());
    }
}

// The item of slot s has id s + 4, so slot 2 shows item 6. A locked slot shows the level it needs
// instead of a count.
void DlgGetready::refreshCount(int s, const IntList& props) {
    if (size_t(s) > listscrollview.size()) return;
    auto cell = listscrollview[size_t(s - 1)];
    auto count = widget("Label_01", cell.get());
    const ItemConfig* item = findItem(s + 4);
    if (locked_[size_t(s)] && item) {
        setText(count.get(), std::to_string(item->unLockLevel) + "级解锁");
        return;
    }
    const int n = at(props, s);
    // Slots 1 to 3 are not used up by being taken, so owning one shows as endless; from slot 4 on
    // the label is the stock still left.
    setText(count.get(), s <= 3 && n > 0 ? "∞" : std::to_string(n));
}

void DlgGetready::Setscrollview() {
    if (listscrollview.empty()) Initerscrollview();
    // Consumables still taken from an earlier showing go back before the choice starts again.
    dontStaret();
    // This must follow the refund, which finds the taken consumables in tabQuire; clearing first
    // would lose them.
    tabQuire.fill(0);
    // Read after the refund, so the counts already include what came back.
    const IntList props = books().getProps();
    const int64_t level = user().getlevel();
    for (int s = 1; s <= kSlots; ++s) {
        auto cell = listscrollview[size_t(s - 1)];
        auto button = widget("Button_01", cell.get());
        auto tick = widget("ImageView_04", button.get());
        const ItemConfig* item = findItem(s + 4);
        setText(widget("Label_35", cell.get()).get(), item ? item->itemName : "");
        const int n = at(props, s);
        // Owned props of slots 1 to 3 start ticked, since taking them costs nothing. Consumables
        // start unticked and wait for a tap.
        const bool take = s <= 3 && n > 0;
        tick->setVisible(take);
        if (take) tabQuire[size_t(s)] = s + 4;
        // A slot without an item record counts as locked, which also keeps taps and the animation
        // away from it. The icon line below relies on this when it reads item without a null check
        // of its own.
        locked_[size_t(s)] = !item || level < item->unLockLevel;
        if (!locked_[size_t(s)] && !item->iconPng.empty())
            widget<eng::ui::ImageView>("ImageView_03", button.get())
                ->loadTexture("CUI/game/ImageView/Stop/" + item->iconPng);
        refreshCount(s, props);
    }
    setDynamicAmin();
}

// Runs after a prop purchase. Unlike Setscrollview it neither refunds nor clears, so consumables
// the player has already ticked stay taken; it ticks owned slots 1 to 3 and redraws the counts.
void DlgGetready::updatePreInfo() {
    if (listscrollview.empty()) return;  // a purchase answered before the first show
    const IntList props = books().getProps();
    for (int s = 1; s <= kSlots; ++s) {
        if (s <= 3 && at(props, s) > 0) {
            widget("ImageView_04", widget("Button_01", listscrollview[size_t(s - 1)].get()).get())->setVisible(true);
            tabQuire[size_t(s)] = s + 4;
        }
        refreshCount(s, props);
    }
    setDynamicAmin();
}

// Toggles one slot and moves the stock with the tick. With 2 left in slot 5, the first tap stores
// 1 and sets tabQuire[5] to 9; the second stores 2 again and clears the entry. The tick picture
// and tabQuire must change together, because the refund goes by tabQuire and this tap by the
// picture.
void DlgGetready::tapSlot(int s) {
    if (s < 1 || s > kSlots || locked_[size_t(s)]) return;
    IntList props = books().getProps();
    int n = at(props, s);
    auto tick = widget("ImageView_04", widget("Button_01", listscrollview[size_t(s - 1)].get()).get());
    if (tick->isVisible()) {
        tick->setVisible(false);
        tabQuire[size_t(s)] = 0;
        if (s >= 4) ++n;
    } else if (n <= 0) {
        // Nothing left to take leads to the shop question. It returns before the save, and the
        // slot stays unticked until the player taps again or updatePreInfo ticks it.
        askProp(s);
        return;
    } else {
        tick->setVisible(true);
        tabQuire[size_t(s)] = s + 4;
        if (s >= 4) --n;
    }
    put(props, s, n);
    books().setProps(props);
    refreshCount(s, props);
    setDynamicAmin();
}

// Gives back the consumables taken by ticks, one per slot. The loop starts at slot 4 because slots
// 1 to 3 were never deducted.
void DlgGetready::dontStaret() {
    if (listscrollview.empty()) return;
    IntList props = books().getProps();
    bool any = false;
    for (int s = 4; s <= kSlots; ++s) {
        if (tabQuire[size_t(s)] == 0) continue;
        // The entry is cleared with the refund, so a second way out gives nothing again.
        tabQuire[size_t(s)] = 0;
        put(props, s, at(props, s) + 1);
        widget("ImageView_04", widget("Button_01", listscrollview[size_t(s - 1)].get()).get())->setVisible(false);
        any = true;
    }
    // With nothing refunded, neither the stored props nor the labels need to be written.
    if (!any) return;
    books().setProps(props);
    for (int s = 4; s <= kSlots; ++s) refreshCount(s, props);
}

// Rebuilds the attention effects from scratch: it first ends the schedule and all running actions,
// then starts a new schedule unless asked to stop. Callers can therefore call it after any change
// of stock or choice without stacking effects.
void DlgGetready::setDynamicAmin(bool stop) {
    if (animation_) {
        view->unschedule(animation_);
        animation_ = 0;
    }
    for (size_t i = 0; i < listscrollview.size(); ++i) {
        auto button = widget("Button_01", listscrollview[i].get());
        auto icon = widget("ImageView_03", button.get());
        icon->stopAllActions();
        // An action stopped halfway leaves the icon at an odd scale or faded, so both are put back
        // by hand.
        icon->setScale(1);
        icon->setOpacity(255);
        shareAc[i]->stopAction();
        // Also drops a shake still waiting in its random delay, which would otherwise start after
        // the stop.
        button->stopAllActions();
        // pulsing_ counts slots from 1, hence the + 1. The flag must fall together with the
        // stopped action, or the icon would not pulse again.
        pulsing_[i + 1] = false;
    }
    if (stop || listscrollview.empty()) return;
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    animation_ = view->schedule(
        [self](float) {
            auto d = self.lock();
            if (!d) return;
            const IntList props = books().getProps();
            auto& rnd = eng::engine().random();
            for (int s = 1; s <= kSlots; ++s) {
                // Locked and ticked slots want no attention. An empty slot shakes to suggest a
                // purchase, and a stocked but unticked one pulses.
                if (d->locked_[size_t(s)] || d->tabQuire[size_t(s)] != 0) continue;
                auto button = d->widget("Button_01", d->listscrollview[size_t(s - 1)].get());
                if (at(props, s) <= 0) {
                    auto shaker = d->shareAc[size_t(s - 1)];
                    // A random wait of 0.1 to 0.5 seconds keeps several empty slots from shaking
                    // in unison. The shake is started anew on every tick.
                    const double wait = rnd.randomInt(1, 5) / 10.0;
                    button->runAction(
                        eng::Sequence::make(eng::DelayTime::create(wait), eng::CallFunc::create([shaker, button] {
                                                shaker->setAction(button, 0.5, {}, std::array<float, 4>{3, 3, 3, 3});
                                                shaker->PlayAction();
                                            })));
                } else if (!d->pulsing_[size_t(s)]) {
                    // The pulse repeats forever, so it is started once and the flag keeps later
                    // ticks from adding a second one. One cycle lasts a second: half shrinking and
                    // fading out, half growing and fading in.
                    d->pulsing_[size_t(s)] = true;
                    auto icon = d->widget("ImageView_03", button.get());
                    icon->runAction(eng::RepeatForever::create(eng::Sequence::make(
                        eng::Spawn::make(eng::ScaleTo::create(0.5, 0.9f), eng::FadeOut::create(0.5)),
                        eng::Spawn::make(eng::ScaleTo::create(0.5, 1.3f), eng::FadeIn::create(0.5)))));
                }
            }
        },
        2);
}

// The raid shop is keyed by slot. The purchase carries step 5 + s, so slot 4 sends step 9, and
// callDlgFunc subtracts the 5 again to find the slot.
void DlgGetready::askProp(int s) {
    const ShopRaidConfig* shop = data_shopRaidConfigs().find(s);
    if (!shop) {
        eng::notice("CGetready: prop " + std::to_string(s) + " has no shop record");
        return;
    }
    buy(shop->buy.kind, shop->buy.amount, packText(shop->itemValue1), 5 + s);
}

// --- weapon slots -----------------------------------------------------------------

eng::ui::WidgetPtr DlgGetready::creteGunPanle(eng::ui::Widget& slot) {
    auto c = widget("Panel_30", Panel.get())->clone();
    c->setVisible(false);
    c->setPosition(0, -50);
    auto picture = GunPicture::create();
    // fillCard finds the picture again by this name, so the two must match.
    picture->setName("weapons");
    picture->setScale(0.4f);
    picture->setPosition(150, 122.5f);
    c->addChild(picture, 50);
    auto name = widget("gunName", c.get());
    name->setPosition(45, 100);
    name->setScale(0.6f);
    // The card only shows the gun on the slot's own picture; the slot's button opens the picker.
    widget("Button_31_0_1", c.get())->setVisible(false);
    widget("Image_cell", c.get())->setVisible(false);
    slot.addChild(c, 5);
    return c;
}

void DlgGetready::fillCard(const eng::ui::WidgetPtr& cardNode, int slot, int gunId) {
    // An id without a gun record hides the whole card, so stale pictures and names of the last gun
    // do not show.
    const GunConfig* gun = findGun(gunId);
    cardNode->setVisible(gun != nullptr);
    if (!gun) return;
    auto picture = std::dynamic_pointer_cast<eng::ArmatureNode>(cardNode->getChildByName("weapons"));
    if (picture)
        GunPicture::hold(*picture, gun->name, GunPicture::levelFrame(GunPicture::savedLevel(user().getLock(), gunId)));
    setText(widget("gunName", cardNode.get()).get(), gun->name);
}

void DlgGetready::showGunList() {
    // The arrows are built on the first showing and kept. Without this check each showing would
    // add another pair to the picker.
    if (!leftArrow) {
        const std::string base = "CUI/game/ImageView/head/Arrow";
        std::vector<eng::SpriteFramePtr> frames;
        // Frames whose picture cannot be loaded are skipped; if none loads, the arrow stays a
        // still sprite instead of running an empty animation.
        for (int i = 1; i <= 3; ++i)
            if (auto t = eng::director().getTextureCache().addImage(base + std::to_string(i) + ".png"))
                frames.push_back(eng::SpriteFrame::create(t, eng::Rect(0, 0, t->width(), t->height())));
        auto make = [&](eng::Vec2 p, float turn) {
            auto s = eng::Sprite::create(base + std::to_string(1) + ".png");
            s->setPosition(p);
            s->setRotation(turn);
            s->setVisible(false);
            if (!frames.empty())
                s->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.3))));
            picker->addChild(s, 10);
            return s;
        };
        leftArrow = make({88, 326}, 0);
        // The right arrow is the same picture turned by 180 degrees.
        rightArrow = make({1045, 326}, 180);
    }
    updatequireGun();
}

void DlgGetready::updatequireGun() {
    // The length of the list tells how many slots are owned, and 0 stands for an owned but empty
    // slot: {3} means the second slot is still for sale, {3, 0} that it is bought and empty. An
    // empty list is treated as {0}.
    equire = user().getScendGunLock();
    if (equire.empty()) equire = {0};
    fillCard(selectGun1, 1, equire[0]);
    const bool second = equire.size() >= 2;
    fillCard(selectGun2, 2, second ? equire[1] : 0);
    auto slot2 = widget<eng::ui::ImageView>("ImageView_05", supplies.get());
    widget("Image_30", slot2.get())->setVisible(!second);
    if (second) slot2->loadTexture("CUI/game/ImageView/ImageView17.png");
}

// An owned second slot opens the picker for it; otherwise the slot itself is offered for gold, and
// step 1 adds it once paid.
void DlgGetready::pressSlot2() {
    equire = user().getScendGunLock();
    if (equire.size() >= 2) {
        showGunListView(2);
        return;
    }
    buy(2, GameCom::kSecondSlotGold, "解锁第二个武器栏", 1);
}

// Builds a cell for every gun record once, all parked. Later openings just pick from gunCells, so
// the pictures and buttons are not made again.
void DlgGetready::initGunList() {
    auto templ = widget("Panel_30", Panel.get());
    gunList = MyScrollView::Createl();
    gunList->Initer(gunScroll, templ, 1);
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    for (auto& gun : data_gunConfigs()) {
        auto c = templ->clone();
        c->setName("Panel_30_" + std::to_string(gun.id));
        c->setVisible(true);
        c->setPosition(kParked);
        auto picture = GunPicture::create();
        picture->setScale(0.5f);
        picture->setPosition(115, 122.5f);
        GunPicture::playFrom(*picture, gun.name, 59);
        c->addChild(picture, 50);
        setText(widget("gunName", c.get()).get(), gun.name);
        const int id = gun.id;
        buttons_.push_back(wrapButton(
            "Button_31_0_1",
            [self, id] {
                if (auto d = self.lock()) d->chooseGun(id);
            },
            c.get()));
        gunScroll->addChild(c);
        gunCells[id] = c;
    }
    gunList->listViewEvent();
    // An arrow shows while there is more to scroll to on its side and hides when the list reports
    // that edge.
    gunList->setCallFunc([self](const std::string& side, bool atEdge) {
        auto d = self.lock();
        if (!d) return;
        (side == "Left" ? d->leftArrow : d->rightArrow)->setVisible(!atEdge);
    });
    auto frame = widget("Image_38", picker.get());
    // The frame's mouse callbacks hold the list weakly, so they do not keep it alive after the
    // dialog lets go of it.
    std::weak_ptr<MyScrollView> list = gunList;
    MyScrollView::MouseGame(
        frame.get(),
        [list](float, float) {
            if (auto l = list.lock()) l->setbMouse(true);
        },
        [list](float, float) {
            if (auto l = list.lock()) l->GetBeginPositionY(kListStart);
        },
        [list](float, float) {
            auto l = list.lock();
            // Acts only if the first callback has set bMouse, then clears it, so one drag settles
            // the list at most once.
            if (!l || !l->bMouse) return;
            l->setbMouse(false);
            l->scrollToPercentHorizontal(l->getPercent());
        });
}

void DlgGetready::parkCells() {
    // Before the first opening the map is empty and this does nothing, so callers need not check
    // whether the list was built.
    for (auto& [id, c] : gunCells) c->setPosition(kParked);
}

bool DlgGetready::isPickerOpen() const { return picker->getPositionY() < kPickerDismissed; }

// Slides the picker to any height, not just a closed one: showGunListView opens it by passing 0. A
// slide under way is stopped first so that two moves do not pull against each other.
void DlgGetready::closePicker(float y) {
    picker->stopAllActions();
    picker->runAction(eng::MoveTo::create(0.1, eng::Vec2(0, y)));
}

void DlgGetready::showGunListView(int slot) {
    equire = user().getScendGunLock();
    if (equire.empty()) equire = {0};
    const IntList candidates = books().getunLockGun(equire[0], equire.size() >= 2 ? equire[1] : 0);
    // With no gun to offer, the picker stays shut and a tip leads to the weapon window instead; a
    // second slot that is not owned is passed as 0.
    if (candidates.empty()) {
        std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
        tip(
            101, "没有多余的枪支了！\n赶紧去武器库买一把！",
            [self](int) {
                if (auto d = self.lock()) d->leaveTo("CWq");
            },
            {}, nullptr);
        return;
    }
    // chooseGun reads this later to know which slot the tapped gun goes into.
    selectGun = slot;
    if (!gunList) initGunList();
    // Cells offered at the last opening would otherwise remain in the row beside the new choice.
    parkCells();
    std::vector<eng::ui::WidgetPtr> shown;
    for (int id : candidates)
        if (auto it = gunCells.find(id); it != gunCells.end()) shown.push_back(it->second);
    gunList->AgainAllChildren(shown);
    for (auto& c : shown) c->setPositionY(10);
    // The list starts at its left end, so the left arrow is hidden, and the right one shows when
    // more than three guns are offered.
    gunScroll->jumpToLeft();
    leftArrow->setVisible(false);
    rightArrow->setVisible(shown.size() > 3);
    closePicker(0);
}

void DlgGetready::chooseGun(int gunId) {
    if (selectGun < 1 || selectGun > 2) return;
    equire = user().getScendGunLock();
    if (equire.empty()) equire = {0};
    // A list of one entry has no second slot, so a choice for slot 2 is refused; growing the list
    // here would give the slot away unpaid.
    if (int(equire.size()) < selectGun) {
        eng::log("CGetready: weapon slot 2 is not owned");
        return;
    }
    equire[size_t(selectGun - 1)] = gunId;
    // Saved before the redraw, because updatequireGun reads the slots afresh from the user data.
    user().setScendGunLock(equire);
    updatequireGun();
    parkCells();
    closePicker(kPickerHidden);
}

// --- the tip dialog ---------------------------------------------------------------

void DlgGetready::tip(int id, const std::string& text, std::function<void(int)> ok, std::function<void(int)> cancel,
                      const char* cancelCaption) {
    Dialage* d = diale();
    if (!d) {
        eng::log("CGetready: no tip dialog for tip " + std::to_string(id) + ": " + text);
        return;
    }
    DiaButtons b("武器", std::move(ok));
    // The second button exists only when it has a caption. A cancel callback passed without one is
    // dropped.
    if (cancelCaption) {
        b.btn2 = cancelCaption;
        b.btn2Fun = std::move(cancel);
    }
    d->setDiaDig(id, DiaTexts(text), b);
}

// --- ways out ---------------------------------------------------------------------

void DlgGetready::leaveTo(const std::string& window) {
    // The refund comes first, since hiding the window does not give consumables back by itself.
    dontStaret();
    GameUIManager::instance().hide_window("CGetready");
    GameUIManager::instance().show_window(window);
}

void DlgGetready::FunButtleClear() {
    leaveTo("Menu");
    setDynamicAmin(true);
}

void DlgGetready::FunButtle02() { leaveTo("CShop"); }
void DlgGetready::FunButtle05() { leaveTo("CShop"); }

// --- purchases --------------------------------------------------------------------

void DlgGetready::buy(int currency, int64_t amount, const std::string& text, int step) {
    // Asks for the payment and lets the answer decide: code "1" runs the step that delivers the
    // goods, and another code just refreshes the labels. The goods are not touched here, so a
    // refused payment leaves the stock unchanged.
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    GameCom::instance().setGoldes(
        currency, amount,
        [self, step](const std::string& code, const std::string&) {
            auto d = self.lock();
            if (!d) return;
            if (code == "1")
                d->callDlgFunc(step);
            else
                d->setFont();
        },
        text);
}

void DlgGetready::FunButtle03() {
    if (user().getlevel() < armourUnlockLevel()) {
        eng::log("CGetready: the armour opens at player level " + std::to_string(armourUnlockLevel()));
        return;
    }
    // An upgrade that would change nothing is not sold.
    if (user().getArmorlevel() >= int64_t(data_armorConfigs().size())) {
        // The number of armour records is the highest level: with 10 records, level 10 is refused
        // before any gold is asked for.
        eng::log("护甲已经满级");
        if (Dialage* d = diale()) d->setDiaDig(-1, DiaTexts("护甲已经满级"));
        return;
    }
    buy(2, kArmourUpgradeGold, "升级护甲需要花费", 4);
}

void DlgGetready::FunButtle04() {
    if (user().getlevel() < armourUnlockLevel()) {
        eng::log("CGetready: the armour opens at player level " + std::to_string(armourUnlockLevel()));
        return;
    }
    // Without a record for the current level there is no maximum to repair to, so this is handled
    // like full armour and nothing is sold.
    const ArmorConfig* a = data_armorConfigs().find(int(user().getArmorlevel()));
    // A repair of full armour is not sold.
    if (!a || user().getArmorHP() >= a->armorValue) {
        eng::log("护甲已经加满");
        if (Dialage* d = diale()) d->setDiaDig(-1, DiaTexts("护甲已经加满"));
        return;
    }
    buy(1, kArmourRepairDollars, "修复护甲需要花费", 5);
}

void DlgGetready::FunButtle06() {
    // Grenades are sold from record 5 and delivered by step 2, medkits from record 4 and step 3.
    // callDlgFunc looks up the same record again for the amount, so a change of record must be
    // made in both places.
    const ShopEquipConfig* shop = data_shopEquipConfigs().find(5);
    if (!shop) return;
    buy(shop->buy.kind, shop->buy.amount, packText(shop->itemValue1), 2);
}

void DlgGetready::FunButtle07() {
    const ShopEquipConfig* shop = data_shopEquipConfigs().find(4);
    if (!shop) return;
    buy(shop->buy.kind, shop->buy.amount, packText(shop->itemValue1), 3);
}

// Delivers what a paid step stands for: 1 is the second slot, 2 grenades, 3 medkits, 4 an armour
// level, 5 a repair, and 6 to 13 the props of slots 1 to 8. An unknown id changes nothing but
// still redraws the labels.
void DlgGetready::callDlgFunc(int id) {
    auto& u = user();
    switch (id) {
        case 1: {
            IntList slots = u.getScendGunLock();
            // Keeps the gun in slot 1 and adds an empty second slot, so {3} becomes {3, 0}. A
            // repeated answer finds two entries and leaves the second gun alone.
            if (slots.size() < 2) {
                u.setScendGunLock({slots.empty() ? 0 : slots[0], 0});
                updatequireGun();
            }
            break;
        }
        case 2:
            if (const ShopEquipConfig* s = data_shopEquipConfigs().find(5))
                u.setGrenade(u.getGrenade() + at(s->itemValue1, 1));
            break;
        case 3:
            if (const ShopEquipConfig* s = data_shopEquipConfigs().find(4)) u.setkit(u.getkit() + at(s->itemValue1, 1));
            break;
        case 4:
            if (u.getlevel() < armourUnlockLevel()) break;
            // The limit is tested again at delivery, so the level cannot pass the last armour
            // record.
            if (u.getArmorlevel() < int64_t(data_armorConfigs().size()))
                u.setArmorlevel(u.getArmorlevel() + 1);
            else
                eng::log("护甲已经满级");
            break;
        case 5: {
            if (u.getlevel() < armourUnlockLevel()) break;
            const ArmorConfig* a = data_armorConfigs().find(int(u.getArmorlevel()));
            if (a && u.getArmorHP() < a->armorValue)
                u.setArmorHP(a->armorValue);
            else
                eng::log("护甲已经加满");
            break;
        }
        default:
            if (id >= 6 && id <= 13) {
                // Reverses the 5 + s of askProp: id 9 is slot 4. The pack's size is added to the
                // stock and the slot is not charged.
                const int s = id - 5;
                if (const ShopRaidConfig* shop = data_shopRaidConfigs().find(s)) {
                    IntList props = books().getProps();
                    put(props, s, at(props, s) + at(shop->itemValue1, 1));
                    books().setProps(props);
                }
                updatePreInfo();
            }
            break;
    }
    setFont();
}

// --- the start --------------------------------------------------------------------

void DlgGetready::FunButtle01() {
    equire = user().getScendGunLock();
    // One gun in either slot is enough: {0, 7} may start, while {0} and {0, 0} bring up the tip,
    // whose buttons lead to the weapon window or the picker for slot 1.
    const bool armed = (!equire.empty() && equire[0] != 0) || (equire.size() >= 2 && equire[1] != 0);
    if (!armed) {
        std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
        tip(
            100, "忘记装备枪支啦！",
            [self](int) {
                if (auto d = self.lock()) d->leaveTo("CWq");
            },
            [self](int) {
                if (auto d = self.lock()) d->showGunListView(1);
            },
            "取消");
        return;
    }
    auto [chosen, kind] = books().getGameConfigDate();
    if (!chosen) {
        eng::log("CGetready: no level was chosen; the start does nothing");
        return;
    }
    // Copied because the payment answer below captures the record and may use it after this method
    // has returned.
    const RaidConfig record = *chosen;
    if (kind != RaidKind::Endless) {
        setButtle01(record, kind);
        return;
    }
    const int64_t n = user().getEndlessChallenge();
    const GlobalConfig* g = data_globalConfigs().find(1);
    const std::vector<int> prices = g ? g->endlessBuyGold : std::vector<int>{};
    std::weak_ptr<DlgGetready> self = std::static_pointer_cast<DlgGetready>(shared_from_this());
    // Shared by the free and the paid start. Labels are refreshed even when the payment fails; the
    // run is counted and started on code "1" alone.
    auto answer = [self, record, kind, n, count = int64_t(prices.size())](const std::string& code, const std::string&) {
        auto d = self.lock();
        if (!d) return;
        d->setFont();
        if (code != "1") return;
        // The counter stops at the number of prices. With three prices, 0 is the free run and
        // becomes 1, runs at 1, 2 and 3 cost the first, second and third price, and at 3 it stays,
        // so later runs keep the last price.
        user().setEndlessChallenge(n < count ? n + 1 : n);
        books().setDayTask(9, 1);
        d->setButtle01(record, kind);
    };
    // The free run calls the same answer with the success code, so it is counted just like a paid
    // one.
    if (n <= 0) {
        answer("1", "");
        return;
    }
    const int* price = nth(prices, int(std::min<int64_t>(n, int64_t(prices.size()))));
    if (!price) {
        eng::notice("CGetready: the global rules hold no endless run price");
        return;
    }
    GameCom::instance().Goldmode(2, *price, answer);
}

void DlgGetready::setButtle01(const RaidConfig& record, int kind) {
    AudioManager::instance().playEffect("sounds/ReadyStrat.mp3");
    if (kind == RaidKind::Bonus) {
        // A bonus level lends its items without touching the stock. Item v goes to slot v - 4, so
        // item 7 fills slot 3; 0 is an unused entry, and other ids are reported and skipped.
        for (int v : record.freeItem) {
            if (v >= 5 && v <= 4 + kSlots)
                tabQuire[size_t(v - 4)] = v;
            else if (v != 0)
                eng::notice("CGetready: the bonus level lends item " + std::to_string(v) + ", which is no prop");
        }
    }
    setDynamicAmin(true);
    GameUIManager::instance().hide_window("CGetready");
    // Index 0 of tabQuire is unused, so the copy starts at 1 and slot s lands at index s - 1. It
    // must be taken before the fill below empties the choice.
    IntList taken(tabQuire.begin() + 1, tabQuire.end());
    books().setReadyDate(taken);
    // A taken slot s is reported under number 17 + s with its item id: slot 4 gives 21 and 8.
    for (int s = 1; s <= kSlots; ++s)
        if (taken[size_t(s - 1)] > 0) reportPlayerStat(17 + s, taken[size_t(s - 1)]);
    // The consumables now belong to the battle: a later way out gives nothing back.
    tabQuire.fill(0);
    // A level that names a monster shows that window first, with the record and kind it needs;
    // otherwise the battle starts directly.
    if (record.monsterInfoID != 0) {
        NewMonsterData d;
        d.record = record;
        d.kind = kind;
        GameUIManager::instance().setshow_window("CNewMonster", d);
    } else {
        DlgNewMonster::runGame(kind);
    }
}

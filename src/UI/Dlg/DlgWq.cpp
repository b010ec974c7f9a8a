/*
 * Drives the weapon screen: a list of guns, a detail panel for the selected one, and the buttons
 * that unlock, upgrade, load, cool and equip it. The selected id is kept in `use`, and the drawing
 * methods read levels, slots, bullets and heat from UserManager, so a change must be saved before
 * it is drawn. Paid actions go through GameCom and take effect when its callback reports code "1".
 * Cells are built once, one per gun, and filled again at each show. A hide waits before it reaches
 * the base class and gives way if the screen was shown again meanwhile.
 */
#include "UI/Dlg/DlgWq.hpp"

#include <algorithm>
#include <cmath>

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/component/ListPaging.hpp"
#include "UI/component/StatBar.hpp"
#include "config/effectAction_config.hpp"
#include "core/AudioManager.hpp"
#include "data/data_gunConfig.hpp"
#include "engine/action.hpp"
#include "engine/log.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {

const std::string kStarPlace = "CUI/game/ImageView/wq/star_1.png";
const std::string kStarLit = "CUI/game/ImageView/wq/star.png";
const std::string kStarTop = "CUI/game/ImageView/wq/star_3.png";
const std::string kDollarIcon = "CUI/game/ImageView/Stop/cash.png";
const std::string kGoldIcon = "CUI/game/ImageView/Stop/gold.png";
constexpr const char* kButtonSound = "sounds/WeaponButton.mp3";
// The list's first cell stands this high on the screen while the list is at its top.
constexpr double kListTop = 386;
// Where the equip panel rests open and closed.
const eng::Vec2 kPanelOpen{0, 0};
const eng::Vec2 kPanelClosed{0, -650};
// How far the three owned-gun buttons start to the right after an unlock.
constexpr float kSlideFrom = 400;

UserManager& user() { return UserManager::instance(); }
GameDataManager& books() { return GameDataManager::instance(); }
GameUIManager& ui() { return GameUIManager::instance(); }
void sound(const std::string& path) { AudioManager::instance().playEffect(path); }
void setText(const eng::NodePtr& label, const std::string& s) { GAMEENGINEHELPER::SetString_Engine(label.get(), s); }

// Gun ids start at 1 and list entries at 0, so gun 3 reads entry 2. An id outside the list gives
// 0, which lets a short saved list read as not owned, no bullets or no heat.
int saved(const UserManager::IntList& list, int gunId) {
    return gunId >= 1 && size_t(gunId) <= list.size() ? list[size_t(gunId - 1)] : 0;
}
// The list with entry gunId set, lengthened to the table's guns when short.
UserManager::IntList with(UserManager::IntList list, int gunId, int value) {
    // Needs a gunId of at least 1, because the entry written is gunId - 1. The list is a copy: the
    // caller has to save the result for the change to last. Entries added by the lengthening are
    // 0.
    size_t need = std::max<size_t>(size_t(gunId), data_gunConfigs().size());
    if (list.size() < need) list.resize(need, 0);
    list[size_t(gunId - 1)] = value;
    return list;
}

// The stat-bar picture of a level: none is named for level 5, which keeps its picture.
std::optional<std::string> barImage(int level) {
    if (level > 4) return std::nullopt;
    // An unowned gun, level 0, is lifted to 1 and so uses the picture of level 1.
    return "CUI/game/ImageView/wq/highlever_" + std::to_string(std::max(level, 1)) + ".png";
}
void replaceImage(eng::ui::LoadingBar& bar, int level) {
    if (auto image = barImage(level)) bar.loadTexture(*image);
}

}  // namespace

// --- saved state ---------------------------------------------------------------------

int DlgWq::gunLevel(int gunId) {
    // Level 0 means not owned, 1 is a freshly unlocked gun without stars, and levelMax + 1 is the
    // top. With a levelMax of 5, a saved 9 is read as 6. A gun without a record has a top of 0 and
    // so reads as not owned. The saved value itself is not corrected here.
    const GunConfig* g = findGun(gunId);
    int v = saved(user().getLock(), gunId);
    int top = g ? g->levelMax + 1 : 0;
    int safe = std::clamp(v, 0, top);
    if (safe != v)
        eng::notice(eng::strfmt("DlgWq: the saved level %d of gun %d is outside 0 to %d; shown as %d", v, gunId, top,
                             safe));
    return safe;
}

// Returns one or two entries, where 0 is an empty slot. The length carries meaning: two entries
// say that the second slot has been opened. Repairs made here reach the save when a caller writes
// the list back.
std::vector<int> DlgWq::weaponSlots() {
    auto stored = user().getScendGunLock();
    std::vector<int> slots(stored.begin(), stored.begin() + long(std::min<size_t>(stored.size(), 2)));
    if (slots.empty()) slots.push_back(0);
    if (stored.size() > 2 || stored.empty())
        eng::notice("DlgWq: the saved weapon slots hold " + std::to_string(stored.size()) + " entries; read as " +
                 std::to_string(slots.size()));
    for (int& id : slots)
        if (id != 0 && !findGun(id)) {
            eng::notice("DlgWq: a weapon slot names gun " + std::to_string(id) + ", which has no record; read as empty");
            // The entry is emptied rather than removed, since a shorter list would close the
            // second slot again.
            id = 0;
        }
    return slots;
}

// --- building ---------------------------------------------------------------------------

DlgPtr DlgWq::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgWq>();
    d->buildView(row);
    // Building is a separate step because it calls shared_from_this, which works once a shared
    // pointer owns the dialog and so not in the constructor.
    d->build();
    return d;
}

void DlgWq::build() {
    // Handlers hold the dialog weakly, as the dialog owns the buttons that own the handlers.
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    auto bind = [self](void (DlgWq::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    eng::Node* panel = Panel.get();
    eng::Node* bar = widget("ImageView_01", panel).get();
    top = TopBar::find(*this, bar);
    closeButton = wrapButton("Button_Clear", bind(&DlgWq::FunButtleClear), panel);
    shopButton = wrapButton("Button_03", bind(&DlgWq::FunButtle01), bar);
    moneyButton = wrapButton("Button_04", bind(&DlgWq::FunButtle02), bar);

    // Two nested widgets are named Image_02: the outer one holds the whole content, the inner one
    // is the display with the big gun picture.
    image02 = widgetAt("Image_02", panel);
    eng::Node* content = image02.get();
    display = widgetAt("Image_02", content);
    nameLabel = widgetAt<eng::ui::Text>("Label_08", display.get());
    descLabel = widgetAt<eng::ui::Text>("Label_09", display.get());
    displayEquipped = widgetAt("Image_05", display.get());
    clipLabel = widgetAt<eng::ui::Text>("Image_03/Label_01", display.get());
    reserveLabel = widgetAt<eng::ui::Text>("Image_04/Label_01", display.get());
    eng::Node* starPanel = widgetAt("Panel_01", display.get()).get();
    for (int k = 1; k <= 5; ++k) {
        auto place = widgetAt<eng::ui::ImageView>("Image_" + std::to_string(k), starPanel);
        place->loadTexture(kStarPlace);
        // Each lit star is a clone laid over its unlit place, so lighting one means showing the
        // clone while the place beneath stays as it is.
        auto star = std::static_pointer_cast<eng::ui::ImageView>(place->clone());
        star->setName("Star_" + std::to_string(k));
        star->loadTexture(kStarLit);
        star->setVisible(false);
        starPanel->addChild(star, 20);
        starPlaces[size_t(k - 1)] = place;
        stars[size_t(k - 1)] = star;
    }
    bigModel = eng::ArmatureNode::create("weapons", kExport);
    eng::Size ds = display->getContentSize();
    bigModel->setPosition(ds.width / 2, ds.height / 2 + 10);
    display->addChild(bigModel, 5);

    for (int k = 1; k <= 5; ++k) {
        eng::Node* row = widgetAt("Label_" + std::to_string(k) + "/Image", content).get();
        Bar& b = bars[size_t(k - 1)];
        b.current = widgetAt<eng::ui::LoadingBar>("ProgressBar_1", row);
        b.next = widgetAt<eng::ui::LoadingBar>("ProgressBar_2", row);
        // The flame belongs to the panel and not to its bar, which is why updateGunListDate
        // converts the bar's position into the space of the flame's parent.
        b.fire = eng::ParticleSystem::create("Particles/fire.plist");
        b.fire->setVisible(false);
        panel->addChild(b.fire, 1);
    }
    heatBar = widgetAt<eng::ui::LoadingBar>("Label_6/Image_02/ProgressBar_01", content);
    coolButton = wrapButton("Button_05", bind(&DlgWq::FunButtle07), widgetAt("Label_6", content).get());

    auto owned = [&](const char* name, void (DlgWq::*fn)()) {
        auto b = wrapButton(name, bind(fn), content);
        if (b) b->setMusicPath(std::string(kButtonSound));
        return b;
    };
    upgradeButton = owned("Button_01", &DlgWq::FunButtle03);
    equipButton = owned("Button_02", &DlgWq::FunButtle04);
    ammoButton = owned("Button_03", &DlgWq::FunButtle05);
    unlockButton = owned("Button_04", &DlgWq::FunButtle06);
    upgradePrice = widgetAt<eng::ui::Text>("Button_01/Label_02", content);
    equipCaption = widgetAt<eng::ui::Text>("Button_02/Label_01", content);
    ammoPrice = widgetAt<eng::ui::Text>("Button_03/Label_02", content);
    unlockPrice = widgetAt<eng::ui::Text>("Button_04/Label_02", content);
    unlockIcon = widgetAt<eng::ui::ImageView>("Button_04/Image_02", content);
    lockNote = widgetAt("Button_04/Image_03", content);
    lockNoteLabel = widgetAt<eng::ui::Text>("Label_1", lockNote.get());
    topLevelImage = widgetAt("Image_34", content);
    // The resting places are recorded before any slide moves the buttons. The unlock animation
    // starts from them, shifted to the right, and returns to them.
    auto order = slideOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]) buttonPlaces_[i] = order[i]->button->getPosition();

    // The equip panel and its two slots.
    equipPanel = widgetAt("Panel_33", panel);
    panelClose = wrapButton("Button_35", bind(&DlgWq::EquipPanleExite), equipPanel.get());
    slot1Button = wrapButton("Image_37/Button_42", bind(&DlgWq::btnChange), equipPanel.get());
    slot2Button = wrapButton("Image_37/Button_43", bind(&DlgWq::btnDeblocking), equipPanel.get());
    slot2Caption = widgetAt<eng::ui::Text>("Image_37/Button_43/BitmapLabel_45", equipPanel.get());
    const char* slotNames[2] = {"Image_36/Image_39", "Image_36/Image_39_0"};
    for (size_t i = 0; i < 2; ++i) {
        Slot& s = slots[i];
        s.frame = widgetAt(slotNames[i], equipPanel.get());
        s.content = widgetAt("Panel_58", s.frame.get());
        s.name = widgetAt<eng::ui::Text>("BitmapLabel_48", s.content.get());
        s.model = eng::ArmatureNode::create("weapons", kExport);
        s.model->setScale(0.45f);
        eng::Size cs = s.content->getContentSize();
        s.model->setPosition(cs.width / 2, cs.height / 2 + 12);
        s.content->addChild(s.model, 1);
    }
    closedSlot = widgetAt("Image_36/Image_47", equipPanel.get());
    // The second slot starts out covered; setEquireiInfo uncovers it once the slot list has two
    // entries.
    slots[1].frame->setVisible(false);
    closedSlot->setVisible(true);

    // The gun list: one cell per gun, in id order.
    auto listView = widgetAt<eng::ui::ScrollView>("Image_01/ScrollView", content);
    auto templ = widgetAt("Panel_ScrollView", panel);
    // The template is hidden, so each item passed to the callback below has to be made visible
    // itself.
    templ->setVisible(false);
    gunList = MyScrollView::Createl();
    const int guns = int(data_gunConfigs().size());
    // Sized before the list is built, because the callback writes into cells by index, item 1 into
    // cell 0.
    cells.assign(size_t(guns), {});
    gunList->IniterScroll(listView, templ, guns, 2, [&](const eng::ui::WidgetPtr& item, int i, int) {
        item->setVisible(true);
        Cell& c = cells[size_t(i - 1)];
        c.root = item;
        c.mark1 = widgetAt("ImageView_01/ImageView_01", item.get());
        c.mark2 = widgetAt("ImageView_01/Image_4", item.get());
        c.name = widgetAt<eng::ui::Text>("ImageView_01/Label_01", item.get());
        c.lock = widgetAt("Image_02", item.get());
        c.unlockLevel = widgetAt<eng::ui::Text>("Label_20", item.get());
        c.equipped = widgetAt("Image_13", item.get());
        c.model = eng::ArmatureNode::create("weapons", kExport);
        c.model->setScale(0.42f);
        eng::Size is = item->getContentSize();
        c.model->setPosition(is.width * 0.36f, is.height * 0.54f);
        item->addChild(c.model, 2);
        c.tap = ComponentUtil::createGUIbutton(widgetAt<eng::ui::Button>("Button_01", item.get()), {});
        if (c.tap) {
            // The button's own sound is switched off, since the tap handler set in Setscrollview
            // plays the selection sound.
            c.tap->setMusicPath(std::nullopt);
            addEnterHook(c.tap);
        }
    });
    gunList->listViewEvent();
    // Paging asks for the list each time it needs it and gets null once the list is gone, so it
    // does not keep the list alive.
    std::weak_ptr<MyScrollView> list = gunList;
    ListPaging::attach(widgetAt("Image_01", content).get(), [list] { return list.lock().get(); }, kListTop);
}

// --- show and hide -----------------------------------------------------------------------

void DlgWq::show() {
    AudioManager::instance().playBackgroundMusicNoCover(kMusic, true);
    Dlgbase::show();
    books().setGun();
    eng::log("DlgWq:show()");
    // No gun has id 0, so Setscrollview draws every cell unmarked. setShowId then marks gun 1 and
    // has no earlier selection to clear.
    use = 0;
    Setscrollview();
    setShowId(1);
    setFont();
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    if (Dialage* tip = diale())
        tip->setCallFuncs([self](int id) {
            if (auto s = self.lock()) s->diaFuncs(id);
        });
}

// Delays the base hide by handing it to Scale1to1 with 0.6 as its time; if that gives no action,
// the hide runs at once. The upgrade animation is ended first, so that its lock on the upgrade
// button does not last into the next show.
void DlgWq::onhide(Callback callback, bool cleanup) {
    endUpgradeAnimation();
    Panel->setScale(1);
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    auto done = [self, callback, cleanup] {
        auto s = self.lock();
        if (!s) return;
        // Shown again while it waited: the screen stays, the follow-up still runs.
        if (ui().get_win_status(s->windowName)) {
            eng::log("DlgWq: shown again during its closing wait; it stays");
            if (callback) callback();
            return;
        }
        s->Dlgbase::onhide(callback, cleanup);
    };
    auto wait = effectAction_config::Scale1to1(Panel.get(), 1, 1, 0.6, done);
    if (wait) _widget->runAction(wait);
    else done();
}

// --- the list -------------------------------------------------------------------------------

void DlgWq::Setscrollview() {
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    for (const GunConfig& g : data_gunConfigs()) {
        // There are as many cells as guns in the table, so an id above that count has no cell and
        // is skipped.
        if (g.id < 1 || size_t(g.id) > cells.size()) continue;
        Cell& c = cells[size_t(g.id - 1)];
        // The list picture depends on how many upgrade prices the gun has and not on the saved
        // level: five prices hold it at frame 100.
        holdGun(*c.model, g, 20 * int(g.updateDollarArray.size()));
        updateGunListPanle(g.id);
        if (c.tap)
            c.tap->setTouchClickFun([self, id = g.id] {
                sound("sounds/WeaponSelect.mp3");
                if (auto s = self.lock()) s->selectGun(id);
            });
    }
}

// Redraws a single cell from `use` and the saved state. A change of slots or ownership therefore
// needs one call for each gun it touches, such as both the gun leaving a slot and the one taking
// it.
void DlgWq::updateGunListPanle(int gunId) {
    const GunConfig* g = findGun(gunId);
    if (!g || gunId < 1 || size_t(gunId) > cells.size()) return;
    Cell& c = cells[size_t(gunId - 1)];
    setText(c.name, g->name);
    c.mark1->setVisible(gunId == use);
    c.mark2->setVisible(gunId == use);
    auto slotList = weaponSlots();
    c.equipped->setVisible(std::find(slotList.begin(), slotList.end(), gunId) != slotList.end());
    bool owned = gunLevel(gunId) >= 1;
    c.lock->setVisible(!owned);
    bool below = user().getlevel() < g->unlockLevel;
    // The level note shows for a gun that is neither owned nor yet within the player's level, the
    // case in which the unlock costs gold.
    c.unlockLevel->setVisible(!owned && below);
    if (!owned && below) setText(c.unlockLevel, "Lv." + std::to_string(g->unlockLevel));
}

// --- selection and the detail panel -------------------------------------------------------------

const GunConfig* DlgWq::selected() const { return findGun(use); }

// The frame is counted within the animation that play selects, so play comes first. When it finds
// no such animation, the model stays as it was.
void DlgWq::holdGun(eng::ArmatureNode& model, const GunConfig& gun, int frame) {
    if (model.play("Animation-" + gun.name)) model.gotoAndPause(frame);
}

void DlgWq::holdBigModel(int gunId) {
    // Ended first because the handlers of a running upgrade would otherwise react to the animation
    // started for the newly shown gun.
    endUpgradeAnimation();
    if (const GunConfig* g = findGun(gunId)) holdGun(*bigModel, *g, levelFrame(gunLevel(gunId)));
}

// Unlocks upgrading and drops both handlers. It is reached by the level event, the end of the
// animation, a change of gun or a hide, whichever comes first.
void DlgWq::endUpgradeAnimation() {
    bshengji = false;
    bigModel->setFrameEventHandler({});
    bigModel->setMovementHandler({});
}

void DlgWq::selectGun(int gunId) {
    // A tap on the gun already selected does nothing, so its stat bars do not fill again and a
    // running upgrade animation goes on.
    if (gunId == use) return;
    if (!findGun(gunId)) return;
    int previous = use;
    use = gunId;
    uodateGunlistInfo(gunId, previous);
    updateGunListDate();
}

// Selects a gun from code, scrolling the list to it. Unlike selectGun it redraws everything even
// when the gun is already selected, and it clears the old marks itself because it calls
// uodateGunlistInfo without a previous gun.
void DlgWq::setShowId(int gunId) {
    if (!findGun(gunId)) {
        eng::log("DlgWq:setShowId: no gun " + std::to_string(gunId));
        return;
    }
    int previous = use;
    use = gunId;
    gunList->jumpToPercent(gunId);
    updateGunListDate();
    holdBigModel(gunId);
    uodateGunlistInfo(gunId);
    if (previous != 0 && previous != gunId && size_t(previous) <= cells.size()) {
        cells[size_t(previous - 1)].mark1->setVisible(false);
        cells[size_t(previous - 1)].mark2->setVisible(false);
    }
}

// Draws the detail panel of a gun. `previous` is given on a change of selection by tap, and then
// the old marks are cleared and the big picture is changed as well.
void DlgWq::uodateGunlistInfo(int gunId, std::optional<int> previous) {
    const GunConfig* g = findGun(gunId);
    if (!g) return;
    if (previous && *previous != 0 && size_t(*previous) <= cells.size()) {
        cells[size_t(*previous - 1)].mark1->setVisible(false);
        cells[size_t(*previous - 1)].mark2->setVisible(false);
    }
    if (size_t(gunId) <= cells.size()) {
        cells[size_t(gunId - 1)].mark1->setVisible(true);
        cells[size_t(gunId - 1)].mark2->setVisible(true);
    }
    setText(nameLabel, g->name);
    // Without a previous gun the big picture is left alone. setButtle03 relies on this: it redraws
    // the panel right after starting the upgrade animation, which would otherwise be cut off.
    if (previous) holdBigModel(gunId);
    setText(descLabel, g->Description);
    setGunlevel(*g, 1);

    const int level = gunLevel(gunId);
    if (level == 0) {
        unlockButton->button->setVisible(true);
        for (auto* b : {&upgradeButton, &equipButton, &ammoButton}) (*b)->button->setVisible(false);
        // A player at or above the gun's unlock level pays dollars, one below it pays gold: with
        // an unlock level of 10, a player at level 9 sees the gold price. FunButtle06 makes the
        // same test, and the two must agree for the shown price to be the one charged.
        const bool dollars = user().getlevel() >= g->unlockLevel;
        setText(unlockPrice, std::to_string(dollars ? g->unlockDollar : g->unlockGold));
        unlockIcon->loadTexture(dollars ? kDollarIcon : kGoldIcon);
        lockNote->setVisible(!dollars);
        if (!dollars) setText(lockNoteLabel, "用美金解锁需要等级" + std::to_string(g->unlockLevel));
        displayEquipped->setVisible(false);
        topLevelImage->setVisible(false);
        setText(clipLabel, "0");
    } else {
        unlockButton->button->setVisible(false);
        for (auto* b : {&upgradeButton, &equipButton, &ammoButton}) (*b)->button->setVisible(true);
        const int* price = g->upgradePrice(level);
        setText(upgradePrice, price ? std::to_string(*price) : "");
        setText(ammoPrice, std::to_string(g->bulletPackDollar));
        auto slotList = weaponSlots();
        bool equipped = std::find(slotList.begin(), slotList.end(), gunId) != slotList.end();
        displayEquipped->setVisible(equipped);
        setText(equipCaption, equipped ? "卸下枪支" : "装备枪支");
        // With a levelMax of 5 the top level is 6, one more than the number of stars, since level
        // 1 has none. The upgrade button then gives its place to the top-level picture.
        bool topLevel = level == g->levelMax + 1;
        upgradeButton->button->setVisible(!topLevel);
        topLevelImage->setVisible(topLevel);
        const GunDisplayRow* row = g->displayRow(level);
        // Entry 5 of a display row is the clip size; entries 0 to 4 feed the five stat bars. An
        // ammunition pack holds the same number.
        setText(clipLabel, row ? std::to_string((*row)[5]) : "0");
    }
    setText(reserveLabel, std::to_string(saved(user().getbulletNum(), gunId)));
    heatBar->setPercent(float(std::clamp(saved(user().getCooling(), gunId), 0, 100)));
}

// Star k is lit from level k + 1 on: level 4 lights stars 1 to 3, and places beyond levelMax are
// hidden. A flag of 0 also plays the newest star's landing; any other value just draws.
void DlgWq::setGunlevel(const GunConfig& gun, int flag) {
    const int level = gunLevel(gun.id);
    for (int k = 1; k <= 5; ++k) {
        auto& place = starPlaces[size_t(k - 1)];
        auto& star = stars[size_t(k - 1)];
        if (k > gun.levelMax) {
            place->setVisible(false);
            star->setVisible(false);
            continue;
        }
        place->setVisible(true);
        bool lit = k <= level - 1;
        star->setVisible(lit);
        if (lit) star->loadTexture(k == gun.levelMax ? kStarTop : kStarLit);
    }
    // The newest star has index level - 2, so levels 2 to 6 are the range that fits the five
    // stars. Level 4 lands the third star.
    if (flag != 0 || level < 2 || level - 1 > 5) return;
    sound("sounds/weaponUpgrade.mp3");
    auto& star = stars[size_t(level - 2)];
    star->stopAllActions();
    // The star starts at ten times its size and shrinks into place in 0.4 s; the burst follows
    // when it has landed.
    star->setScale(10);
    // The star owns this action, so the action's callback must not own the star.
    std::weak_ptr<eng::ui::ImageView> weak = star;
    star->runAction(eng::Sequence::make(eng::ScaleTo::create(0.4, 1), eng::CallFunc::create([weak] {
                                            auto s = weak.lock();
                                            if (!s || !s->getParent()) return;
                                            auto burst = eng::ParticleSystem::create("CUI/CJ_Arma/SetterLiter.plist");
                                            burst->setDuration(0.5f);
                                            burst->setAutoRemoveOnFinish(true);
                                            burst->setPosition(s->getPosition());
                                            // Drawn at 21, just above the stars at 20.
                                            s->getParent()->addChild(burst, 21);
                                        })));
}

// --- stat bars ---------------------------------------------------------------------------------

void DlgWq::updateGunListDate() {
    const GunConfig* g = selected();
    if (!g) return;
    const int level = gunLevel(use);
    // The bars compare the gun now with the gun one level on. An unowned gun shows row 1 against
    // row 2, level 3 shows rows 3 and 4, and at the top level both rows are the same, so no gain
    // appears.
    int currentRow = level == 0 ? 1 : level;
    int nextRow = level == 0 ? 2 : std::min(level + 1, g->levelMax + 1);
    const GunDisplayRow* cur = g->displayRow(currentRow);
    const GunDisplayRow* next = g->displayRow(nextRow);
    if (!cur || !next) {
        eng::notice("DlgWq: gun " + std::to_string(use) + " has no display rows " + std::to_string(currentRow) + " and " +
                 std::to_string(nextRow));
        return;
    }
    for (size_t k = 0; k < bars.size(); ++k) {
        Bar& b = bars[k];
        // Emptied before the fill, so the bars of a new gun do not start from the values of the
        // last one.
        b.current->setPercent(0);
        b.next->setPercent(0);
        replaceImage(*b.current, level);
        std::weak_ptr<eng::ParticleSystem> fire = b.fire;
        std::weak_ptr<eng::ui::LoadingBar> curBar = b.current, nextBar = b.next;
        StatBar::Row row;
        row.current = b.current;
        row.next = b.next;
        row.value = float((*cur)[k]);
        row.nextValue = float((*next)[k]);
        row.onCurrent = [fire, curBar, nextBar](float percent) {
            auto f = fire.lock();
            auto c = curBar.lock();
            auto n = nextBar.lock();
            if (!f || !c || !n || !f->getParent()) return;
            // The flame follows the end of the fill, from 150 left of the bar's anchor at 0
            // percent, through 2.5 right of it at 50, to 155 right at 100.
            eng::Vec2 at{c->convertToWorldSpaceAR({}).x - 150 + 3.05f * percent, n->convertToWorldSpaceAR({}).y};
            f->setPosition(f->getParent()->convertToNodeSpace(at));
            f->setVisible(true);
        };
        row.currentDone = [fire] {
            if (auto f = fire.lock()) f->setVisible(false);
        };
        // The next-level bar keeps its old picture while it fills and changes when done, whereas
        // the current bar changed before the fill.
        row.nextDone = [nextBar, level] {
            if (auto n = nextBar.lock()) replaceImage(*n, level);
        };
        StatBar::fillRow(row);
    }
}

// --- unlock, upgrade, ammunition, cooling -----------------------------------------------------------

void DlgWq::FunButtle06() {
    eng::log("解锁枪支");
    const GunConfig* g = selected();
    if (!g || gunLevel(use) != 0) return;
    const bool dollars = user().getlevel() >= g->unlockLevel;
    // The id is kept for the payment callback, so the gun paid for is the one unlocked even if the
    // selection has moved on.
    const int gun = use;
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    // The price and the gun are saved together.
    user().batch([&] {
        GameCom::instance().Goldmode(dollars ? 1 : 2, dollars ? g->unlockDollar : g->unlockGold,
                                     [self, gun](const std::string& code, const std::string&) {
                                         auto s = self.lock();
                                         if (!s) return;
                                         if (code == "1") {
                                             s->setButtle06(gun);
                                         } else {
                                             eng::log("枪支升级解锁失败");
                                             sound(kButtonSound);
                                         }
                                     });
    });
    setFont();
}

// Records a paid unlock: level 1 and the gun's starting bullets are saved first, then the
// owned-gun buttons slide in. The panel and the list cell are redrawn from that saved state when
// the slide is over.
void DlgWq::setButtle06(int gunId) {
    const GunConfig* g = findGun(gunId);
    if (!g) return;
    user().setLock(with(user().getLock(), gunId, 1));
    user().setbulletNum(with(user().getbulletNum(), gunId, g->bulletInitialValue));
    books().setDayTask(7, 1);
    sound("sounds/WeaponUnlock.mp3");
    auto order = slideOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        auto& b = order[i]->button;
        b->stopAllActions();
        b->setPosition(buttonPlaces_[i].x + kSlideFrom, buttonPlaces_[i].y);
        b->setVisible(true);
    }
    unlockButton->button->setVisible(false);
    setText(equipCaption, "装备枪支");
    // One button slides home each 0.1 seconds, then the panel is drawn afresh.
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    // The count is shared so that it lives on between ticks, after this method has returned.
    auto tick = std::make_shared<int>(0);
    constexpr int kSlideTag = 0x0B06;
    // Removes an earlier slide by its tag, which leaves other actions on the widget alone; two
    // slides at once would both move the buttons.
    image02->stopActionByTag(kSlideTag);
    auto repeat = eng::RepeatForever::create(eng::Sequence::make(
        eng::DelayTime::create(0.1), eng::CallFunc::create([self, tick, gunId] {
            auto s = self.lock();
            if (!s) return;
            size_t n = size_t(++*tick);
            auto order = s->slideOrder();
            // With three buttons, the ticks at 0.1, 0.2 and 0.3 s each send one home, and the
            // fourth, at 0.4 s, stops the repeat and redraws.
            if (n <= order.size()) {
                order[n - 1]->button->runAction(eng::MoveTo::create(0.2, s->buttonPlaces_[n - 1]));
                return;
            }
            s->image02->stopActionByTag(kSlideTag);
            s->setFont();
            // The player may have picked another gun during the slide, so the panel shows the
            // current selection while the list cell redrawn is that of the unlocked gun.
            s->uodateGunlistInfo(s->use);
            s->updateGunListPanle(gunId);
        })));
    repeat->setTag(kSlideTag);
    image02->runAction(repeat);
}

void DlgWq::FunButtle03() {
    eng::log("枪支升级进行中");
    const GunConfig* g = selected();
    if (!g) return;
    const int level = gunLevel(use);
    if (level > g->levelMax) {
        eng::log("枪支最高级");
        return;
    }
    // Blocks a second purchase while the picture is still climbing to the last level bought;
    // endUpgradeAnimation lifts the block.
    if (bshengji) return;
    if (level == 0) {
        eng::log("DlgWq: gun " + std::to_string(use) + " is not owned; there is nothing to upgrade");
        return;
    }
    // The price depends on the level being left, and a missing price ends the attempt before any
    // payment is asked for.
    const int* price = g->upgradePrice(level);
    if (!price) return;
    const int gun = use;
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    // Batched as in the unlock, so the price and the new level are saved together.
    user().batch([&] {
        GameCom::instance().Goldmode(1, *price, [self, gun](const std::string& code, const std::string&) {
            auto s = self.lock();
            if (!s) return;
            if (code == "1") s->setButtle03(gun);
            else eng::log("枪支升级支付失败");
        });
    });
    setFont();
}

void DlgWq::setButtle03(int gunId) {
    const GunConfig* g = findGun(gunId);
    if (!g) return;
    books().setDayTask(3, 1);
    // The new level is saved before setGunlevel, which reads it back to find the star that has to
    // land.
    const int level = gunLevel(gunId) + 1;
    user().setLock(with(user().getLock(), gunId, level));
    setGunlevel(*g, 0);
    // The picture plays up to the new level's look and holds there.
    endUpgradeAnimation();
    const std::string event = "level" + std::to_string(level);
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    // Both handlers are in place before the animation starts, so neither an early level event nor
    // its end can be missed.
    bigModel->setFrameEventHandler([self, event](eng::ArmatureNode& a, const eng::ArmatureFrameEvent& e) {
        if (e.name != event) return;
        a.gotoAndPause(e.frame);
        if (auto s = self.lock()) s->endUpgradeAnimation();
    });
    // An export without the event still ends the lock at its last frame.
    bigModel->setMovementHandler([self](eng::ArmatureNode&, eng::ArmatureMovement m, const std::string&) {
        if (m != eng::ArmatureMovement::Complete) return;
        if (auto s = self.lock()) s->endUpgradeAnimation();
    });
    // Each upgrade spans 20 frames: reaching level 2 starts at frame 1, level 4 at frame 41. From
    // there it runs until the event named after the new level.
    if (bigModel->play("Animation-" + g->name)) bigModel->gotoAndPlay(20 * (level - 2) + 1);
    eng::log("升级成功:" + std::to_string(level));
    // Set after endUpgradeAnimation above, which clears it; the other order would leave the
    // upgrade button unlocked during the animation.
    bshengji = true;
    setFont();
    uodateGunlistInfo(gunId);
    updateGunListDate();
}

void DlgWq::FunButtle05() {
    eng::log("购买子弹");
    const GunConfig* g = selected();
    if (!g) return;
    const int level = gunLevel(use);
    const GunDisplayRow* row = g->displayRow(level);
    if (level == 0 || !row) {
        eng::log("DlgWq: gun " + std::to_string(use) + " is not owned; no ammunition is sold for it");
        return;
    }
    // One pack holds one clip at the gun's present level, the number shown in the clip label. Both
    // values are fixed before the payment is asked for.
    const int gun = use, pack = (*row)[5];
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    user().batch([&] {
        GameCom::instance().Goldmode(1, g->bulletPackDollar, [self, gun, pack](const std::string& code,
                                                                              const std::string&) {
            auto s = self.lock();
            if (!s) return;
            if (code != "1") {
                eng::log("付钱失败");
                return;
            }
            // The reserve is read inside the callback, so the pack is added to the count as it
            // stands when the payment succeeds.
            auto reserve = user().getbulletNum();
            int now = saved(reserve, gun);
            sound(kButtonSound);
            user().setbulletNum(with(reserve, gun, UserManager::addListValue(now, pack, "reserve bullets")));
            s->uodateGunlistInfo(s->use);
        });
    });
    setFont();
}

void DlgWq::FunButtle07() {
    eng::log("冷却枪支");
    const GunConfig* g = selected();
    if (!g) return;
    const int heat = saved(user().getCooling(), use);
    if (heat <= 0) {
        eng::log("没有过热值");
        if (Dialage* tip = diale()) tip->setDiaDig(-1, DiaTexts("没有过热值"));
        return;
    }
    // The price is the gun's repair rate times its heat, rounded to the nearest whole number: a
    // rate of 0.5 at a heat of 25 gives 12.5 and costs 13. The last argument, 1, is the diaFuncs
    // case that clears the heat.
    askToPay(1, int64_t(std::llround(g->superheatRepair * heat)), "立即冷却枪支需要花费", 1);
}

// Asks for a payment and, on code "1", runs the diaFuncs case given in `paid`. The currency
// display is refreshed whatever the answer.
void DlgWq::askToPay(int kind, int64_t amount, const std::string& label, int paid) {
    std::weak_ptr<DlgWq> self = std::static_pointer_cast<DlgWq>(shared_from_this());
    GameCom::instance().setGoldes(
        kind, amount,
        [self, paid](const std::string& code, const std::string&) {
            auto s = self.lock();
            if (!s) return;
            if (code == "1") s->diaFuncs(paid);
            s->setFont();
        },
        label);
}

void DlgWq::updatePerssNum(int gunId) {
    // The heat bar belongs to the selected gun, so changes to other guns are not drawn.
    if (gunId != use) return;
    heatBar->setPercent(float(std::clamp(saved(user().getCooling(), gunId), 0, 100)));
}

// --- weapon slots ---------------------------------------------------------------------------------

void DlgWq::FunButtle04() {
    sound(kButtonSound);
    if (gunLevel(use) == 0) return;
    auto list = weaponSlots();
    // One button both equips and unequips. A gun found in a slot is taken out at once; any other
    // gun opens the panel, where the player picks the slot.
    auto at = std::find(list.begin(), list.end(), use);
    if (at == list.end()) {
        setEquireiInfo(list);
        slideEquipPanel(kPanelOpen);
        return;
    }
    *at = 0;
    // The emptied slot is saved as 0, so the list keeps its length and an opened second slot stays
    // open.
    user().setScendGunLock(list);
    setEquireiInfo(list);
    updateGunListPanle(use);
}

// An empty slot, id 0, has no record, so its content is hidden while the frame stays visible.
void DlgWq::drawSlot(Slot& s, int gunId) {
    const GunConfig* g = findGun(gunId);
    s.content->setVisible(g != nullptr);
    if (!g) return;
    holdGun(*s.model, *g, levelFrame(gunLevel(gunId)));
    setText(s.name, g->name);
}

// Draws the slots from the list it is given but the detail panel from the saved slots, so callers
// that change the list save it first. Two entries uncover the second slot.
void DlgWq::setEquireiInfo(const std::vector<int>& list) {
    if (list.size() >= 2) {
        closedSlot->setVisible(false);
        slots[1].frame->setVisible(true);
        setText(slot2Caption, "更换");
        drawSlot(slots[1], list[1]);
    }
    drawSlot(slots[0], list.empty() ? 0 : list[0]);
    uodateGunlistInfo(use);
}

void DlgWq::putInSlot(size_t index) {
    auto list = weaponSlots();
    if (index >= list.size() || gunLevel(use) == 0) return;
    // A gun may fill one slot at most, so a gun that is already equipped is not put in again.
    if (std::find(list.begin(), list.end(), use) != list.end()) return;
    // The replaced gun is remembered because its list cell loses the equipped mark. With slots 3
    // and 5 and gun 7 going into the first, the list becomes 7 and 5, and cells 3 and 7 are
    // redrawn.
    int before = list[index];
    list[index] = use;
    user().setScendGunLock(list);
    if (before != 0) updateGunListPanle(before);
    updateGunListPanle(use);
    setEquireiInfo(list);
    EquipPanleExite();
}

void DlgWq::btnChange() { putInSlot(0); }

// The same button opens the second slot and later fills it. While the list has one entry it offers
// the purchase, which ends in diaFuncs case 2 with an empty slot; a further press then puts the
// gun in.
void DlgWq::btnDeblocking() {
    if (weaponSlots().size() >= 2) {
        putInSlot(1);
        return;
    }
    askToPay(2, GameCom::kSecondSlotGold, "解锁第二个武器栏", 2);
}

void DlgWq::slideEquipPanel(eng::Vec2 to) {
    // Stopped first so that an opening and a closing slide cannot pull the panel in two
    // directions.
    equipPanel->stopAllActions();
    equipPanel->runAction(eng::MoveTo::create(0.1, to));
}

void DlgWq::EquipPanleExite() { slideEquipPanel(kPanelClosed); }

// Carries out a result by number, for askToPay after a payment and for the tip window's callback:
// 0 refreshes the currency, 1 cools the selected gun, 2 opens the second slot, and other numbers
// do nothing.
void DlgWq::diaFuncs(int id) {
    switch (id) {
        case 0: setFont(); break;
        case 1:
            user().setCooling(with(user().getCooling(), use, 0));
            heatBar->setPercent(0);
            break;
        case 2: {
            auto list = weaponSlots();
            // A slot is added when there are fewer than two, so running this case again keeps the
            // guns already equipped.
            if (list.size() < 2) list.push_back(0);
            user().setScendGunLock(list);
            setEquireiInfo(list);
            break;
        }
        default: break;
    }
}

void DlgWq::setFont() { top.refresh(); }

// --- leaving ----------------------------------------------------------------------------------------

void DlgWq::FunButtleClear() {
    books().getGunLock();
    // The menu is shown straight after the hide is asked for, whereas the two shop buttons below
    // open the shop from the hide's callback, once the closing wait is over.
    ui().hide_window("CWq");
    ui().show_window("Menu");
}

void DlgWq::FunButtle01() {
    eng::log("商店");
    books().getGunLock();
    ui().hide_window("CWq", [] { ui().show_window("CShop"); });
}

void DlgWq::FunButtle02() {
    eng::log("加钱");
    books().getGunLock();
    ui().hide_window("CWq", [] { ui().show_window("CShop"); });
}

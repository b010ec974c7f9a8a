/*
 * Runs the battle display on working copies of the player's supplies. show loads the medkits,
 * grenades, reserve rounds and gun heat, the buttons change the copies, and outGame writes them
 * back in one batch when the window hides. Rounds are split between bullet, the magazine, and
 * Bullets, the reserve, and reloading or switching guns must keep their sum. set and setCombo
 * paint the values they are given, while a half-second timer starts the button pulses. Buying
 * ammunition or a pack pauses the battle, pays through GameCom and resumes in the payment
 * callback, whatever the answer was.
 */
#include "UI/Dlg/DlgGame.hpp"

#include <algorithm>
#include <cmath>

#include "GameFireSence.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/GunPicture.hpp"
#include "core/AudioManager.hpp"
#include "core/Effect.hpp"
#include "core/GameWorld.hpp"
#include "core/LayerManager.hpp"
#include "data/data_armorConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "entity/Hero.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"
#include "utils/Utils.hpp"

namespace {

constexpr int kPulseTag = 0x4855;       // the button pulses, apart from the buttons' own press zoom
constexpr int kReloadEventFrame = 30;   // the reload's refill frame
constexpr float kBulletPriceHeight = 394, kCoolPriceHeight = 317;
constexpr const char* kPropIcons = "CUI/game/ImageView/Stop/";

UserManager& user() { return UserManager::instance(); }

// Gives null outside a running battle, even if a manager object exists, so callers must test the
// result before using it.
GameSenceManager* battle() {
    GameSenceManager* m = GameSenceManager::current();
    return m && m->inBattle() ? m : nullptr;
}

// An entry of a saved per-gun list; 0 outside it.
int at(const std::vector<int>& list, int gun) {
    return gun >= 1 && size_t(gun) <= list.size() ? list[size_t(gun - 1)] : 0;
}
// Gun numbers start at 1. Writing gun 3 into a list of one entry grows it to three and leaves gun
// 2 at 0; a number below 1 is ignored.
void put(std::vector<int>& list, int gun, int value) {
    if (gun < 1) return;
    if (list.size() < size_t(gun)) list.resize(size_t(gun), 0);
    list[size_t(gun - 1)] = value;
}

// Shop rows 4 and 5: the medkit and grenade packs sold in battle.
struct Pack {
    int price = 0, count = 0;
};
// A missing row gives price 0 and count 0; a row without an item value keeps its price and gives
// count 0.
Pack pack(int row) {
    const ShopEquipConfig* r = data_shopEquipConfigs().find(row);
    if (!r) {
        eng::notice("CGame: shop row " + std::to_string(row) + " is missing; nothing can be bought");
        return {};
    }
    return {r->buy.amount, r->itemValue1.empty() ? 0 : r->itemValue1.front()};
}
Pack medkitPack() { return pack(4); }
Pack grenadePack() { return pack(5); }

// Goods bought in a battle are saved with their payment, so that an end of
// the program before the hide keeps them; the hide then writes the battle
// copies, which hold them as well.
void saveBoughtBullets(int gun, int bullets) {
    auto stock = user().getbulletNum();
    put(stock, gun, UserManager::addListValue(at(stock, gun), bullets, "reserve ammunition"));
    user().setbulletNum(stock);
}

int randomBetween(int lo, int hi) { return hi < lo ? lo : eng::engine().random().randomInt(lo, hi); }

// ButtonToColor puts two actions under this tag and one stop call takes one of them away, hence
// the loop.
void removePulses(eng::Node& n) {
    while (n.getActionByTag(kPulseTag)) n.stopActionByTag(kPulseTag);
}

}  // namespace

DlgPtr DlgGame::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgGame>();
    d->buildView(row);
    eng::Node* p = d->Panel.get();
    std::weak_ptr<Dlgbase> self = d->weak_from_this();
    // Turns a member function into a button callback. It holds a weak pointer, so a click that
    // arrives after the window is gone does nothing, and the buttons do not keep their own window
    // alive.
    auto call = [self](void (DlgGame::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) (static_cast<DlgGame&>(*s).*fn)();
        };
    };

    d->fireButton = d->widget<eng::ui::Button>("Button_fire", p);
    d->fireButton->setTouchEnabled(true);
    d->fireButton->addTouchEventListener([self](eng::ui::Widget*, eng::ui::Widget::TouchEventType e) {
        auto s = self.lock();
        if (!s) return;
        auto& g = static_cast<DlgGame&>(*s);
        // A cancelled touch ends the fire like a lifted finger; otherwise sliding off the button
        // would leave fireBtnIsHold set.
        if (e == eng::ui::Widget::TouchEventType::BEGAN) g.fireBegan();
        else if (e == eng::ui::Widget::TouchEventType::ENDED || e == eng::ui::Widget::TouchEventType::CANCELED)
            g.fireEnded();
    });
    d->fireKey = eng::EventListenerKeyboard::create();
    d->fireKey->onKeyPressed = [self](int code) {
        auto s = self.lock();
        if (!s || code != eng::KeyCode::Space) return;
        auto& g = static_cast<DlgGame&>(*s);
        // The key has to repeat the conditions a touch meets by itself: the button must be on
        // screen and enabled, and the end layer must not be up, since that layer swallows touches
        // but not keys.
        if (g.fireButton->isVisibleInTree() && g.fireButton->isTouchEnabled() &&
            !(g.GameendLayer && g.GameendLayer->getParent()))
            g.fireBegan();
    };
    d->fireKey->onKeyReleased = [self](int code) {
        auto s = self.lock();
        if (!s || code != eng::KeyCode::Space) return;
        auto& g = static_cast<DlgGame&>(*s);
        // A press that was refused above did not set the flag, so its release is ignored too.
        if (g.fireBtnIsHold) g.fireEnded();
    };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(d->fireKey, d->fireButton.get());
    d->changeButton = d->wrapButton("Button_change", [self] {
        if (auto s = self.lock()) static_cast<DlgGame&>(*s).reload();
    }, p);
    // The reload button has no click sound of its own, because startReload plays the reload sound.
    d->changeButton->setMusicPath(std::nullopt);
    d->weaponPanel = d->wrapButton("Button_9", call(&DlgGame::FunButtle06), p);
    d->weaponPanel->setMusicPath("sounds/FightButtle.mp3");
    d->coolButton = d->wrapButton("Button_01", call(&DlgGame::FunButtle01), p);
    d->grenadeButton = d->wrapButton("Button_grenade", call(&DlgGame::FunButtle03), p);
    d->medicalButton = d->wrapButton("Button_Medical", call(&DlgGame::FunButtle04), p);
    d->gunButton = d->wrapButton("Button_gun", call(&DlgGame::FunButtle05), p);
    d->pauseButton = d->wrapButton("Button_pause", call(&DlgGame::FunButtlePause), p);
    // Remembered before the first slide moves the button; updateCoolButton and starCoolinAction
    // both bring it back here.
    d->coolHome = d->coolButton->button->getPosition();
    d->coolButton->button->setVisible(false);

    eng::Node* panel9 = d->weaponPanel->button.get();
    d->heatBar = d->widgetAt<eng::ui::LoadingBar>("ImageView_01/LoadingBar_01", panel9);
    d->magazineLabel = d->widgetAt<eng::ui::Text>("ImageView_Bullet001/Label_01", panel9);
    d->reserveLabel = d->widgetAt<eng::ui::Text>("ImageView_Bullet001/Label_02", panel9);
    d->grenadeLabel = d->widget<eng::ui::Text>("Label_01", d->grenadeButton->button.get());
    d->kitLabel = d->widget<eng::ui::Text>("Label_01", d->medicalButton->button.get());
    d->noAmmoHint = d->widget("Image", p);
    d->bulletPriceLabel = d->widget<eng::ui::Text>("Label_priceBullet", p);
    d->coolPriceLabel = d->widget<eng::ui::Text>("Label_priceCool", p);
    d->widget("sence", p)->setVisible(false);

    d->hpBar = d->widgetAt<eng::ui::LoadingBar>("Image_heart/Image_10/LoadingBar_01", p);
    d->shieldFrame = d->widget("Image_shield", p);
    d->armourBar = d->widgetAt<eng::ui::LoadingBar>("Image_10/LoadingBar_01", d->shieldFrame.get());
    d->clockFrame = d->widget("ImageView_clock", p);
    d->clockLabel = d->widget<eng::ui::Text>("Label_01", d->clockFrame.get());
    d->killFrame = d->widget("ImageView_skeleton", p);
    d->killLabel = d->widget<eng::ui::Text>("Label_01", d->killFrame.get());
    d->moneyFrame = d->widget("Image_money", p);
    d->moneyLabel = d->widget<eng::ui::Text>("Label_money", d->moneyFrame.get());
    d->comboPanel = d->widget("Panel_Com", p);
    d->comboStreak = d->widget<eng::ui::Text>("Label_1", d->comboPanel.get());
    d->comboBonusLabel = d->widget<eng::ui::Text>("Label_2", d->comboPanel.get());
    d->comboWord = d->widget<eng::ui::Text>("Label_4", d->comboPanel.get());
    d->comboBar = d->widgetAt<eng::ui::LoadingBar>("Image_Combo/ProgressBar", d->comboPanel.get());
    d->comboBanner = d->widget("Panel_Com_1", p);
    d->bannerStreak = d->widget<eng::ui::Text>("Label_1", d->comboBanner.get());
    d->bannerBonus = d->widget<eng::ui::Text>("Label_2", d->comboBanner.get());
    d->aim = d->widget("Image_Aim", p);
    d->warning = d->widget("ImageView_Warning", p);
    d->warning->setVisible(false);
    d->endBanner = d->widget("Panel_Table", p);
    for (int k = 1; k <= 4; ++k)
        d->TableList.push_back(d->widget<eng::ui::TextBMFont>("BitmapLabel" + std::to_string(k), d->endBanner.get()));
    d->bulletPlace = d->widget("ImageView_Bullet", p);

    // The gun picture in the weapon panel; its export is loaded by the screens before a battle.
    d->gunPicture = GunPicture::create();
    d->gunPicture->setScale(0.4f);
    const eng::Size ps = panel9->getContentSize();
    d->gunPicture->setPosition(ps.width * 0.3f, ps.height * 0.42f);
    panel9->addChild(d->gunPicture, 5);

    d->reloadArmature = eng::ArmatureNode::create("gunwake_effect", "CUI/WQanimation/");
    d->reloadArmature->setPosition(d->bulletPlace->getPosition());
    d->reloadArmature->setVisible(false);
    // Frame events before frame 30 are ignored. Later ones may come more than once, and reloadDone
    // accepts only the first of them.
    d->reloadArmature->setFrameEventHandler([self](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) {
        if (e.currentFrame < kReloadEventFrame) return;
        if (auto s = self.lock()) static_cast<DlgGame&>(*s).reloadDone();
    });
    p->addChild(d->reloadArmature, 50);
    return d;
}

DlgGame::~DlgGame() = default;

bool DlgGame::inHud() const { return isShowing; }

void DlgGame::setPercentOf(eng::ui::LoadingBar& bar, double percent) {
    // The finite test is needed as well as the clamp, because a NaN passes through std::clamp
    // unchanged. So 130 shows as 100, and NaN as 0.
    bar.setPercent(float(std::clamp(std::isfinite(percent) ? percent : 0.0, 0.0, 100.0)));
}

// True only in a bonus raid whose briefing window exists and reports a free gun. While it holds,
// outGame leaves the saved rounds and heat alone and updateNowGunCool does not lower the heat, so
// the player's own gun is not charged for the loan.
bool DlgGame::loanedGun() const {
    if (GameDataManager::instance().getGameConfigDate().second != RaidKind::Bonus) return false;
    if (!GameUIManager::instance().find_window("CTask")) return false;
    auto* briefing = windowCalls<BriefingCalls>("CTask", "getFreeGun");
    return briefing && briefing->getFreeGun() != 0;
}

// --- show and hide ---------------------------------------------------------------------

void DlgGame::setshow(std::any d) {
    Dlgbase::setshow(d);
    data = std::move(d);
}

void DlgGame::show() {
    Dlgbase::show();
    AudioManager::instance().playBackgroundMusicNoCover("sounds/mainfightSound.mp3", true);
    bchangbuttle = false;
    if (reloadArmature) {
        reloadArmature->stop();
        reloadArmature->setVisible(false);
    }
    _widget->setScale(0);
    _widget->runAction(eng::ScaleTo::create(0.2, 1));
    fireBtnIsHold = false;
    fireFirst = true;
    cooltime = 0;

    auto& u = user();
    kit = int(u.getkit());
    Grenade = int(u.getGrenade());
    const ArmorConfig* armour = data_armorConfigs().find(int(u.getArmorlevel()));
    if (!armour) eng::notice("CGame: no armour record for level " + std::to_string(u.getArmorlevel()) + "; no armour bar");
    L2Up = armour ? armour->armorValue : 0;
    int use = int(u.getUse());
    Bullets = at(u.getbulletNum(), use);
    _Cooling = at(u.getCooling(), use);
    // The magazine starts empty and the whole stock counts as reserve until inBullet, further
    // down, loads it. L2Up and _Cooling must be read by now, because the first call of set paints
    // the gauges from them.
    bullet = 0;

    set(100, 100, 660, "10/88");
    set1();
    if (GameSenceManager* m = battle(); m && m->fubenID == 2 && u.getGuideId() == 9 && GameFireSence::exists())
        GameFireSence::instance().setFubenHP(10);

    // Builds the list of filled slots, which FunButtle05 walks with a position counted from 1. If
    // the first slot is empty, a filled later slot takes over as the gun in use, and the last one
    // wins: slots 0, 5, 7 give the list 5, 7 with gun 7 in use at position 2. Slots 3, 0, 7 give
    // 3, 7 and leave the saved gun in use.
    useGun_indest = 1;
    canUseGunList.clear();
    const auto slots = u.getScendGunLock();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == 0) continue;
        canUseGunList.push_back(slots[i]);
        if (i > 0 && slots[0] == 0) {
            use = slots[i];
            u.setUse(use);
            useGun_indest = int(canUseGunList.size());
        }
    }
    updateBulletPack(use);
    replaceWeapon(use);
    // With a single gun there is nothing to switch to, so the button is hidden. A loaned gun
    // leaves the button as it was.
    if (!loanedGun()) gunButton->button->setVisible(canUseGunList.size() > 1);

    // The display resets.
    if (hurtEff) hurtEff->setVisible(false);
    const GlobalConfig* rules = data_globalConfigs().find(1);
    shieldFrame->setVisible(u.getlevel() >= (rules ? rules->armorUnlockLevel : 6));
    for (auto* w : {bulletPlace.get(), comboPanel.get(), noAmmoHint.get(), comboBanner.get(),
                    static_cast<eng::ui::Widget*>(comboBonusLabel.get()), static_cast<eng::ui::Widget*>(comboWord.get()),
                    static_cast<eng::ui::Widget*>(bulletPriceLabel.get()),
                    static_cast<eng::ui::Widget*>(coolPriceLabel.get()), warning.get(), endBanner.get()})
        w->setVisible(false);
    // Both counters start at their limits, so the first combo sound and the first hurt sound play
    // without waiting. updateButton raises them by one every half second.
    playebttime = 2;
    HurtEffTime = 1;
    initProIcon();
    for (auto& l : TableList) l->setVisible(false);
    // The tip dialog's OK handler of a battle: no tip with these ids is shown
    // during one, and the hub installs its own when it shows again.
    if (Dialage* tip = diale()) {
        std::weak_ptr<Dlgbase> self = weak_from_this();
        // Ids 1 and 2 add a shop pack, 4 and 5 add five pieces. Any other id returns early,
        // without resuming the battle.
        tip->setCallFuncs([self](int id) {
            auto s = self.lock();
            if (!s) return;
            auto& g = static_cast<DlgGame&>(*s);
            if (id == 1) g.kit += medkitPack().count;
            else if (id == 2) g.Grenade += grenadePack().count;
            else if (id == 4) g.Grenade += 5;
            else if (id == 5) g.kit += 5;
            else return;
            g.set1();
            resumeAfterPurchase();
        });
    }

    // No magazine is remembered from an earlier battle, so the first gun switch starts from a full
    // one. The first load then moves rounds out of the reserve.
    prvBullet.reset();
    inBullet();
    startTick();
    // The clock mode of this battle.
    model = 2;
    // Mode 1 shows the kill counter and the other modes show the clock. Endless raids, and a
    // battle without a mission record, keep mode 2.
    if (GameSenceManager* m = battle(); m && m->fuben_Type != RaidKind::Endless && m->m_fuben) model = m->m_fuben->winMode;
    clockFrame->setVisible(model != 1);
    killFrame->setVisible(model == 1);
    moneyFrame->setVisible(true);
}

void DlgGame::onhide(Callback callback, bool cleanup) {
    if (GameUIManager::instance().find_window("guide")) {
        if (auto* guide = windowCalls<TutorialCalls>("guide", "closeTime"); guide && guide->closePoll()) {
            const int64_t step = user().getGuideId();
            // If the guide window's closePoll answers true during step 6 or 7, the tutorial goes
            // back to the start of step 5.
            if (step == 6 || step == 7) {
                user().setGuideId(5);
                user().setGuideIdIndex(0);
            }
        }
    }
    removeGameEndLayer();
    if (Prolayer) Prolayer->removeAllChildren();
    // The timer stops before the pulses are cleared, so no tick can start one again. Dropping the
    // timer also turns Pausefun and goon into no-ops until startTick makes a new one.
    stopTick();
    time.reset();
    outGame();
    stopBullButtonAction();
    stopGrenadeButtonAction();
    stopKitButtonAction();
    if (layer) layer->removeAllChildren();
    if (tipDialog) {
        tipDialog->removeFromParent();
        tipDialog.reset();
    }
    Dlgbase::onhide(std::move(callback), cleanup);
    // The battle may have destroyed the gun in hand already.
    if (GameFireSence::exists())
        if (auto& hero = GameFireSence::instance().m_hero) hero->set_state("STAND");
    fireBtnIsHold = false;
}

void DlgGame::outGame() {
    // The magazine goes back into the reserve first, or its rounds would be missing from the saved
    // stock: 12 loaded and 88 in reserve are saved as 100.
    outBullet();
    user().batch([&] {
        auto& u = user();
        u.setkit(kit);
        u.setGrenade(Grenade);
        u.setArmorHP(int64_t(L2));
        // This leaves only the batch function: medkits, grenades and armour are already written
        // for a loaned gun too, while rounds and heat are skipped.
        if (loanedGun()) return;
        const int use = int(u.getUse());
        auto stock = u.getbulletNum();
        put(stock, use, Bullets);
        u.setbulletNum(stock);
        auto heat = u.getCooling();
        // The cast cuts the fraction off, so heat 57.8 is saved as 57.
        put(heat, use, int(_Cooling));
        u.setCooling(heat);
    });
}

// --- ammunition ------------------------------------------------------------------------

int DlgGame::getNowBulletPack(int gun) const {
    const GunConfig* g = findGun(gun);
    if (!g) {
        eng::notice("CGame: gun " + std::to_string(gun) + " has no record; its magazine holds nothing");
        return 0;
    }
    // The battle's own reading: a level above the top reads the top level.
    return std::max(0, Hero::magazineOf(*g));
}

// Tops the magazine up from the reserve without changing their sum. With a capacity of 30, 10
// loaded and 50 in reserve become 30 and 30; with 15 in reserve they become 25 and 0. An empty
// reserve changes nothing.
void DlgGame::inBullet() {
    if (Bullets <= 0) return;
    if (bullet > 0) {
        const int need = bulletPack - bullet;
        if (need <= Bullets) {
            bullet = bulletPack;
            Bullets -= need;  // a magazine above its capacity gives the surplus back
        } else {
            bullet += Bullets;
            Bullets = 0;
        }
    } else if (Bullets >= bulletPack) {
        bullet = bulletPack;
        Bullets -= bulletPack;
    } else {
        bullet = Bullets;
        Bullets = 0;
    }
}

void DlgGame::outBullet() {
    Bullets += bullet;
    bullet = 0;
}

void DlgGame::replaceWeapon(int gun) {
    const GunConfig* g = findGun(gun);
    if (!g || !gunPicture) return;
    // The start position grows by 20 for each step of levelMax: 3 gives 55. A levelMax of 0 would
    // give -5, which max lifts to 0.
    GunPicture::playFrom(*gunPicture, g->name, std::max(0, 20 * g->levelMax - 5));
}

// Gives 0 without a battle or a hero, which startReload takes as an instant refill.
float DlgGame::getChangeTime() const {
    GameSenceManager* m = battle();
    return m && m->get_hero() ? float(m->get_hero()->bulletPackChangeTime) : 0;
}

bool DlgGame::reload() {
    eng::log("换子弹");
    // With no reserve the reload press becomes a purchase. The result is false then, even if the
    // purchase goes on to start a reload.
    if (Bullets <= 0) {
        FunButtle06();
        return false;
    }
    return startReload();
}

// Refuses when the reserve is empty, the magazine is full or a reload is already running. A true
// result means the magazine has been filled or the animation is on its way.
bool DlgGame::startReload() {
    if (Bullets <= 0) return false;
    if (bullet >= bulletPack) return false;
    if (bchangbuttle) return false;
    eng::log("换子弹中");
    AudioManager::instance().playEffect("sounds/reloadSound.mp3", false);
    const float t = getChangeTime();
    if (!(t > 0)) {
        // No reload time: the magazine fills at once.
        inBullet();
        return true;
    }
    bchangbuttle = true;
    reloadArmature->setPosition(bulletPlace->getPosition());
    reloadArmature->setVisible(true);
    // The speed is inversely proportional to the reload time: 1 gives a scale of 0.5, and 2 gives
    // 0.25, so a slower gun plays the same animation for longer.
    reloadArmature->setSpeedScale(0.5f / t);
    if (reloadArmature->play("reload")) reloadArmature->gotoAndPlay(0);
    else reloadDone();  // an export without the animation cannot hold the gun up
    return true;
}

void DlgGame::reloadDone() {
    // The flag lets one refill through per reload; further frame events find it cleared and stop
    // here.
    if (!bchangbuttle) return;
    reloadArmature->stop();
    inBullet();
    reloadArmature->setVisible(false);
    bchangbuttle = false;
}

void DlgGame::pauseForPurchase() {
    if (GameSenceManager* m = battle()) m->gamePusefun();
}

void DlgGame::resumeAfterPurchase() {
    if (GameSenceManager* m = battle()) m->gameContinue();
}

void DlgGame::FunButtle06() {
    eng::log("购买子弹");
    const int gun = int(user().getUse());
    const GunConfig* g = findGun(gun);
    if (!g) {
        eng::notice("CGame: the gun in use has no record; no ammunition is sold");
        return;
    }
    // Without a capacity the purchase would add no rounds, so it ends before the battle is paused
    // or money is asked for.
    if (bulletPack <= 0) {
        eng::log("CGame: gun " + std::to_string(gun) + " holds no magazine; no ammunition is sold");
        return;
    }
    const int price = g->bulletPackDollar;
    const int pack = bulletPack;
    // The pause comes before the payment call because the callback resumes the battle, and it may
    // run before that call returns.
    pauseForPurchase();
    std::weak_ptr<Dlgbase> self = weak_from_this();
    // The dollars and the bullets reach the store together.
    user().batch([&] {
        GameCom::instance().Goldmode(1, price, [self, price, pack, gun](const std::string& code, const std::string&) {
            // The rounds are saved for the gun that was in use at the press, even if the window
            // has gone by now. Only the display's own copy needs the window. Resuming happens for
            // other codes too, so a refused payment does not leave the battle paused.
            if (code == "1") {
                saveBoughtBullets(gun, pack);
                if (auto s = self.lock()) static_cast<DlgGame&>(*s).buyBull(price);
            }
            resumeAfterPurchase();
        });
    });
}

void DlgGame::buyBull(int price) {
    // The rounds join the reserve first, since startReload refuses an empty one. A magazine that
    // still holds rounds is not reloaded here.
    Bullets += bulletPack;
    // Only a reload here: one press buys at most one magazine.
    if (bullet == 0) startReload();
    stopBullButtonAction();
    BuyBullAction(*bulletPriceLabel, price, kBulletPriceHeight);
}

void DlgGame::BuyBullAction(eng::ui::Text& label, long long amount, float height) {
    // Without this stop, the Hide at the end of an earlier run could cut a new price short. The
    // label restarts 150 from the right edge, rises by 100 in half a second and disappears.
    label.stopAllActions();
    label.setString("-" + std::to_string(amount));
    const eng::Size win = eng::director().getWinSize();
    label.setPosition(win.width - 150, height);
    label.setVisible(true);
    label.setOpacity(255);
    label.runAction(eng::Sequence::make(eng::MoveBy::create(0.5, {0, 100}), eng::Hide::create()));
}

void DlgGame::addCooling() { _Cooling = std::min(_Cooling + 1, 100.0); }

void DlgGame::updateNowGunCool(double cooled) {
    if (loanedGun()) return;
    // Cooling stops at 0: heat 3 cooled by 5 gives 0.
    _Cooling = std::max(0.0, _Cooling - cooled);
}

void DlgGame::set1() {
    kitLabel->setString(std::to_string(kit));
    grenadeLabel->setString(std::to_string(Grenade));
}

void DlgGame::setHintImage() {
    noAmmoHint->stopAllActions();
    noAmmoHint->setVisible(true);
    noAmmoHint->runAction(eng::Sequence::make(eng::Blink::create(3, 10), eng::Hide::create()));
}

void DlgGame::updateCoolButton() {
    eng::Node& b = *coolButton->button;
    // cooltime counts the calls of set since show, up to 10, so heat carried over from the last
    // battle does not bring the button up at once. The visibility test keeps repeated calls from
    // restarting the slide.
    if (_Cooling >= 50 && cooltime >= 10) {
        if (!b.isVisible()) starCoolinAction();
    } else {
        b.stopAllActions();
        b.setPosition(coolHome);
        b.setVisible(false);
    }
}

void DlgGame::starCoolinAction() {
    eng::Node& b = *coolButton->button;
    b.stopAllActions();
    b.setVisible(true);
    b.setPosition(eng::director().getWinSize().width + 100, coolHome.y);
    b.runAction(eng::MoveTo::create(0.5, coolHome));
}

// --- controls --------------------------------------------------------------------------

void DlgGame::fireBegan() {
    eng::log("开枪");
    fireBtnIsHold = true;
    // The hint appears only when magazine and reserve are both empty; with rounds in reserve a
    // reload is still possible.
    if (bullet == 0 && Bullets == 0) setHintImage();
}

void DlgGame::fireEnded() {
    if (GameFireSence::exists())
        if (auto& hero = GameFireSence::instance().m_hero) hero->set_state("STAND");
    fireBtnIsHold = false;
    fireFirst = true;
}

void DlgGame::FunButtle01() {
    eng::log("冷却");
    if (!(hpBar->getPercent() > 0)) return;
    heatBar->setPercent(0);
    const GunConfig* g = findGun(int(user().getUse()));
    // The amount has to be worked out before the heat is cleared. A superheatRepair of 2.5 at heat
    // 61 gives 152.5, which llround turns into 153. A gun without a record shows 0.
    const long long amount = g ? std::llround(g->superheatRepair * _Cooling) : 0;
    _Cooling = 0;
    BuyBullAction(*coolPriceLabel, amount, kCoolPriceHeight);
    AudioManager::instance().playEffect("sounds/FightCooling.mp3", false);
}

void DlgGame::FunButtle03() {
    eng::log("手雷");
    // Ends the pulse whether the press throws or buys, and restarts the wait of ten ticks before
    // the next pulse.
    stopGrenadeButtonAction();
    if (Grenade >= 1) {
        --Grenade;
        set1();
        if (GameSenceManager* m = battle()) m->boom();
        GameDataManager::instance().setHandgrenades(1);
        reportPlayerStat(16, 1);
        return;
    }
    const Pack p = grenadePack();
    buyPack(4, p.price, p.count, &DlgGame::Grenade);
}

// The member pointer chooses which counter the pack fills, so grenades and medkits share one
// purchase path. kind goes to both the payment and the stock.
void DlgGame::buyPack(int kind, int price, int count, int DlgGame::*held) {
    pauseForPurchase();
    std::weak_ptr<Dlgbase> self = weak_from_this();
    GameCom::instance().Goldmode(kind, price, [self, kind, count, held](const std::string& code, const std::string&) {
        if (code == "1") {
            // Saved with the payment, in the same commit; the HUD's copy counts it too.
            GameCom::instance().Prop(kind, count);
            if (auto s = self.lock()) {
                auto& g = static_cast<DlgGame&>(*s);
                // The display's copy must grow along with the saved count, because outGame later
                // overwrites the saved one. With none left and a pack of 5, the save would hold 5
                // and the hide would write 0 back.
                g.*held += count;
                g.set1();
            }
        }
        resumeAfterPurchase();
    });
}

void DlgGame::FunButtle04() {
    eng::log("药箱");
    if (kit >= 1) {
        --kit;
        if (GameSenceManager* m = battle()) m->addFubenHP();
        set1();
        AudioManager::instance().playEffect("sounds/FightHP.mp3", false);
        // The pulse ends only when a medkit is used; buying a pack leaves it running.
        stopKitButtonAction();
        reportPlayerStat(17, 1);
        return;
    }
    const Pack p = medkitPack();
    buyPack(3, p.price, p.count, &DlgGame::kit);
}

void DlgGame::FunButtle05() {
    eng::log("换枪");
    AudioManager::instance().playEffect("sounds/FightSelect.mp3", false);
    if (canUseGunList.empty()) return;
    auto& u = user();
    const int leaving = int(u.getUse());
    // The gun being put away is saved with magazine and reserve added together. This must happen
    // before the lists are read for the next gun, because with a single gun in the list both are
    // the same gun.
    u.batch([&] {
        auto heat = u.getCooling();
        put(heat, leaving, int(_Cooling));
        u.setCooling(heat);
        auto stock = u.getbulletNum();
        put(stock, leaving, Bullets + bullet);
        u.setbulletNum(stock);
    });
    // Steps through the list and wraps round: with three guns, position 1 goes to 2, 2 to 3 and 3
    // back to 1.
    useGun_indest = (useGun_indest % int(canUseGunList.size())) + 1;
    const int next = canUseGunList[size_t(useGun_indest - 1)];
    if (GameSenceManager* m = battle()) m->change_hero(next);
    replaceWeapon(next);
    updateBulletPack(next);
    _Cooling = at(u.getCooling(), next);
    const int stock = std::max(0, at(u.getbulletNum(), next));
    // prvBullet holds the magazine of the gun put away last, so with two guns each comes back as
    // it was left. A gun with 12 loaded and 40 in reserve is saved as 52; on return it gets
    // min(12, 52) = 12, and 40 stay in reserve. On the first switch there is no such count and a
    // full magazine is taken. The stock is the upper limit in both cases.
    const int magazine = std::min(prvBullet ? *prvBullet : bulletPack, stock);
    const int left = bullet;
    bullet = std::max(0, magazine);
    Bullets = stock - bullet;
    prvBullet = left;
    u.setUse(next);
}

void DlgGame::FunButtlePause() {
    // In a battle the manager does the pausing. Without one, only this display's timer and pulses
    // stop.
    if (GameSenceManager* m = battle()) m->gamePuse();
    else Pausefun();
    GameUIManager::instance().show_window("CPause");
}

// --- the gauges ------------------------------------------------------------------------

void DlgGame::set(double hitPoints, double armour, int seconds, const std::string& killText) {
    // Without an armour record L2Up is 0, and the test avoids the division. Armour 30 of 40 gives
    // 75 percent. The raw value is kept in L2, which outGame saves.
    const double armourPercent = L2Up > 0 ? armour / L2Up * 100 : 0;
    L2 = armour;
    setPercentOf(*hpBar, hitPoints);
    setPercentOf(*armourBar, armourPercent);
    setPercentOf(*heatBar, _Cooling);
    updateCoolButton();
    if (cooltime < 10) ++cooltime;
    if (model == 1) {
        killLabel->setString(killText);
    } else {
        GameSenceManager* m = battle();
        double shown = seconds;
        // Raids with a limit count down: a limit of 90 with 65 seconds gone shows 25. Endless
        // raids, and calls without a battle, show the seconds as given.
        if (m && m->fuben_Type != RaidKind::Endless) {
            const RaidConfig* r = findRaid(m->fuben_Type, m->fubenID);
            // Past the limit the clock stays at 0:00.
            shown = std::max(0, (r ? r->winModeValue : 0) - seconds);
        }
        clockLabel->setString(Utils::formatTime2(shown));
    }
    moneyLabel->setString(std::to_string(battle() ? std::llround(battle()->getRewardDollar()) : 0LL));
    magazineLabel->setString(std::to_string(bullet));
    const bool infinite = battle() ? battle()->hasProp(1) : false;
    reserveLabel->setString(infinite ? "/∞" : "/" + std::to_string(Bullets));
    comboStreak->setString(strfont7);
    comboBonusLabel->setString(strfont8);
}

void DlgGame::setCombo(int n, int b, int t) {
    if (n > 0) {
        // The streak is redrawn only when it grows; an equal or smaller count above 0 just moves
        // the bar. A count of 0 clears ComboNum, so the next streak starts from 1 again.
        if (n > ComboNum) {
            PlayMusicTime("sounds/headshot.mp3");
            comboPanel->setVisible(true);
            strfont7 = std::to_string(n);
            strfont8 = "+" + std::to_string(b) + "%";
            ComboNum = n;
            comboStreak->stopAllActions();
            comboStreak->runAction(eng::Sequence::make(eng::ScaleTo::create(0.05, 2.1f), eng::ScaleTo::create(0.05, 1.4f)));
            // The banner needs an exact hit on one of these counts: a step from 9 to 11 shows
            // none.
            if (n == 10 || n == 20 || n == 40 || n == 60 || n == 80) ComrunAction(n, b);
        }
        setPercentOf(*comboBar, t);
    } else {
        ComboNum = 0;
        comboPanel->setVisible(false);
        FireVisible(false);
    }
}

void DlgGame::ComrunAction(int n, int b) {
    // Stopping the old run also drops its closing callback. The new run starts beyond the right
    // edge, pauses near the middle, leaves for the left quarter, hides, and then turns the bonus
    // labels on.
    comboBanner->stopAllActions();
    comboBanner->setVisible(true);
    bannerStreak->setString(std::to_string(n));
    bannerBonus->setString("+" + std::to_string(b) + "%");
    const eng::Size win = eng::director().getWinSize();
    const float y = comboBanner->getPosition().y;
    comboBanner->setPosition(win.width + comboBanner->getContentSize().width, y);
    std::weak_ptr<Dlgbase> self = weak_from_this();
    comboBanner->runAction(eng::Sequence::make(
        eng::MoveTo::create(0.5, {win.width / 2 + 100, y}), eng::DelayTime::create(1),
        eng::MoveTo::create(0.5, {win.width / 4, y}), eng::Hide::create(), eng::CallFunc::create([self] {
            if (auto s = self.lock()) static_cast<DlgGame&>(*s).FireVisible(true);
        })));
}

void DlgGame::FireVisible(bool on) {
    comboBonusLabel->setVisible(on);
    comboWord->setVisible(on);
}

// --- effects ---------------------------------------------------------------------------

void DlgGame::HurtEff() {
    const eng::Size win = eng::director().getWinSize();
    // The red flash is made on the first hit and reused afterwards. Stopping its actions and
    // setting the opacity to 0 makes a quick second hit start the flash afresh.
    if (!hurtEff) {
        hurtEff = eng::Sprite::create("models/playhurt.png");
        hurtEff->setPosition(win.width / 2, win.height / 2);
        _widget->addChild(hurtEff, 5);
    }
    hurtEff->stopAllActions();
    hurtEff->setVisible(true);
    hurtEff->setOpacity(0);
    hurtEff->runAction(eng::Sequence::make(eng::FadeIn::create(0.02), eng::FadeOut::create(1.5), eng::Hide::create()));

    if (!layer) {
        layer = eng::Node::create();
        view->addChild(layer, 10);
    }
    // One of four effects is placed at random in the middle half of the screen: with a width of
    // 960, x lies between 240 and 720. onhide empties the layer that holds them.
    const int which = randomBetween(1, 4);
    if (auto e = GameWorld::effect("playhurt" + std::to_string(which))) {
        e->set_parent(layer.get());
        e->set_scale(2);
        e->setAnimationPlaySpeed(0.136);
        e->set_position(float(randomBetween(int(win.width / 4), int(win.width * 3 / 4))),
                        float(randomBetween(int(win.height / 4), int(win.height * 3 / 4))));
        e->play("playeffect", true);
    }
    // The sound waits for at least one tick since the last time, so a burst of hits does not stack
    // it. The picture effects are not held back.
    if (HurtEffTime >= 1) {
        HurtEffTime = 0;
        AudioManager::instance().playEffect("sounds/injuredSound2.mp3", false);
    }
}

void DlgGame::WarningEff() {
    warning->stopAllActions();
    warning->setVisible(true);
    AudioManager::instance().playEffect("sounds/waring.mp3", false);
    warning->setOpacity(0);
    warning->runAction(eng::Sequence::make(eng::FadeIn::create(0.5), eng::Blink::create(6, 5), eng::FadeOut::create(0.5),
                                           eng::Hide::create()));
}

void DlgGame::AimEff() {
    aim->stopAllActions();
    aim->runAction(eng::Sequence::make(eng::ScaleTo::create(0.07, 1.4f), eng::ScaleTo::create(0.03, 1)));
}

void DlgGame::gameEndrunAction(int banner, std::function<void()> done) {
    endBanner->setVisible(true);
    // The four words appear one after another at half a second each, so done runs about two
    // seconds later. The end layer takes the touches meanwhile and stays until onhide removes it.
    TableAction(1, banner, std::move(done));
    addGameEndLayer();
}

void DlgGame::TableAction(int k, int banner, std::function<void()> done) {
    static const char* kWords[2][4] = {{"任", "务", "成", "功"}, {"任", "务", "失", "败"}};
    if (k < 1 || k > 4 || size_t(k) > TableList.size()) return;
    auto& label = *TableList[size_t(k - 1)];
    label.setFntFile(banner == 1 ? "CUI/game/Font/wr_60.fnt" : "CUI/game/Font/wy_60.fnt");
    label.setString(kWords[banner == 1 ? 0 : 1][k - 1]);
    label.setVisible(true);
    label.setScale(10);
    std::weak_ptr<Dlgbase> self = weak_from_this();
    // The callback is passed from step to step until the fourth calls it. An empty one is allowed.
    // A value of banner other than 1 selects the failure words and font.
    auto next = std::make_shared<std::function<void()>>(std::move(done));
    label.runAction(eng::Sequence::make(eng::ScaleTo::create(0.5, 1), eng::CallFunc::create([self, k, banner, next] {
        if (k == 4) {
            if (*next) (*next)();
            return;
        }
        if (auto s = self.lock()) static_cast<DlgGame&>(*s).TableAction(k + 1, banner, *next);
    })));
}

void DlgGame::addGameEndLayer() {
    // The layer is made once and kept, so later battles only attach it again. Returning true
    // together with the swallow flag stops a touch from reaching the buttons below.
    if (!GameendLayer) {
        eng::log("吞噬Layer下层触摸事件");
        const eng::Size win = eng::director().getWinSize();
        auto blocker = eng::LayerColor::create({0, 0, 0, 0}, win.width, win.height);
        auto l = eng::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [](eng::Touch&) { return true; };
        eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, blocker.get());
        GameendLayer = blocker;
    }
    if (!GameendLayer->getParent()) _widget->addChild(GameendLayer, 100);
}

void DlgGame::removeGameEndLayer() {
    // Detached without cleanup, because addGameEndLayer puts this same object back instead of
    // building another.
    if (GameendLayer && GameendLayer->getParent()) GameendLayer->removeFromParentAndCleanup(false);
}

void DlgGame::initProIcon() {
    if (!Prolayer) {
        Prolayer = eng::Node::create();
        _widget->addChild(Prolayer, 20);
    }
    Prolayer->removeAllChildren();
    float x = 100;
    bool first = true;
    for (int item : GameDataManager::instance().getReadyDate()) {
        // Empty slots and items without a picture are skipped and take up no width, so the row has
        // no gaps.
        if (item == 0) continue;
        const ItemConfig* r = findItem(item);
        if (!r || r->iconPng.empty()) continue;
        auto icon = eng::Sprite::create(kPropIcons + r->iconPng);
        const float w = icon->getContentSize().width;
        if (!first) x += w / 2;
        first = false;
        icon->setPosition(x, 550);
        Prolayer->addChild(icon);
    }
}

// --- the tick and the pulses -----------------------------------------------------------

void DlgGame::startTick() {
    if (!time) time = std::make_unique<::timer>();
    // A running timer is left as it is, so show and goon can both call this without doubling the
    // ticks.
    if (!time->isIdle()) return;
    std::weak_ptr<Dlgbase> self = weak_from_this();
    time->start(0.5, [self](float) {
        if (auto s = self.lock()) static_cast<DlgGame&>(*s).updateButton();
    });
}

void DlgGame::stopTick() {
    if (time) time->stop();
}

void DlgGame::updateButton() {
    ++playebttime;
    ++HurtEffTime;
    const float p = hpBar->getPercent();
    const bool infinite = battle() ? battle()->hasProp(1) : false;
    // Each flag makes its pulse start once instead of on every tick. The ammunition pulse looks at
    // the reserve alone, so it begins while the magazine may still hold rounds.
    if (Bullets == 0 && !infinite && !bullupdate) updateBullButton();
    // The grenade button waits for ten ticks, about five seconds, and for health between 50 and
    // 90. At 50 or below the medkit button takes its turn.
    if (p > 50 && p < 90 && !Grenadeupdate && GrenadeTime >= 10) updateGrenadeButton();
    if (!Grenadeupdate) ++GrenadeTime;
    if (p <= 50 && !Kitupdate) updateKitButton();
}

void DlgGame::updateBullButton() {
    bullupdate = true;
    ButtonToColor(*weaponPanel->button, 1.15f);
}

void DlgGame::updateGrenadeButton() {
    Grenadeupdate = true;
    ButtonToColor(*grenadeButton->button, 1.3f);
}

void DlgGame::updateKitButton() {
    Kitupdate = true;
    ButtonToColor(*medicalButton->button, 1.3f);
}

void DlgGame::ButtonToColor(eng::Node& b, float peak) {
    // goon may call this for a button that pulsed before, and clearing first keeps the pulses from
    // piling up.
    removePulses(b);
    auto grow = eng::RepeatForever::create(eng::Sequence::make(eng::ScaleTo::create(0.5, peak), eng::ScaleTo::create(0.5, 1)));
    grow->setTag(kPulseTag);
    // Red, and blinking: faded in, then out to nothing, and in again.
    auto tint = eng::RepeatForever::create(eng::Spawn::make(
        eng::TintTo::create(0.5, 255, 0, 0),
        eng::Sequence::make(eng::FadeTo::create(0.5, 255), eng::FadeTo::create(0.5, 0))));
    tint->setTag(kPulseTag);
    b.runAction(grow);
    b.runAction(tint);
}

void DlgGame::stopColorAction(eng::Node& b) {
    // A pulse can stop at any point of its cycle, so scale, colour and opacity are put back by
    // hand; otherwise the button could stay red or invisible.
    removePulses(b);
    b.setScale(1);
    b.setColor({255, 255, 255});
    b.setOpacity(255);
}

void DlgGame::stopBullButtonAction() {
    bullupdate = false;
    stopColorAction(*weaponPanel->button);
}

void DlgGame::stopGrenadeButtonAction() {
    Grenadeupdate = false;
    GrenadeTime = 0;
    stopColorAction(*grenadeButton->button);
}

void DlgGame::stopKitButtonAction() {
    Kitupdate = false;
    stopColorAction(*medicalButton->button);
}

void DlgGame::Pausefun() {
    if (!time) return;
    stopTick();
    // The pulses are stopped directly, not through the stop methods, because those would clear the
    // flags that tell goon which pulses to start again.
    for (auto* b : {weaponPanel.get(), grenadeButton.get(), medicalButton.get()}) stopColorAction(*b->button);
}

void DlgGame::goon() {
    if (!time) return;
    startTick();
    if (bullupdate) updateBullButton();
    if (Grenadeupdate) updateGrenadeButton();
    if (Kitupdate) updateKitButton();
}

void DlgGame::PlayMusicTime(const std::string& sound) {
    // Needs two ticks since the last sound, about a second, so a fast streak does not play it for
    // each step.
    if (playebttime < 2) return;
    playebttime = 0;
    AudioManager::instance().playEffect(sound, false);
}

// --- the star board's operations ---------------------------------------------------------

void DlgGame::addPro(int kind, int n) {
    // Kind 4 means grenades and other kinds count as medkits. Only the display's copies change
    // here; outGame saves them.
    if (kind == 4) Grenade += n;
    else kit += n;
    set1();
}

void DlgGame::setCooling() {
    if (GameSenceManager* m = battle(); m && m->get_hero()) _Cooling += m->get_hero()->superheatCD;
    setPercentOf(*heatBar, _Cooling);
}

void DlgGame::CreateDiaDig(int id, std::function<void()> cancel) {
    // The dialog and its handler are made once and kept until onhide removes them, so later calls
    // only fill in a new tip.
    if (!tipDialog) {
        tipDialog = Dialage::create("bvgngh");
        if (LayerManager::exists()) LayerManager::instance().get_layer_ui()->addChild(tipDialog, 9);
        std::weak_ptr<Dlgbase> self = weak_from_this();
        tipDialog->setCallFuncs([self](int which) {
            auto s = self.lock();
            if (!s) return;
            auto& g = static_cast<DlgGame&>(*s);
            auto& u = user();
            if (which == 2) {
                // Both the display's copy and the saved count are raised, for the same reason as
                // in buyPack: the hide writes the copy over the save.
                const int n = grenadePack().count;
                g.Grenade += n;
                u.setGrenade(UserManager::addAmount(u.getGrenade(), n, "grenades"));
            } else if (which == 1) {
                const int n = medkitPack().count;
                g.kit += n;
                u.setkit(UserManager::addAmount(u.getkit(), n, "medkits"));
            }
            resumeAfterPurchase();
            g.set1();
        });
    }
    const Pack p = grenadePack();
    // No OK caption is given, so OK runs the handler installed above, after the dialog itself has
    // taken the price. The cancel function belongs to this one tip and may be empty.
    tipDialog->setDiaDig(id, DiaTexts("购买" + std::to_string(p.count) + "个需要花费", 2, p.price),
                         DiaButtons(std::nullopt, {}, std::string("取消"), [cancel](int) {
                             if (cancel) cancel();
                         }));
}

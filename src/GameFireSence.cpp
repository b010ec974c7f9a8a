/*
 * Runs battles one at a time on a layer that is built once and shown only during a battle.
 * enter_sence loads the backdrop and barrier grid, picks the gun and partner and starts the clock;
 * each tick gameUpdata heals, spawns and tests for an end, and passes an outcome to gameResult.
 * That plays the end sequence and settles through the battle manager, while gameOut here resets
 * the scene's own state. The flags inBattle_ and ending_ decide which of these calls take effect,
 * and touches move the backdrop through dragTo alongside.
 */
#include "GameFireSence.hpp"

#include <algorithm>
#include <cmath>

#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/GameUIManager.hpp"
#include "core/LayerManager.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "entity/Hero.hpp"
#include "entity/Mercenary.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "manager/BattleHud.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

namespace {
GameSenceManager& manager() { return GameSenceManager::instance(); }
std::string backdropPath(const std::string& map) { return "CUI/sence/" + map + ".jpg"; }
}  // namespace

GameFireSence::GameFireSence() { init(); }

GameFireSence::~GameFireSence() {
    // The handlers capture this object, so the listener has to go before it does. At shutdown the
    // engine may already be gone, and then there is no dispatcher to ask.
    if (listener_ && eng::Engine::hasCurrent()) eng::director().getEventDispatcher().removeEventListener(listener_);
    if (layer) layer->removeFromParent();
}

void GameFireSence::init() {
    const eng::Size win = eng::director().getWinSize();
    layer = eng::LayerColor::create({0, 0, 0, 0});
    // The picture only fills the widget until a battle starts: campaign level 1's map, or map2 if
    // the table lacks that level.
    const RaidConfig* first = findRaid(RaidKind::Campaign, 1);
    sence = eng::ui::ImageView::create(backdropPath(first ? first->mapName : "map2"));
    sence->setAnchorPoint({0.5f, 0.5f});
    sence->setPosition(win.width / 2, win.height / 2);
    sence->setScale(kBackdropScale);
    layer->addChild(sence);
    sence_size = sence->getContentSize();
    on_touch = false;
    Sensitivity = sensitivityFactor(UserManager::instance().getSensitivity());

    listener_ = eng::EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](eng::Touch& t) {
        // One finger steers; between battles the hidden battlefield takes no touch.
        if (on_touch || !layer->isVisible()) return false;
        // The first move is measured from this point.
        touchAt_ = t.getLocation();
        on_touch = true;
        return true;
    };
    listener_->onTouchMoved = [this](eng::Touch& t) { dragTo(t.getLocation()); };
    listener_->onTouchEnded = [this](eng::Touch&) { on_touch = false; };
    listener_->onTouchCancelled = [this](eng::Touch&) { on_touch = false; };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, layer.get());
    if (LayerManager::exists()) LayerManager::instance().get_layer_model()->addChild(layer);
    // Hidden until enter_sence, which also makes onTouchBegan refuse touches until then.
    layer->setVisible(false);
    // The global qualifier is needed because the member of the same name hides the class here.
    timer = std::make_unique<::timer>();
}

// Moves the backdrop against the finger, so the fixed crosshair seems to travel with it. A saved
// sensitivity of 60 gives the factor 60 / 20 + 1 = 4, and a drag of 10 to the right shifts the
// backdrop 40 to the left.
void GameFireSence::dragTo(eng::Vec2 c) {
    const eng::Size win = eng::director().getWinSize();
    eng::Vec2 b = sence->getPosition();
    b.x -= float(Sensitivity * (c.x - touchAt_.x));
    b.y -= float(Sensitivity * (c.y - touchAt_.y));
    // The scaled backdrop always covers the window.
    const float halfW = kBackdropScale * sence_size.width / 2, halfH = kBackdropScale * sence_size.height / 2;
    // The position is the backdrop's centre. With a picture 1200 wide halfW is 900, and in a
    // window 960 wide x may run from 60 to 900. std::clamp needs its low bound not above the high
    // one, so the scaled picture must be at least as large as the window.
    b.x = std::clamp(b.x, win.width - halfW, halfW);
    b.y = std::clamp(b.y, win.height - halfH, halfH);
    sence->setPosition(b);
    // Taken over even when the clamp held the backdrop back, so the next move counts only its own
    // distance.
    touchAt_ = c;
}

// Tries the gun lent by the level, then slot 1, slot 2, the first unlocked gun in table order, and
// last gun 1. A lent gun returns before setUse, so it does not replace the player's own gun in
// use.
int GameFireSence::chooseGun() const {
    int loan = 0;
    if (GameUIManager::instance().find_window("CTask"))
        if (auto* briefing = windowCalls<BriefingCalls>("CTask", "getFreeGun")) loan = briefing->getFreeGun();
    if (loan != 0) {
        if (findBattleGun(loan)) return loan;
        eng::log(eng::strfmt("the level lends gun %d, which has no gun record; the weapon slots are used", loan));
    }
    auto& user = UserManager::instance();
    const auto slots = user.getScendGunLock();
    // A missing slot and a slot naming an unknown gun both read as 0, which lets the search go on.
    auto slotGun = [&](size_t i) {
        const int g = i < slots.size() ? slots[i] : 0;
        if (g != 0 && !findGun(g)) {
            eng::log(eng::strfmt("weapon slot %zu names gun %d, which does not exist; taken as empty", i + 1, g));
            return 0;
        }
        return g;
    };
    int gun = slotGun(0);
    if (gun == 0) gun = slotGun(1);
    if (gun == 0) {
        // The list is indexed by gun id minus 1, and a value of 1 or more counts as unlocked. The
        // size test keeps guns beyond the list's end out.
        const auto lock = user.getLock();
        for (const GunConfig& g : data_gunConfigs())
            if (g.id >= 1 && size_t(g.id) <= lock.size() && lock[size_t(g.id - 1)] >= 1) {
                gun = g.id;
                break;
            }
        if (gun == 0) gun = 1;
        eng::log(eng::strfmt("both weapon slots are empty; gun %d is taken", gun));
    }
    user.setUse(gun);
    return gun;
}

void GameFireSence::choosePartner() {
    // Cleared first, so each early return below leaves the battle without a partner.
    Mercenary = nullptr;
    auto& user = UserManager::instance();
    const int64_t index = user.getMercenaryIndex();
    if (index == 0) return;
    const auto levels = user.getMercenaryData();
    // The index counts from 1, with 0 meaning no partner, and a level of 0 or less means not
    // hired. Index 3 with levels {1, 0, 2} makes partner 3 at level 2.
    if (index < 1 || size_t(index) > levels.size() || levels[size_t(index - 1)] <= 0) {
        eng::log(eng::strfmt("the chosen partner %lld is not hired; the battle has no partner", (long long)index));
        return;
    }
    Mercenary = manager().make_Mercenary(int(index), levels[size_t(index - 1)]);
}

void GameFireSence::enter_sence(int levelId, int kind) {
    eng::log(eng::strfmt("fubenID:%d,fuben_Type:%d", levelId, kind));
    // Looked up before anything changes, so an unknown level leaves a running battle as it is.
    const RaidConfig* record = findRaid(kind, levelId);
    if (!record) {
        eng::log(eng::strfmt("GameFireSence:enter_sence: no level %d of kind %d; no battle starts", levelId, kind));
        return;
    }
    if (inBattle_) {
        eng::log("GameFireSence:enter_sence: a battle is in progress; it is given up first");
        manager().gameOut(std::nullopt);
    }
    manager().init(levelId, sence.get(), kind);
    const eng::Size win = eng::director().getWinSize();
    layer->setVisible(true);
    sence->setPosition(win.width / 2, win.height / 2);
    fubenID = levelId;
    fuben_Type = kind;
    m_fubenTime = 0;
    fubenHp = 100;
    armor = double(UserManager::instance().getArmorHP());
    m_fuben = record;
    propTable.clear();
    // A change made in the menu's settings counts from this battle on.
    Sensitivity = sensitivityFactor(UserManager::instance().getSensitivity());
    sence->loadTexture(backdropPath(record->mapName));
    // The size follows the new picture; dragTo's limits and the manager's copy both depend on it.
    sence_size = sence->getContentSize();
    manager().sence_size = sence_size;
    // Children of the backdrop are dropped here, so whatever belongs to the new battle has to be
    // added after this line.
    sence->removeAllChildren();
    // Reset before loading, so a failed load leaves null instead of the last level's map. The
    // barrier functions then report open ground.
    map_barrier.reset();
    try {
        map_barrier = eng::TMXMapInfo::loadFile("CUI/sence/" + record->mapName + ".tmx");
    } catch (const eng::TileMapError& e) {
        eng::log(std::string("battlefield tile map: ") + e.what() + "; every miss shows open ground");
    }
    // The order matters: the first call sizes the grid, and the second walks it by that size.
    _initBlockMap();
    SetBlockMap();
    // Both flags are set before the clock can tick, because gameResult refuses an outcome unless a
    // battle is on and not yet ending.
    inBattle_ = true;
    ending_ = false;
    m_hero = manager().make_hero(chooseGun());
    if (timer->isIdle()) timer->start(1, [this](float) { gameUpdata(); });
    choosePartner();
}

void GameFireSence::change_hero(int gunId) { m_hero = manager().make_hero(gunId); }

void GameFireSence::BoomEff() {
    using eng::MoveBy;
    // Two closed squares, 5 units wide and then 3. The moves are relative and sum to zero, so the
    // shake works wherever the player has dragged the backdrop.
    sence->runAction(eng::Sequence::make(
        MoveBy::create(0.03, {5, 0}), MoveBy::create(0.03, {0, -5}), MoveBy::create(0.03, {-5, 0}),
        MoveBy::create(0.03, {0, 5}), MoveBy::create(0.05, {3, 0}), MoveBy::create(0.05, {0, -3}),
        MoveBy::create(0.05, {-3, 0}), MoveBy::create(0.05, {0, 3})));
}

// --- barrier map ---------------------------------------------------------------------

void GameFireSence::_initBlockMap() {
    // Emptied even when there is no map, so the previous level's grid cannot linger.
    m_blockmap.clear();
    if (!map_barrier) return;
    const eng::Size tiles = map_barrier->mapSize();
    m_blockmap.assign(size_t(tiles.height), std::vector<int>(size_t(tiles.width), kOpen));
}

void GameFireSence::SetBlockMap() {
    if (!map_barrier) return;
    const eng::TMXLayerInfo* floor = map_barrier->layer("floorLayer");
    if (!floor) {
        eng::log("layer = nil");
        return;
    }
    // The property must be exactly "TRUE"; other spellings count as not set.
    auto isTrue = [](const eng::TileProperties& p, const char* key) {
        auto it = p.find(key);
        return it != p.end() && it->second == "TRUE";
    };
    for (size_t r = 0; r < m_blockmap.size(); ++r)
        for (size_t c = 0; c < m_blockmap[r].size(); ++c) {
            const uint32_t gid = floor->gidAt(int(c), int(r));
            const eng::TileProperties* p = gid ? map_barrier->propertiesForGid(gid) : nullptr;
            // Gid 0 is an empty cell and stays open. A tile marked both floor and sky counts as
            // floor.
            m_blockmap[r][c] = !p ? kOpen : isTrue(*p, "floor") ? kFloor : isTrue(*p, "sky") ? kSky : kOpen;
        }
}

// y grows upwards while rows count downwards, hence the subtraction. With 32 x 32 tiles and 20
// rows, the point (70, 100) gives column 2 and row floor((640 - 100) / 32) = 16.
std::pair<int, int> GameFireSence::tileCoordForPosition(double x, double y) const {
    if (!map_barrier) return {0, 0};
    const eng::Size tile = map_barrier->tileSize(), tiles = map_barrier->mapSize();
    return {int(std::floor(x / tile.width)), int(std::floor((tile.height * tiles.height - y) / tile.height))};
}

// Gives the tile's top left corner, not its centre: with the same tiles, column 2 and row 16 give
// (64, 128).
eng::Vec2 GameFireSence::PositionFortileCoord(int column, int row) const {
    if (!map_barrier) return {};
    const eng::Size tile = map_barrier->tileSize(), tiles = map_barrier->mapSize();
    return {std::floor(column * tile.width), std::floor(tile.height * tiles.height - row * tile.height)};
}

int GameFireSence::isInTheBarrier(double x, double y) const {
    if (!map_barrier) return kOpen;
    const eng::Size px = map_barrier->pixelSize();
    if (x < 0 || y < 0 || x > px.width || y > px.height) return kFloor;
    // The right and bottom edges fall one past the grid.
    if (x == px.width || y == 0) return kFloor;
    const auto [c, r] = tileCoordForPosition(x, y);
    if (r < 0 || size_t(r) >= m_blockmap.size() || c < 0 || size_t(c) >= m_blockmap[size_t(r)].size()) return kFloor;
    return m_blockmap[size_t(r)][size_t(c)];
}

// --- the clock and the end -----------------------------------------------------------

void GameFireSence::gameUpdata() {
    // One tick of the battle clock. Healing happens only while hit points remain, so a partner
    // cannot bring a fallen player back, and the win tests come after the wave of the same second.
    if (!m_fuben) return;
    const char* outcome = nullptr;
    if (fubenHp > 0) {
        // The partner's skill value is added on each tick, up to 100: 97 with a value of 5 becomes
        // 100.
        if (Mercenary && Mercenary->skillType == 1) fubenHp = std::min(fubenHp + Mercenary->skillValue, 100.0);
        if (const WarningCue* cue = m_fuben->cueAt(m_fubenTime)) manager().waringEff(cue->sound);
        if (const ScheduleEntry* wave = m_fuben->entryAt(m_fubenTime); wave && wave->group)
            manager().manager_monster(*wave->group);
        // Mode 1 asks for a number of kills, mode 2 for a time survived. The time starts at 0 and
        // rises at the tick's end, so a value of 60 is met on the 61st tick.
        if (m_fuben->winMode == 1 && manager().get_destroy_monster_num() >= m_fuben->winModeValue) outcome = "win";
        else if (m_fuben->winMode == 2 && m_fubenTime >= m_fuben->winModeValue) outcome = "win";
    } else {
        outcome = "lost";
    }
    // The ending tick's second counts before the end starts: without a HUD
    // the settlement runs at once, inside this tick.
    ++m_fubenTime;
    if (outcome) gameResult(outcome);
}

void GameFireSence::gameResult(const std::string& outcome) {
    // Ticks that come while the end sequence runs may report an outcome again; they stop here.
    if (ending_ || !inBattle_) {
        eng::log("GameFireSence:gameResult(" + outcome + "): the battle is already ending");
        return;
    }
    ending_ = true;
    manager().gamePusefun();
    // An endless run ends when the player falls, and ends as a success.
    const int code = outcome == "win" || fuben_Type == RaidKind::Endless ? 0 : 1;
    // Copies of finish share this flag, so the settlement runs once however often the HUD calls
    // back. finish captures no pointer to the scene.
    auto settled = std::make_shared<bool>(false);
    auto finish = [code, settled] {
        if (*settled) return;
        *settled = true;
        auto& ui = GameUIManager::instance();
        auto settle = [code] {
            if (!GameSenceManager::instance().inBattle()) return;  // quit meanwhile: no result screen
            GameSenceManager::instance().gameOut(code);
            GameUIManager::instance().show_window("CSettlement");
        };
        // Without a HUD window there is nothing to hide first.
        if (ui.find_window("CGame")) ui.hide_window("CGame", settle);
        else settle();
    };
    // The HUD receives 1 for a success and 2 for a loss, one more than the code given to gameOut.
    if (BattleHud* hud = battleHud()) hud->gameEndrunAction(code + 1, finish);
    else finish();
}

void GameFireSence::gamePuse() {
    // m_fubenTime is kept, so gameContinue goes on from the same second.
    if (timer) timer->stop();
}

void GameFireSence::gameContinue() {
    // Read before the test below, so a changed setting is taken over even when the clock is not
    // restarted.
    Sensitivity = sensitivityFactor(UserManager::instance().getSensitivity());
    if (!inBattle_ || ending_) return;
    if (timer && timer->isIdle()) timer->start(1, [this](float) { gameUpdata(); });
}

void GameFireSence::gameOut() {
    if (timer) timer->stop();
    layer->setVisible(false);
    // Armour is saved as a whole number, dropping any fraction, and enter_sence reads it back for
    // the next battle. The reward list and level record are not cleared here and stay readable
    // until then.
    UserManager::instance().setArmorHP(int64_t(armor));
    m_hero = nullptr;
    Mercenary = nullptr;
    on_touch = false;
    inBattle_ = false;
    ending_ = false;
}

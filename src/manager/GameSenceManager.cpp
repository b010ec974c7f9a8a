/*
 * Runs one battle at a time, from init to gameOut, on objects held in the GameWorld registry. The
 * frame timer drives Updata, which refreshes the HUD and paces the gun; a slower timer drives
 * ComboFun, which lets the headshot streak run out. Shots come back through the callbacks set in
 * make_hero and make_Mercenary, pick targets from objects() and pass the damage to them. Counters
 * and rewards gather in members until gameOut hands them to GameDataManager as a BattleStats. init
 * must come before manager_monster, which does nothing without the level record and backdrop.
 * Pausing stops both timers, and resuming is refused once the battle is over or ending.
 */
#include "manager/GameSenceManager.hpp"

#include <algorithm>
#include <cmath>

#include "GameFireSence.hpp"
#include "UI/Dlg/DlgBuyPro.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "core/GameWorld.hpp"
#include "core/LayerManager.hpp"
#include "data/data_raidConfig.hpp"
#include "entity/BattleMarks.hpp"
#include "entity/Goods.hpp"
#include "entity/Hero.hpp"
#include "entity/Mercenary.hpp"
#include "entity/Projectile.hpp"
#include "entity/Zombie.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "manager/BattleHud.hpp"
#include "manager/GameDataManager.hpp"

// Null when there is no UI manager or no battle window. The pointer owns nothing, so callers fetch
// it again rather than keep it across calls that may close the window.
BattleHud* battleHud() {
    if (!GameUIManager::exists()) return nullptr;
    return dynamic_cast<BattleHud*>(GameUIManager::instance().find_window("CGame").get());
}

namespace {
GameFireSence& scene() { return GameFireSence::instance(); }

// The combo's thresholds and their damage bonus in percent.
constexpr std::pair<int, int> kComboSteps[] = {{10, 20}, {20, 25}, {40, 30}, {60, 35}, {80, 40}, {100, 60}};
// ComboFun takes off one tick every 0.05 s, so 100 ticks keep a streak alive for about 5 seconds
// after its last headshot.
constexpr int kComboTicks = 100;
}  // namespace

GameSenceManager::GameSenceManager() {
    Zombie::registerType();
    Projectile::registerType();
    Goods::registerType();
}

GameSenceManager::~GameSenceManager() {
    if (current_ == this) current_ = nullptr;
}

// Going through here also records the object in current_, which the destructor clears. Callbacks
// and the program's end test current() for null and so need not create a manager just to ask
// whether a battle runs.
GameSenceManager& GameSenceManager::instance() {
    GameSenceManager& m = Singleton<GameSenceManager>::instance();
    current_ = &m;
    return m;
}

// Slots count from 1, so slot 5 reads Prop[4]. A slot outside the list counts as not taken, just
// like one holding 0.
bool GameSenceManager::hasProp(int slot) const {
    return slot >= 1 && size_t(slot) <= Prop.size() && Prop[size_t(slot - 1)] != 0;
}

const MercenarySkill* GameSenceManager::get_Mercenary() const { return m_Mercenary.get(); }

std::vector<std::pair<int, std::shared_ptr<MobileArmature>>> GameSenceManager::objects() const {
    // A copy: hits, deaths and escapes may change the registry during a scan.
    std::vector<std::pair<int, std::shared_ptr<MobileArmature>>> all;
    // The shared pointers also keep an object alive for the rest of a loop after a hit has removed
    // it from the registry. Entries that are not a MobileArmature are left out.
    for (auto& [id, obj] : GameWorld::armatures())
        if (auto m = std::dynamic_pointer_cast<MobileArmature>(obj)) all.emplace_back(id, std::move(m));
    return all;
}

// --- a battle -------------------------------------------------------------------------

void GameSenceManager::init(int levelId, eng::Node* backdrop, int kind) {
    fubenID = levelId;
    sence = backdrop;
    fuben_Type = kind;
    if (backdrop) sence_size = backdrop->getContentSize();
    m_fuben = findRaid(kind, levelId);
    BeShoot_monsterList.clear();
    destroy_monster_num = hit_rate = fire_all_indest = 0;
    combo_cd_time = combo_harm = combo_num = combo_num_max = combo_num_all = 0;
    if (!timer) timer = std::make_unique<::timer>();
    // The idle test keeps a repeated init from starting the callback a second time, which would
    // double the rate of fire.
    if (timer->isIdle()) timer->start(0, [this](float) { Updata(); });
    if (!timerCombo) timerCombo = std::make_unique<::timer>();
    if (timerCombo->isIdle()) timerCombo->start(0.05, [this](float) { ComboFun(); });
    Prop = GameDataManager::instance().getReadyDate();
    deathRrewardDollar = deathRrewardEXP = headshotDollar = RewardGold = 0;
    Item_reward.clear();
    // Each battle gets a new number. A reward window remembers the number it was opened under, so
    // a late click cannot put its item into a later battle.
    number_ = ++battles_;
    inBattle_ = true;
}

void GameSenceManager::manager_monster(const WaveGroup& group) {
    if (!m_fuben || !sence) return;
    const std::string type = fuben_Type == RaidKind::Bonus ? "Projectile" : "Zombie";
    // Slots naming no monster of the catalogue are skipped (with a debug line); the rest spawn.
    for (int id : spawnedMonsters(group)) {
        const MonsterConfig* record = findMonster(id);
        const int births = int(m_fuben->monsterBorthPoint.size()), stops = int(m_fuben->firstAttackPoint.size());
        // A point is picked at random from 1 to the list's size, so an empty list offers no valid
        // index and the monster is skipped before anything is created for it.
        if (births == 0 || stops == 0) {
            eng::log(eng::strfmt("level %d has no birth or attack points; monster %d is not spawned", fubenID, id));
            continue;
        }
        const int oid = GameWorld::create_armature(type, {record->model, sence});
        auto it = GameWorld::armatures().find(oid);
        if (it == GameWorld::armatures().end()) continue;
        auto obj = std::dynamic_pointer_cast<MobileArmature>(it->second);
        auto birth = m_fuben->birthPosition(battleMarks::randomInt(1, births));
        auto stop = m_fuben->attackPosition(battleMarks::randomInt(1, stops));
        if (!obj || !birth || !stop) continue;
        obj->set_position(float(birth->x), float(birth->y));
        obj->set_AttackPosition(stop->x, stop->y);
        if (auto* p = dynamic_cast<Projectile*>(obj.get())) p->setIn_or_Out(true);
        obj->setTypeID(id);
    }
}

void GameSenceManager::monster_Projectile(const Zombie& thrower, eng::Vec2 point) {
    if (!thrower.m_monsterCF || !sence) return;
    std::string model;
    if (thrower.m_monsterCF->attackType == 2) model = "gunwake_monster10";
    else if (thrower.m_monsterCF->attackType == 3) model = "gunwake_monster11";
    else return;
    const int oid = GameWorld::create_armature("Projectile", {model, sence});
    auto it = GameWorld::armatures().find(oid);
    if (it == GameWorld::armatures().end()) return;
    auto obj = std::dynamic_pointer_cast<MobileArmature>(it->second);
    obj->set_position(point.x, point.y);
    // Start and attack position are the same point here, whereas manager_monster picks the two
    // separately. The type id below is the thrower's own, so the projectile goes by the same
    // monster id.
    obj->set_AttackPosition(point.x, point.y);
    obj->setTypeID(thrower.ID);
}

std::shared_ptr<Hero> GameSenceManager::make_hero(int gunId) {
    eng::log(eng::strfmt("GameSenceManager:make_hero:%d", gunId));
    auto hero = Hero::create(gunId);
    // When creation fails the hero already in place stays and is returned; the old one is
    // destroyed only after its replacement is set up.
    if (!hero) return m_hero;
    hero->set_attack_cb([this](int pellets) { hero_attack_taget(pellets); });
    const eng::Size win = eng::director().getWinSize();
    const float s = hero->view->getScale();
    const eng::Size c = hero->view->getContentSize();
    // Places the view by its scaled size near the right edge, partly off the screen. With a 960
    // wide window and a scaled size of 400 by 400, x is 960 - 200 + 115 = 875 and y is 200 - 240 =
    // -40.
    hero->setPosition(win.width - s * c.width / 2 + 115, s * c.height / 2 - 240);
    if (LayerManager::exists()) LayerManager::instance().get_layer_model()->addChild(hero->view);
    if (m_hero) m_hero->destroy();
    m_hero = hero;
    Frequency = hero->Frequency;  // a gun just taken up fires at once
    return hero;
}

void GameSenceManager::change_hero(int gunId) { scene().change_hero(gunId); }

std::shared_ptr<Mercenary> GameSenceManager::make_Mercenary(int partnerId, int level) {
    eng::log(eng::strfmt("GameSenceManager:make_Mercenary:%d", partnerId));
    auto merc = Mercenary::create(partnerId, level);
    // Unlike make_hero, this removes the old mercenary even when the new one could not be created,
    // and the battle then goes on without one.
    if (m_Mercenary) m_Mercenary->destroy();
    m_Mercenary = merc;
    if (!merc) return nullptr;
    merc->set_attack_cb([this] { Mercenary_attack_taget(); });
    if (sence) {
        sence->addChild(merc->view, 10000);
        merc->setPosition(sence_size.width / 2 - 280, 0);
    }
    return merc;
}

// --- every frame -----------------------------------------------------------------------

void GameSenceManager::UpdataUIdata() {
    BattleHud* hud = battleHud();
    if (!hud) return;
    const GameFireSence& s = scene();
    hud->set(s.fubenHp, s.armor, s.m_fubenTime,
             eng::strfmt("%d/%d", destroy_monster_num, m_fuben ? m_fuben->winModeValue : 0));
}

void GameSenceManager::Updata() {
    UpdataUIdata();
    BattleHud* hud = battleHud();
    const bool hold = hud && hud->getFireBtnIsHold();
    // Frequency is the charge since the last shot and F the charge a shot needs. With F = 6 and a
    // step of 1, a held button fires every 6th frame; prop 5 raises the step to 1.5, which makes
    // it every 4th frame.
    const double F = m_hero ? m_hero->Frequency : 0;
    const double step = hasProp(5) ? 1.5 : 1;
    if (hold && !hud->getchangbuttle() && Frequency >= F) {
        hud->AimEff();
        if (hud->getBullet() > 0) {
            hud->setBullet(1);
            // n is the number of rounds fired before this one, over the whole battle, since
            // make_hero does not reset it. With superheatStart 10 and superheatGrowth 3, cooling
            // is added at n = 12, 15, 18 and so on. Testing the growth above 0 first keeps the
            // remainder from dividing by zero.
            const int n = fire_all_indest;
            if (m_hero && m_hero->superheatGrowth > 0 && m_hero->superheatStart <= n &&
                n % m_hero->superheatGrowth == 0)
                hud->addCooling();
            ++fire_all_indest;
            if (m_hero) m_hero->fire();
        } else {
            eng::log("···弹夹空");
            AudioManager::instance().playEffect("sounds/emptyBulletSound.mp3", false);
            if (hasProp(2)) hud->inBullet();
            else hud->FunButtle02();
            // The purchase inside may have paused and resumed the battle; the HUD is still there.
            if (BattleHud* h = battleHud(); h && hasProp(1)) h->setBullets(h->getBullets() + h->getBulletPack());
        }
        // An empty magazine resets the charge too, so the click and the reload request repeat at
        // the gun's pace and not on every frame.
        Frequency = 0;
    } else if (hold) {
        // A full charge also lands here while getchangbuttle() is true, so Frequency can climb
        // past F; letting go of the button cuts it back to F.
        Frequency += step;
        return;
    } else if (Frequency >= F) {
        Frequency = F;  // ready, and stays ready
        return;
    }
    Frequency += step;
}

// --- pause and resume ------------------------------------------------------------------

bool GameSenceManager::resumable(const char* what) const {
    if (!inBattle_) {
        eng::log(std::string("GameSenceManager:") + what + ": no battle in progress");
        return false;
    }
    if (GameFireSence::exists() && GameFireSence::instance().isEnding()) {
        eng::log(std::string("GameSenceManager:") + what + ": the battle is ending; it stays paused");
        return false;
    }
    return true;
}

void GameSenceManager::gamePuse() {
    if (BattleHud* hud = battleHud()) hud->Pausefun();
    gamePusefun();
}

void GameSenceManager::gamePusefun() {
    // Pausing has no resumable test, so it works even while the battle is ending; only the way
    // back is guarded.
    for (auto& [id, obj] : objects()) obj->pause();
    if (GameFireSence::exists()) scene().gamePuse();
    if (timer) timer->stop();
    if (timerCombo) timerCombo->stop();
    if (m_Mercenary) m_Mercenary->Puse();
}

void GameSenceManager::gameContinue() {
    // Tested before the HUD is touched, so a refused resume does not leave the HUD running over a
    // paused battle. gameContinuefun tests again because it can be called on its own.
    if (!resumable("gameContinue")) return;
    if (BattleHud* hud = battleHud()) hud->goon();
    gameContinuefun();
}

void GameSenceManager::gameContinuefun() {
    if (!resumable("gameContinuefun")) return;
    for (auto& [id, obj] : objects()) obj->Continue();
    scene().gameContinue();
    if (timer && timer->isIdle()) timer->start(0, [this](float) { Updata(); });
    if (timerCombo && timerCombo->isIdle()) timerCombo->start(0.05, [this](float) { ComboFun(); });
    if (m_Mercenary) m_Mercenary->Continue();
}

// --- shots, damage and combo -----------------------------------------------------------

eng::Vec2 GameSenceManager::aimPoint(int dx, int dy) const {
    const eng::Size win = eng::director().getWinSize();
    const eng::Vec2 b = sence ? sence->getPosition() : eng::Vec2(win.width / 2, win.height / 2);
    // Turns the screen centre plus an offset into backdrop coordinates, taking the backdrop as
    // drawn at 1.5 times its size around its position. With width 1200, window 960 and b.x = 330,
    // X is 900 - 330 + 480 = 1050, giving 700. An offset of 30 on screen moves the point by 20.
    const double X = 1.5 * sence_size.width / 2 - b.x + win.width / 2 + dx;
    const double Y = 1.5 * sence_size.height / 2 - b.y + win.height / 2 + dy;
    return {float(X / 1.5), float(Y / 1.5)};
}

double GameSenceManager::distanceFromCentre(eng::Vec2 p) const {
    const double w = sence_size.width, h = sence_size.height;
    if (w <= 0 || h <= 0) return 0;
    // The larger of the two offsets as a share of the backdrop: 0 in the middle, 0.5 at an edge.
    // Callers multiply it into the effect's scale, so on a 1200 by 800 backdrop the point (900,
    // 400) gives 0.25, and a factor of 12 gives scale 3.
    return std::max(std::abs((h / 2 - p.y) / h), std::abs((w / 2 - p.x) / w));
}

void GameSenceManager::hurtAround(eng::Vec2 centre, double dx, double dy, eng::Vec2 p, const Hero* gun) {
    for (auto& [id, obj] : objects()) {
        const auto& at = obj->m_position;
        // The area is a rectangle with dx and dy as half sides, borders excluded: around x = 500
        // with dx = 300 it reaches objects between 200 and 800. An object at the centre, such as
        // the target itself, is included.
        if (std::abs(at.x - centre.x) < dx && std::abs(at.y - centre.y) < dy) obj->Hurt(p, gun);
    }
}

void GameSenceManager::mercenaryHurtAround(eng::Vec2 centre, double dx, double dy) {
    if (!m_Mercenary) return;
    for (auto& [id, obj] : objects()) {
        const auto& at = obj->m_position;
        if (std::abs(at.x - centre.x) < dx && std::abs(at.y - centre.y) < dy) obj->Hurt_by_mercenary(*m_Mercenary);
    }
}

void GameSenceManager::grenadeHurtEffect(const MobileArmature& target) {
    const float s = target.get_real_armature() ? target.get_real_armature()->getScale() : 0;
    battleMarks::playOnce("effect_Grenade_hurt", sence, int(target.m_globalZ + 50), {target.m_position.x, target.m_position.y + 70},
                          1.2f * s, 0.05);
}

void GameSenceManager::hero_attack_taget(int pellets) {
    if (!m_hero || !sence) return;
    BattleHud* hud = battleHud();
    double spread = m_hero->accuracy2;
    if (hud && hud->getFireFirst()) {
        spread = m_hero->accuracy1;
        hud->setFireFirst(false);
    }
    // The spread is cut to whole screen units: 12.7 allows offsets from -12 to 12, which aimPoint
    // shrinks to at most 8 on the backdrop.
    const int s = int(std::floor(spread));
    const int dx = battleMarks::randomInt(-s, s), dy = battleMarks::randomInt(-s, s);
    const eng::Vec2 P = aimPoint(dx, dy);
    eng::log(eng::strfmt("···GameSenceManager:hero_attack_taget() %g %g", P.x, P.y));

    std::shared_ptr<MobileArmature> target;
    for (auto& [id, obj] : objects()) {
        if (!obj->isBeShoot(P)) continue;
        BeShoot_monsterList.push_back(obj);
        // Of the living objects under the point, the one drawn in front becomes the target; with
        // equal z order the later one in the scan wins. BeShoot_monsterList keeps everything under
        // the point, for prop 4.
        if (obj->blood > 0 && obj->get_real_armature() &&
            (!target || obj->get_real_armature()->getLocalZOrder() >= target->get_real_armature()->getLocalZOrder()))
            target = obj;
    }
    const Hero* gun = m_hero.get();
    if (target) {
        // Zero pellets marks an explosive shot, which hurts the area around the target. Otherwise
        // prop 4 lets the shot pass through everything under the point, and without it only the
        // front target is hurt.
        if (pellets == 0) {
            hurtAround({target->m_position.x, target->m_position.y}, 300, 200, P, gun);
            grenadeHurtEffect(*target);
        } else if (hasProp(4)) {
            // Loops over a copy, so clearing the list during Hurt, as gameOut does, cannot break
            // the loop.
            for (auto& obj : std::vector(BeShoot_monsterList)) obj->Hurt(P, gun);
        } else {
            target->Hurt(P, gun);
        }
        // One per call however many objects were hurt, and this count becomes the hits in the
        // settlement. Splash damage from a shot that found no target is not counted.
        ++hit_rate;
    } else {
        const double d = distanceFromCentre(P);
        // Only code 1 lets an explosive shot hurt its surroundings without a direct target. Code 2
        // leaves no mark at all, and other codes show the effect without damage.
        switch (scene().isInTheBarrier(P.x, P.y)) {
            case 1:
                if (pellets == 0) {
                    hurtAround(P, 300, 200, P, gun);
                    battleMarks::playOnce("effect_Grenade_no_hurt", sence, 0, P, float(12 * d), 0.05);
                } else {
                    battleMarks::playOnce("effect_nohurt_floor", sence, 0, P, float(3 * d), 0.05);
                }
                break;
            case 2: eng::log("···sky"); break;
            default:
                battleMarks::playOnce(pellets == 0 ? "effect_Grenade_no_hurt" : "effect_nohurt", sence, 0, P,
                                      float((pellets == 0 ? 12 : 3) * d), 0.03);
                break;
        }
    }
    BeShoot_monsterList.clear();
}

void GameSenceManager::Mercenary_attack_taget() {
    if (!m_Mercenary || !sence) return;
    std::shared_ptr<MobileArmature> target;
    for (auto& [id, obj] : objects()) {
        if (!obj->get_real_armature()) continue;
        // The mercenary needs no aim point: it takes the object drawn in front, wherever it
        // stands, and accuracy alone decides whether the attack lands.
        if (!target || obj->get_real_armature()->getLocalZOrder() >= target->get_real_armature()->getLocalZOrder())
            target = obj;
    }
    if (!target) return;
    const double r = battleMarks::roll();
    const bool hit = m_Mercenary->accuracy1 > r;
    const eng::Vec2 at{target->m_position.x, target->m_position.y};
    if (m_Mercenary->ID == 5) {
        if (hit) {
            mercenaryHurtAround(at, 300, 200);
            grenadeHurtEffect(*target);
            return;
        }
        // A missed throw still comes down near the target. On code 1 it hurts within 100 by 50 of
        // the landing point, so an offset of 60 and 20 still reaches the target, while an offset
        // of exactly 100 does not.
        const eng::Vec2 Q{at.x + battleMarks::randomInt(-100, 100), at.y + battleMarks::randomInt(-50, 50)};
        const double d = distanceFromCentre(Q);
        switch (scene().isInTheBarrier(Q.x, Q.y)) {
            case 1:
                mercenaryHurtAround(Q, 100, 50);
                battleMarks::playOnce("effect_Grenade_no_hurt", sence, 0, Q, float(12 * d), 0.05);
                break;
            case 2: eng::log("···sky"); break;
            default: battleMarks::playOnce("effect_Grenade_no_hurt", sence, 0, Q, float(12 * d), 0.03); break;
        }
        return;
    }
    if (hit) target->Hurt_by_mercenary(*m_Mercenary);
}

void GameSenceManager::Attack_hero(double n) {
    // A blow goes to one receiver only: the mercenary while it has blood, then the armour, then
    // the hit points. With armour 5, a blow of 30 empties the armour and costs no hit points; the
    // next one costs 30.
    if (m_Mercenary && m_Mercenary->blood > 0) {
        m_Mercenary->beAttack(n);
        return;
    }
    GameFireSence& s = scene();
    if (s.armor > 0) {
        // The armour takes the whole blow, however little of it is left.
        s.armor = std::max(0.0, s.armor - n);
    } else {
        // Reached only once the mercenary has no blood left, as a fallen one stays in m_Mercenary.
        // With a skillValue of 0.8 a blow of 30 becomes 24.
        if (m_Mercenary && m_Mercenary->skillType == 2) n *= m_Mercenary->skillValue;
        s.fubenHp = std::max(0.0, s.fubenHp - n);
    }
    if (BattleHud* hud = battleHud()) hud->HurtEff();
}

int GameSenceManager::comboBonus(int streak) {
    int bonus = 0;
    for (auto [threshold, b] : kComboSteps)
        if (streak >= threshold) bonus = b;
    return bonus;
}

void GameSenceManager::comboEff() {
    combo_cd_time = kComboTicks;
    ++combo_num;
    ++combo_num_all;
    combo_num_max = std::max(combo_num_max, combo_num);
    if (combo_num >= kComboSteps[0].first) combo_harm = comboBonus(combo_num);
}

void GameSenceManager::ComboFun() {
    // The streak ends on the call after the countdown reaches 0. combo_num_all and combo_num_max
    // are left alone because gameOut reports them as headshots and best streak.
    if (combo_cd_time <= 0) combo_num = combo_harm = 0;
    else --combo_cd_time;
    if (BattleHud* hud = battleHud()) hud->setCombo(combo_num, combo_harm, combo_cd_time);
}

void GameSenceManager::waringEff(const std::string& sound) {
    battleMarks::playSound(sound);
    if (BattleHud* hud = battleHud()) hud->WarningEff();
}

void GameSenceManager::boom() {
    if (!sence) return;
    battleMarks::playOnce("effect_boom", sence, 1000, aimPoint(), 2, 0.1);
    AudioManager::instance().playEffect("sounds/FightBoom.mp3", false);
    // Hurts every object whatever its distance, passing no point of impact. These hits do not
    // enter hit_rate.
    for (auto& [id, obj] : objects()) obj->Hurt(std::nullopt, m_hero.get());
    scene().BoomEff();
}

void GameSenceManager::addFubenHP() {
    scene().setFubenHP(100);
    if (m_Mercenary) m_Mercenary->addBlood();
}

// --- rewards and the end -------------------------------------------------------------

void GameSenceManager::Destroy_monster_reward(double dollars, double exp, double headshotDollars) {
    deathRrewardDollar += dollars;
    deathRrewardEXP += exp;
    headshotDollar += headshotDollars;
}

void GameSenceManager::Destroy_monster_Item_reward(int item, int count) {
    const ItemConfig* r = findItem(item);
    if (!r) return;
    if (r->openPackage == 1) {
        Item_reward.push_back({item, item, count});
        // The scene is given the whole list after each addition, and gameOut later reads the
        // rewards back from the scene, so an item pushed without this call could miss the
        // settlement.
        scene().setRawer(Item_reward);
        return;
    }
    // Comes after the openPackage test, so item 102 is dropped only when it is not added directly.
    if (item == 102) return;
    eng::log(eng::strfmt("Destroy_monster_Item_reward:%d,%d", item, count));
    BuyViewData d;
    d.TabelPro = {{r->itemName + " x" + std::to_string(count), r->fightPng}, {"居然捡到一个礼包!人品爆发!", std::nullopt}};
    d.TabelUI.LeftButtonString = "领 取";
    d.LeftCallBackFun = [item, count, battle = number_] {
        GameSenceManager* m = GameSenceManager::current();
        if (!m || m->battleNumber() != battle) return;
        // While the battle is ending gameContinue refuses to resume, yet the item is still added,
        // because the next call tests only inBattle_ and the battle number.
        m->gameContinue();
        m->Destroy_monster_Item_reward_gif(item, count, battle);
    };
    GameUIManager::instance().setshow_window("buyView", d);
}

void GameSenceManager::Destroy_monster_Item_reward_gif(int item, int count, uint64_t battle) {
    if (!inBattle_ || battle != number_) {
        eng::log(eng::strfmt("Destroy_monster_Item_reward_gif:%d,%d: the battle it was found in is over; not added",
                             item, count));
        return;
    }
    Item_reward.push_back({item, item, count});
    scene().setRawer(Item_reward);
}

void GameSenceManager::gameOut(std::optional<int> code) {
    if (!inBattle_) {
        eng::log("GameSenceManager:gameOut: no battle in progress");
        return;
    }
    // Popups close while inBattle_ is still true and the number still matches, so an item handed
    // in during closing is accepted and reaches stats.rewards below.
    closePopups();
    GameFireSence& s = scene();
    BattleStats stats;
    stats.shots = fire_all_indest;
    stats.hits = hit_rate;
    stats.headshots = combo_num_all;
    stats.bestStreak = combo_num_max;
    stats.kills = destroy_monster_num;
    stats.hp = s.fubenHp;
    stats.levelId = fubenID;
    stats.rewards = s.getRawer();
    stats.result = code;
    stats.dollars = getRewardDollar();
    stats.exp = deathRrewardEXP;
    stats.gold = RewardGold;
    stats.seconds = s.m_fubenTime;
    GameDataManager::instance().Initers(stats);
    // The scene is shut down only after its hit points, rewards and time have been copied and
    // settled.
    s.gameOut();
    GameWorld::destroy_allarmature();
    if (m_hero) m_hero->destroy();
    m_hero.reset();
    if (m_Mercenary) m_Mercenary->destroy();
    m_Mercenary.reset();
    BeShoot_monsterList.clear();
    if (timer) timer->stop();
    if (timerCombo) timerCombo->stop();
    timer.reset();
    timerCombo.reset();
    // From here on a second gameOut, a resume or a late item reward is turned away with a log
    // line.
    inBattle_ = false;
}

void GameSenceManager::closePopups() {
    if (!GameUIManager::exists()) return;
    for (const DlgPtr& d : GameUIManager::instance().made_windows())
        if (auto* popup = dynamic_cast<BattlePopupCalls*>(d.get())) popup->closeForBattleEnd(number_);
}

void GameSenceManager::quitAtProgramEnd() {
    GameSenceManager* m = current();
    if (!m || !m->inBattle()) return;
    eng::log("the program ends during a battle: the battle is quit");
    if (GameUIManager::exists() && GameUIManager::instance().get_win_status("CGame"))
        GameUIManager::instance().hide_window("CGame");
    // The HUD's hide may have ended the battle already (the end banner's settlement).
    if (m->inBattle()) m->gameOut(std::nullopt);
}

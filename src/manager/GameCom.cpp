/*
 * Spends and credits the player's currencies and goods by reading an amount from UserManager,
 * computing the new one and writing it back. A spend either happens at once in Goldmode or passes
 * through the confirm box, whose OK handler comes from spendOnOk and checks the balance a second
 * time. Payment and answer callback run inside one UserManager batch. Credits by item id meet in
 * addProp, which creditAll and creditRewards both use; clips are the exception and go to the guns'
 * reserve list.
 */
#include "manager/GameCom.hpp"

#include <cmath>
#include <map>
#include <utility>

#include "UI/Dlg/DlgPromptBox.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "engine/log.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {

// The player event row that carries the dollar balance.
constexpr int kDollarBalanceRow = 2;

UserManager& user() { return UserManager::instance(); }

void answer(const GameCom::Callback& cb, const char* code) {
    if (cb) cb(code, "");
}

// Anything other than 1 reads as gold bricks, here and in storeBalance, so callers must narrow the
// kind to 1 or 2 first.
int64_t balanceOf(int currency) { return currency == 1 ? user().getMoney() : user().getGold(); }

void storeBalance(int currency, int64_t v) {
    if (currency == 1) {
        // The balance and its usage event go to the store together.
        user().batch([&] {
            user().setMoney(v);
            reportPlayerStat(kDollarBalanceRow, v);
        });
    } else {
        user().setGold(v);
    }
}

// The OK answer of a spend that asked first: the balance is read again now,
// since a credit (or another spend) may have landed while the box was open.
std::function<void()> spendOnOk(int currency, int64_t amount, GameCom::Callback cb) {
    // Everything is captured by value, because the handler runs after the call that built it has
    // returned.
    return [currency, amount, cb = std::move(cb)] {
        const int64_t now = balanceOf(currency);
        if (amount > now) {
            eng::log(eng::strfmt("GameCom: %lld of item %d confirmed, but the balance is now %lld; nothing spent",
                                 static_cast<long long>(amount), currency, static_cast<long long>(now)));
            answer(cb, "0");
            return;
        }
        // The payment and the goods the answer gives are one committed write.
        user().batch([&] {
            // The payment is stored before the answer runs. The new balance comes from an earlier
            // reading, so storing it afterwards would overwrite whatever the callback had credited
            // to the same currency.
            storeBalance(currency, now - amount);
            answer(cb, "1");
        });
    };
}

// item is the currency being paid, not the good being bought: the medkit and grenade packs pass 2.
void askInBox(int item, int64_t amount, std::string label, std::function<void()> ok, std::function<void()> no) {
    PromptBoxData d;
    d.Panel_3 = true;
    d.item = item;
    d.Num = amount;
    d.Label = std::move(label);
    d.buttonOK = std::move(ok);
    d.buttonNO = std::move(no);
    GameUIManager::instance().setshow_window("CPromptBox", d);
}

// "购买" + the first pack size of the pack's shop record + the good's words.
std::string packLabel(int kind) {
    // Kind 3 reads shop record 4 and every other kind record 5, so only kinds 3 and 4 may be
    // passed in.
    const int record = kind == 3 ? 4 : 5;
    const char* good = kind == 3 ? "个医疗包需花费" : "个手雷需花费";
    const ShopEquipConfig* pack = data_shopEquipConfigs().find(record);
    const int* size = pack ? nth(pack->itemValue1, 1) : nullptr;
    if (!size) {
        eng::log(eng::strfmt("GameCom: shop pack %d has no pack size; the prompt shows none", record));
        return std::string("购买") + good;
    }
    return "购买" + std::to_string(*size) + good;
}

// Counts of a design figure: whole or near-whole in decimal, so a binary
// rounding just below must not lose a unit.
int64_t wholeOf(double x) { return UserManager::wholeAmount(std::floor(x + 1e-9)); }

}  // namespace

bool GameCom::Goldmode(int kind, int64_t amount, Callback cb) {
    // A negative amount would pass the balance test and then add money: 100 - (-50) stores 150.
    if (amount < 0) {
        eng::log(eng::strfmt("GameCom:Goldmode: negative amount %lld of item %d refused", static_cast<long long>(amount),
                             kind));
        answer(cb, "0");
        return false;
    }
    switch (kind) {
        case 1:
        case 2: {
            const int64_t b = balanceOf(kind);
            // The break leads to the shared "0" answer at the end. An amount equal to the balance
            // passes and leaves 0.
            if (amount > b) break;
            // The payment and the goods the answer gives are one committed write.
            user().batch([&] {
                storeBalance(kind, b - amount);
                answer(cb, "1");
            });
            return true;
        }
        case 3:
        case 4: {
            // This test only keeps a box from opening for a pack the player cannot pay; the
            // binding test is the one in spendOnOk.
            if (amount > user().getGold()) break;
            // Each button gets its own copy of the callback, since either may be the one pressed.
            askInBox(2, amount, packLabel(kind), spendOnOk(2, amount, cb), [cb] { answer(cb, "0"); });
            return true;
        }
        default:
            // Nothing to spend, so nothing to answer either.
            eng::log(eng::strfmt("GameCom:Goldmode: unknown kind %d; nothing spent", kind));
            return false;
    }
    answer(cb, "0");
    return false;
}

void GameCom::setGoldes(int kind, int64_t amount, Callback cb, const std::string& label) {
    // Without this test an unknown kind would be charged in gold bricks, because balanceOf and
    // storeBalance treat everything but 1 as gold.
    if (kind != 1 && kind != 2) {
        eng::log(eng::strfmt("GameCom:setGoldes: unknown kind %d; nothing asked", kind));
        return;
    }
    if (amount < 0) {
        eng::log(eng::strfmt("GameCom:setGoldes: negative amount %lld of item %d refused",
                             static_cast<long long>(amount), kind));
        answer(cb, "0");
        return;
    }
    if (amount > balanceOf(kind)) {
        answer(cb, "0");
        return;
    }
    // NO closes the box and answers nothing.
    askInBox(kind, amount, label, spendOnOk(kind, amount, std::move(cb)), {});
}

void GameCom::GetGold(int kind, int64_t amount) {
    if (kind == 1) {
        const int64_t v = UserManager::addAmount(user().getMoney(), amount, "dollars");
        // The balance and its usage event go to the store together.
        user().batch([&] {
            reportPlayerStat(kDollarBalanceRow, v);
            user().setMoney(v);
        });
    } else if (kind == 2) {
        // A kind other than 1 or 2 changes nothing and is not logged; Prop does the same for kinds
        // other than 3 and 4.
        user().setGold(UserManager::addAmount(user().getGold(), amount, "gold bricks"));
    }
}

void GameCom::Prop(int kind, int64_t count) {
    if (kind == 3) user().setkit(UserManager::addAmount(user().getkit(), count, "medkits"));
    else if (kind == 4) user().setGrenade(UserManager::addAmount(user().getGrenade(), count, "grenades"));
}

void GameCom::addProp(int id, int64_t count) {
    // The four plain counters return from inside the switch; only other ids go on to the prop list
    // below.
    switch (id) {
        case 1: user().setMoney(UserManager::addAmount(user().getMoney(), count, "dollars")); return;
        case 2: user().setGold(UserManager::addAmount(user().getGold(), count, "gold bricks")); return;
        case 3: user().setkit(UserManager::addAmount(user().getkit(), count, "medkits")); return;
        case 4: user().setGrenade(UserManager::addAmount(user().getGrenade(), count, "grenades")); return;
        default: break;
    }
    if (id < 5 || id > 12) {
        eng::log(eng::strfmt("GameCom:addProp: item %d has no place in the player state; %lld not credited", id,
                             static_cast<long long>(count)));
        return;
    }
    UserManager::IntList props = user().getProps();
    // The slot counts from 1: item 5 is slot 1, at index 0, and item 12 is slot 8, at index 7.
    const std::size_t slot = static_cast<std::size_t>(id - 4);
    // A list saved shorter than the eight slots reads 0 for the slots it lacks.
    if (props.size() < slot) props.resize(slot, 0);
    // The change is made in the local list, and setProps then hands over the whole list.
    props[slot - 1] = UserManager::addListValue(props[slot - 1], count, "props");
    user().setProps(props);
}

void GameCom::BuyGold() { user().setGold(UserManager::addAmount(user().getGold(), 10, "gold bricks")); }

void GameCom::creditAll(const std::vector<std::pair<int, int64_t>>& items) {
    user().batch([&] {
        // An id that addProp refuses is logged there, and the remaining items are still credited.
        for (auto& [id, count] : items) addProp(id, count);
    });
}

GameCom::CreditedRewards GameCom::creditRewards(const RewardList& rewards) {
    CreditedRewards out;
    user().batch([&] { out = creditRewardsNow(rewards); });
    return out;
}

GameCom::CreditedRewards GameCom::creditRewardsNow(const RewardList& rewards) {
    std::map<int, int64_t> summed;
    // A new id starts from 0 in the map. The entries {3, 2} and {3, 1} become one sum of 3
    // medkits, so the result shows a single row for them.
    for (const RewardEntry& e : rewards) summed[e.id] = UserManager::addAmount(summed[e.id], e.count, "reward counts");

    CreditedRewards out;
    UserManager::IntList bullets;
    bool bulletsRead = false, bulletsChanged = false;
    for (const auto& [id, count] : summed) {
        const ItemConfig* item = findItem(id);
        if (!item) {
            eng::log(eng::strfmt("GameCom: reward item %d does not exist; %lld neither credited nor shown", id,
                                 static_cast<long long>(count)));
            continue;
        }
        if (id <= 50) {
            // Of the ids up to 50, only 1 to 12 have a counter or slot. Testing before the row is
            // added keeps the shown rows equal to what is credited.
            if (id < 1 || id > 12) {
                eng::log(eng::strfmt("GameCom: reward item %d has no place in the player state; %lld neither "
                                     "credited nor shown",
                                     id, static_cast<long long>(count)));
                continue;
            }
            out.items.push_back({item, count});
            addProp(id, count);
        } else if (id < 100) {
            if (item->iconPng.empty()) continue;  // a clip without an icon is not a clip
            // The clip's id is the gun's id plus 50, so item 57 holds rounds for gun 7.
            const GunConfig* gun = findGun(id - 50);
            if (!gun) {
                eng::log(eng::strfmt("GameCom: clip %d is for gun %d, which does not exist; %lld neither credited "
                                     "nor shown",
                                     id, id - 50, static_cast<long long>(count)));
                continue;
            }
            // The reserve list is read at the first usable clip only. Later clips add to the same
            // local copy, so clips for several guns end in one write after the loop.
            if (!bulletsRead) {
                bullets = user().getbulletNum();
                bulletsRead = true;
            }
            const std::size_t slot = static_cast<std::size_t>(gun->id);
            if (bullets.size() < slot) bullets.resize(slot, 0);
            // A count above a thousandth of the limit is taken as the limit without multiplying,
            // which keeps huge counts out of the product. Normally 4 clips of a 30-round pack give
            // 120 rounds.
            const int64_t rounds = count > UserManager::kAmountLimit / 1000 ? UserManager::kAmountLimit
                                                                             : int64_t(gun->bulletPack) * count;
            bullets[slot - 1] = UserManager::addListValue(bullets[slot - 1], rounds, "reserve ammunition");
            bulletsChanged = true;
            out.clips.push_back({item, count});
        } else {
            // Ids 100 to 102 pay dollars and higher ids gold bricks, as count times the item's
            // effect value: 2 packs worth 500 pay 1000. They get no row in the result, and going
            // through addProp they report no balance event.
            addProp(id <= 102 ? 1 : 2, wholeOf(static_cast<double>(count) * item->itemEffectValue));
        }
    }
    // Skipped when no clip was credited, as the local list is then still empty and would replace
    // the saved reserve.
    if (bulletsChanged) user().setbulletNum(bullets);
    return out;
}

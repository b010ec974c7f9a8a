#pragma once
// The wallet: the one place that spends and credits dollars and gold bricks,
// and credits medkits, grenades and the battle props a reward brings. It keeps
// no balance of its own; every operation reads and writes the saved player
// state. Kinds are item ids: 1 dollars, 2 gold bricks, 3 medkit, 4 grenade,
// 5 to 12 the battle props (prop slot = id - 4).
//
// Answers: a callback gets "1" (spent) or "0" (nothing spent) and an empty
// extra text; a missing callback is allowed everywhere. An immediate spend
// answers before Goldmode returns. A spend that asks first opens the confirm
// box "CPromptBox" and answers 0.7 s after the press, once the box has left
// the screen; OK re-reads the balance then, so a credit that arrived while
// the box was open is kept, and a balance now short answers "0".
//
// A spend and its "1" answer are one committed write: whatever the answer
// saves (the goods) lands in the store with the payment, or neither does.
//
// Every change of the dollar balance through Goldmode, setGoldes and GetGold
// reports the new balance (player event row 2); gold bricks are never reported.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.hpp"
#include "data/data_itemConfig.hpp"

class GameCom : public Singleton<GameCom> {
public:
    using Callback = std::function<void(const std::string& code, const std::string& extra)>;
    // The second weapon slot, sold on the weapons screen and on the preparation screen.
    static constexpr int kSecondSlotGold = 25;

    // Kinds 1 and 2 spend at once; kinds 3 and 4 (a medkit or grenade pack
    // priced in gold bricks) ask in the confirm box first and return true
    // before the answer. A short balance or a negative amount spends
    // nothing, opens no box, answers "0" and returns false; an unknown kind
    // spends nothing, answers nothing and returns false.
    bool Goldmode(int kind, int64_t amount, Callback cb = {});
    // Asks in the confirm box with the caller's label, then spends dollars
    // (kind 1) or gold bricks (kind 2). NO answers nothing.
    void setGoldes(int kind, int64_t amount, Callback cb, const std::string& label);
    // Credits dollars (kind 1) or gold bricks (kind 2).
    void GetGold(int kind, int64_t amount);
    // Credits medkits (kind 3) or grenades (kind 4).
    void Prop(int kind, int64_t count);
    // Credits by item id 1 to 12; reports nothing, dollars included. An id
    // with no place in the player state is logged and ignored.
    void addProp(int id, int64_t count);
    // Ten gold bricks, free.
    void BuyGold();
    // Credits every {item id, count} through addProp in one committed write.
    void creditAll(const std::vector<std::pair<int, int64_t>>& items);

    // What the result screen shows of a credited rewards list.
    struct RewardRow {
        const ItemConfig* item = nullptr;
        int64_t count = 0;
    };
    struct CreditedRewards {
        std::vector<RewardRow> items;  // ids up to 50: the upper reward rows
        std::vector<RewardRow> clips;  // ids 51 to 99: the clip rows
    };
    // Credits a finished battle's rewards list: counts summed per id, then in
    // ascending id, items through addProp, a clip's gun's bulletPack per clip
    // to that gun's reserve, a gift pack's currency. An id that names no item,
    // or a clip whose gun does not exist, is neither credited nor shown.
    // All of it is one committed write. Amounts saturate (see UserManager).
    CreditedRewards creditRewards(const RewardList& rewards);

private:
    CreditedRewards creditRewardsNow(const RewardList& rewards);
};

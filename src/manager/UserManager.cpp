/*
 * Keeps the player's saved state as typed keys in the engine's preference store: amounts,
 * switches, integer lists as comma-joined text, and one board record as JSON. Named getters and
 * setters are thin wrappers: integers pass through getI and setI, which clamp them, and lists
 * through getCharts and setCharts, which decode and encode them. At start init fills in whatever
 * the store lacks from firstRunTable and then passes the two audio switches to AudioManager.
 * applyDailyResets compares stored day numbers with today's and renews what belongs to a day. The
 * object holds no state of its own, so several writes that belong together have to share one
 * batch.
 */
#include "manager/UserManager.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/AudioManager.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_luckConfig.hpp"
#include "data/data_missionConfig.hpp"
#include "data/data_overseasConfig.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "utils/StoredJson.hpp"

namespace {

eng::PreferenceStore& store() { return eng::engine().prefs(); }

bool getB(const char* key) { return store().getBool(key); }
void setB(const char* key, bool v) { store().setBool(key, v); }

// Both directions go through here, and `how` only words the log line. An amount exactly at the
// limit passes unchanged, while 10^15 + 5 becomes 10^15 and -10^15 - 5 becomes -10^15.
int64_t clampAmount(int64_t v, const std::string& key, const char* how) {
    if (v > UserManager::kAmountLimit || v < -UserManager::kAmountLimit) {
        int64_t b = v > 0 ? UserManager::kAmountLimit : -UserManager::kAmountLimit;
        eng::log(eng::strfmt("UserManager: \"%s\" %s %lld, outside the amounts kept; %s %lld", key.c_str(), how,
                             static_cast<long long>(v), "taken as", static_cast<long long>(b)));
        return b;
    }
    return v;
}
// A value beyond the limit is clamped in the result only. The store keeps the old number until the
// next set, so the line is logged again at each read.
int64_t getI(const std::string& key) { return clampAmount(store().getInteger(key), key, "reads"); }
void setI(const std::string& key, int64_t v) { store().setInteger(key, clampAmount(v, key, "would be set to")); }

const char* const kStarLastGame = "StarLastGame";
const char* const kStarMoney = "StarMoney";
// Shared by firstRunTable and GetintOneceDataFKey, so a store without the key reads the same
// balance that the first run would write.
constexpr int64_t kStarMoneyFirstRun = 10;

// The round brackets matter: they ask for n copies of v, where braces would ask for a list of the
// two elements n and v.
UserManager::IntList filled(std::size_t n, int v) { return UserManager::IntList(n, v); }

// Text that is empty or all blanks has to return early, because substr with a start of npos
// throws. Otherwise both ends are kept: in "  7 " b and e are both 2, so the length is 1 and the
// result "7".
std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Text with n commas gives n + 1 pieces, untrimmed and with empty ones kept, so positions survive:
// "1,,3" gives "1", "" and "3", and "1," gives "1" and "".
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

// --- lists -----------------------------------------------------------------

std::string UserManager::encodeList(const IntList& list) {
    std::string text;
    // The comma goes before each element but the first, so there is no trailing one for split to
    // turn into an extra empty piece.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

std::string UserManager::encodeList(const std::vector<double>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        // Truncation is towards zero: 3.9 gives 3 and -3.9 gives -3. The value is clamped before
        // the cast, since casting a double that the integer type cannot hold is undefined. So 1e12
        // is stored as 2147483647, but an infinity fails the finite test and is stored as 0, as
        // NaN is.
        double v = list[i];
        // An element keeps to the range of an int (what a reader takes).
        long long whole = std::isfinite(v) ? static_cast<long long>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX))) : 0;
        text += std::to_string(whole);
    }
    return text;
}

UserManager::IntList UserManager::decodeList(const std::string& text, const std::string& key) {
    IntList list;
    // Without this return the empty text would be split into one empty piece and come back as a
    // list holding a single 0, not as the empty list that was saved.
    if (text.empty()) return list;
    std::vector<std::string> pieces = split(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string piece = trimmed(pieces[i]);
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an error left by an
        // earlier call would make a good number look bad.
        errno = 0;
        long long v = piece.empty() ? 0 : std::strtoll(piece.c_str(), &end, 10);
        // The empty test comes first because `end` is still null for an empty piece. The rest
        // demands that the whole piece was consumed and fits an int: " 12 " reads 12 after
        // trimming, while "12x", "1.5" and "3000000000" are refused and read 0, not the nearest
        // bound.
        bool number = !piece.empty() && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX;
        if (!number) {
            eng::log(eng::strfmt("UserManager: piece %zu '%s' of \"%s\" is not a whole number; read as 0", i + 1,
                                 pieces[i].c_str(), key.c_str()));
            v = 0;
        }
        // A refused piece still takes its place, so later elements keep their index: "1,x,3" reads
        // as 1, 0, 3.
        list.push_back(static_cast<int>(v));
    }
    return list;
}

void UserManager::setCharts(const IntList& list, const std::string& key) { store().setString(key, encodeList(list)); }
void UserManager::setCharts(const std::vector<double>& list, const std::string& key) {
    store().setString(key, encodeList(list));
}
UserManager::IntList UserManager::getCharts(const std::string& key) { return decodeList(store().getString(key), key); }
std::vector<std::string> UserManager::getListstring(const std::string& key) { return split(store().getString(key)); }

// --- first run and daily resets --------------------------------------------

int64_t UserManager::addAmount(int64_t a, int64_t b, const char* what) {
    int64_t sum = 0;
    // On overflow the true sum has the sign of b.
    const bool over = __builtin_add_overflow(a, b, &sum);
    // `over` is tested first because after an overflow `sum` holds the wrapped value, whose size
    // and sign mean nothing.
    if (over || sum > kAmountLimit || sum < -kAmountLimit) {
        // Without overflow the sign of the sum picks the bound: 10^15 - 5 plus 10 is 10^15 + 5,
        // which stops at 10^15.
        const int64_t r = (over ? b > 0 : sum > 0) ? kAmountLimit : -kAmountLimit;
        eng::log(eng::strfmt("UserManager: %s %lld + %lld leaves the amounts kept; it stops at %lld", what,
                             static_cast<long long>(a), static_cast<long long>(b), static_cast<long long>(r)));
        return r;
    }
    return int64_t(sum);
}

// Works as addAmount does, with the bounds of an int. `a` is widened first, so a sum just past an
// int is computed exactly and then limited: 2147483646 + 5 gives 2147483647. Only a `b` near the
// ends of 64 bits reaches the overflow branch.
int UserManager::addListValue(int a, int64_t b, const char* what) {
    int64_t sum = 0;
    const bool over = __builtin_add_overflow(int64_t(a), b, &sum);
    if (over || sum > INT_MAX || sum < INT_MIN) {
        const int r = (over ? b > 0 : sum > 0) ? INT_MAX : INT_MIN;
        eng::log(eng::strfmt("UserManager: %s %d + %lld leaves the range of a list element; it stops at %d", what, a,
                             static_cast<long long>(b), r));
        return r;
    }
    return int(sum);
}

int64_t UserManager::wholeAmount(double v) {
    // NaN has to leave before the clamp: it compares false with both bounds, so clamp would hand
    // it on to a cast that is undefined for it. Infinities do go through the clamp and give the
    // bounds, and -2.7 gives -2.
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(v), double(-kAmountLimit), double(kAmountLimit)));
}

// Builds the rows anew at each call and writes nothing; init decides which of them are used.
// I(...) and std::string() name the variant's alternative outright, because write picks the setter
// by the type held. A new saved key belongs here, so that both new and existing stores receive it
// at the next init.
std::vector<UserManager::FirstRunValue> UserManager::firstRunTable() {
    // These counts set the length of a list only when it is first written. init leaves a stored
    // list alone, so its length does not follow a design table that grows later.
    const std::size_t guns = data_gunConfigs().size();
    const std::size_t achievements = data_achievementConfigs().size();
    const std::size_t missions = data_missionConfigs().size();
    const std::size_t socials = data_overseasConfigs().size();
    // Stamping "luck_refre" and "EndlessTimer" with today means applyDailyResets leaves the wheels
    // and the endless count alone for the rest of the first day. "fisttimedata" starts at 0
    // instead, so its reset runs at the first pass on a day numbered other than 0.
    const int64_t today = eng::engine().clock().dayOfYear();
    using I = int64_t;

    // The order is the game's own.
    std::vector<FirstRunValue> t = {
        {"GameFirst", true},
        {"BgSong", true},
        {"Sound", true},
        {"CheckpointData", IntList{1, 2, 3}},
        {"IcoWidth", I(47)},
        {"Icoheight", I(47)},
        {"Money", I(3000)},
        {"Gold", I(0)},
        {"level", I(1)},
        {"Experience", I(0)},
        {"Grenade", I(2)},
        {"kit", I(2)},
        {"Armorlevel", I(1)},
        {"ArmorHP", I(0)},
        {"Props", filled(8, 0)},
        {"GunToview", filled(guns, 0)},
        {"bulletNum", filled(guns, 0)},
        {"Lock", filled(guns, 0)},
        {"Cooling", filled(guns, 0)},
        {"Use", I(0)},
        {"CoolingTime", I(0)},
        {"Sensitivity", I(60)},
    };
    // One row for each wheel, keyed by its id and not by its position: id 3 gives "Luckmout3", the
    // key that getLockmout and setluckmout build. These rows sit between the two fixed parts,
    // which is why the table is put together in three steps.
    for (const LuckConfig& wheel : data_luckConfigs())
        t.push_back({"Luckmout" + std::to_string(wheel.id), I(wheel.freeTimes)});
    std::vector<FirstRunValue> rest = {
        {"luck_refre", today},
        {"fisttimedata", I(0)},
        {"MercenaryData", filled(5, 0)},
        {"PartnerToview", filled(5, 0)},
        {"MercenaryIndex", I(0)},
        {"day", I(0)},
        {"GuideId", I(1)},
        {"GuideIdIndex", I(0)},
        {"achiever", filled(10, 0)},
        {"achievement", filled(achievements, 0)},
        {"killZombies", I(0)},
        {"killboss", I(0)},
        {"passControl", I(0)},
        {"sendLock", IntList{0}},
        {"Chapter", IntList{1, 1, 1, 1}},
        {"DayTask", filled(missions, 0)},
        {"UnlockDayTask", filled(missions, 1)},
        {"DiaFirst", false},
        {"Freebag", filled(socials, 0)},
        {"ZPANFirst", IntList{1, 1, 1}},
        {"button", IntList{1, 1, 1}},
        {"Achievementpngid", IntList{11, 1, 1, 1}},
        {"EndlessChall", I(0)},
        {"EndlessTimer", today},
        {"FirstGame", false},
        {"MoreGame", true},
        // The level whose level-up prompt is still owed (0: none); see getLevelUpPending.
        {"LevelUpPending", I(0)},
        // The star board's own keys.
        {"StarTips", I(0)},
        {"StarHighScore", I(0)},
        {"StarLastGame", std::string()},
        {"StarMoney", I(kStarMoneyFirstRun)},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

// Sends a row to the setter for the type it holds. The two switches are matched by name before the
// general bool branch, which would store them without telling AudioManager. std::get throws when
// the type does not match, so those two rows must stay bool, and a new alternative in the variant
// needs its own branch before the last line.
void UserManager::write(const FirstRunValue& row) {
    if (row.key == "BgSong") setBgSongState(std::get<bool>(row.value));  // the switches go to AudioManager too
    else if (row.key == "Sound") setSoundState(std::get<bool>(row.value));
    else if (auto* b = std::get_if<bool>(&row.value)) setB(row.key.c_str(), *b);
    else if (auto* i = std::get_if<int64_t>(&row.value)) setI(row.key, *i);
    else if (auto* text = std::get_if<std::string>(&row.value)) store().setString(row.key, *text);
    else setCharts(std::get<IntList>(row.value), row.key);
}

void UserManager::init() {
    const std::vector<FirstRunValue> table = firstRunTable();
    // Read before anything is written, since the batch below sets the flag and both log conditions
    // depend on what the store held at the start.
    const bool flagged = getOpenGameFirst();
    // These point into `table`, which therefore has to stay alive and unchanged until the batch
    // has run.
    std::vector<const FirstRunValue*> missing;
    std::vector<std::string> held;
    for (const FirstRunValue& row : table) {
        // The flag is judged by its value, not by its presence. Counted as a key, a stored flag
        // that reads false would look like saved progress.
        if (row.key == "GameFirst") continue;
        if (store().has(row.key)) held.push_back(row.key);
        else missing.push_back(&row);
    }
    // Lists at most eight keys in a log line, followed by ", ..." when there are more.
    auto names = [](const std::vector<std::string>& keys) {
        std::string s;
        for (std::size_t i = 0; i < keys.size() && i < 8; ++i) s += (i ? ", " : "") + keys[i];
        if (keys.size() > 8) s += ", ...";
        return s;
    };
    // A true first run has no flag and no held keys, so it passes both checks without a log line.
    if (!flagged && !held.empty()) {
        std::string flag = store().has("GameFirst") ? "'" + store().getString("GameFirst") + "'" : "absent";
        eng::log(eng::strfmt("UserManager: \"GameFirst\" is %s, but the store holds %zu saved player keys (%s); "
                             "they are kept and the flag is set again",
                             flag.c_str(), held.size(), names(held).c_str()));
    }
    if (flagged && !missing.empty()) {
        std::vector<std::string> keys;
        for (auto* row : missing) keys.push_back(row->key);
        eng::log(eng::strfmt("UserManager: %zu keys of the first run are missing (%s); they get their first-run values",
                             keys.size(), names(keys).c_str()));
    }
    // An ordinary start, with the flag set and each key present, skips the batch and writes
    // nothing.
    if (!flagged || !missing.empty()) {
        // One committed write: a start cut short leaves all of it or none.
        batch([&] {
            if (!flagged) setOpenGameFirst(true);
            for (auto* row : missing) write(*row);
        });
    }
    // Runs on every start, because write reaches AudioManager only for switches that were missing.
    // After the batch both keys are present, so the getters return stored values here.
    AudioManager::instance().set_is_play_music(getBgSongState());
    AudioManager::instance().set_play_sound_effect(getSoundState());
}

void UserManager::applyDailyResets() { applyDailyResets(eng::engine().clock().dayOfYear()); }

// Three independent stamps, each with its own reset, so one can be due while the others are not.
// The test is for a different day, not a later one, because the day of the year falls back at New
// Year: 365 followed by 1 must still count as a new day. A second call with the same `today`
// changes nothing.
void UserManager::applyDailyResets(int today) {
    if (getfistTime() != today) {
        // Once every login reward is taken, today's stays taken.
        if (getDay() < 7) setDayend(0);
        setfistTime(today);
    }
    if (getrefTimer() != today) {
        // The counts are set, not added to, so unused turns do not pile up. The stamp is written
        // after them: a run cut off in between refills again next time, with the same result.
        for (const LuckConfig& wheel : data_luckConfigs()) setluckmout(wheel.id, wheel.freeTimes);
        setrefTimer(today);
    }
    if (getEndlesstimer() != today) {
        setEndlessChallenge(0);
        setEndlesstimer(today);
    }
}

// --- boolean keys -----------------------------------------------------------

bool UserManager::getOpenGameFirst() { return getB("GameFirst"); }
void UserManager::setOpenGameFirst(bool on) { setB("GameFirst", on); }
// An absent switch reads off, and says so.
bool UserManager::getBgSongState() {
    if (!store().has("BgSong")) {
        eng::log("BgSong state is nil");
        return false;
    }
    return getB("BgSong");
}
void UserManager::setBgSongState(bool on) {
    setB("BgSong", on);
    AudioManager::instance().set_is_play_music(on);
}
bool UserManager::getSoundState() {
    if (!store().has("Sound")) {
        eng::log("Sound state is nil");
        return false;
    }
    return getB("Sound");
}
void UserManager::setSoundState(bool on) {
    setB("Sound", on);
    AudioManager::instance().set_play_sound_effect(on);
}
bool UserManager::getDiaFirst() { return getB("DiaFirst"); }
void UserManager::setDiaFirst(bool on) { setB("DiaFirst", on); }
bool UserManager::getFirstGame() { return getB("FirstGame"); }
void UserManager::setFirstGame(bool on) { setB("FirstGame", on); }
// A negative stored value reads as 0, so callers have one value for "none owed".
int64_t UserManager::getLevelUpPending() { return std::max<int64_t>(getI("LevelUpPending"), 0); }
void UserManager::setLevelUpPending(int64_t level) { setI("LevelUpPending", level); }
bool UserManager::getMoreGame() { return getB("MoreGame"); }
void UserManager::setMoreGame(bool on) { setB("MoreGame", on); }

// --- integer keys -----------------------------------------------------------

int64_t UserManager::getMoney() { return getI("Money"); }
// The integer setters clamp only to the common limit. Rules of a single key, such as a lowest
// value or a highest level, are not applied here and rest with the caller.
void UserManager::setMoney(int64_t v) { setI("Money", v); }
int64_t UserManager::getGold() { return getI("Gold"); }
void UserManager::setGold(int64_t v) { setI("Gold", v); }
int64_t UserManager::getlevel() { return getI("level"); }
void UserManager::setlevel(int64_t v) { setI("level", v); }
int64_t UserManager::getExperience() { return getI("Experience"); }
void UserManager::setExperience(int64_t v) { setI("Experience", v); }
int64_t UserManager::getGrenade() { return getI("Grenade"); }
void UserManager::setGrenade(int64_t v) { setI("Grenade", v); }
int64_t UserManager::getkit() { return getI("kit"); }
void UserManager::setkit(int64_t v) { setI("kit", v); }
int64_t UserManager::getArmorlevel() { return getI("Armorlevel"); }
void UserManager::setArmorlevel(int64_t v) { setI("Armorlevel", v); }
int64_t UserManager::getArmorHP() { return getI("ArmorHP"); }
void UserManager::setArmorHP(int64_t v) { setI("ArmorHP", v); }
int64_t UserManager::getUse() { return getI("Use"); }
void UserManager::setUse(int64_t v) { setI("Use", v); }
int64_t UserManager::getSensitivity() { return getI("Sensitivity"); }
void UserManager::setSensitivity(int64_t v) { setI("Sensitivity", v); }
// Despite the different names, this and setluckmout share one key for each wheel. firstRunTable
// builds the same text, so the three have to change together.
int64_t UserManager::getLockmout(int wheel) { return getI("Luckmout" + std::to_string(wheel)); }
void UserManager::setluckmout(int wheel, int64_t count) { setI("Luckmout" + std::to_string(wheel), count); }
int64_t UserManager::getrefTimer() { return getI("luck_refre"); }
void UserManager::setrefTimer(int64_t day) { setI("luck_refre", day); }
int64_t UserManager::getMercenaryIndex() { return getI("MercenaryIndex"); }
void UserManager::setMercenaryIndex(int64_t v) { setI("MercenaryIndex", v); }
int64_t UserManager::getDay() { return getI("day"); }
void UserManager::setDay(int64_t v) { setI("day", v); }
// "dayend" has no first-run row. Its first value normally comes from applyDailyResets, which sets
// it to 0 while "day" is below 7.
int64_t UserManager::getDayend() { return getI("dayend"); }
void UserManager::setDayend(int64_t v) { setI("dayend", v); }
int64_t UserManager::getfistTime() { return getI("fisttimedata"); }
// A day of the year, not a count or a time. applyDailyResets writes it together with the reset it
// guards; setting it to today from elsewhere would skip that day's reset of "dayend".
void UserManager::setfistTime(int64_t day) { setI("fisttimedata", day); }
int64_t UserManager::getGuideId() { return getI("GuideId"); }
void UserManager::setGuideId(int64_t step) { setI("GuideId", step); }
int64_t UserManager::getGuideIdIndex() { return getI("GuideIdIndex"); }
void UserManager::setGuideIdIndex(int64_t v) { setI("GuideIdIndex", v); }
int64_t UserManager::getkillZombies() { return getI("killZombies"); }
void UserManager::setkillZombies(int64_t v) { setI("killZombies", v); }
int64_t UserManager::getkillboss() { return getI("killboss"); }
void UserManager::setkillboss(int64_t v) { setI("killboss", v); }
int64_t UserManager::getPassControl() { return getI("passControl"); }
void UserManager::setPassControl(int64_t v) { setI("passControl", v); }
int64_t UserManager::getEndlessChallenge() { return getI("EndlessChall"); }
void UserManager::setEndlessChallenge(int64_t v) { setI("EndlessChall", v); }
int64_t UserManager::getEndlesstimer() { return getI("EndlessTimer"); }
void UserManager::setEndlesstimer(int64_t day) { setI("EndlessTimer", day); }
int64_t UserManager::getCoolingTime() { return getI("CoolingTime"); }
void UserManager::setCoolingTime(int64_t v) { setI("CoolingTime", v); }
int64_t UserManager::getIcoWidth() { return getI("IcoWidth"); }
void UserManager::setIcoWidth(int64_t v) { setI("IcoWidth", v); }
int64_t UserManager::getIcoheight() { return getI("Icoheight"); }
void UserManager::setIcoheight(int64_t v) { setI("Icoheight", v); }

// --- integer-list keys ------------------------------------------------------

UserManager::IntList UserManager::getCheckpointData() { return getCharts("CheckpointData"); }
// A list setter replaces the whole stored text. To change one element, get the list, change the
// copy and set it again; changing the copy alone saves nothing. The length is not checked, so a
// shorter list drops the elements beyond its end.
void UserManager::setCheckpointData(const IntList& v) { setCharts(v, "CheckpointData"); }
UserManager::IntList UserManager::getChapter() { return getCharts("Chapter"); }
void UserManager::setChapter(const IntList& v) { setCharts(v, "Chapter"); }
UserManager::IntList UserManager::getProps() { return getCharts("Props"); }
void UserManager::setProps(const IntList& v) { setCharts(v, "Props"); }
UserManager::IntList UserManager::getLock() { return getCharts("Lock"); }
void UserManager::setLock(const IntList& v) { setCharts(v, "Lock"); }
UserManager::IntList UserManager::getbulletNum() { return getCharts("bulletNum"); }
void UserManager::setbulletNum(const IntList& v) { setCharts(v, "bulletNum"); }
UserManager::IntList UserManager::getCooling() { return getCharts("Cooling"); }
void UserManager::setCooling(const IntList& v) { setCharts(v, "Cooling"); }
UserManager::IntList UserManager::getGunToview() { return getCharts("GunToview"); }
void UserManager::setGunToview(const IntList& v) { setCharts(v, "GunToview"); }
// The key differs from the method's name. Key texts are the save format: a changed spelling would
// leave existing values unread, and init would write a first-run value under the new one.
UserManager::IntList UserManager::getScendGunLock() { return getCharts("sendLock"); }
void UserManager::setScendGunLock(const IntList& v) { setCharts(v, "sendLock"); }
UserManager::IntList UserManager::getMercenaryData() { return getCharts("MercenaryData"); }
void UserManager::setMercenaryData(const IntList& v) { setCharts(v, "MercenaryData"); }
UserManager::IntList UserManager::getPartnerToview() { return getCharts("PartnerToview"); }
void UserManager::setPartnerToview(const IntList& v) { setCharts(v, "PartnerToview"); }
UserManager::IntList UserManager::getachievement() { return getCharts("achievement"); }
void UserManager::setachievement(const IntList& v) { setCharts(v, "achievement"); }
UserManager::IntList UserManager::getDayTask() { return getCharts("DayTask"); }
void UserManager::setDayTask(const IntList& v) { setCharts(v, "DayTask"); }
UserManager::IntList UserManager::getUnlockDayTask() { return getCharts("UnlockDayTask"); }
void UserManager::setUnlockDayTask(const IntList& v) { setCharts(v, "UnlockDayTask"); }
UserManager::IntList UserManager::getZPANFirst() { return getCharts("ZPANFirst"); }
void UserManager::setZPANFirst(const IntList& v) { setCharts(v, "ZPANFirst"); }
UserManager::IntList UserManager::getAchievementpngid() { return getCharts("Achievementpngid"); }
void UserManager::setAchievementpngid(const IntList& v) { setCharts(v, "Achievementpngid"); }
UserManager::IntList UserManager::getFreebag() { return getCharts("Freebag"); }
void UserManager::setFreebag(const IntList& v) { setCharts(v, "Freebag"); }
UserManager::IntList UserManager::getbutton() { return getCharts("button"); }
void UserManager::setbutton(const IntList& v) { setCharts(v, "button"); }

// --- the star board -----------------------------------------------------------

int64_t UserManager::getIsShowTips() { return getI("StarTips"); }
void UserManager::setIsShowTips(int64_t count) { setI("StarTips", count); }
int64_t UserManager::getHighestScore() { return getI("StarHighScore"); }
void UserManager::setHighestScore(int64_t score) { setI("StarHighScore", score); }

void UserManager::setLastGameData(const StarBoardRecord& record) {
    // Starting from an explicit array keeps "map" a list even when the record has no columns,
    // which getLastGameData requires.
    eng::Json map = eng::Json::array();
    for (auto& column : record.map) map.push_back(column);
    // The pairs make a JSON object. "levels" and "score" are written as plain numbers without
    // passing through setI, so the amount limit does not apply to them.
    eng::Json j = {{"map", map}, {"levels", record.levels}, {"score", record.score}};
    store().setString(kStarLastGame, j.dump());
}

std::optional<UserManager::StarBoardRecord> UserManager::getLastGameData() {
    std::string text = store().getString(kStarLastGame);
    // The first run stores "" here, so empty text is the ordinary state of no saved board and
    // returns without a log line.
    if (text.empty()) return std::nullopt;
    // Gives each refusal one path: log the reason, then return nothing. A record is taken whole or
    // not at all, so one bad column discards the rest too.
    auto bad = [&](const std::string& why) {
        eng::log(std::string("UserManager: \"") + kStarLastGame + "\" is not a board record: " + why);
        return std::nullopt;
    };
    std::string why;
    auto parsed = storedjson::parse(text, why);
    if (!parsed) return bad(why);
    const eng::Json& j = *parsed;
    if (!j.is_object()) return bad("not a JSON object");
    auto map = j.find("map");
    auto levels = j.find("levels");
    auto score = j.find("score");
    // The test against end() has to come first, since an iterator for an absent key must not be
    // dereferenced.
    if (map == j.end() || !map->is_array()) return bad("no \"map\" list");
    // Only a JSON integer passes: 2.0 and "2" are both refused.
    if (levels == j.end() || !levels->is_number_integer()) return bad("no whole \"levels\"");
    if (score == j.end() || !score->is_number_integer()) return bad("no whole \"score\"");
    StarBoardRecord r;
    for (auto& column : *map) {
        if (!column.is_array()) return bad("a column of \"map\" is not a list");
        auto& out = r.map.emplace_back();
        // A cell that is not a string is kept as its JSON text, so a number 3 and the string "3"
        // both come out as "3". A string is taken by get, since dump would add quotation marks.
        for (auto& cell : column) out.push_back(cell.is_string() ? cell.get<std::string>() : cell.dump());
    }
    r.levels = levels->get<int64_t>();
    r.score = score->get<int64_t>();
    return r;
}

// Starts from GetintOneceDataFKey and not getI, so a store without the key counts from 10: adding
// 5 stores 15, and -4 stores 6. This is a read followed by a write; credits that belong with other
// changes go inside one batch.
void UserManager::StarIntMoney(int64_t amount) {
    setI(kStarMoney, addAmount(GetintOneceDataFKey(), amount, kStarMoney));
}

int64_t UserManager::GetintOneceDataFKey() {
    // Answers without writing, so reading the balance does not create the key. It appears with the
    // first StarIntMoney or with init.
    if (!store().has(kStarMoney)) return kStarMoneyFirstRun;
    return getI(kStarMoney);
}

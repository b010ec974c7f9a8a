#pragma once
// The saved player state over the preference store. There is no cache: every
// getter reads the store and every setter writes it at once, so the store is
// the only truth. Integer lists are kept as text: whole decimal numbers
// joined by "," with no spaces (a fraction is dropped), the empty list as "".
// Lists count from 1 in the game's rules; here element k is list[k - 1].
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/engine.hpp"

class UserManager : public Singleton<UserManager> {
public:
    using IntList = std::vector<int>;

    // Gives every key of the first-run table that the store lacks its
    // first-run value, all in one committed write (list lengths come from the
    // design tables, so they must be loaded), and sets "GameFirst" true; then
    // the saved music and sound switches go to AudioManager. A key the store
    // holds is never rewritten, whatever "GameFirst" reads: a flag that does
    // not read true beside saved progress, or keys missing after a start that
    // was cut short, are logged with what was found.
    void init();

    // One row of the first-run table: a key and the value the first run writes.
    struct FirstRunValue {
        std::string key;
        std::variant<bool, int64_t, IntList, std::string> value;
    };
    // Every key the first run writes, in the game's order ("dayend" is not one).
    static std::vector<FirstRunValue> firstRunTable();

    // Runs the setters inside fn as one committed write: every credit of one
    // reward, claim or settlement goes through one batch, so a cut-off run
    // leaves all of it or none.
    template <class F>
    void batch(F&& fn) {
        eng::engine().prefs().batch(std::forward<F>(fn));
    }

    // Integer keys read and write within -kAmountLimit..kAmountLimit (exact
    // in a double too); a saved value beyond reads the bound, with a debug
    // line. List elements keep to the range of an int.
    static constexpr int64_t kAmountLimit = 1'000'000'000'000'000;  // 10^15
    // a + b, saturating at the bounds (with a debug line naming `what`); an
    // a beyond the bounds already counts from where it stands.
    static int64_t addAmount(int64_t a, int64_t b, const char* what);
    static int addListValue(int a, int64_t b, const char* what);
    // A settlement's fractional amount as a whole one: the fraction dropped,
    // NaN read 0, saturating at the bounds.
    static int64_t wholeAmount(double v);

    // The daily resets the main menu runs when it is built: each compares a
    // stored day of the year with today's.
    void applyDailyResets(int today);
    void applyDailyResets();  // today from the local clock

    // Integer lists under any key.
    void setCharts(const IntList& list, const std::string& key);
    void setCharts(const std::vector<double>& list, const std::string& key);  // fractions dropped
    IntList getCharts(const std::string& key);
    // The stored text split on "," ("" gives one empty piece).
    std::vector<std::string> getListstring(const std::string& key);

    static std::string encodeList(const IntList& list);
    static std::string encodeList(const std::vector<double>& list);
    // A piece that is not a whole decimal number reads 0 and is logged with `key`.
    static IntList decodeList(const std::string& text, const std::string& key = "");

    // Boolean keys.
    bool getOpenGameFirst();  // "GameFirst"
    void setOpenGameFirst(bool on);
    bool getBgSongState();
    void setBgSongState(bool on);  // also the music switch of AudioManager
    bool getSoundState();
    void setSoundState(bool on);  // also the effects switch of AudioManager
    bool getDiaFirst();
    void setDiaFirst(bool on);
    bool getFirstGame();
    void setFirstGame(bool on);
    // The level whose level-up prompt is owed and not yet claimed, 0 when none
    // ("LevelUpPending"): written with the battle's save, cleared with the
    // prompt's credit, so a run ended before the hub shows it keeps it owed.
    int64_t getLevelUpPending();
    void setLevelUpPending(int64_t level);
    bool getMoreGame();
    void setMoreGame(bool on);

    // Integer keys. A fractional amount handed to a setter loses its fraction.
    int64_t getMoney();
    void setMoney(int64_t v);
    int64_t getGold();
    void setGold(int64_t v);
    int64_t getlevel();
    void setlevel(int64_t v);
    int64_t getExperience();
    void setExperience(int64_t v);
    int64_t getGrenade();
    void setGrenade(int64_t v);
    int64_t getkit();
    void setkit(int64_t v);
    int64_t getArmorlevel();
    void setArmorlevel(int64_t v);
    int64_t getArmorHP();
    void setArmorHP(int64_t v);
    int64_t getUse();
    void setUse(int64_t v);
    int64_t getSensitivity();
    void setSensitivity(int64_t v);
    int64_t getLockmout(int wheel);  // "Luckmout" + wheel
    void setluckmout(int wheel, int64_t count);
    int64_t getrefTimer();  // "luck_refre"
    void setrefTimer(int64_t day);
    int64_t getMercenaryIndex();
    void setMercenaryIndex(int64_t v);
    int64_t getDay();
    void setDay(int64_t v);
    int64_t getDayend();
    void setDayend(int64_t v);
    int64_t getfistTime();  // "fisttimedata"
    void setfistTime(int64_t day);
    int64_t getGuideId();
    void setGuideId(int64_t step);
    int64_t getGuideIdIndex();
    void setGuideIdIndex(int64_t v);
    int64_t getkillZombies();
    void setkillZombies(int64_t v);
    int64_t getkillboss();
    void setkillboss(int64_t v);
    int64_t getPassControl();  // "passControl"
    void setPassControl(int64_t v);
    int64_t getEndlessChallenge();  // "EndlessChall"
    void setEndlessChallenge(int64_t v);
    int64_t getEndlesstimer();  // "EndlessTimer"
    void setEndlesstimer(int64_t day);
    int64_t getCoolingTime();
    void setCoolingTime(int64_t v);
    int64_t getIcoWidth();
    void setIcoWidth(int64_t v);
    int64_t getIcoheight();
    void setIcoheight(int64_t v);

    // Integer-list keys; every getter returns a fresh list.
    IntList getCheckpointData();
    void setCheckpointData(const IntList& v);
    IntList getChapter();
    void setChapter(const IntList& v);
    IntList getProps();
    void setProps(const IntList& v);
    IntList getLock();
    void setLock(const IntList& v);
    IntList getbulletNum();
    void setbulletNum(const IntList& v);
    IntList getCooling();
    void setCooling(const IntList& v);
    IntList getGunToview();
    void setGunToview(const IntList& v);
    IntList getScendGunLock();  // "sendLock"
    void setScendGunLock(const IntList& v);
    IntList getMercenaryData();
    void setMercenaryData(const IntList& v);
    IntList getPartnerToview();
    void setPartnerToview(const IntList& v);
    IntList getachievement();
    void setachievement(const IntList& v);
    IntList getDayTask();
    void setDayTask(const IntList& v);
    IntList getUnlockDayTask();
    void setUnlockDayTask(const IntList& v);
    IntList getZPANFirst();
    void setZPANFirst(const IntList& v);
    IntList getAchievementpngid();
    void setAchievementpngid(const IntList& v);
    IntList getFreebag();
    void setFreebag(const IntList& v);
    IntList getbutton();
    void setbutton(const IntList& v);

    // The star board's state. Keys and first-run values: "StarTips" 0 (how
    // often the board's tips were shown), "StarHighScore" 0, "StarLastGame" ""
    // (no board saved), "StarMoney" 10 (the board currency; a save from before
    // the board reads 10 too).
    struct StarBoardRecord {
        std::vector<std::vector<std::string>> map;  // [column][row], colours as decimal texts, "0" empty
        int64_t levels = 0;
        int64_t score = 0;
    };
    int64_t getIsShowTips();
    void setIsShowTips(int64_t count);
    int64_t getHighestScore();
    void setHighestScore(int64_t score);
    // Stored as JSON text {"map": [[...], ...], "levels": n, "score": n}.
    void setLastGameData(const StarBoardRecord& record);
    // Nothing before a board was saved, or (with a debug line) when the stored
    // text is not such a record; what the record holds is checked by the board.
    std::optional<StarBoardRecord> getLastGameData();
    // Adds a signed amount to the board currency (saturating).
    void StarIntMoney(int64_t amount);
    int64_t GetintOneceDataFKey();

private:
    void write(const FirstRunValue& row);
};

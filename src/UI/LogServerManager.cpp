/*
 * Collects usage events in three stored queues and delivers them over HTTP on a timer. An event is
 * looked up in the log table, added to the queue of its type and stored at once; a tick sends the
 * queues whose counter is not zero, and the answer settles what counts as delivered. Each queue is
 * held twice, as JSON in `data` and as encoded text per key in `text`, and a change to one has to
 * be made to the other. Timer and network callbacks reach the manager through a weak pointer to
 * self_.
 */
#include "UI/LogServerManager.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "config/Settings.hpp"
#include "data/data_logConfigs.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"
#include "manager/UserManager.hpp"
#include "sdk/AndroidHelper.hpp"
#include "sdk/SdkMgr.hpp"
#include "utils/StoredJson.hpp"

namespace {

eng::PreferenceStore& store() { return eng::engine().prefs(); }

// Bytes that are not valid UTF-8 are replaced; with the library's default handler the dump would
// throw on them.
std::string dump(const eng::Json& j) { return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        // Empty pieces are kept: "1,,x" gives three pieces and an empty text gives one empty
        // piece.
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

}  // namespace

// The shared holder contains a plain pointer to the manager. Callbacks keep it weakly and check
// both that the holder exists and that its pointer is not null.
LogServerManager::LogServerManager() : self_(std::make_shared<LogServerManager*>(this)) {}

LogServerManager::~LogServerManager() {
    *self_ = nullptr;  // answers still on their way find nobody
    stopTimer();
}

std::string LogServerManager::api_url() {
    std::string base = Settings::current().getString("log_server");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // An address made of slashes alone is empty by now too; the empty result tells sentLog to keep
    // the queues.
    if (base.empty()) return {};
    return base + "/game/log.php";
}

void LogServerManager::load() {
    // Set first, so an event logged while the native call runs does not load a second time.
    loaded_ = true;
    if (AndroidHelper::exists()) {
        std::weak_ptr<LogServerManager*> weak = self_;
        SdkMgr::instance().pay("getmore,music,getaccount", [weak](const std::string& s, const std::string& d) {
            if (auto p = weak.lock(); p && *p) (*p)->onConfig(s, d);
        });
    } else {
        account_ = Settings::current().getString("account");
        getmore_ = "1";
        getmusic_ = "3";
        accountKnown_ = true;
    }
    haveTable_ = data_logConfigs::loaded();
    if (!haveTable_) eng::log("log表格读取出错，查看文件");
}

void LogServerManager::onConfig(const std::string& status, const std::string& data) {
    eng::log("LogServerManager:getmore,music,getaccount (" + status + "," + data + ")");
    // An answer of "1,2" gives two pieces and leaves the account empty, yet the account counts as
    // known below.
    auto pieces = split(status, ',');
    // Missing pieces are empty texts.
    pieces.resize(std::max<size_t>(pieces.size(), 3));
    getmore_ = pieces[0];
    getmusic_ = pieces[1];
    account_ = pieces[2];
    accountKnown_ = true;
    // A value other than "1" or "2" leaves the player's music setting as it is.
    if (getmusic_ == "1") UserManager::instance().setBgSongState(true);
    else if (getmusic_ == "2") UserManager::instance().setBgSongState(false);
    UserManager::instance().setMoreGame(getmore_ == "1");
    SdkMgr::instance().stat("activate");
}

void LogServerManager::ensureLoaded() {
    // There are two flags because load() can be called by itself and does not read the queues.
    if (!loaded_) load();
    if (!queuesLoaded_) loadQueues();
}

eng::Json LogServerManager::readQueue(const char* key, bool lists) {
    std::string text = store().getString(key);
    std::string problem;
    if (auto j = storedjson::queue(text, lists, problem)) return std::move(*j);
    // Keep the unreadable text for whoever looks into it; start the queue anew.
    std::string aside = std::string(key) + "_broken";
    // The first unreadable text is the one kept; a later one does not overwrite it.
    if (!store().has(aside)) store().setString(aside, text);
    eng::notice("usage log: the stored queue \"" + std::string(key) + "\" is unreadable (" + problem +
             "); kept as \"" + aside + "\", the queue starts empty");
    return eng::Json::object();
}

void LogServerManager::loadQueues() {
    auto& p = store();
    if (!p.getBool("first")) {
        for (const char* k : {"Single", "Single_sented", "Reiteration", "Player"}) p.setString(k, "{}");
        for (const char* k : {"Single_indext", "Reiteration_indext", "Player_indext"}) p.setInteger(k, 0);
        p.setBool("first", true);
    }
    single_.data = readQueue("Single", false);
    encodeAll(single_);
    sented_ = readQueue("Single_sented", false);
    single_.counter = p.getInteger("Single_indext");
    reit_.data = readQueue("Reiteration", true);
    encodeAll(reit_);
    reit_.counter = p.getInteger("Reiteration_indext");
    player_.data = readQueue("Player", true);
    encodeAll(player_);
    player_.counter = p.getInteger("Player_indext");
    playerCount_ = 0;
    // Counts entries, not keys: lists of 2 and 3 entries make 5. trimPlayer relies on this total.
    for (auto& [k, v] : player_.data.items()) playerCount_ += v.size();
    queuesLoaded_ = true;
}

void LogServerManager::init() {
    ensureLoaded();
    initialised_ = true;
    startTimer(kFirstInterval);
}

void LogServerManager::startTimer(double interval) {
    // Without a running engine the old timer is stopped and no new one is made.
    stopTimer();
    if (!eng::Engine::hasCurrent()) return;
    timer_ = std::make_unique<timer>();
    std::weak_ptr<LogServerManager*> weak = self_;
    timer_->start(interval, [weak](float) {
        if (auto p = weak.lock(); p && *p) (*p)->sentLog();
    });
    interval_ = interval;
}

void LogServerManager::stopTimer() {
    if (timer_) timer_->stop();
}

void LogServerManager::addLog(const std::string& eventId, long long value) { addLogValue(eventId, value); }

void LogServerManager::addLog(int eventNumber, const std::string& value) {
    // A number stays a number in the entry; any other text goes in as it is.
    eng::Json v = value;
    // "12" is stored as an integer, "1.5" as a double, "12a" and "nan" as text. A row of twenty
    // nines overflows long long and falls through to strtod, which stores a double.
    long long n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (!value.empty() && ec == std::errc() && end == value.data() + value.size()) {
        v = n;
    } else {
        char* dend = nullptr;
        double d = std::strtod(value.c_str(), &dend);
        if (!value.empty() && *dend == 0 && std::isfinite(d)) v = d;
    }
    addLogValue("id_" + std::to_string(eventNumber), v);
}

void LogServerManager::addLogValue(const std::string& eventId, const eng::Json& value) {
    ensureLoaded();
    eng::log("添加的id:" + eventId);
    // Without a table or a record the event is dropped and the timer is left alone.
    const LogConfig* rec = haveTable_ ? data_logConfigs::find(eventId) : nullptr;
    if (!rec) {
        eng::log("log_id:" + eventId + " 配置错误");
        return;
    }
    // Every registered event restarts the sender at its own period (from init on).
    if (initialised_) startTimer(rec->logInterval);
    // The type is put in front of the id, so the key in the queue names both.
    if (rec->logType == SINGLE) addSingleLog(SINGLE + eventId, value);
    else if (rec->logType == REITERANTION) addReiterationLog(REITERANTION + eventId, value);
    else if (rec->logType == RESET) addResetLog(RESET + eventId, value);
    else eng::log("logType unknow");
}

void LogServerManager::encodeAll(Queue& q) {
    q.text.clear();
    for (auto& [k, v] : q.data.items()) q.text[k] = dump(v);
}

void LogServerManager::encodeKey(Queue& q, const std::string& key) {
    // The text of a vanished key has to go too, since queueText would otherwise write the key back
    // to the store.
    if (q.data.contains(key)) q.text[key] = dump(q.data[key]);
    else q.text.erase(key);
}

std::string LogServerManager::queueText(const Queue& q) const {
    // The same text as encoding the whole object: members in key order.
    std::string out = "{";
    // Joining the ready pieces spares encoding old entries again for each new event. The key goes
    // through dump for its quotes and escapes.
    for (auto& [k, v] : q.text) {
        if (out.size() > 1) out += ',';
        out += dump(eng::Json(k));
        out += ':';
        out += v;
    }
    out += '}';
    return out;
}

void LogServerManager::storeQueue(Queue& q) {
    // The queue and its counter go to the store together.
    store().batch([&] {
        store().setString(q.storeKey, queueText(q));
        store().setInteger(q.counterKey, q.counter);
    });
}

void LogServerManager::addSingleLog(const std::string& key, const eng::Json& value) {
    ensureLoaded();
    // Delivery does not remove entries from this queue, so a repeat is still recognised later and
    // the first value and time stand.
    if (single_.data.contains(key)) {
        eng::log("log_id:" + key + " 已经记录");
        return;
    }
    single_.data[key] = {{"v", value}, {"t", eng::engine().clock().now()}};
    encodeKey(single_, key);
    ++single_.counter;
    storeQueue(single_);
}

void LogServerManager::add(Queue& q, const std::string& key, const eng::Json& value) {
    auto& list = q.data[key];
    // A new key starts as JSON null and becomes an array here.
    if (!list.is_array()) list = eng::Json::array();
    eng::Json e = {{"v", value}, {"t", eng::engine().clock().now()}};
    std::string& t = q.text[key];
    // The text grows in step with the list: "[a]" has its closing bracket at index 2, and
    // inserting ",b" there gives "[a,b]".
    if (list.empty() || t.size() < 2) t = "[" + dump(e) + "]";
    else t.insert(t.size() - 1, "," + dump(e));
    list.push_back(std::move(e));
    ++q.counter;
}

void LogServerManager::addReiterationLog(const std::string& key, const eng::Json& value) {
    ensureLoaded();
    add(reit_, key, value);
    storeQueue(reit_);
}

void LogServerManager::addResetLog(const std::string& key, const eng::Json& value) {
    ensureLoaded();
    add(player_, key, value);
    ++playerCount_;
    // Trimmed before storing, so the stored queue already keeps to the limit.
    trimPlayer();
    storeQueue(player_);
}

void LogServerManager::trimPlayer() {
    while (playerCount_ > kPlayerQueueLimit) {
        // The oldest entry is the oldest head of any list (each list is oldest first).
        std::string oldest;
        int64_t oldestT = 0;
        for (auto& [k, v] : player_.data.items()) {
            if (v.empty()) continue;
            // An entry without a time counts as time 0; with equal times the list met first is
            // taken.
            int64_t t = v.front().value("t", int64_t(0));
            if (oldest.empty() || t < oldestT) {
                oldest = k;
                oldestT = t;
            }
        }
        // No list has an entry left although the count says so; leaving here prevents an endless
        // loop.
        if (oldest.empty()) break;
        auto& list = player_.data[oldest];
        std::string& t = player_.text[oldest];
        // Measured before the erase, because the text has to lose exactly this entry: with "[a,b]"
        // and length 1, two characters go from index 1 and "[b]" is left.
        size_t firstLen = dump(list.front()).size();
        list.erase(list.begin());
        if (list.empty()) {
            player_.data.erase(oldest);
            player_.text.erase(oldest);
        } else {
            t.erase(1, firstLen + 1);  // "[" first "," rest "]"
        }
        --playerCount_;
        eng::notice("usage log: the Player queue holds " + std::to_string(kPlayerQueueLimit) +
                 " entries; dropped the oldest, of " + oldest);
    }
}

void LogServerManager::sentLog() {
    ensureLoaded();
    // The line names the counters and says so when the tick sends nothing.
    const std::string line = "sent log to server " + std::to_string(single_.counter) + " " + std::to_string(reit_.counter);
    // No account yet (the native side has not answered): the counters wait.
    if (!accountKnown_) {
        eng::log(line + " (nothing sent: the account is not known yet)");
        return;
    }
    std::string url = api_url();
    // Like the other early returns, this one leaves the counters as they are, so the same events
    // are still due at the next tick.
    if (url.empty()) {
        eng::log(line + " (nothing sent: no server address)");
        if (!toldNoServer_) eng::notice("usage log: no log server is set (setting log_server); the queues are kept");
        toldNoServer_ = true;
        return;
    }
    std::vector<Queue*> due;
    for (Queue* q : {&single_, &reit_, &player_}) {
        // One request per queue at a time: a queue with one outstanding waits.
        if (q->counter != 0 && !q->inFlight) due.push_back(q);
    }
    if (due.empty()) {
        eng::log(line + " (nothing sent: nothing new, or its request is still out)");
        return;
    }
    eng::log(line);
    for (Queue* q : due) send(*q, url);
}

void LogServerManager::send(Queue& q, const std::string& url) {
    // Cleared before the request goes out, so events added meanwhile raise it from 0 and make the
    // queue due again.
    q.counter = 0;  // in memory only: after a restart the queue goes again
    q.sent.clear();
    eng::Json data = eng::Json::object();
    if (&q == &single_) {
        // Keys delivered earlier are still in the queue; sented_ keeps them out of the request.
        for (auto& [k, v] : q.data.items())
            if (!sented_.contains(k)) {
                data[k] = v;
                q.sent[k] = 1;
            }
    } else {
        // The whole queue goes out. The list lengths are noted so that saveLog can tell the sent
        // entries from ones appended later.
        data = q.data;
        for (auto& [k, v] : q.data.items()) q.sent[k] = v.size();
    }
    std::string full = url + "?account=" + eng::percentEncode(account_) + "&data=" + eng::percentEncode(dump(data));
    // Set before the call, so an answer arriving during it would not have its reset of the flag
    // overwritten.
    q.inFlight = true;
    auto& http = eng::HttpClient::shared();
    http.setTimeouts(Settings::current().getNumber("http_connect_timeout"), Settings::current().getNumber("http_timeout"));
    std::weak_ptr<LogServerManager*> weak = self_;
    // The queue is a member, so the pointer is good as long as the manager lives, which the
    // callback checks first.
    Queue* qp = &q;
    http.get(full, [weak, qp](int status, const std::string&) {
        if (auto p = weak.lock(); p && *p) (*p)->onAnswer(*qp, status);
    });
}

void LogServerManager::onAnswer(Queue& q, int status) {
    if (&q == &single_) eng::log(">>>>>>>net_status " + std::to_string(status));
    q.inFlight = false;
    // Status 0 is the success value here; after any other the data stays and the counter is raised
    // from 0 to 1 if nothing new came in.
    if (status == 0) saveLog(q);
    else if (q.counter == 0) q.counter = 1;  // goes again at the next tick
}

void LogServerManager::saveLog(Queue& q) {
    // Only what the request carried counts as delivered; the counter keeps the
    // events added while it was out.
    auto& p = store();
    if (&q == &single_) {
        // The data itself stays, to refuse repeats; a key in sented_ is what marks it as
        // delivered.
        for (auto& [k, n] : q.sent) sented_[k] = 1;
        p.setString("Single_sented", dump(sented_));
        p.setInteger(q.counterKey, q.counter);
    } else if (&q == &reit_) {
        for (auto& [k, n] : q.sent) {
            if (!q.data.contains(k)) continue;
            auto& list = q.data[k];
            // With 3 entries sent and 5 in the list now, the first 3 go and the 2 added meanwhile
            // stay.
            size_t drop = std::min(n, list.size());
            list.erase(list.begin(), list.begin() + long(drop));
            if (list.empty()) q.data.erase(k);
            encodeKey(q, k);
        }
        storeQueue(q);
    } else {
        // Delivery removes nothing from this queue: its next request carries the kept entries
        // again, and trimPlayer is what limits it.
        p.setInteger(q.counterKey, q.counter);
    }
    q.sent.clear();
}

bool LogServerManager::isInFlight(const std::string& kind) const {
    if (kind == SINGLE) return single_.inFlight;
    if (kind == REITERANTION) return reit_.inFlight;
    if (kind == RESET) return player_.inFlight;
    // An unknown kind counts as not in flight.
    return false;
}

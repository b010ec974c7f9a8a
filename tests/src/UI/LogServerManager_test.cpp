/*
 * Runs the usage log against a loopback HTTP server and checks what is queued, sent and stored.
 * Events go into three queues: one that takes each id once (keys aid_), one emptied after delivery
 * (bid_) and one resent whole whenever it has something new (cid_). Each event restarts a timer,
 * and its tick sends the queues that have new entries. A queue changes its delivered state only
 * when the server has confirmed the request. The event table has to be loaded before load(), and
 * init() comes after that; the tests then move game time forward by hand and wait for the real
 * network requests.
 */
#include "UI/LogServerManager.hpp"

#include "LogServerTestFixture.hpp"
#include "manager/UserManager.hpp"
#include "sdk/SdkMgr.hpp"

namespace {

using eng::Json;

class LogServer : public OnlineFixture {
protected:
    // Each test gets its own server, a known account and a loaded event table, but the manager is
    // not started. Tests can therefore change settings or stored data before they call
    // startGame().
    void SetUp() override {
        OnlineFixture::SetUp();
        server = std::make_unique<LoopbackHttpServer>();
        Settings::current().set("log_server", server->url());
        Settings::current().set("account", "acc-1");
        data_logConfigs::load();
    }
    // The server is destroyed last, so it still exists while the base fixture shuts down.
    void TearDown() override {
        OnlineFixture::TearDown();
        server.reset();
    }
    LogServerManager& lsm() { return LogServerManager::instance(); }
    // Hides nothing of the order: table first, then load(), then init(). Loading the table again
    // is harmless repetition after SetUp but is needed once the singletons have been reset.
    void startGame() {
        data_logConfigs::load();
        lsm().load();
        lsm().init();
    }
    // Runs the game to the sender's next tick and lets its requests finish.
    void tick() {
        // The small extra carries the run just past the tick: 10.02 seconds for an interval of 10.
        // The interval is read at the time of the call, so the last event added decides how long
        // this runs.
        host->runFor(lsm().timerInterval() + 0.02);
        // A failed ASSERT in a helper leaves only the helper; the test itself goes on after
        // tick().
        ASSERT_TRUE(waitHttp());
    }
    // The data of every request since the last call, by queue key prefix.
    std::vector<Json> sentData() {
        // The results are in order of arrival. The queues are sent as separate requests, so tests
        // do not rely on that order and sort the results by their first key instead.
        std::vector<Json> out;
        for (auto& s : server->seen()) out.push_back(Json::parse(s.param("data")));
        server->clear();
        return out;
    }
    // Reads the saved text and not the manager's memory, so a check through this proves that the
    // change was written to the store.
    Json stored(const char* key) { return Json::parse(engine->prefs().getString(key)); }
    // The form of one logged event: t is the clock's time when it was added, v its value.
    Json entry(long long v, int64_t t) { return Json{{"t", t}, {"v", v}}; }

    std::unique_ptr<LoopbackHttpServer> server;
};

TEST_F(LogServer, FirstRunCreatesTheStoredQueuesAndItsFirstTickSendsNothing) {
    startGame();
    EXPECT_TRUE(engine->prefs().getBool("first"));
    for (const char* k : {"Single", "Single_sented", "Reiteration", "Player"}) EXPECT_EQ(engine->prefs().getString(k), "{}") << k;
    for (const char* k : {"Single_indext", "Reiteration_indext", "Player_indext"}) {
        // Tells a stored 0 from a key that was never written.
        EXPECT_TRUE(engine->prefs().has(k));
        EXPECT_EQ(engine->prefs().getInteger(k), 0) << k;
    }
    EXPECT_EQ(lsm().timerInterval(), 10);
    // Stops just short of the first tick at 10 seconds. The tick() below goes on to 19.92, which
    // passes that tick but not the one at 20.
    host->runFor(9.9);
    EXPECT_FALSE(logs->contains("sent log to server"));
    tick();
    EXPECT_TRUE(logs->contains("sent log to server 0 0"));
    EXPECT_EQ(server->count(), 0u);
}

TEST_F(LogServer, EachQueueArrivesAtTheLogPathWithItsAccountAndData) {
    // Holds a blank, '&', '=', '+' and characters outside ASCII, each of which would damage or
    // split the query if it were not encoded.
    Settings::current().set("account", "玩家 a&b=c+d");
    startGame();
    int64_t t0 = clock->now();
    lsm().addLog("id_1", 1);      // Single
    lsm().addLog("id_2", 1);      // Reiteration
    // Added last on purpose: the interval follows the latest event, so it becomes 15 here.
    lsm().addLog("id_21001", 7);  // Player (15 s)
    EXPECT_EQ(lsm().timerInterval(), 15);
    tick();
    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 3u);
    std::map<std::string, Json> byKey;
    for (auto& s : seen) {
        EXPECT_EQ(s.path, "/game/log.php");
        EXPECT_EQ(s.param("account"), "玩家 a&b=c+d");
        // Every value travels percent-encoded: no raw JSON or blank in the query.
        EXPECT_EQ(s.rawQuery.find_first_of("{}\" "), std::string::npos) << s.rawQuery;
        // rfind with position 0 matches only at the start, so this checks that the query begins
        // with the encoded account followed by the data.
        EXPECT_EQ(s.rawQuery.rfind("account=" + eng::percentEncode("玩家 a&b=c+d") + "&data=", 0), 0u) << s.rawQuery;
        Json d = Json::parse(s.param("data"));
        byKey[d.begin().key()] = d;
    }
    // The once-only queue holds a single entry under its key, while the other two hold an array of
    // entries per key.
    EXPECT_EQ(byKey["aid_1"], (Json{{"aid_1", entry(1, t0)}}));
    EXPECT_EQ(byKey["bid_2"], (Json{{"bid_2", Json::array({entry(1, t0)})}}));
    EXPECT_EQ(byKey["cid_21001"], (Json{{"cid_21001", Json::array({entry(7, t0)})}}));
}

TEST_F(LogServer, OnceOnlyEventsQueueOneEntryAndStillRestartTheTimer) {
    startGame();
    lsm().addLog("id_1", 1);
    EXPECT_EQ(lsm().logData_Single().size(), 1u);
    EXPECT_TRUE(lsm().logData_Single().contains("aid_1"));
    EXPECT_EQ(engine->prefs().getInteger("Single_indext"), 1);
    // Moves the interval away from 10, so that the repeated id_1 below can be seen to set it back.
    lsm().addLog("id_21001", 1);  // 15 s
    EXPECT_EQ(lsm().timerInterval(), 15);
    lsm().addLog("id_1", 1);
    EXPECT_TRUE(logs->contains("log_id:aid_1 已经记录"));
    EXPECT_EQ(lsm().timerInterval(), 10) << "an event already queued restarts the timer as well";
    EXPECT_EQ(lsm().logData_Single_indext(), 1);
    // The restart counts from the latest event.
    host->runFor(6);
    // Added 6 seconds after the previous event. The next 9.9 seconds end 15.9 after that one, so a
    // timer that had not been restarted would already have fired; 0.2 more passes the restarted
    // one.
    lsm().addLog("id_1", 1);
    host->runFor(9.9);
    EXPECT_FALSE(logs->contains("sent log to server"));
    host->runFor(0.2);
    EXPECT_TRUE(logs->contains("sent log to server"));
}

TEST_F(LogServer, AnUnregisteredIdIsRejectedAndChangesNothing) {
    startGame();
    // Sets an interval other than the starting 10 and one stored entry, so that any effect of the
    // rejected ids below would show.
    lsm().addLog("id_21001", 1);
    ASSERT_EQ(lsm().timerInterval(), 15);
    std::string before = engine->prefs().getString("Player");
    lsm().addLog("id_999", 1);
    // A numeric id is given the id_ prefix, so 424242 is looked up and reported as id_424242.
    lsm().addLog(424242, "3");
    EXPECT_TRUE(logs->contains("添加的id:id_999"));
    EXPECT_TRUE(logs->contains("log_id:id_999 配置错误"));
    EXPECT_TRUE(logs->contains("log_id:id_424242 配置错误"));
    EXPECT_EQ(lsm().timerInterval(), 15);
    EXPECT_EQ(engine->prefs().getString("Player"), before);
    EXPECT_EQ(lsm().logData_Player_indext(), 1);
    EXPECT_EQ(lsm().logData_Single().size() + lsm().logData_Reiteration().size(), 0u);
}

TEST_F(LogServer, ConfirmedDeliveryPerQueue) {
    startGame();
    int64_t t0 = clock->now();
    lsm().addLog("id_1", 1);
    lsm().addLog("id_2", 1);
    lsm().addLog("id_2", 2);
    lsm().addLog("id_30001", 3);
    // Queues nothing, since id_1 is already there, but restarts the timer at 10 seconds for the
    // tick that follows.
    lsm().addLog("id_1", 1);  // already queued; back to 10 s
    tick();
    ASSERT_EQ(sentData().size(), 3u);
    // Single: its keys are delivered; Reiteration emptied; Player kept.
    EXPECT_EQ(stored("Single_sented"), (Json{{"aid_1", 1}}));
    EXPECT_EQ(stored("Reiteration"), Json::object());
    EXPECT_EQ(lsm().logData_Reiteration(), Json::object());
    // The Player entries stay after delivery; only the count of new ones, checked below, goes back
    // to 0. That count, not the queue's size, decides whether there is something to send.
    EXPECT_EQ(stored("Player"), (Json{{"cid_30001", Json::array({entry(3, t0)})}}));
    for (const char* k : {"Single_indext", "Reiteration_indext", "Player_indext"}) EXPECT_EQ(engine->prefs().getInteger(k), 0) << k;

    // Nothing new: nothing is sent, the Player queue included, and the tick says so.
    logs->clear();
    // The Player queue still holds an entry here, so this shows that a full queue with a count of
    // 0 is not sent again.
    tick();
    EXPECT_TRUE(sentData().empty());
    EXPECT_TRUE(logs->contains("sent log to server 0 0 (nothing sent: nothing new, or its request is still out)"));

    // New events: Single carries only its new entry, Player goes whole again.
    int64_t t1 = clock->now();
    lsm().addLog("id_11", 5);
    lsm().addLog("id_30001", 4);
    lsm().addLog("id_12", 1);  // 10 s
    tick();
    auto sent = sentData();
    ASSERT_EQ(sent.size(), 2u);
    std::map<std::string, Json> byFirstKey;
    for (auto& d : sent) byFirstKey[d.begin().key()] = d;
    // aid_1 is left out because it is marked as delivered, while the Player request repeats the
    // entry from t0 next to the new one from t1.
    EXPECT_EQ(byFirstKey["aid_11"], (Json{{"aid_11", entry(5, t1)}, {"aid_12", entry(1, t1)}}));
    EXPECT_EQ(byFirstKey["cid_30001"], (Json{{"cid_30001", Json::array({entry(3, t0), entry(4, t1)})}}));
}

TEST_F(LogServer, EventsAddedWhileARequestIsOutIsSentLaterAndNotLost) {
    // Holds the server's answers back until it is opened. The handler refers to this local, so all
    // requests must have finished before the test returns.
    Gate gate;
    server->setHandler([&](const httplib::Request&, httplib::Response& res) {
        gate.wait();
        res.set_content("ok", "text/plain");
    });
    startGame();
    lsm().addLog("id_1", 1);
    lsm().addLog("id_2", 1);
    lsm().addLog("id_30001", 1);
    lsm().addLog("id_2", 2);  // 10 s
    host->runFor(10.02);
    // Three requests are out and held by the server.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The network runs in real time, not game time, so this polls the client until all three
    // requests have reached the server, for at most five real seconds.
    while (server->count() < 3 && std::chrono::steady_clock::now() < end) {
        eng::HttpClient::shared().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server->count(), 3u);
    // The flights are tracked per queue by the first letter of its keys: a, b and c.
    for (const char* k : {"a", "b", "c"}) EXPECT_TRUE(lsm().isInFlight(k)) << k;
    // These arrive after the requests were built, so the coming confirmation must not count them
    // as delivered.
    lsm().addLog("id_11", 1);
    lsm().addLog("id_2", 3);
    lsm().addLog("id_30001", 2);
    lsm().addLog("id_2", 4);  // 10 s
    // A tick while they are out sends no second request for any queue.
    host->runFor(10.02);
    EXPECT_EQ(server->count(), 3u);
    gate.open();
    ASSERT_TRUE(waitHttp());
    server->clear();

    // The confirmation cleared only what its request carried.
    EXPECT_EQ(stored("Single_sented"), (Json{{"aid_1", 1}}));
    ASSERT_TRUE(lsm().logData_Reiteration().contains("bid_2"));
    auto& r = lsm().logData_Reiteration()["bid_2"];
    // The request carried values 1 and 2, and 3 and 4 were added while it was out. The
    // confirmation takes off the first two and leaves the rest, and the count of new entries goes
    // to 2 and not to 0.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["v"], 3);
    EXPECT_EQ(r[1]["v"], 4);
    EXPECT_EQ(engine->prefs().getString("Reiteration"), lsm().logData_Reiteration().dump());
    EXPECT_EQ(engine->prefs().getInteger("Reiteration_indext"), 2);
    EXPECT_EQ(engine->prefs().getInteger("Single_indext"), 1);

    // The next tick carries them.
    tick();
    auto sent = sentData();
    ASSERT_EQ(sent.size(), 3u);
    std::map<std::string, Json> byFirstKey;
    for (auto& d : sent) byFirstKey[d.begin().key()] = d;
    // Size 1 means that only aid_11 is in the request; aid_1 was confirmed by the first one.
    EXPECT_EQ(byFirstKey["aid_11"].size(), 1u);
    EXPECT_EQ(byFirstKey["bid_2"]["bid_2"].size(), 2u);
    EXPECT_EQ(byFirstKey["cid_30001"]["cid_30001"].size(), 2u);
    EXPECT_EQ(stored("Reiteration"), Json::object());
}

TEST_F(LogServer, AFailingServerKeepsEveryQueueForTheNextTick) {
    server->answerStatus(500);
    startGame();
    lsm().addLog("id_1", 1);
    lsm().addLog("id_2", 1);
    lsm().addLog("id_30001", 1);
    // Besides adding a second entry, this sets the interval back to 10 seconds after id_30001.
    lsm().addLog("id_2", 2);
    tick();
    EXPECT_EQ(sentData().size(), 3u);
    EXPECT_TRUE(logs->contains(">>>>>>>net_status 500"));
    // An answer with status 500 counts as no delivery: no key is marked, no entry removed and no
    // count reset.
    EXPECT_EQ(stored("Single_sented"), Json::object());
    EXPECT_EQ(lsm().logData_Reiteration()["bid_2"].size(), 2u);
    EXPECT_EQ(engine->prefs().getInteger("Reiteration_indext"), 2);

    // Repeated whole at the next tick, then confirmed.
    server->answerStatus(200);
    tick();
    auto again = sentData();
    ASSERT_EQ(again.size(), 3u);
    for (auto& d : again) {
        if (d.contains("bid_2")) {
            EXPECT_EQ(d["bid_2"].size(), 2u);
        }
    }
    EXPECT_EQ(stored("Single_sented"), (Json{{"aid_1", 1}}));
    EXPECT_EQ(stored("Reiteration"), Json::object());
}

TEST_F(LogServer, ASilentServerTimesOutWithoutStallingAFrameAndIsTriedAgain) {
    SilentTcpPort silent;
    Settings::current().set("log_server", "http://127.0.0.1:" + std::to_string(silent.port()));
    // Short real-time limits, set before the start, keep the wait for the timeout below brief.
    Settings::current().set("http_connect_timeout", "0.3");
    Settings::current().set("http_timeout", "0.4");
    startGame();
    lsm().addLog("id_2", 1);  // 10 s
    host->runFor(10.02);
    EXPECT_TRUE(lsm().isInFlight("b"));
    // Frames go on while the request is out.
    auto t = std::chrono::steady_clock::now();
    // One second of game time has to run in under 0.3 real seconds, which would fail if a frame
    // waited for the 0.4 second timeout.
    host->runFor(1);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count(), 0.3);
    ASSERT_TRUE(waitHttp());
    EXPECT_FALSE(lsm().isInFlight("b"));
    EXPECT_EQ(lsm().logData_Reiteration()["bid_2"].size(), 1u);
    EXPECT_EQ(lsm().logData_Reiteration_indext(), 1);

    // The server comes back: the queue goes at the next tick.
    Settings::current().set("log_server", server->url());
    tick();
    EXPECT_EQ(sentData().size(), 1u);
    EXPECT_EQ(stored("Reiteration"), Json::object());
}

TEST_F(LogServer, QueuesSurviveARestartAndUnconfirmedOnesGoAtTheFirstTick) {
    startGame();
    int64_t t0 = clock->now();
    lsm().addLog("id_1", 1);
    lsm().addLog("id_11", 1);
    lsm().addLog("id_30001", 9);
    lsm().addLog("id_12", 1);
    tick();  // all confirmed
    server->clear();
    int64_t t1 = clock->now();
    lsm().addLog("id_2", 1);
    lsm().addLog("id_30001", 10);
    lsm().addLog("id_101", 1);
    // From here the server refuses, so the three events just added stay unconfirmed across the
    // restart.
    server->answerStatus(500);
    tick();  // refused: nothing confirmed
    server->clear();

    // Replaces the running game while the stored values stay, which is why the table, load() and
    // init() are needed again.
    restart();
    server->answerStatus(200);
    data_logConfigs::load();
    lsm().load();
    lsm().init();
    EXPECT_EQ(lsm().logData_Single().size(), 3u);
    EXPECT_EQ(lsm().logData_Single_sented().size(), 3u);
    // Two new entries wait here, id_2 and id_101, and one in the Player queue. All three Single
    // keys are marked as delivered, so that queue's count is 0 and only two requests follow.
    EXPECT_EQ(lsm().logData_Reiteration_indext(), 2);
    EXPECT_EQ(lsm().logData_Player_indext(), 1);
    EXPECT_EQ(lsm().logData_Single_indext(), 0);
    tick();
    auto sent = sentData();
    ASSERT_EQ(sent.size(), 2u);
    std::map<std::string, Json> byFirstKey;
    for (auto& d : sent) byFirstKey[d.begin().key()] = d;
    // Keys are ordered as text, so bid_101 comes before bid_2 and is the first key of this
    // request.
    EXPECT_EQ(byFirstKey["bid_101"], (Json{{"bid_101", Json::array({entry(1, t1)})}, {"bid_2", Json::array({entry(1, t1)})}}));
    // The entry with value 9 was delivered before the restart and still goes along, as the Player
    // queue is sent whole.
    EXPECT_EQ(byFirstKey["cid_30001"], (Json{{"cid_30001", Json::array({entry(9, t0), entry(10, t1)})}}));
}

TEST_F(LogServer, ThePlayerQueueKeepsItsNewestEntries) {
    startGame();
    int64_t first = clock->now();
    // Two ids take turns, which shows that the limit holds for the queue as a whole and not for
    // each id. Only the clock moves, no frames run, so no tick can send anything in between.
    for (size_t i = 0; i < LogServerManager::kPlayerQueueLimit + 5; ++i) {
        lsm().addLog(i % 2 ? "id_30001" : "id_31001", long(i));
        clock->advance(1);
    }
    size_t total = 0;
    int64_t oldest = INT64_MAX;
    for (auto& [k, v] : lsm().logData_Player().items()) {
        total += v.size();
        oldest = std::min<int64_t>(oldest, v.front()["t"].get<int64_t>());
    }
    EXPECT_EQ(total, LogServerManager::kPlayerQueueLimit);
    // Events 0 to 4 carry the times first to first + 4 and are the five dropped, so the oldest
    // left is from first + 5.
    EXPECT_EQ(oldest, first + 5);
    EXPECT_EQ(logs->count("dropped the oldest"), 5u);
    EXPECT_EQ(engine->prefs().getString("Player"), lsm().logData_Player().dump());
    tick();
    auto s = server->seen();
    ASSERT_EQ(s.size(), 1u);
    // The data travels in the query, so the limit on entries is also what keeps the address short
    // enough; check this bound when raising the limit.
    EXPECT_LT(s[0].rawQuery.size(), 8000u);
}

TEST_F(LogServer, WithoutALogServerNothingIsSentAndTheQueuesAreKept) {
    Settings::current().set("log_server", "");
    startGame();
    lsm().addLog("id_2", 1);
    tick();
    tick();
    EXPECT_EQ(server->count(), 0u);
    // The missing server is reported once although two ticks pass, while each tick writes its own
    // line.
    EXPECT_EQ(logs->count("no log server is set"), 1u);
    EXPECT_EQ(logs->count("sent log to server 0 1 (nothing sent: no server address)"), 2u);
    EXPECT_EQ(lsm().logData_Reiteration_indext(), 1);
    EXPECT_EQ(stored("Reiteration")["bid_2"].size(), 1u);
}

TEST_F(LogServer, AMissingEventTableRejectsEveryId) {
    // Undoes the table load done in SetUp, so load() finds no table.
    resetGameSingletons();  // the table was never loaded
    lsm().load();
    EXPECT_TRUE(logs->contains("log表格读取出错，查看文件"));
    lsm().init();
    lsm().addLog("id_1", 1);
    EXPECT_TRUE(logs->contains("log_id:id_1 配置错误"));
    EXPECT_EQ(lsm().logData_Single().size(), 0u);
}

TEST_F(LogServer, EventsBeforeInitAreKeptAndAnUnreadableStoredQueueIsSetAside) {
    // Marks the store as already used; otherwise load() would treat this as a first run and write
    // fresh empty queues over the texts below.
    engine->prefs().setBool("first", true);
    engine->prefs().setString("Reiteration", "{not json");
    // Valid JSON in the wrong form: a number stands where the array of entries belongs. It has to
    // be set aside just like text that does not parse.
    engine->prefs().setString("Player", "{\"cid_30001\": 5}");
    lsm().load();
    lsm().addLog("id_2", 1);  // before init: loads the queues itself
    EXPECT_TRUE(logs->contains("the stored queue \"Reiteration\" is unreadable"));
    EXPECT_TRUE(logs->contains("the stored queue \"Player\" is unreadable"));
    // The old text is copied unchanged under the key with _broken added, and the queue itself
    // starts again empty, so the event just added is its only entry.
    EXPECT_EQ(engine->prefs().getString("Reiteration_broken"), "{not json");
    EXPECT_EQ(engine->prefs().getString("Player_broken"), "{\"cid_30001\": 5}");
    EXPECT_EQ(stored("Reiteration")["bid_2"].size(), 1u);
    lsm().init();
    tick();
    EXPECT_EQ(sentData().size(), 1u);
}

// A stored queue past the readers' depth or size limits is set aside unread
// (it once overflowed the stack at every start); the rest of the store stays.
TEST_F(LogServer, AStoredQueuePastTheReadersLimitsIsSetAsideAndTheOthersWork) {
    // 100000 levels of brackets. The reader has to give up at level 257, the first past its limit,
    // instead of following them all.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* key;
        std::string text;
        const char* said;
    };
    // Each case damages one queue: by depth, both inside an object and bare, by size, or by a
    // member of the wrong form. The size case fills one string with the whole limit, so the text
    // around it goes over.
    const Case cases[] = {
        {"Reiteration", R"({"bid_2": )" + deep + "}", "nested 257 levels deep, more than the 256 allowed"},
        {"Single", "{\"a\": " + deep + "}", "nested 257 levels deep"},
        {"Single_sented", deep, "nested 257 levels deep"},
        {"Player", R"({"cid_30001": [")" + std::string(eng::kMaxJsonBytes, 'x') + "\"]}",
         "bytes long, more than the 16777216 allowed"},
        // A NUL read from the store reaches the log escaped.
        {"Reiteration", "{\"a\\u0000b\": 5}", "member \"a\\x00b\" has the wrong form"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto& p = engine->prefs();
        p.setBool("first", true);
        // An unrelated value that has to survive while a queue is set aside.
        p.setInteger("Money", 4321);
        // The store outlives restart(), so each case first resets all four queues and removes the
        // copies that an earlier case left behind.
        for (const char* k : {"Single", "Single_sented", "Reiteration", "Player"}) {
            p.setString(k, "{}");
            p.remove(std::string(k) + "_broken");
        }
        p.setString(c.key, c.text);
        logs->clear();
        data_logConfigs::load();
        lsm().load();
        lsm().addLog("id_2", 1);
        EXPECT_TRUE(logs->contains(std::string("the stored queue \"") + c.key + "\" is unreadable")) << c.key;
        // Cuts the printed log to 2000 characters, since these stored texts can run to millions.
        EXPECT_TRUE(logs->contains(c.said)) << logs->joined().substr(0, 2000);
        for (auto& l : logs->lines()) EXPECT_EQ(l.find('\0'), std::string::npos) << "a raw NUL in the log";
        EXPECT_EQ(engine->prefs().getString(std::string(c.key) + "_broken"), c.text) << "kept aside as it was";
        EXPECT_EQ(engine->prefs().getInteger("Money"), 4321);
        EXPECT_EQ(stored("Reiteration")["bid_2"].size(), 1u) << "the queue takes events again";
        restart();
    }
}

// The start-up configuration through the native side.
class LogServerBridge : public LogServer {
protected:
    void SetUp() override {
        LogServer::SetUp();
        bridge = std::make_shared<eng::ScriptedNativeBridge>();
        // Installed before any load(), which is the call that sends the configuration request.
        eng::setNativeBridge(bridge);
    }
    std::shared_ptr<eng::ScriptedNativeBridge> bridge;
};

TEST_F(LogServerBridge, TheConfigurationAnswerSetsMoreGamesMusicAndAccount) {
    // The status is split at commas into more games, music and account. "1,2," gives more games
    // on, music off and no account. Music 1 turns the switch on and 2 off, while 3 leaves it: with
    // music0 true, "0,3,x" ends with music still on.
    struct Case {
        std::string status;
        bool music0;  // saved music switch before the answer
        std::string getmore, getmusic, account;
        bool more, music;
    } cases[] = {
        {"1,2,", true, "1", "2", "", true, false},
        {"1,1,acc-9", false, "1", "1", "acc-9", true, true},
        {"0,3,x", true, "0", "3", "x", false, true},
        {"0,7,x", false, "0", "7", "x", false, false},
        {"1", true, "1", "", "", true, true},  // missing pieces are empty texts
    };
    for (auto& c : cases) {
        restart();
        // A fresh bridge for each case, so its list of requests starts at 0 again.
        bridge = std::make_shared<eng::ScriptedNativeBridge>();
        eng::setNativeBridge(bridge);
        data_logConfigs::load();
        // Set before load(), so the answer meets a known saved switch.
        UserManager::instance().setBgSongState(c.music0);
        lsm().load();
        ASSERT_EQ(bridge->requests().size(), 1u);
        EXPECT_EQ(bridge->requests()[0].kind, "Pay");
        EXPECT_EQ(bridge->requests()[0].op, "getmore,music,getaccount");
        EXPECT_FALSE(lsm().accountKnown());
        bridge->answerNext(c.status, "");
        // The answer takes effect on the next frame, not inside answerNext().
        host->step();
        EXPECT_EQ(lsm().getmore(), c.getmore) << c.status;
        EXPECT_EQ(lsm().getmusic(), c.getmusic) << c.status;
        EXPECT_EQ(lsm().account(), c.account) << c.status;
        EXPECT_EQ(UserManager::instance().getMoreGame(), c.more) << c.status;
        EXPECT_EQ(UserManager::instance().getBgSongState(), c.music) << c.status;
        // Then the activation event.
        ASSERT_EQ(bridge->requests().size(), 2u);
        EXPECT_EQ(bridge->requests()[1].kind, "Stat");
        EXPECT_EQ(bridge->requests()[1].op, "activate");
    }
}

TEST_F(LogServerBridge, TicksWaitForTheAccountAndThenSendUnderIt) {
    startGame();
    lsm().addLog("id_2", 1);
    // The tick comes but the account is not known yet, so nothing is sent and the event stays
    // counted as new.
    tick();
    EXPECT_EQ(server->count(), 0u);
    EXPECT_EQ(lsm().logData_Reiteration_indext(), 1);
    bridge->answerNext("1,1,设备账号", "");
    tick();
    auto s = server->seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].param("account"), "设备账号");
}

TEST(LogServerDesktop, WithoutTheNativeSideTheAccountSettingAndFixedValuesApply) {
    eng::LogCapture quiet;
    Settings::resetToDefaults();
    Settings::current().set("account", "desk-1");
    {
        eng::Engine e({});
        // Both switches start off. The fixed more-games value "1" would turn its switch on if it
        // were applied like an answer, so the last two checks show that it is not.
        UserManager::instance().setBgSongState(false);
        UserManager::instance().setMoreGame(false);
        LogServerManager::instance().load();
        EXPECT_EQ(LogServerManager::instance().account(), "desk-1");
        EXPECT_EQ(LogServerManager::instance().getmore(), "1");
        EXPECT_EQ(LogServerManager::instance().getmusic(), "3");
        EXPECT_TRUE(LogServerManager::instance().accountKnown());
        // The saved switches stay as they are.
        EXPECT_FALSE(UserManager::instance().getBgSongState());
        EXPECT_FALSE(UserManager::instance().getMoreGame());
        // Resets the singletons while the engine still exists; it is destroyed at the end of this
        // block.
        resetGameSingletons();
    }
    Settings::resetToDefaults();
}

}  // namespace

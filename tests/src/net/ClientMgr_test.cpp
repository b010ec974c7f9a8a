/*
 * Checks the game server client without a server: the request texts it builds, the regaining of
 * fight life over time, and what the reply handlers log. Requests are read back through
 * lastRequest while their callbacks must stay uncalled. The handlers are static functions, so the
 * tests call them directly with a status and a body and then look for the lines they write.
 */
#include "net/ClientMgr.hpp"

#include <gtest/gtest.h>

#include "config/Settings.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "net/ClientData.hpp"
#include "net/NetConfig.hpp"

// Settings are process-wide and the tests change them, so they go back to defaults on both sides
// of a test. The singletons are reset too, or a device id set in one test would still be there in
// the next.
class GameServerClient : public ::testing::Test {
protected:
    void SetUp() override { Settings::resetToDefaults(); }
    void TearDown() override {
        resetGameSingletons();
        Settings::resetToDefaults();
    }
    eng::LogCapture logs;
};

TEST_F(GameServerClient, RegistrationAndLoginAreBuiltAndNeverSent) {
    // The base ends in a slash, yet the expected addresses below have just one slash before the
    // path.
    Settings::current().set("game_server", "http://127.0.0.1:6666/");
    auto& c = ClientMgr::instance();
    c.init();
    EXPECT_TRUE(logs.contains("ClientMgr:init"));
    // init takes the user name from the settings, so the setting must be in place before the call.
    EXPECT_EQ(c.user_name, Settings::current().getString("game_user"));
    EXPECT_EQ(c.user_name.size(), 11u);
    bool called = false;
    c.reg("role_name", [&](int, const std::string&) { called = true; });
    EXPECT_EQ(c.lastRequest(), "http://127.0.0.1:6666/moorcrest/api.php?type=reg&user=" + c.user_name + "&role=role_name");
    // The space and the & show that values are escaped: an unescaped & would end the user
    // parameter early. From here on the device id replaces user_name in the requests.
    c.setDeviceId("dev 1&x");
    c.reg("玩家", [&](int, const std::string&) { called = true; });
    // The role name is escaped byte by byte from its UTF-8 form, three bytes for each of the two
    // characters.
    EXPECT_EQ(c.lastRequest(), "http://127.0.0.1:6666/moorcrest/api.php?type=reg&user=dev%201%26x&role=%E7%8E%A9%E5%AE%B6");
    c.login([&](int, const std::string&) { called = true; });
    EXPECT_EQ(c.lastRequest(), "http://127.0.0.1:6666/moorcrest/api.php?type=login&user=dev%201%26x");
    EXPECT_FALSE(called);
    // This absence check must come before the user name is emptied, since the second init writes
    // this very line.
    EXPECT_FALSE(logs.contains("进入游戏之前必须先完成初始化."));
    Settings::current().set("game_user", "");
    c.init();
    EXPECT_TRUE(logs.contains("进入游戏之前必须先完成初始化."));
    static_assert(NetConfig::MSGID_LOGINAPP_LOGIN == 31 && NetConfig::MSGID_CLIENT_RPC_RESP == 5);
}

// One life returns for each whole 1800 seconds between stored and now. With 7199 seconds passed,
// 7199 / 1800 is 3 in whole numbers, so 5 becomes 8. The cap of 20 limits only the regaining: a
// life of 25 stays 25 and is not cut down.
TEST(ClientDataRegain, FightLife) {
    struct Case {
        int life;
        int64_t stored, now;
        int want;
    } cases[] = {
        {5, 0, 1800 * 3, 8},        // three half hours
        {5, 0, 1800 * 3 + 1799, 8},  // only whole ones
        {19, 0, 1800 * 5, 20},       // capped at 20
        {0, 0, 1800 * 21, 20},       // more than 20 regained
        {20, 0, 1800 * 4, 20},       // full: unchanged
        {25, 0, 1800 * 4, 25},
        {7, 10000, 5000, 7},         // the server time went back: never lower
        {7, 10000, 10000, 7},
    };
    for (auto& c : cases) EXPECT_EQ(ClientData::regainFightLife(c.life, c.stored, c.now), c.want) << c.life << " " << c.now;
}

TEST_F(GameServerClient, HandlersOnlyWriteLinesWhereTheGameHasNoWindow) {
    // Status 1 has its own message about illegal characters in the name, while 7 falls through to
    // the line that just reports the number.
    ClientData::reg_callback_by_http(1, "");
    EXPECT_TRUE(logs.contains("ClientData:reg_callback_by_http:名字中含有非法字符"));
    ClientData::reg_callback_by_http(7, "");
    EXPECT_TRUE(logs.contains("reg_callback_by_http:net_status:7"));
    ClientData::login_callback_by_http(0, R"({"user":{"role_name":"a","tower_max":1,"gold":2,"buy_tower":0},"stime":9})");
    EXPECT_TRUE(logs.contains("ClientData:login_callback_by_http {"));
    EXPECT_TRUE(logs.contains("window \"login\" (initGamedata) does not exist in this game"));
    ClientData::get_ranking1_callback_by_http(0, "not json");
    EXPECT_TRUE(logs.contains("get_ranking1_callback_by_http: the reply is no JSON"));
    // A reply past the readers' limits is refused before anything walks it.
    ClientData::friend_list_callback_by_http(0, std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_TRUE(logs.contains("friend_list_callback_by_http: the reply is no JSON to read (its text: nested 257 "
                              "levels deep, more than the 256 allowed)"));
    // The two quotes count as well: 16777216 bytes of x plus 2 give the 16777218 in the message.
    ClientData::login_callback_by_http(0, "\"" + std::string(eng::kMaxJsonBytes, 'x') + "\"");
    EXPECT_TRUE(logs.contains("login_callback_by_http: the reply is no JSON to read (its text: 16777218 bytes long"));
    ClientData::chat_send_callback_by_http(0, "[]");
    EXPECT_TRUE(logs.contains("ClientData:chat_getmsg_callback_by_http []"));
    EXPECT_TRUE(logs.contains("the chat window (sendOver)"));
    ClientData::mail_list_callback_by_http(3, "");
    EXPECT_TRUE(logs.contains("mail_list_callback_by_http: window \"loginfial\""));
    // Every handler takes any status and body without harm.
    using H = void (*)(int, const std::string&);
    // The handlers share one signature, so a table of pointers lets one loop feed them all the
    // same input.
    H all[] = {ClientData::connect_callback_by_http,   ClientData::play_start_callback_by_http,
               ClientData::play_end_callback_by_http,  ClientData::get_ranking2_callback_by_http,
               ClientData::get_tower_callback_by_http, ClientData::buy_item_callback_by_http,
               ClientData::buy_gold_callback_by_http,  ClientData::use_gold_callback_by_http,
               ClientData::chat_enter_callback_by_http, ClientData::chat_leave_callback_by_http,
               ClientData::chat_getmsg_callback_by_http, ClientData::friend_add_callback_by_http,
               ClientData::friend_del_callback_by_http, ClientData::friend_list_callback_by_http,
               ClientData::mail_send_callback_by_http};
    // 15 handlers, 3 statuses and 4 bodies make 180 calls. Nothing is asserted; a throw or a crash
    // is what fails the test. The bodies are empty, cut off, an object lacking most fields, and an
    // array instead of an object.
    for (H h : all)
        for (int status : {0, 1, -28})
            for (const char* body : {"", "{", "{\"stime\":1}", "[1,2]"}) h(status, body);
}

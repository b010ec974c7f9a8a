/*
 * Turns the results of game-server requests into log lines and keeps no state between calls. A
 * handler takes a status and a body: 0 goes to success, which logs the body and can parse it, and
 * other values mostly go to failure, which logs the number. What a handler would update next is
 * named through absent. Handlers of the common shape share readAndReach; the rest spell out their
 * own steps. regainFightLife stands apart as plain arithmetic.
 */
#include "net/ClientData.hpp"

#include <algorithm>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "utils/StoredJson.hpp"

namespace ClientData {

namespace {

void absent(const char* handler, const std::string& what) {
    eng::log(std::string("ClientData:") + handler + ": " + what + " does not exist in this game; nothing done");
}

// The success line; false (with an error line) when a reply that must be read is no JSON.
bool success(const char* handler, const std::string& body, eng::Json* reply = nullptr) {
    // The raw body is logged before parsing, so an unreadable reply still appears in the log ahead
    // of its parse error.
    eng::log(std::string("ClientData:") + handler + " " + body);
    // Without a reply pointer the body is never parsed, so the result is true even for text that
    // is no JSON and the caller can ignore it.
    if (!reply) return true;
    std::string why;
    auto j = storedjson::parse(body, why);
    if (!j) {
        eng::log(std::string("ClientData:") + handler + ": the reply is no JSON to read (" + why + ")");
        return false;
    }
    *reply = std::move(*j);
    return true;
}

void failure(const char* handler, int status) {
    eng::log(std::string("ClientData:") + handler + ":net_status:" + std::to_string(status));
}

void storeServerTime(const char* handler, const eng::Json& reply) {
    if (reply.contains("stime")) absent(handler, "the server time of GameManager");
}

void showLoginFail(const char* handler) { absent(handler, "window \"loginfial\""); }

// Handlers that read the reply, store its server time and reach one window.
void readAndReach(const char* handler, int status, const std::string& body, const std::string& window,
                  bool failShowsLoginFail) {
    // Any status but 0 ends here with the body neither logged nor parsed; failShowsLoginFail
    // decides whether the loginfial line follows.
    if (status != 0) {
        failure(handler, status);
        if (failShowsLoginFail) showLoginFail(handler);
        return;
    }
    eng::Json reply;
    if (!success(handler, body, &reply)) return;
    storeServerTime(handler, reply);
    if (!window.empty()) absent(handler, window);
}

}  // namespace

int regainFightLife(int life, int64_t storedServerTime, int64_t serverTime) {
    // Life at or above the cap is returned as it is, so 25 stays 25 and is not cut to 20.
    if (life >= 20) return life;
    // One life per 1800 seconds, with the fraction cut off by the cast below: life 5 and 5400
    // seconds gone give 3.0 and so 8, while 5399 seconds give just under 3 and so 7.
    double regained = double(serverTime - storedServerTime) / 1800.0;
    if (regained < 0) regained = 0;  // the server's clock went back: nothing regained, nothing lost
    // Checked before the cast, because converting a double beyond the int range is undefined in
    // C++.
    if (regained > 20) return 20;
    return std::min(20, life + int(regained));
}

void reg_callback_by_http(int status, const std::string& body) {
    const char* h = "reg_callback_by_http";
    if (status == 0) {
        success(h, body);
        absent(h, "window \"login\" (initGamedata)");
    } else if (status == 1) {
        // Status 1 gets its own message, that the name holds illegal characters, in place of the
        // net_status line.
        eng::log("ClientData:reg_callback_by_http:名字中含有非法字符");
        absent(h, "window \"login\" (nameErr)");
    } else {
        failure(h, status);
        absent(h, "window \"login\" (netErr)");
    }
}

void login_callback_by_http(int status, const std::string& body) {
    const char* h = "login_callback_by_http";
    if (status != 0) {
        failure(h, status);
        absent(h, "window \"login\" (netErr)");
        return;
    }
    eng::Json reply;
    // The reply has to parse before anything is reached, so a broken body ends the handler without
    // the window, fight life or server time lines.
    if (!success(h, body, &reply)) return;
    absent(h, "window \"login\" (initGamedata)");
    // The fight life and the stored server time live in GameManager operations this game lacks.
    absent(h, "the fight life of GameManager");
    storeServerTime(h, reply);
}

void connect_callback_by_http(int status, const std::string& body) {
    const char* h = "connect_callback_by_http";
    if (status == 0) success(h, body);
    else {
        failure(h, status);
        absent(h, "window \"loginfial\" (connectFial)");
    }
}

void play_start_callback_by_http(int status, const std::string& body) {
    readAndReach("play_start_callback_by_http", status, body, "window \"buygoods\" (enter)", true);
}
void play_end_callback_by_http(int status, const std::string& body) {
    readAndReach("play_end_callback_by_http", status, body, "", true);
}
void get_ranking1_callback_by_http(int status, const std::string& body) {
    readAndReach("get_ranking1_callback_by_http", status, body, "window \"ranklist\" (updataList 1)", true);
}
void get_ranking2_callback_by_http(int status, const std::string& body) {
    readAndReach("get_ranking2_callback_by_http", status, body, "window \"ranklist\" (updataList 2)", true);
}
void get_tower_callback_by_http(int status, const std::string& body) {
    // With false as the last argument a failed request logs its status alone; the item and gold
    // handlers below do the same.
    readAndReach("get_tower_callback_by_http", status, body, "", false);
}
void buy_item_callback_by_http(int status, const std::string& body) {
    readAndReach("buy_item_callback_by_http", status, body, "", false);
}
void buy_gold_callback_by_http(int status, const std::string& body) {
    readAndReach("buy_gold_callback_by_http", status, body, "", false);
}
void use_gold_callback_by_http(int status, const std::string& body) {
    readAndReach("use_gold_callback_by_http", status, body, "", false);
}

void chat_enter_callback_by_http(int status, const std::string& body) {
    const char* h = "chat_enter_callback_by_http";
    if (status == 0) success(h, body);
    else {
        failure(h, status);
        showLoginFail(h);
    }
}

void chat_leave_callback_by_http(int status, const std::string& body) {
    const char* h = "chat_leave_callback_by_http";
    if (status == 0) success(h, body);
    else failure(h, status);
}

void chat_send_callback_by_http(int status, const std::string& body) {
    const char* h = "chat_send_callback_by_http";
    if (status != 0) {
        failure(h, status);
        showLoginFail(h);
        return;
    }
    success(h, body);
    // status is 0 at this point, so this takes the success path: the same body is logged a second
    // time under the other handler's name and parsed there. That handler returns nothing, so the
    // sendOver line follows even when the parse failed.
    chat_getmsg_callback_by_http(status, body);
    absent(h, "the chat window (sendOver)");
}

void chat_getmsg_callback_by_http(int status, const std::string& body) {
    readAndReach("chat_getmsg_callback_by_http", status, body, "the chat window (get_chatOver)", true);
}

void friend_add_callback_by_http(int status, const std::string& body) {
    const char* h = "friend_add_callback_by_http";
    if (status == 0) success(h, body);
    else {
        failure(h, status);
        showLoginFail(h);
    }
}

void friend_del_callback_by_http(int status, const std::string& body) {
    const char* h = "friend_del_callback_by_http";
    if (status != 0) {
        failure(h, status);
        showLoginFail(h);
        return;
    }
    success(h, body);
    // The status alone decides this; the content of the reply is not looked at.
    absent(h, "friend_list of ClientMgr");
}

void friend_list_callback_by_http(int status, const std::string& body) {
    readAndReach("friend_list_callback_by_http", status, body, "window \"friendlist\" (updataList)", true);
}
void mail_list_callback_by_http(int status, const std::string& body) {
    readAndReach("mail_list_callback_by_http", status, body, "window \"friendMes\" (updataList)", true);
}

void mail_send_callback_by_http(int status, const std::string& body) {
    const char* h = "mail_send_callback_by_http";
    if (status == 0) {
        success(h, body);
        absent(h, "window \"friendMes\" (senUpdata)");
    } else {
        failure(h, status);
        showLoginFail(h);
    }
}

}  // namespace ClientData

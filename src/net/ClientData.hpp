#pragma once
// Answer handlers of the game-server requests (status 0 = success, body the
// server's JSON reply). Nothing in this game sends those requests; the windows
// and managers the handlers would update do not exist here, so where a
// handler reaches one it writes a debug line and does nothing else.
#include <cstdint>
#include <string>

namespace ClientData {

// Fight life after a login: below 20 it regains one life per 30 minutes of
// server time since the stored server time, up to 20; a server time that went
// backwards regains nothing.
int regainFightLife(int life, int64_t storedServerTime, int64_t serverTime);

void reg_callback_by_http(int status, const std::string& body);
void login_callback_by_http(int status, const std::string& body);
void connect_callback_by_http(int status, const std::string& body);
void play_start_callback_by_http(int status, const std::string& body);
void play_end_callback_by_http(int status, const std::string& body);
void get_ranking1_callback_by_http(int status, const std::string& body);
void get_ranking2_callback_by_http(int status, const std::string& body);
void get_tower_callback_by_http(int status, const std::string& body);
void buy_item_callback_by_http(int status, const std::string& body);
void buy_gold_callback_by_http(int status, const std::string& body);
void use_gold_callback_by_http(int status, const std::string& body);
void chat_enter_callback_by_http(int status, const std::string& body);
void chat_leave_callback_by_http(int status, const std::string& body);
void chat_send_callback_by_http(int status, const std::string& body);
void chat_getmsg_callback_by_http(int status, const std::string& body);
void friend_add_callback_by_http(int status, const std::string& body);
void friend_del_callback_by_http(int status, const std::string& body);
void friend_list_callback_by_http(int status, const std::string& body);
void mail_list_callback_by_http(int status, const std::string& body);
void mail_send_callback_by_http(int status, const std::string& body);

}  // namespace ClientData

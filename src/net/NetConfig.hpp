#pragma once
// Message ids and result codes of the game-server protocol (read by nothing).
namespace NetConfig {
constexpr int MSGID_LOGINAPP_LOGIN = 31;
constexpr int MSGID_BASEAPP_CLIENT_LOGIN = 32;
constexpr int MSGID_BASEAPP_CLIENT_RPCALL = 33;
constexpr int ENUM_LOGIN_SUCCESS = 0;
constexpr int ENUM_LOGIN_RET_ACCOUNT_PASSWD_NOMATCH = 1;
constexpr int ENUM_LOGIN_NO_SERVICE = 2;
constexpr int MSGID_CLIENT_LOGIN_RESP = 1;
constexpr int MSGID_CLIENT_NOTIFY_ATTACH_BASEAPP = 2;
constexpr int MSGID_CLIENT_ENTITY_ATTACHED = 3;
constexpr int MSGID_CLIENT_AVATAR_ATTRI_SYNC = 4;
constexpr int MSGID_CLIENT_RPC_RESP = 5;
}  // namespace NetConfig

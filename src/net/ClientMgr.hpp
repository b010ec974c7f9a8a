#pragma once
// The game-server client: builds the registration and login requests. This
// game sends neither and plays entirely without a game server.
#include <functional>
#include <string>

#include "core/Singleton.hpp"

class ClientMgr : public Singleton<ClientMgr> {
public:
    using Callback = std::function<void(int status, const std::string& text)>;

    // The user name becomes the placeholder of the setting game_user.
    void init();
    void setDeviceId(const std::string& id);
    // Builds the registration request; nothing is sent and cb is never called.
    void reg(const std::string& role, Callback cb);
    // Builds the login request; nothing is sent.
    void login(Callback cb);

    // The game server's request address (setting game_server + the API path).
    static std::string game_api_url();
    const std::string& lastRequest() const { return request_; }

    std::string user_name;

private:
    std::string request_;
    Callback regCallback_, loginCallback_;
};

#pragma once
// The game-server client. NOTE: a seam until the online-services work lands.
#include <functional>
#include <string>

#include "core/Singleton.hpp"

class ClientMgr : public Singleton<ClientMgr> {
public:
    using Callback = std::function<void(int status, const std::string& text)>;
    void init();
    // Builds the registration request; nothing is sent.
    void reg(const std::string& role, Callback cb);
    const std::string& lastRequest() const { return request_; }

private:
    std::string request_;
    Callback regCallback_;
};

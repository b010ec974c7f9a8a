#include "net/ClientMgr.hpp"

void ClientMgr::init() {}
void ClientMgr::reg(const std::string& role, Callback cb) {
    request_ = "?type=reg&user=&role=" + role;
    regCallback_ = std::move(cb);
}

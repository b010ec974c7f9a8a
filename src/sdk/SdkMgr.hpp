#pragma once
// The wrappers through which the game sends statistics events and requests to
// the native side. pay and payEx allow one outstanding request at a time.
#include <functional>
#include <string>

#include "core/Singleton.hpp"

// The default answer handler of stat and ads: one debug line, nothing else.
void call_back_fun(const std::string& status, const std::string& data);

class SdkMgr : public Singleton<SdkMgr> {
public:
    using Fn = std::function<void(const std::string& status, const std::string& data)>;

    // An empty event or text counts as missing; an empty fn as no function.
    // Each returns true when the request went out, false when it was refused
    // (argument, no native side) or, for pay, dropped while one is outstanding.
    bool stat(const std::string& event);
    bool pay(const std::string& request, Fn fn);
    bool ads(const std::string& text);
    bool share(Fn fn);
    // Like pay with all five texts chosen by the caller; gives no result.
    void payEx(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
               const std::string& t5, Fn fn);

    bool isPayPending() const { return pay_pending; }

private:
    bool sendGuarded(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
                     const std::string& t5, Fn fn);
    bool pay_pending = false;
};

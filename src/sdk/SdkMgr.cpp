/*
 * Passes statistics, payment, ad and share requests to the native side through AndroidHelper. pay
 * and payEx share sendGuarded, which uses pay_pending to refuse a second request until the first
 * is answered; stat, ads and share bypass that flag.
 */
#include "sdk/SdkMgr.hpp"

#include "engine/log.hpp"
#include "sdk/AndroidHelper.hpp"

void call_back_fun(const std::string& status, const std::string& data) { eng::log("(" + status + "," + data + ")"); }

namespace {
const char* fnText(const SdkMgr::Fn& fn) { return fn ? "function" : "nil"; }
}  // namespace

bool SdkMgr::stat(const std::string& event) {
    eng::log("SdkMgr:stat() " + event);
    if (event.empty() || !AndroidHelper::exists()) return false;
    AndroidHelper::pay("Stat", event, "", "", "", call_back_fun);
    eng::log("SdkMgr:stat().end");
    return true;
}

// Callers check exists() and fn first: without a native side no answer would ever clear
// pay_pending, and calling an empty std::function throws. A refused request drops fn without
// calling it.
bool SdkMgr::sendGuarded(const std::string& kind, const std::string& op, const std::string& t3,
                         const std::string& t4, const std::string& t5, Fn fn) {
    if (pay_pending) return false;
    // Set before sending, so that an answer arriving during the call would not have its clearing
    // overwritten.
    pay_pending = true;
    AndroidHelper::pay(kind, op, t3, t4, t5, [fn = std::move(fn)](const std::string& s, const std::string& d) {
        // Cleared first, so the answer's handler may send the next request.
        SdkMgr::instance().pay_pending = false;
        fn(s, d);
    });
    return true;
}

bool SdkMgr::pay(const std::string& request, Fn fn) {
    eng::log("SdkMgr:pay().start " + request + " " + fnText(fn));
    if (request.empty() || !fn || !AndroidHelper::exists()) return false;
    bool sent = sendGuarded("Pay", request, "", "", "", std::move(fn));
    eng::log("SdkMgr:pay().end");
    return sent;
}

bool SdkMgr::ads(const std::string& text) {
    eng::log("SdkMgr:ad()");
    if (!AndroidHelper::exists()) return false;
    AndroidHelper::pay("Ads", text, "", "", "", call_back_fun);
    eng::log("SdkMgr:ad().end");
    return true;
}

bool SdkMgr::share(Fn fn) {
    eng::log(std::string("SdkMgr:share() ") + fnText(fn));
    if (!fn || !AndroidHelper::exists()) return false;
    AndroidHelper::pay("Share", "", "", "", "", std::move(fn));
    eng::log("SdkMgr:share().end");
    return true;
}

void SdkMgr::payEx(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
                   const std::string& t5, Fn fn) {
    eng::log("SdkMgr:pay().start " + op);
    if (!fn || !AndroidHelper::exists()) return;
    // The result is discarded, so the caller is not told when the request is dropped because
    // another is outstanding.
    sendGuarded(kind, op, t3, t4, t5, std::move(fn));
    eng::log("SdkMgr:pay().end");
}

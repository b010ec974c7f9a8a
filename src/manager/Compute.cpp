/*
 * Sends the menu's requests to the Android side through AndroidHelper::pay, and answers them on
 * the spot with status "3" when AndroidHelper::exists() is false. Exit and ExitOK share one
 * helper, and their answers, like those of SdkMusic, pass through a wrapper that logs both texts
 * first. Quitting takes two requests: askQuit sends the first and opens the tip dialog on "3",
 * quit sends the second and ends the director on "3". Nothing but the fixed request table is kept
 * between calls.
 */
#include "manager/Compute.hpp"

#include <utility>

#include "UI/Dlg/DlgDialages.hpp"
#include "data/TotalData.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "sdk/AndroidHelper.hpp"

const std::map<std::string, AndroidRequest>& AndroidSystem() {
    // Built on the first call and kept until the program ends, so the iterator and reference
    // SdkSystem takes from it stay valid.
    static const std::map<std::string, AndroidRequest> requests{
        {"more", {"Pay", "more", "", "", ""}},
        {"music", {"Pay", "music", "", "", ""}},
    };
    return requests;
}

namespace {

// Writes both answer texts under `who`, then hands them on.
Compute::Callback traced(const char* who, Compute::Callback cb) {
    // who is kept as a bare pointer and read when the answer arrives, possibly much later, so
    // callers must pass a string literal or other text that lives as long.
    return [who, cb = std::move(cb)](const std::string& status, const std::string& data) {
        eng::log(std::string(who) + " answer " + status + " " + data);
        if (cb) cb(status, data);
    };
}

// Exit and ExitOK differ only in their operation and their desktop trace line.
std::optional<bool> exitRequest(const char* op, const char* who, const char* desktopLine, Compute::Callback cb) {
    Compute::Callback answer = traced(who, std::move(cb));
    if (!AndroidHelper::exists()) {
        eng::log(desktopLine);
        // The callback has run to its end before false is returned, so the caller already sees its
        // effects.
        answer("3", "");
        return false;
    }
    AndroidHelper::pay("Pay", op, "", "", "", std::move(answer));
    // The answer is still open here, and the empty optional tells the caller so.
    return std::nullopt;
}

}  // namespace

std::string Compute::Telephone(int) { return ""; }

std::string Compute::setlanguage(const std::string& screen, int n) {
    if (screen != "DlgMenu" || n != 1) return "";
    if (TotalData::boolChina()) return "你的实力还不够，\n挑战最少需要4级";
    return "You're not strong enough \nyet,to challenge you need to \nreach at least level 4";
}

void Compute::SdkSystem(const std::string& key, Callback cb) {
    auto it = AndroidSystem().find(key);
    if (it == AndroidSystem().end()) {
        eng::log("Compute:SdkSystem: unknown request key \"" + key + "\"; nothing sent");
        return;
    }
    // Both branches below call cb without testing it, and calling an empty std::function throws.
    if (!cb) {
        eng::log("Compute:SdkSystem: request \"" + key + "\" without a callback; nothing sent");
        return;
    }
    eng::log("Android接口开始 " + key);
    if (AndroidHelper::exists()) {
        eng::log("Android接口手机运行 " + key);
        const AndroidRequest& r = it->second;
        AndroidHelper::pay(r.kind, r.op, r.t3, r.t4, r.t5,
                           [cb = std::move(cb)](const std::string& status, const std::string& data) {
                               eng::log("Android接口手机运行回调成功 " + status + " " + data);
                               cb(status, data);
                           });
    } else {
        eng::log("Android接口电脑运行 " + key);
        cb("3", "1");
    }
    eng::log("Android接口结束");
}

std::optional<bool> Compute::Exit(Callback cb) {
    eng::log("Compute:Exit开始");
    std::optional<bool> r = exitRequest("exit", "Compute:Exit", "Compute:Exit", std::move(cb));
    // This tests whether the optional is empty, not whether its bool is false, so the line is
    // logged only when the request went to the native side.
    if (!r) eng::log("Compute:Exit结束");
    return r;
}

std::optional<bool> Compute::ExitOK(Callback cb) {
    return exitRequest("exitok", "Compute:ExitOK", "Computeok:Exit", std::move(cb));
}

void Compute::SdkMusic(Callback on1, Callback on0, Callback on3) {
    Callback answer = traced("Compute:SdkMusic",
                             [on1 = std::move(on1), on0 = std::move(on0), on3 = std::move(on3)](
                                 const std::string& status, const std::string& data) {
                                 // The last choice is a temporary, so the whole expression yields
                                 // a copy, which the reference keeps alive. A status other than
                                 // "1", "0" or "3" selects an empty function and is dropped.
                                 const Callback& fn = status == "1" ? on1 : status == "0" ? on0 : status == "3" ? on3
                                                                                                                : Callback{};
                                 if (fn) fn(status, data);
                             });
    if (!AndroidHelper::exists()) {
        answer("3", "");
        return;
    }
    AndroidHelper::pay("Pay", "music", "", "", "", std::move(answer));
}

void Compute::askQuit() {
    Exit([](const std::string& status, const std::string&) {
        // With the native side present, the dialog opens only if that side answers "3" as well.
        if (status != "3") return;
        Dialage* tip = diale();
        if (!tip) {
            eng::log("Compute: no tip dialog to ask whether to quit");
            return;
        }
        tip->setDiaDig(1, DiaTexts("确定退出？"), DiaButtons("确定", {}, "取消", {}));
    });
}

void Compute::quit() {
    ExitOK([](const std::string& status, const std::string&) {
        if (status != "3") return;
        eng::log("退出游戏");
        eng::director().end();
    });
}

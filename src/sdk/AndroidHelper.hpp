#pragma once
// The app's native side as the game sees it: present only on a device. Every
// caller asks exists() first and has its own answer for the desktop.
#include <string>

#include "engine/bridge.hpp"

class AndroidHelper {
public:
    using Callback = eng::NativeBridge::Callback;
    static bool exists() { return eng::nativeBridge() != nullptr; }
    // Sends one request; the answer comes later on the main loop. Without the
    // native side nothing is sent and cb is never called.
    static void pay(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
                    const std::string& t5, Callback cb) {
        if (auto* b = eng::nativeBridge()) b->pay(kind, op, t3, t4, t5, std::move(cb));
    }
};

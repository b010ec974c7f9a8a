#pragma once
// The menu's system requests to the native side (music and more-games query,
// more games, quitting) and two texts of this edition. Without the native
// side every request answers at once, inside the call, with a fixed answer:
// "3" and "1" for SdkSystem, "3" for Exit and ExitOK, "3" for SdkMusic.
// With it the answer comes later, on the main loop. Requests go straight to
// the native side, beside the one-outstanding rule of the bridge wrappers.
#include <functional>
#include <map>
#include <optional>
#include <string>

// A request to the native side: kind, operation and three more texts.
struct AndroidRequest {
    std::string kind, op, t3, t4, t5;
};

// The requests SdkSystem may send, by key ("more", "music").
const std::map<std::string, AndroidRequest>& AndroidSystem();

class Compute {
public:
    using Callback = std::function<void(const std::string& status, const std::string& data)>;

    // The telephone label of a screen: empty in this edition.
    static std::string Telephone(int screen);
    // The endless-stage notice for ("DlgMenu", 1), in the edition's language;
    // empty for anything else.
    static std::string setlanguage(const std::string& screen, int n);
    // Sends AndroidSystem()[key] and hands the answer to cb. An unknown key,
    // or no callback, is logged and sends nothing.
    static void SdkSystem(const std::string& key, Callback cb);
    // "exit" / "exitok": false without the native side (after answering "3"),
    // nothing with it.
    static std::optional<bool> Exit(Callback cb = {});
    static std::optional<bool> ExitOK(Callback cb = {});
    // The music query with one function per answer ("1", "0", "3"), each
    // optional. Nothing in the game calls it.
    static void SdkMusic(Callback on1 = {}, Callback on0 = {}, Callback on3 = {});

    // Quitting. askQuit is the settings panel's quit button: on "3" it asks
    // "确定退出？" in the shared tip dialog as question 1, whose OK goes to
    // the menu's installed handler. quit is that handler's part for id 1: on
    // "3" the engine's director ends.
    static void askQuit();
    static void quit();
};

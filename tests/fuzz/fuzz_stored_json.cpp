// The JSON texts the preference store and the game server hand the game: a
// usage-log queue or a saved board as the store gives it back, and a reply
// body for every handler of the game-server client. Each text is read or
// refused with a reason; what is read stays within the readers' depth and
// reads back the same from its dump.
#include <cstdlib>
#include <vector>

#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "engine/prefs.hpp"
#include "net/ClientData.hpp"
#include "utils/StoredJson.hpp"

namespace {

// Levels of objects and lists, walked without recursion.
int depthOf(const eng::Json& root) {
    int deepest = 0;
    std::vector<std::pair<const eng::Json*, int>> todo{{&root, 0}};
    while (!todo.empty()) {
        auto [j, d] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        for (auto& child : *j) todo.push_back({&child, d + 1});
    }
    return deepest;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    auto& store = fuzz::engine().prefs();
    store.setString("Reiteration", text);
    const std::string back = store.getString("Reiteration");
    check(back == text);

    for (bool lists : {true, false}) {
        std::string why;
        auto q = storedjson::queue(back, lists, why);
        check(q ? q->is_object() : !why.empty());
    }
    std::string why;
    if (auto j = storedjson::parse(back, why)) {
        check(depthOf(*j) <= eng::kMaxJsonDepth);
        std::string dumped = j->dump();
        std::string again;
        auto read = storedjson::parse(dumped, again);
        check(read && *read == *j);
    } else {
        check(!why.empty());
    }

    using Handler = void (*)(int, const std::string&);
    static const Handler handlers[] = {
        ClientData::reg_callback_by_http,          ClientData::login_callback_by_http,
        ClientData::connect_callback_by_http,      ClientData::play_start_callback_by_http,
        ClientData::play_end_callback_by_http,     ClientData::get_ranking1_callback_by_http,
        ClientData::get_ranking2_callback_by_http, ClientData::get_tower_callback_by_http,
        ClientData::buy_item_callback_by_http,     ClientData::buy_gold_callback_by_http,
        ClientData::use_gold_callback_by_http,     ClientData::chat_enter_callback_by_http,
        ClientData::chat_leave_callback_by_http,   ClientData::chat_send_callback_by_http,
        ClientData::chat_getmsg_callback_by_http,  ClientData::friend_add_callback_by_http,
        ClientData::friend_del_callback_by_http,   ClientData::friend_list_callback_by_http,
        ClientData::mail_list_callback_by_http,    ClientData::mail_send_callback_by_http,
    };
    for (auto* h : handlers) h(0, text);
    return 0;
}

#include "utils/StoredJson.hpp"

namespace storedjson {

std::optional<eng::Json> parse(std::string_view text, std::string& why) {
    try {
        return eng::parseJson(text, "its text");
    } catch (const eng::JsonError& e) {
        why = e.what();
        return std::nullopt;
    }
}

std::optional<eng::Json> queue(std::string_view text, bool lists, std::string& why) {
    auto j = parse(text, why);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    for (auto& [k, v] : j->items()) {
        bool ok = lists ? v.is_array() : (v.is_object() || v.is_number());
        if (!ok) {
            why = "member \"" + k + "\" has the wrong form";
            return std::nullopt;
        }
    }
    return j;
}

}  // namespace storedjson

#pragma once
// The JSON texts the game keeps in its preference store (the usage-log queues,
// the saved star board) and the replies of its game server: read with the
// limits of every other JSON reader of the game (depth and size), so a text
// nested or grown past them is refused before anything walks it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json.hpp"

namespace storedjson {

// The value of the text, or nothing with what is wrong in `why`.
std::optional<eng::Json> parse(std::string_view text, std::string& why);

// A usage-log queue: an object whose members are all lists (lists) or all
// objects or numbers (!lists). Nothing, with what is wrong in `why`, else.
std::optional<eng::Json> queue(std::string_view text, bool lists, std::string& why);

}  // namespace storedjson

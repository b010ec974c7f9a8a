#pragma once
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// JSON text that is malformed, nested too deeply or holds a number out of range.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How deeply the readers let objects and lists nest. Every file of ours
// stays far below; a deeper one is refused before anything walks it.
inline constexpr int kMaxJsonDepth = 256;
// How long a JSON text the readers take; a longer one is refused unread.
inline constexpr size_t kMaxJsonBytes = 16u << 20;

// Parses JSON text with at most maxDepth levels of objects and lists and at
// most maxBytes bytes. Every failure is a JsonError whose message starts with
// `source` and says what is wrong ("not valid JSON: ...", "nested 257 levels
// deep, more than the 256 allowed", "20000000 bytes long, more than the ...").
Json parseJson(std::string_view text, const std::string& source, int maxDepth = kMaxJsonDepth,
               size_t maxBytes = kMaxJsonBytes);
}  // namespace eng

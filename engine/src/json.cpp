/*
 * Parses JSON under a size and a depth limit and reports breaches and syntax errors alike as
 * JsonError, led by the source name.
 */
#include "engine/json.hpp"

namespace eng {

namespace {
struct TooDeep {
    int depth;
};
}  // namespace

Json parseJson(std::string_view text, const std::string& source, int maxDepth, size_t maxBytes) {
    if (text.size() > maxBytes)
        throw JsonError(source + ": " + std::to_string(text.size()) + " bytes long, more than the " +
                        std::to_string(maxBytes) + " allowed");
    try {
        // The callback sees containers as they open, so the parse stops early. With maxDepth 2,
        // [[1]] passes at depths 0 and 1, while a third bracket throws TooDeep{3}.
        return Json::parse(text.begin(), text.end(), [maxDepth](int depth, Json::parse_event_t event, Json&) {
            // `depth` counts the levels around the object or list that starts.
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth + 1 > maxDepth)
                throw TooDeep{depth + 1};
            // False would drop the value from the result.
            return true;
        });
    } catch (const TooDeep& d) {
        throw JsonError(source + ": nested " + std::to_string(d.depth) + " levels deep, more than the " +
                        std::to_string(maxDepth) + " allowed");
    } catch (const Json::exception& e) {
        throw JsonError(source + ": not valid JSON: " + e.what());
    }
}

}  // namespace eng

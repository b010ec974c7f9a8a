#pragma once
// The one reader of numbers that players and scripts type (command-line flags,
// settings, console commands): plain decimal, so that "0x10", "0x1p3", "01",
// "inf" or " 5" never pass as a number someone did not mean.
//
//   whole:  an optional '-', then 0 or digits that do not start with 0
//   number: a whole part as above, then optionally '.' and digits, then
//           optionally 'e' or 'E', a sign and digits ("2.5", "1e3", "-0.25")
#include <charconv>
#include <cmath>
#include <string_view>

namespace decimal {

enum class Read { Ok, NotDecimal, OutOfRange };

namespace detail {
inline size_t digits(std::string_view s, size_t i) {
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j - i;
}

inline bool wellFormed(std::string_view s, bool fraction) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    size_t n = digits(s, i);
    if (n == 0 || (n > 1 && s[i] == '0')) return false;
    i += n;
    if (!fraction) return i == s.size();
    if (i < s.size() && s[i] == '.') {
        if ((n = digits(s, ++i)) == 0) return false;
        i += n;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        if (++i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if ((n = digits(s, i)) == 0) return false;
        i += n;
    }
    return i == s.size();
}
}  // namespace detail

inline Read whole(std::string_view s, long long& out) {
    if (!detail::wellFormed(s, false)) return Read::NotDecimal;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return Read::OutOfRange;
    return ec == std::errc() && p == s.data() + s.size() ? Read::Ok : Read::NotDecimal;
}

inline Read number(std::string_view s, double& out) {
    if (!detail::wellFormed(s, true)) return Read::NotDecimal;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(out))) return Read::OutOfRange;
    return ec == std::errc() && p == s.data() + s.size() ? Read::Ok : Read::NotDecimal;
}

}  // namespace decimal

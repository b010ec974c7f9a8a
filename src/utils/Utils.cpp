#include "utils/Utils.hpp"

#include <cctype>
#include <climits>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/log.hpp"

namespace Utils {

namespace {

// Whole part toward zero as an integer; out-of-range and NaN values are
// clamped so that a wild time never reaches undefined behaviour.
long long whole(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.2e18) return LLONG_MAX;
    if (x <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(x);
}

// Floored modulo: the result has the sign of m (0 <= r < m for m > 0).
double fmodFloor(double a, double m) { return a - std::floor(a / m) * m; }
long long modFloor(long long a, long long m) {
    long long r = a % m;
    return (r != 0 && ((r < 0) != (m < 0))) ? r + m : r;
}
long long divFloor(long long a, long long m) {
    long long q = a / m;
    return ((a % m != 0) && ((a < 0) != (m < 0))) ? q - 1 : q;
}

// One item of a separator pattern.
struct PatternItem {
    enum Kind { Any, Literal, Class } kind;
    unsigned char c;  // the literal, or the class letter
};

bool classMatches(unsigned char cls, unsigned char ch) {
    bool r;
    switch (std::tolower(cls)) {
        case 'a': r = std::isalpha(ch); break;
        case 'c': r = std::iscntrl(ch); break;
        case 'd': r = std::isdigit(ch); break;
        case 'l': r = std::islower(ch); break;
        case 'p': r = std::ispunct(ch); break;
        case 's': r = std::isspace(ch); break;
        case 'u': r = std::isupper(ch); break;
        case 'w': r = std::isalnum(ch); break;
        case 'x': r = std::isxdigit(ch); break;
        default: return cls == ch;
    }
    return std::isupper(cls) ? !r : r;
}

std::vector<PatternItem> compilePattern(std::string_view sep) {
    std::vector<PatternItem> items;
    for (size_t i = 0; i < sep.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(sep[i]);
        if (c == '.') {
            items.push_back({PatternItem::Any, 0});
        } else if (c == '%') {
            if (i + 1 >= sep.size())
                throw std::invalid_argument("Split: separator '" + std::string(sep) + "' ends with '%'");
            unsigned char n = static_cast<unsigned char>(sep[++i]);
            if (std::isalpha(n))
                items.push_back({PatternItem::Class, n});
            else
                items.push_back({PatternItem::Literal, n});
        } else {
            items.push_back({PatternItem::Literal, c});
        }
    }
    return items;
}

bool matchesAt(std::string_view text, size_t pos, const std::vector<PatternItem>& items) {
    if (pos + items.size() > text.size()) return false;
    for (size_t k = 0; k < items.size(); ++k) {
        unsigned char ch = static_cast<unsigned char>(text[pos + k]);
        const PatternItem& it = items[k];
        switch (it.kind) {
            case PatternItem::Any: break;
            case PatternItem::Literal: if (ch != it.c) return false; break;
            case PatternItem::Class: if (!classMatches(it.c, ch)) return false; break;
        }
    }
    return true;
}

// formatTime2 (digits only) and formatTime (with unit words) share the steps.
std::string formatClock(double t, bool words) {
    double m = getIntPart(t / 60);
    if (m <= 0) return words ? eng::strfmt("%lld秒", whole(t)) : eng::strfmt("%lld", whole(t));
    long long s = whole(fmodFloor(t, 60));
    double h = getIntPart(m / 60);
    if (h <= 0)
        return words ? eng::strfmt("%lld分%lld秒", whole(m), s) : eng::strfmt("%lld:%lld", whole(m), s);
    long long mm = whole(fmodFloor(m, 60));
    double d = getIntPart(h / 24);
    if (d <= 0)
        return words ? eng::strfmt("%lld小时%lld分%lld秒", whole(h), mm, s)
                     : eng::strfmt("%lld:%lld:%lld", whole(h), mm, s);
    long long hh = whole(fmodFloor(h, 24));
    return words ? eng::strfmt("%lld天%lld小时%lld分%lld秒", whole(d), hh, mm, s)
                 : eng::strfmt("%lld天%lld:%lld:%lld", whole(d), hh, mm, s);
}

// Length of the UTF-8 sequence led by byte b (a stray continuation byte counts as one).
size_t utf8Length(unsigned char b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

std::string valueText(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

std::string hexDigits(long long n, size_t width) {
    if (n < 0) return "00";
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    while (n != 0) {
        out.insert(out.begin(), kDigits[n % 16]);
        n /= 16;
    }
    if (out.size() < width) out.insert(0, width - out.size(), '0');
    return out.substr(out.size() - width);
}

std::string hexOfJson(const eng::Json& v, size_t width) {
    if (!v.is_number()) return "00";
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            // Only the last six digits can show.
            return hexDigits(static_cast<long long>(v.get<unsigned long long>() % 16777216ull), width);
        }
        return hexDigits(v.get<long long>(), width);
    }
    double d = v.get<double>();
    if (!std::isfinite(d) || d < 0) return "00";
    return hexDigits(static_cast<long long>(fmodFloor(std::floor(d), 16777216.0)), width);
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {std::string(text)};
    std::vector<PatternItem> items = compilePattern(separator);
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (;;) {
        size_t s = pos;
        while (s < text.size() && !matchesAt(text, s, items)) ++s;
        if (s >= text.size()) {
            pieces.emplace_back(text.substr(pos));
            return pieces;
        }
        pieces.emplace_back(text.substr(pos, s - pos));
        // Every item matches exactly one byte, so the match is items.size() long.
        pos = s + items.size();
    }
}

std::string formatTime2(double seconds) { return formatClock(seconds, false); }
std::string formatTime(double seconds) { return formatClock(seconds, true); }

double getIntPart(double x) { return x <= 0 ? std::ceil(x) : std::floor(x); }

std::string get_chinese_char(std::string_view text, int i, int j) {
    if (i < 1) i = 1;
    if (j < i) return {};
    size_t pos = 0, begin = std::string_view::npos;
    int index = 1;
    while (pos < text.size()) {
        if (index == i) begin = pos;
        size_t len = utf8Length(static_cast<unsigned char>(text[pos]));
        pos = std::min(pos + len, text.size());
        if (index == j) break;
        ++index;
    }
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, pos - begin));
}

eng::Json table_clone(const eng::Json& table) {
    if (!table.is_object() && !table.is_array())
        throw std::invalid_argument("table_clone: value is not a table: " + table.dump());
    return table;
}

eng::Json table_deepcopy(const eng::Json& value) {
    if (!value.is_object() && !value.is_array()) return nullptr;
    return value;
}

void print_table_key_value(const eng::Json& table, int indent) {
    if (indent < 0) indent = 0;
    eng::log(std::string(static_cast<size_t>(indent), '.') + std::string(36, '='));
    if (table.is_object()) {
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it->is_structured())
                print_table_key_value(*it, indent + 6);
            else
                eng::log(it.key() + "\t" + valueText(*it));
        }
    } else if (table.is_array()) {
        for (size_t k = 0; k < table.size(); ++k) {
            if (table[k].is_structured())
                print_table_key_value(table[k], indent + 6);
            else
                eng::log(std::to_string(k + 1) + "\t" + valueText(table[k]));
        }
    }
}

double math_round(double value) {
    double frac = fmodFloor(value, 1.0);
    return frac >= 0.5 ? std::ceil(value) : std::floor(value);
}

eng::Json math_round(const eng::Json& value) {
    if (!value.is_number()) return value;
    if (value.is_number_integer()) return value;
    return math_round(value.get<double>());
}

std::string second_to_24time_str(double seconds) {
    if (!(seconds >= 0)) return "0:0:0";
    double s = fmodFloor(seconds, 86400);
    long long h = whole(std::floor(s / 3600));
    long long m = whole(std::floor(fmodFloor(s, 3600) / 60));
    long long sec = whole(std::floor(fmodFloor(s, 60)));
    return eng::strfmt("%lld:%lld:%lld", h, m, sec);
}

std::string second_to_24time_str_with0(double seconds) {
    if (!(seconds >= 0)) return "00:00";
    double s = fmodFloor(seconds, 3600);
    long long m = whole(std::floor(s / 60));
    long long sec = whole(std::floor(fmodFloor(s, 60)));
    return eng::strfmt("%02lld:%02lld", m, sec);
}

std::string get_custom_format_time(std::string_view format, long long seconds) {
    constexpr long long kWrap = 2147483648LL;
    if (seconds > kWrap) seconds -= kWrap;
    seconds += MINI_DATE_TIME_BASE;

    bool utc = !format.empty() && format.front() == '!';
    if (utc) format.remove_prefix(1);
    if (format.empty()) return {};

    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!(utc ? gmtime_r(&t, &tm) : localtime_r(&t, &tm))) {
        eng::log(eng::strfmt("get_custom_format_time: time %lld cannot be converted", seconds));
        return {};
    }
    std::string fmt(format);
    // strftime reports 0 both for "too small" and for an empty result; grow a
    // few times, then take the empty text.
    for (size_t cap = 128; cap <= 16384; cap *= 4) {
        std::string out(cap, '\0');
        size_t n = std::strftime(out.data(), out.size(), fmt.c_str(), &tm);
        if (n > 0) {
            out.resize(n);
            return out;
        }
    }
    return {};
}

long long get_byte_by_position(long long number, int position) {
    for (int k = 1; k < position; ++k) {
        if (number == 0 || number == -1) break;  // floor division keeps these
        number = divFloor(number, 256);
    }
    return modFloor(number, 256);
}

long long get_bit_by_position(long long number, int position) {
    if (position < 1) return 0;  // a whole number times 2^k is even
    int shift = position - 1;
    if (shift >= 63) return number < 0 ? 1 : 0;
    return (number >> shift) & 1;  // arithmetic shift: floor division by 2^shift
}

std::string hex_to_dec(long long n) { return hexDigits(n, 2); }
std::string c3_dec_to_hex(long long n) { return hexDigits(n, 6); }
std::string hex_to_dec(const eng::Json& v) { return hexOfJson(v, 2); }
std::string c3_dec_to_hex(const eng::Json& v) { return hexOfJson(v, 6); }

int complement_to_num(int byte) { return byte - 256; }

std::size_t get_table_real_count(const eng::Json& table) {
    return table.is_structured() ? table.size() : 0;
}

}  // namespace Utils

#pragma once
// Stateless text, time, table and number helpers shared by the whole game.
// "Tables" are eng::Json objects or arrays.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.hpp"

// Added to every time that Utils::get_custom_format_time formats.
inline constexpr long long MINI_DATE_TIME_BASE = 0;

namespace Utils {

// The pieces of `text` between matches of `separator`, the last piece running
// to the end (so "" gives one empty piece and "1,2," ends with an empty one).
// The separator is a small search pattern, one item per character:
//   "."      any byte;
//   "%a" "%c" "%d" "%l" "%p" "%s" "%u" "%w" "%x"
//            letters, control bytes, digits, lower case, punctuation, spaces,
//            upper case, letters and digits, hexadecimal digits (the upper-case
//            letter takes the complement, e.g. "%D" any non-digit);
//   "%" + any other character: that character itself ("%." is a dot);
//   any other character: itself.
// An empty separator gives the whole text as one piece. A separator that ends
// in a lone "%" throws std::invalid_argument.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// Clock texts without zero fill, each field cut toward zero:
// 59 -> "59", 65 -> "1:5", 3600 -> "1:0:0", 86400 -> "1天0:0:0".
std::string formatTime2(double seconds);
// The same steps with unit words: "59秒", "1分5秒", "1小时0分0秒", "1天0小时0分0秒".
std::string formatTime(double seconds);

// The number cut toward zero.
double getIntPart(double x);

// Characters i to j (counted from 1, both included). The game's banners are
// CJK texts of three-byte characters; the slice follows UTF-8 sequences, so it
// gives bytes 3i-2 to 3j for those and whole characters for any other text.
std::string get_chinese_char(std::string_view text, int i, int j);

// A copy of a table. Throws std::invalid_argument when the value is not a table.
eng::Json table_clone(const eng::Json& table);
// A copy of a table; null when the value is not a table.
eng::Json table_deepcopy(const eng::Json& value);
// Logs a rule (led by `indent` dots), then "key<TAB>value" per entry; a nested
// table is printed the same way with the indent grown by 6. Array keys count from 1.
void print_table_key_value(const eng::Json& table, int indent = 0);

// Half up by the non-negative fraction: 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
double math_round(double value);
// Numbers are rounded as above; any other value comes back unchanged.
eng::Json math_round(const eng::Json& value);

// Hours, minutes and seconds of the day: 3661 -> "1:1:1"; negative -> "0:0:0".
std::string second_to_24time_str(double seconds);
// Minutes and seconds of the hour, zero-filled: 3661 -> "01:01"; negative -> "00:00".
std::string second_to_24time_str_with0(double seconds);

// strftime of the local time at `seconds` (a leading "!" formats UTC instead).
// A time above 2^31 has 2^31 taken off first.
std::string get_custom_format_time(std::string_view format, long long seconds);

// Byte / bit at a position counted from 1 (the lowest), with floor division.
long long get_byte_by_position(long long number, int position);
long long get_bit_by_position(long long number, int position);

// Kept as identities: callers pass values that already are the word or byte.
template <class T> constexpr T low_word(T v) { return v; }
template <class T> constexpr T high_word(T v) { return v; }
template <class T> constexpr T low_byte(T v) { return v; }
template <class T> constexpr T high_byte(T v) { return v; }

// The last two / six lowercase hexadecimal digits, zero-filled:
// 10 -> "0a", 256 -> "00"; 255 -> "0000ff". Negative numbers give "00".
std::string hex_to_dec(long long n);
std::string c3_dec_to_hex(long long n);
// Non-numbers give "00"; numbers are floored first.
std::string hex_to_dec(const eng::Json& v);
std::string c3_dec_to_hex(const eng::Json& v);

// The byte minus 256: the signed value of a byte of 128 to 255.
int complement_to_num(int byte);

// The number of entries of a table (0 for null or any other value).
std::size_t get_table_real_count(const eng::Json& table);
template <class Container>
std::size_t get_table_real_count(const Container& c) {
    return c.size();
}

// Fixes leading arguments of a function; the result takes the rest.
template <class F, class... Bound>
auto bind(F&& f, Bound&&... bound) {
    return std::bind_front(std::forward<F>(f), std::forward<Bound>(bound)...);
}

}  // namespace Utils

/*
 * Checks the general helpers, mostly by tables of input and expected result: splitting text,
 * formatting times, rounding, bytes and hexadecimal, slicing UTF-8 text, and copying, counting and
 * printing JSON tables. The helpers are independent of one another and the tests share no state.
 * Many rows stand for the edges, such as negatives, fractions, empty texts and values of the wrong
 * type.
 */
#include "utils/Utils.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace {

using Pieces = std::vector<std::string>;

// The separator is a pattern, not plain text: "%" before a letter names a class of characters, and
// before a punctuation mark it means the mark itself.
struct SplitCase {
    const char* text;
    const char* sep;
    Pieces pieces;
};

TEST(UtilsSplit, PiecesBetweenMatches) {
    // Each match ends a piece, so n matches give n + 1 pieces, empty ones included. "a1b22c" at
    // "%d" matches 1, 2 and 2 and yields four pieces, the third being the nothing between the two
    // 2s.
    const SplitCase cases[] = {
        {"", ",", {""}},
        {"7", ",", {"7"}},
        {"1,2,3", ",", {"1", "2", "3"}},
        {"1,2,", ",", {"1", "2", ""}},
        {",1", ",", {"", "1"}},
        {"1,,2", ",", {"1", "", "2"}},
        {"a, b, c", ", ", {"a", "b", "c"}},
        {"abc", "", {"abc"}},  // an empty separator: the whole text
        {"", "", {""}},
        {"a.b", ".", {"", "", "", ""}},  // "." matches any byte
        {"a.b.c", "%.", {"a", "b", "c"}},
        {"a%b", "%%", {"a", "b"}},
        {"a1b22c", "%d", {"a", "b", "", "c"}},
        {"x y\tz", "%s", {"x", "y", "z"}},
        {"ab1", "%D", {"", "", "1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::Split(c.text, c.sep), c.pieces) << "'" << c.text << "' at '" << c.sep << "'";
}

TEST(UtilsSplit, LoneTrailingPercentIsRejected) {
    // A percent sign at the end has nothing to apply to, whether it stands alone or follows
    // another character.
    EXPECT_THROW(Utils::Split("a%b", "%"), std::invalid_argument);
    EXPECT_THROW(Utils::Split("a,b", ",%"), std::invalid_argument);
}

TEST(UtilsClock, FormatTime2AndFormatTime) {
    struct Case {
        double t;
        const char* digits;
        const char* words;
    };
    // Larger units appear only once they are reached, numbers are not padded, and fractions are
    // dropped. 90061 is 86400 + 3600 + 60 + 1, one of each unit. A negative time is not broken up
    // and stays in seconds.
    const Case cases[] = {
        {0, "0", "0秒"},
        {59, "59", "59秒"},
        {59.9, "59", "59秒"},
        {60, "1:0", "1分0秒"},
        {65, "1:5", "1分5秒"},
        {125.7, "2:5", "2分5秒"},
        {3599, "59:59", "59分59秒"},
        {3600, "1:0:0", "1小时0分0秒"},
        {86399, "23:59:59", "23小时59分59秒"},
        {86400, "1天0:0:0", "1天0小时0分0秒"},
        {90061, "1天1:1:1", "1天1小时1分1秒"},
        {-75, "-75", "-75秒"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::formatTime2(c.t), c.digits) << c.t;
        EXPECT_EQ(Utils::formatTime(c.t), c.words) << c.t;
    }
}

TEST(UtilsClock, DayTimeTexts) {
    struct Case {
        double t;
        const char* day;
        const char* hour;
    };
    // Both texts drop whole days, and negative times count as zero. The second text also drops the
    // hours, leaving padded minutes and seconds: 3661 gives 01:01.
    const Case cases[] = {
        {-1, "0:0:0", "00:00"},
        {0, "0:0:0", "00:00"},
        {59, "0:0:59", "00:59"},
        {3600, "1:0:0", "00:00"},
        {3661, "1:1:1", "01:01"},
        {3661.8, "1:1:1", "01:01"},
        {86400 + 600, "0:10:0", "10:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::second_to_24time_str(c.t), c.day) << c.t;
        EXPECT_EQ(Utils::second_to_24time_str_with0(c.t), c.hour) << c.t;
    }
}

TEST(UtilsClock, CustomFormatTimeWrapsAbove2To31) {
    EXPECT_EQ(Utils::get_custom_format_time("!%Y-%m-%d %H:%M:%S", 0), "1970-01-01 00:00:00");
    EXPECT_EQ(Utils::get_custom_format_time("!%Y-%m-%d %H:%M:%S", 2147483648LL), "2038-01-19 03:14:08");
    // Only values above 2^31 wrap, by subtracting 2^31: 2147483649 becomes 1, while 2147483648
    // itself is still formatted as it is.
    EXPECT_EQ(Utils::get_custom_format_time("!%Y-%m-%d %H:%M:%S", 2147483649LL), "1970-01-01 00:00:01");
    EXPECT_EQ(Utils::get_custom_format_time("", 100), "");

    // Without "!" the local clock formats the same instants.
    auto local = [](std::time_t t) {
        // The expected text is formatted in the machine's own time zone, so the check holds
        // wherever it runs.
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[64];
        return std::string(buf, std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm));
    };
    EXPECT_EQ(Utils::get_custom_format_time("%Y-%m-%d %H:%M:%S", 2147483648LL), local(2147483648LL));
    EXPECT_EQ(Utils::get_custom_format_time("%Y-%m-%d %H:%M:%S", 2147483649LL), local(1));
}

TEST(UtilsNumbers, RoundingAndIntPart) {
    // Halves go up, not away from zero: -2.5 gives -2, where std::round would give -3.
    const std::pair<double, double> rounds[] = {{2.5, 3}, {2.4, 2}, {-2.5, -2}, {-2.6, -3}, {3, 3}, {-0.5, 0}};
    for (auto [in, out] : rounds) EXPECT_EQ(Utils::math_round(in), out) << in;
    EXPECT_EQ(Utils::math_round(eng::Json(2.5)), eng::Json(3.0));
    // JSON values that are not numbers come back unchanged, even a text that looks like a number.
    EXPECT_EQ(Utils::math_round(eng::Json("2.5")), eng::Json("2.5"));
    EXPECT_EQ(Utils::math_round(eng::Json(nullptr)), eng::Json(nullptr));

    EXPECT_EQ(Utils::getIntPart(2.7), 2);
    // The fraction is cut off towards zero; a floor would give -3.
    EXPECT_EQ(Utils::getIntPart(-2.7), -2);
    EXPECT_EQ(Utils::getIntPart(0), 0);
}

TEST(UtilsNumbers, BytesAndBits) {
    // Positions count from 1 at the lowest byte.
    EXPECT_EQ(Utils::get_byte_by_position(0x123456, 1), 0x56);
    EXPECT_EQ(Utils::get_byte_by_position(0x123456, 2), 0x34);
    EXPECT_EQ(Utils::get_byte_by_position(0x123456, 3), 0x12);
    EXPECT_EQ(Utils::get_byte_by_position(0x123456, 4), 0);
    // Negative numbers behave as if their sign bits went on for ever, so -1 gives 255 at any
    // distance, without a shift past the width of the type.
    EXPECT_EQ(Utils::get_byte_by_position(-1, 1), 255);     // floor arithmetic
    EXPECT_EQ(Utils::get_byte_by_position(-256, 2), 255);
    EXPECT_EQ(Utils::get_byte_by_position(-1, 1000000), 255);

    // 5 is 101 in binary, read from the lowest bit, which is position 1.
    EXPECT_EQ(Utils::get_bit_by_position(5, 1), 1);
    EXPECT_EQ(Utils::get_bit_by_position(5, 2), 0);
    EXPECT_EQ(Utils::get_bit_by_position(5, 3), 1);
    EXPECT_EQ(Utils::get_bit_by_position(-2, 1), 0);
    EXPECT_EQ(Utils::get_bit_by_position(-2, 64), 1);
    EXPECT_EQ(Utils::get_bit_by_position(5, 100), 0);

    // A byte of 128 or more stands for itself minus 256: 128 becomes -128.
    EXPECT_EQ(Utils::complement_to_num(255), -1);
    EXPECT_EQ(Utils::complement_to_num(128), -128);
}

TEST(UtilsNumbers, HexadecimalTexts) {
    struct Case {
        long long n;
        const char* two;
        const char* six;
    };
    // The first text keeps only the lowest byte and the second the lowest three, both padded with
    // zeros; 256 therefore gives "00" and "000100".
    const Case cases[] = {
        {0, "00", "000000"},
        {10, "0a", "00000a"},
        {255, "ff", "0000ff"},
        {256, "00", "000100"},
        {(1LL << 24) - 1, "ff", "ffffff"},
        {1LL << 24, "00", "000000"},
        {-1, "00", "00"},  // negatives would never end the digit loop
        {-300, "00", "00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::hex_to_dec(c.n), c.two) << c.n;
        EXPECT_EQ(Utils::c3_dec_to_hex(c.n), c.six) << c.n;
        EXPECT_EQ(Utils::hex_to_dec(eng::Json(c.n)), c.two) << c.n;
        EXPECT_EQ(Utils::c3_dec_to_hex(eng::Json(c.n)), c.six) << c.n;
    }
    EXPECT_EQ(Utils::hex_to_dec(eng::Json("ff")), "00");
    EXPECT_EQ(Utils::c3_dec_to_hex(eng::Json(nullptr)), "00");
    EXPECT_EQ(Utils::hex_to_dec(eng::Json(255.9)), "ff");
    // The answer is "00", not "000000", so the sign counts before the fraction is dropped.
    EXPECT_EQ(Utils::c3_dec_to_hex(eng::Json(-0.5)), "00");
    // A double this large is a multiple of 2^24, so its last six hexadecimal digits are zeros.
    EXPECT_EQ(Utils::c3_dec_to_hex(eng::Json(1e300)), "000000");
    // This is 2^64 - 1; read as a signed number it would be -1 and give "00".
    EXPECT_EQ(Utils::hex_to_dec(eng::Json(18446744073709551615ull)), "ff");
}

TEST(UtilsText, ChineseCharSlices) {
    const std::string banner = "胜利完成";  // four three-byte characters
    // Positions are 1-based and inclusive, counted in characters: the second one takes bytes 3 to
    // 5.
    EXPECT_EQ(Utils::get_chinese_char(banner, 2, 2), banner.substr(3, 3));
    EXPECT_EQ(Utils::get_chinese_char(banner, 1, 4), banner);
    // An end past the text is clipped, while a start past it or a reversed range gives an empty
    // text.
    EXPECT_EQ(Utils::get_chinese_char(banner, 3, 9), "完成");
    EXPECT_EQ(Utils::get_chinese_char(banner, 5, 6), "");
    EXPECT_EQ(Utils::get_chinese_char(banner, 3, 2), "");
    EXPECT_EQ(Utils::get_chinese_char("第1关", 2, 3), "1关");  // other widths stay whole characters
    EXPECT_EQ(Utils::get_chinese_char("", 1, 1), "");
}

TEST(UtilsTables, CloneCopyAndCount) {
    const eng::Json grid = {{"rows", {{1, 2}, {3, 4}}}, {"name", "board"}};
    eng::Json copy = Utils::table_clone(grid);
    EXPECT_EQ(copy, grid);
    // Writing to a nested row shows that the copy shares nothing with the source at depth.
    copy["rows"][0][0] = 9;
    EXPECT_EQ(grid["rows"][0][0], 1);

    // On a value that is not a table, table_clone throws but table_deepcopy returns null.
    EXPECT_THROW(Utils::table_clone(eng::Json(5)), std::invalid_argument);
    EXPECT_TRUE(Utils::table_deepcopy(eng::Json("x")).is_null());
    EXPECT_EQ(Utils::table_deepcopy(eng::Json::array({1, 2})), eng::Json::array({1, 2}));

    // Only the top level is counted, so the nested rows add nothing.
    EXPECT_EQ(Utils::get_table_real_count(grid), 2u);
    EXPECT_EQ(Utils::get_table_real_count(eng::Json::array({1, 2, 3})), 3u);
    EXPECT_EQ(Utils::get_table_real_count(eng::Json(nullptr)), 0u);
    EXPECT_EQ(Utils::get_table_real_count(eng::Json(7)), 0u);
    EXPECT_EQ(Utils::get_table_real_count(std::set<std::string>{"a", "b"}), 2u);
}

TEST(UtilsTables, PrintTableKeyValueLogsNestedTables) {
    eng::LogCapture log;
    Utils::print_table_key_value({{"a", 1}, {"b", {{"c", "x"}}}, {"d", {true}}});
    const std::string rule(36, '=');
    // A line of 36 signs opens each table, with six dots in front when it is nested. The key
    // holding a nested table is not printed, and array entries are numbered from 1.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{rule, "a\t1", "......" + rule, "c\tx", "......" + rule,
                                                     "1\ttrue"}));
}

TEST(UtilsBind, FixesLeadingArguments) {
    // 1 and 2 fill a and b, and the later 3 becomes c: 100 + 20 + 3.
    auto joined = Utils::bind([](int a, int b, int c) { return a * 100 + b * 10 + c; }, 1, 2);
    EXPECT_EQ(joined(3), 123);
}

}  // namespace

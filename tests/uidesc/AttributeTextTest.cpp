#include "uidesc/AttributeText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

struct DecimalCase {
    const char* text;
    double value;
};

// atof's reading: blanks, a sign, the longest number that fits; nothing else gives 0.
constexpr DecimalCase kDecimals[] = {
    {"0.25", 0.25},    {"  -1.5e1x", -15.0}, {"+3", 3.0},    {"12abc", 12.0},
    {".5", 0.5},       {"5.", 5.0},          {"1e", 1.0},    {"abc", 0.0},
    {"", 0.0},         {"--2", 0.0},         {"- 2", 0.0},   {"0x10", 16.0},
    {"-0x1p-1", -0.5}, {"1e-400", 0.0},      {"\t\n7", 7.0}, {"1,5", 1.0},
};

} // namespace

TEST(AttributeText, ReadsDecimalsAsTheClassicRuntime) {
    for (const DecimalCase& c : kDecimals)
        EXPECT_EQ(readDecimal(c.text), c.value) << '"' << c.text << '"';
    // Overflow goes to the infinity of the sign, whereas the table's 1e-400 underflows to 0.
    EXPECT_EQ(readDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readDecimal("-inf"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(readDecimal("nan")));
    // Beyond the float range a float field takes the infinity of that sign, not a wrapped value.
    EXPECT_EQ(readFloat("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(readFloat("0.1"), 0.1f);
}

TEST(AttributeText, DecimalPointDoesNotFollowTheProcessLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        // CI sets the locale up (scripts/setup.sh): there a missing one is a fault, not a skip.
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no locale with a decimal comma installed, although CI=true";
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const double value = readDecimal("2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, 2.5);
}

// The two readers part on "1e3": readInteger stops at the e and gives 1, while readTruncated takes
// the whole decimal, 1000, and then drops any fraction towards zero. Values beyond 32 bits stop at
// the nearest limit.
TEST(AttributeText, ReadsIntegersAndTruncates) {
    struct Case {
        const char* text;
        std::int32_t integer;
        std::int32_t truncated;
    };
    const Case cases[] = {
        {"42", 42, 42},
        {"  -7px", -7, -7},
        {"3.9", 3, 3},
        {"-3.9", -3, -3},
        {"x", 0, 0},
        {"+", 0, 0},
        {"99999999999", 2147483647, 2147483647},
        {"-99999999999", -2147483648, -2147483648},
        {"1e3", 1, 1000},
        {"nan", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInteger(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(readTruncated(c.text), c.truncated) << '"' << c.text << '"';
    }
}

// As sscanf with "%d,%d,%d,%d": blanks before a number are skipped, a blank before a comma ends
// the list, and fields not supplied keep their values.
TEST(AttributeText, ReadsIntegerListsAsScanf) {
    struct Case {
        const char* text;
        int read;
        std::int32_t values[4];
    };
    const Case cases[] = {
        {"1,2,3,4", 4, {1, 2, 3, 4}},   {" 1, -2,  3,4tail", 4, {1, -2, 3, 4}},
        {"1 ,2,3,4", 1, {1, 9, 9, 9}},  {"5,6", 2, {5, 6, 9, 9}},
        {"", 0, {9, 9, 9, 9}},          {"1,,3,4", 1, {1, 9, 9, 9}},
        {"1,2,3,4,5", 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The 9s mark untouched fields: "5,6" returns 2 and must leave {5, 6, 9, 9}.
        std::int32_t values[4] = {9, 9, 9, 9};
        EXPECT_EQ(readIntegerList(c.text, values, 4), c.read) << '"' << c.text << '"';
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(values[i], c.values[i]) << '"' << c.text << "\" field " << i;
    }
}

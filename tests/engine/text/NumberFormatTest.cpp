/*
 * Checks the text made from floats and doubles, and the conversion between UTF-8 and code points.
 * Two settings are shared by the process, the fewPlaces switch and the numeric locale, and the
 * tests that change them set them to true and "C" before they end.
 */
#include <gtest/gtest.h>

#include "engine/text/NumberFormat.h"
#include "engine/text/Utf8.h"

#include <clocale>
#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

TEST(NumberFormatTest, GeneralFormatOfFloats) {
    struct Case {
        float value;
        const char* expected;
    };
    // Floats print with few digits, so 0.1f gives "0.1" and not its longer binary value. Exponent
    // form takes over somewhere above 16777216 and by 1e8, and for small values below 0.0001; its
    // exponent has a sign and at least two digits.
    const Case cases[] = {
        {150.0f, "150"}, {2.5f, "2.5"},    {0.1f, "0.1"},     {-3.0f, "-3"},         {0.0f, "0"},
        {1234567.0f, "1234567"},           {16777216.0f, "16777216"},                {1e8f, "1E+08"},
        {0.0001f, "0.0001"},               {0.00001f, "1E-05"}, {1.5e-7f, "1.5E-07"}, {10.25f, "10.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::General(c.value), c.expected) << c.value;
}

TEST(NumberFormatTest, FixedDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Halves round away from zero, so 2.5 gives "3" and -2.5 gives "-3". A carry may add a digit,
    // as 9.999 to "10.00", and a negative that rounds to zero loses its sign.
    const Case cases[] = {
        {75.456f, 2, "75.46"}, {12.5, 2, "12.50"}, {0.0, 2, "0.00"}, {0.005, 2, "0.01"},  {2.5, 0, "3"},
        {-2.5, 0, "-3"},       {9.999, 2, "10.00"}, {-0.001, 2, "0.00"}, {16.6667, 1, "16.7"}, {60.0, 0, "60"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.expected) << c.value;
}

// Printing a few places past the rounding digit gives what printing far enough to be exact does:
// random magnitudes, values next to every rounding boundary, exact halves, runs of nines and
// zeros, the smallest and largest doubles.
TEST(NumberFormatTest, FixedFromFewPlacesAsFromTheExactExpansion) {
    // Returns an empty string on agreement and both texts otherwise, so a failed assertion shows
    // the difference. The switch is left on afterwards.
    auto both = [](double value, int decimals) {
        NumberFormat::fewPlaces = true;
        const std::string quick = NumberFormat::Fixed(value, decimals);
        NumberFormat::fewPlaces = false;
        const std::string exact = NumberFormat::Fixed(value, decimals);
        NumberFormat::fewPlaces = true;
        return quick == exact ? std::string() : quick + " against " + exact;
    };
    std::vector<double> values = {0.0, 0.5, 2.25, 0.125, 1e-5, 0.9999999999999999, 9.9999999999999982, 1e20, 1e300,
                                  1.7976931348623157e308, 4.9406564584124654e-324, 2.2250738585072014e-308,
                                  0.1249999999999999999, 0.4999999999999999, 123456789.125, 5e-324 * 3};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(5);
    for (int i = 0; i < 5000; ++i) {
        const int scale = static_cast<int>(random() % 9);
        const double step = std::pow(10.0, -scale);
        // With scale 2 and a draw of 1234, step is 0.01 and at is 12.34, so the value pushed first
        // is about 12.345, the boundary for two decimals.
        const double at = static_cast<double>(random() % 100000) * step;
        values.push_back(at + step / 2);  // halfway between printed values, as near as a double gets
        // These two are the nearest doubles below and above the boundary, where a digit cut off
        // too early would flip the rounding.
        values.push_back(std::nextafter(at + step / 2, 0.0));
        values.push_back(std::nextafter(at + step / 2, 1e9));
        // The shift leaves 53 bits, which a double holds exactly; the exponent runs from -100 to
        // 19.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100));
    }
    for (double v : values)
        for (int decimals : {0, 1, 2, 3, 5, 8, 17, 30}) {
            ASSERT_EQ(both(v, decimals), "") << v << " to " << decimals;
            ASSERT_EQ(both(-v, decimals), "") << -v << " to " << decimals;
        }
}

TEST(NumberFormatTest, DecimalPointWhateverTheLocale) {
    // German uses a decimal comma. If the locale is not installed, setlocale returns null and
    // changes nothing, so the checks still run under the current locale.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(NumberFormat::General(2.5f), "2.5");
    EXPECT_EQ(NumberFormat::Fixed(75.456, 2), "75.46");
    std::setlocale(LC_NUMERIC, "C");
    if (!german) GTEST_LOG_(INFO) << "de_DE locale not installed; checked in the C locale only";
}

TEST(Utf8Test, DecodesEncodesAndRepairs) {
    // One character each of one, two, three and four bytes: ten bytes, but a Length of 4.
    const std::string text = "a\u00E9\u4E2D\U0001F95A";
    EXPECT_EQ(Utf8::Decode(text), std::u32string(U"a\u00E9\u4E2D\U0001F95A"));
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
    EXPECT_EQ(Utf8::Length(text), 4u);
    // The literal is split because the hex escape would otherwise take the b as another digit. The
    // bad byte becomes one U+FFFD and the b survives.
    EXPECT_EQ(Utf8::Decode("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
    // A three-byte sequence cut after two bytes yields one replacement, not one per byte.
    EXPECT_EQ(Utf8::Decode("\xE4\xB8"), std::u32string(U"\uFFFD"));
    std::string s = text;
    // Removes a whole character, here four bytes; the next two calls take three and then two.
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a\u00E9\u4E2D");
    Utf8::PopBack(s);
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a");
}

} // namespace

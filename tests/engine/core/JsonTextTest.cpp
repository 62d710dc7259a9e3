/*
 * Checks that JsonText turns unreadable text into an empty result with a message, that its number
 * readers return a value only for a number of the right kind within the given bounds, and that
 * MaskIdentifier hides most of an identifier.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Redact.h"
#include "engine/storage/JsonText.h"

using engine::JsonText;

TEST(JsonTextTest, RefusesDeepNestingAndEveryLibraryError) {
    EXPECT_TRUE(JsonText::Parse(std::string(64, '[') + std::string(64, ']')).has_value());
    std::string error;
    EXPECT_FALSE(JsonText::Parse(std::string(100000, '[') + std::string(100000, ']'), &error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
    // 1e400 is an out-of-range error in the library, not a parse error; both are "unreadable".
    for (const char* bad : {"{\"a\": 1e400}", "{\"a\":", "", "\xff"}) {
        // Cleared each time so that a message left by the previous input cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(JsonText::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(JsonTextTest, NumbersMustBeFiniteAndInRange) {
    const auto doc = *JsonText::Parse(R"({"f": 1e39, "n": -3.5, "i": 99999999999, "h": 1.5, "w": 7.0,
        "big": 1e20, "s": "7", "u": 18446744073709551615})");
    // 1e39 is finite as a double but lies above the bound passed here.
    EXPECT_FALSE(JsonText::Number(doc["f"], 0, 3.4e38));
    EXPECT_EQ(JsonText::Number(doc["n"], -10, 10), -3.5);
    EXPECT_FALSE(JsonText::Number(doc["n"], 0, 10));
    EXPECT_FALSE(JsonText::Number(doc["s"], 0, 10));
    EXPECT_FALSE(JsonText::Integer(doc["i"], 0, INT32_MAX));
    EXPECT_EQ(JsonText::Integer(doc["i"], 0, INT64_MAX), 99999999999);
    // A fraction is refused, while 7.0 below is accepted because its value is whole.
    EXPECT_FALSE(JsonText::Integer(doc["h"], 0, 10));
    EXPECT_EQ(JsonText::Integer(doc["w"], 0, 10), 7);
    EXPECT_FALSE(JsonText::Integer(doc["big"], 0, INT64_MAX));
    // This value is above INT64_MAX, so it must be refused and not wrap to a negative number.
    EXPECT_FALSE(JsonText::Integer(doc["u"], 0, INT64_MAX));
}

TEST(RedactTest, MaskShowsFourCharactersAndLengthOnly) {
    EXPECT_EQ(engine::MaskIdentifier("0123456789abcdef"), "0123***(16)");
    EXPECT_EQ(engine::MaskIdentifier("short"), "***(5)");
    EXPECT_EQ(engine::MaskIdentifier(""), "(empty)");
}

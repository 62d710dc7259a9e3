/*
 * Checks Sha256 against fixed digests for plain and keyed hashing, and checks the hex conversion
 * apart from any hashing, so a failure shows which of the two went wrong.
 */
#include "engine/storage/Sha256.h"

#include <gtest/gtest.h>

namespace {

TEST(Sha256Test, KnownDigests) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Multi-byte UTF-8 is hashed as its bytes.
        {"Grüße, 世界", "49837434716aa6f6917104cbba82bd5b8e82a970ddc5bfef7bcc45e3d6ea60b6"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Sha256::HexDigest(c.text), c.hex) << c.text;
}

TEST(Sha256Test, HmacKnownVector) {
    // The key comes first and the message second; swapping them would give another digest.
    EXPECT_EQ(engine::Sha256::HmacHex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Sha256Test, HexIsLowerCaseTwoDigitsPerByteInOrder) {
    // Starts all zero, so only the three bytes set below differ.
    engine::Sha256::Digest d{};
    d[0] = 0x0a;
    d[1] = 0xf0;
    d[31] = 0xff;
    const std::string hex = engine::Sha256::ToHex(d);
    ASSERT_EQ(hex.size(), 64u);
    // A byte below 0x10 keeps its leading zero: 0x0a gives "0a", without which later digits would
    // shift.
    EXPECT_EQ(hex.substr(0, 4), "0af0");
    EXPECT_EQ(hex.substr(62), "ff");
}

}  // namespace

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 and HMAC-SHA-256 of byte strings (game text is UTF-8, so a std::string is its bytes).
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Hash(std::string_view bytes);
    // The 32 digest bytes as 64 lower-case hexadecimal digits, in order.
    static std::string HexDigest(std::string_view bytes);
    static Digest Hmac(std::string_view key, std::string_view bytes);
    static std::string HmacHex(std::string_view key, std::string_view bytes);
    static std::string ToHex(const Digest& digest);
};

}  // namespace engine

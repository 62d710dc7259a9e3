/*
 * Computes SHA-256 and HMAC-SHA-256 through OpenSSL and writes digests as hex. The hex variants
 * pass the raw digest on to ToHex; a library failure is thrown as std::runtime_error, so callers
 * never receive a partial digest.
 */
#include "engine/storage/Sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

namespace engine {

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    Digest out{};
    // Owned by the unique_ptr, so the throw below frees it as well.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return out;
}

std::string Sha256::HexDigest(std::string_view bytes) { return ToHex(Hash(bytes)); }

Sha256::Digest Sha256::Hmac(std::string_view key, std::string_view bytes) {
    Digest out{};
    unsigned int length = 0;
    // HMAC returns null on failure; the length check confirms that all 32 bytes were written.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data(), &length) ||
        length != out.size()) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    return out;
}

std::string Sha256::HmacHex(std::string_view key, std::string_view bytes) { return ToHex(Hmac(key, bytes)); }

std::string Sha256::ToHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (std::uint8_t b : digest) {
        // High half first: 0x3f becomes "3f".
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0f]);
    }
    return hex;
}

}  // namespace engine

/*
 * Answers two questions about a release: whether a trusted key signed its digest, and whether its
 * address may be fetched. signed_by_developer turns the hexadecimal digest and the Base64
 * signature into bytes, then tries the keys of the given Trust until one verifies; a failure on
 * the way counts as unsigned. Nothing is kept between calls, so the outcome depends on the
 * arguments alone.
 */
#include "self_update/signature.h"

#include "base/base64.h"

#include <openssl/evp.h>

#include <memory>

namespace self_update {
namespace {

// The public half of the key the release builds are signed with; the private half never
// leaves the developer's signing machine.
constexpr PublicKey developer_key = {0x22, 0xa7, 0x78, 0x41, 0xa6, 0xa0, 0x9e, 0x8e, 0xce, 0x9a, 0x32,
                                     0x46, 0x54, 0x06, 0x9d, 0x18, 0xfc, 0xdd, 0xc9, 0x4d, 0x06, 0x0c,
                                     0x13, 0x5f, 0x61, 0x04, 0xe6, 0xa8, 0x12, 0x99, 0xd5, 0xad};

// Two digits make one byte, the first being its high half: "a7" gives 10 << 4 | 7 = 167. Another
// length or any other character gives nullopt.
std::optional<std::array<std::uint8_t, 32>> digest_bytes(const std::string& hex) {
    if (hex.size() != 64) return std::nullopt;
    std::array<std::uint8_t, 32> out{};
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < 32; ++i) {
        const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

bool verifies(const PublicKey& key, const std::array<std::uint8_t, 32>& message, const std::vector<std::uint8_t>& signature) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
    if (!pkey) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest type is named and the message goes in whole with
    // one call.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // OpenSSL answers 1 for a match and 0 or a negative number otherwise; a plain truth test would
    // take the negative ones for success.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

}  // namespace

Trust release_trust() { return Trust{{developer_key}, false}; }

bool signed_by_developer(const std::string& sha256_hex, const std::optional<std::string>& signature, const Trust& trust) {
    if (!signature) return false;
    const auto message = digest_bytes(sha256_hex);
    const auto bytes = base64::decode(*signature);
    if (!message || !bytes || bytes->size() != 64) return false;
    for (const auto& key : trust.keys)
        if (verifies(key, *message, *bytes)) return true;
    return false;
}

bool download_url_allowed(const std::string& url, const Trust& trust) {
    if (url.starts_with("https://") && url.size() > 8) return true;
    if (!trust.loopback_http) return false;
    // Each prefix ends in a colon or slash, so a host name that merely begins with localhost
    // doesn't match.
    for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.starts_with(loopback)) return true;
    return false;
}

}  // namespace self_update

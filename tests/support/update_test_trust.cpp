/*
 * Builds the tests' trust settings and makes Ed25519 signatures over digests given as hex. Both
 * signing functions share one routine and differ in the key alone: one is rebuilt from the fixed
 * seed, the other is generated anew on each call. Keys and contexts sit in unique_ptrs, so they
 * are released when a step throws.
 */
#include "support/update_test_trust.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace test_support {
namespace {

// The test key's private half: it signs the tests' releases and nothing else.
constexpr std::array<unsigned char, 32> test_seed = {0xfa, 0xec, 0x33, 0xc9, 0x6d, 0x6b, 0x04, 0xe6, 0x19, 0xfb, 0x8d,
                                                     0x1a, 0x0d, 0xe3, 0x07, 0xde, 0x99, 0xf8, 0xf5, 0x86, 0x4f, 0x49,
                                                     0x4e, 0x02, 0x57, 0x64, 0xa9, 0xf2, 0xad, 0x2a, 0xe3, 0xd3};
constexpr self_update::PublicKey test_public = {0x82, 0xa1, 0x9e, 0xa7, 0x6e, 0x4d, 0x0a, 0x06, 0x2a, 0x6e, 0xd4,
                                                0xc6, 0xdc, 0xcd, 0xb6, 0x16, 0xfb, 0xb3, 0x5e, 0x88, 0x40, 0x5a,
                                                0x9d, 0xba, 0xd5, 0xe3, 0xe2, 0xdc, 0x05, 0xe8, 0xe3, 0xf9};

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

std::string sign_with(EVP_PKEY* key, const std::string& hex) {
    std::array<unsigned char, 32> digest{};
    // Two digits make one byte: "1f" gives 0x1F. Longer text is cut at 32 bytes, shorter text
    // leaves the remaining bytes zero, and a pair such as "zz" makes stoi throw.
    for (std::size_t i = 0; i < 32 && 2 * i + 1 < hex.size(); ++i)
        digest[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, 64> signature{};
    std::size_t length = signature.size();
    // Ed25519 does its own hashing, so OpenSSL wants no digest named here and takes the message in
    // a single call. The message is the 32 raw bytes, not their hex text.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        throw std::runtime_error("signing failed");
    // 64 signature bytes become 88 base64 characters, and EVP_EncodeBlock adds a terminating zero,
    // so 89 of the 100 bytes are used. The returned count leaves the zero out.
    std::array<unsigned char, 100> text{};
    const int written = EVP_EncodeBlock(text.data(), signature.data(), static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(written));
}

}  // namespace

self_update::Trust update_test_trust() {
    auto trust = self_update::release_trust();
    // Appended, so the keys release_trust() gives stay in the list.
    trust.keys.push_back(test_public);
    trust.loopback_http = true;
    return trust;
}

std::string update_test_signature(const std::string& sha256_hex) {
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, test_seed.data(), test_seed.size()), &EVP_PKEY_free);
    return sign_with(key.get(), sha256_hex);
}

std::string update_foreign_signature(const std::string& sha256_hex) {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1)
        throw std::runtime_error("no key");
    Key key(made, &EVP_PKEY_free);
    return sign_with(key.get(), sha256_hex);
}

}  // namespace test_support

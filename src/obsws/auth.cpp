/*
 * Hashes the password with OpenSSL in two rounds through one stateless helper.
 */
#include "obsws/auth.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace obsws {
namespace {

std::string sha256_base64(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The 32-byte digest gives 4 * 11 = 44 characters; EVP_EncodeBlock also writes a NUL, which
    // lands on the string's own terminator.
    std::string out(4 * ((sizeof digest + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, sizeof digest);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string auth_string(const std::string& password, const std::string& salt, const std::string& challenge) {
    return sha256_base64(sha256_base64(password + salt) + challenge);
}

}  // namespace obsws

/*
 * Decodes Base64 with OpenSSL's block decoder, which writes three bytes for every four characters,
 * then cuts off what the padding added.
 */
#include "base64.h"

#include <openssl/evp.h>

namespace base64 {

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts the padding as zero bytes.
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // "QQ==" decodes to n = 3 with padding 2, leaving the single byte "A".
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

}  // namespace base64

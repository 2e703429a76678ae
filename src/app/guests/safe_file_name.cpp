/*
 * Cleans the text with lossy_text, copies it byte by byte with a dash for each refused character,
 * and trims last.
 */
#include "app/guests/safe_file_name.h"

#include "app/ui/labels.h"
#include "base/unicode_text.h"

namespace app {

std::string safe_file_name(std::string_view text) {
    const std::string clean = lossy_text(text);
    std::string out;
    out.reserve(clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // Unsigned, because a negative char from a multi-byte letter would pass the test for below
        // 0x20.
        const auto byte = static_cast<unsigned char>(clean[i]);
        if (byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos) {
            out += '-';
        } else if (byte == 0xC2 && i + 1 < clean.size() && static_cast<unsigned char>(clean[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(clean[i + 1]) <= 0x9F) {
            out += '-';  // U+0080 … U+009F
            // Skips the second byte, so the two-byte character gives one dash and leaves no stray
            // byte.
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return std::string(unicode_text::trim(out));
}

}  // namespace app

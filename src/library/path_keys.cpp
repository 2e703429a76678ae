/*
 * Turns paths into lists of components and builds on them the comparisons and the keys under which
 * files are stored. same_path, starts_with_components and relative_key all work on the result of
 * components, so they agree on what counts as the same path. Nothing here asks the disk: links and
 * ".." are not resolved.
 */
#include "library/path_keys.h"

#include "platform/files.h"
#include "base/unicode_text.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace library {

std::vector<std::string> components(const std::filesystem::path& path) {
    std::vector<std::string> out;
    const std::string& text = path.native();
    std::size_t i = 0;
    // Any number of leading slashes becomes one "/" component, which keeps "/a" apart from "a".
    if (!text.empty() && text[0] == '/') {
        out.emplace_back("/");
        while (i < text.size() && text[i] == '/') ++i;
    }
    while (i < text.size()) {
        std::size_t end = text.find('/', i);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(i, end - i);
        // "/a//b/./c/" gives "/", "a", "b", "c". In "./a" nothing precedes the ".", so it stays
        // and the path differs from "a".
        if (!piece.empty() && !(piece == "." && !out.empty())) out.push_back(files::lossy_text(piece));
        i = end;
        while (i < text.size() && text[i] == '/') ++i;
    }
    return out;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) { return components(a) == components(b); }

// Whole components are compared, so "/media2/x" is not below "/media". An empty folder has no
// components and leads every path.
bool starts_with_components(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto whole = components(path);
    const auto lead = components(folder);
    if (lead.size() > whole.size()) return false;
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (whole[i] != lead[i]) return false;
    return true;
}

std::optional<std::string> relative_key(const std::filesystem::path& folder, const std::filesystem::path& path) {
    // An empty folder would match every path, so it is refused here. Below "/m", the file
    // "/m/sub/a.mp4" gets the key "sub/a.mp4".
    if (folder.empty()) return std::nullopt;
    const auto whole = components(path);
    const auto lead = components(folder);
    if (lead.size() >= whole.size()) return std::nullopt;
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (whole[i] != lead[i]) return std::nullopt;
    std::string key;
    for (std::size_t i = lead.size(); i < whole.size(); ++i) {
        if (!key.empty()) key += '/';
        key += whole[i];
    }
    return key;
}

namespace {

// glibc's C.UTF-8 carries the Unicode simple case mappings.
locale_t case_mapping_locale() {
    // Made once and kept for the life of the process, without touching the process's own locale.
    // If it can't be made it is null, and lowercase then leaves characters beyond ASCII as they
    // are.
    static locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return made;
}

}  // namespace

std::string lowercase(const std::string& text) {
    const std::string clean = files::lossy_text(text);
    std::string out;
    out.reserve(clean.size());
    const locale_t locale = case_mapping_locale();
    for (std::size_t i = 0; i < clean.size();) {
        const auto byte = static_cast<unsigned char>(clean[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            ++i;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        char32_t c = byte & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
        // Each following byte adds six bits: É is C3 89, so 3 shifted by six plus 9 gives 201,
        // which lower-cases to 233, é. Reading ahead relies on lossy_text having replaced broken
        // sequences.
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
        i += length;
        // Handled apart because towlower_l can return only one character.
        if (c == 0x130) {  // İ lower-cases to i and a combining dot
            out += "i\xCC\x87";
            continue;
        }
        const auto lower = locale ? towlower_l(static_cast<wint_t>(c), locale) : static_cast<wint_t>(c);
        unicode_text::append_utf8(out, static_cast<char32_t>(lower));
    }
    return out;
}

}  // namespace library

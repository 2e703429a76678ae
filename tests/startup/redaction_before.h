#pragma once
// Redaction as it was before it became one pass, kept as the yardstick the new code must match
// byte for byte (known keys are passed in instead of read from the run's list).
#include "diagnostics/redact.h"
#include "diagnostics/stream_key_scrub.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace redaction_before {

using diagnostics::inference_token_prefix;
using diagnostics::redacted_text;
using diagnostics::scrubbed_key;

namespace {

inline bool ends_url(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == ')' || c == ']' || c == '}' || c == ',';
}

// "rtmp://host[:port]/app/rest" → "rtmp://host[:port]/app/••••••••"; the scheme is found
// without regard to case.
inline std::string mask_rtmp_paths(std::string text) {
    std::string lower(text.size(), '\0');
    std::transform(text.begin(), text.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string out;
    std::size_t cursor = 0;
    for (std::size_t at = lower.find("rtmp"); at != std::string::npos; at = lower.find("rtmp", at + 1)) {
        if (at < cursor) continue;
        std::size_t scheme_end = at + 4;
        if (scheme_end < lower.size() && lower[scheme_end] == 's') ++scheme_end;
        if (lower.compare(scheme_end, 3, "://") != 0) continue;
        std::size_t host = scheme_end + 3;
        std::size_t end = host;
        while (end < text.size() && !ends_url(text[end])) ++end;
        std::size_t app = text.find('/', host);
        if (app == std::string::npos || app >= end) continue;
        std::size_t rest = text.find('/', app + 1);
        if (rest == std::string::npos || rest >= end || rest + 1 >= end) continue;
        out.append(text, cursor, rest + 1 - cursor);
        out.append(scrubbed_key);
        cursor = end;
    }
    if (cursor == 0) return text;
    out.append(text, cursor);
    return out;
}


// Longest first, as the run's list orders them.
struct LongestFirst {
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    }
};

// Since then a key shorter than diagnostics::key_masked_inside_words counts only as a word of its own.
inline std::string scrub_stream_keys(std::string_view text, const std::set<std::string, LongestFirst>& keys) {
    std::string out(text);
    for (const auto& key : keys)
        for (std::size_t at = out.find(key); at != std::string::npos;) {
            const bool alone = key.size() >= diagnostics::key_masked_inside_words ||
                               ((at == 0 || !diagnostics::word_byte(out[at - 1])) &&
                                (at + key.size() == out.size() || !diagnostics::word_byte(out[at + key.size()])));
            if (!alone) {
                at = out.find(key, at + 1);
                continue;
            }
            out.replace(at, key.size(), scrubbed_key);
            at = out.find(key, at + scrubbed_key.size());
        }
    return mask_rtmp_paths(std::move(out));
}

}  // namespace
namespace {

constexpr std::array secret_keys{
    std::string_view{"authorization"}, std::string_view{"access_token"},
    std::string_view{"client_secret"}, std::string_view{"api_key"},
    std::string_view{"password"},      std::string_view{"passwd"},
    std::string_view{"apikey"},        std::string_view{"secret"},
    std::string_view{"token"},         std::string_view{"auth"},
    std::string_view{"api"},           std::string_view{"key"},
    std::string_view{"pwd"},           std::string_view{"kvn"},
    std::string_view{"streamkey"},
};

bool is_value_stop(char c) {
    switch (c) {
        case ' ': case '"': case '\'': case ',': case '&': case ')': case ']': case '}':
        case '\n': case '\r':
            return true;
        default:
            return false;
    }
}

bool is_user_stop(char c) {
    switch (c) {
        case '\n': case ' ': case '"': case '\'': case ')': case ',': case '/': case ':':
        case '\\': case ']':
            return true;
        default:
            return false;
    }
}

// Whether the character that ends just before `pos` is a letter or digit. Non-ASCII letters
// count as letters, so a key glued to "é" is not a key either.
bool alnum_before(std::string_view text, size_t pos) {
    if (pos == 0) return false;
    size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80) return std::isalnum(lead) != 0;
    // Multi-byte: decode and treat everything but the Latin-1 and general punctuation blocks
    // and the spaces as a letter or digit.
    char32_t cp = 0;
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra && start + k < pos; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[start + k]) & 0x3F);
    bool punctuation = (cp >= 0x80 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 ||
                       (cp >= 0x2000 && cp <= 0x206F) || cp == 0x3000 || cp == 0xFEFF;
    return !punctuation;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matches_at(std::string_view text, size_t pos, std::string_view key) {
    if (pos + key.size() > text.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (ascii_lower(text[pos + i]) != key[i]) return false;
    return true;
}

// Whether `pos` stands inside a member name that `quote` opened: going back from it, the first
// value stop character is that quote ("server_password" in JSON).
bool inside_quoted_name(std::string_view text, size_t pos, char quote) {
    while (pos > 0 && !is_value_stop(text[pos - 1])) --pos;
    return pos > 0 && text[pos - 1] == quote;
}

// Where the separator of a key occurrence at `pos` stands, when the occurrence counts: the
// key is not glued to a letter or digit before it, and after it (past the quote that closes a
// quoted member name holding it, then blanks) comes "=" or ":".
std::optional<size_t> separator_after_key(std::string_view text, size_t pos, size_t key_len) {
    if (alnum_before(text, pos)) return std::nullopt;
    size_t i = pos + key_len;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'') && inside_quoted_name(text, pos, text[i]))
        ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '=' || text[i] == ':')) return i;
    return std::nullopt;
}

// Letters a key can begin with, either case.
constexpr auto key_initials = [] {
    std::array<bool, 256> initials{};
    for (std::string_view key : secret_keys) {
        initials[static_cast<unsigned char>(key[0])] = true;
        initials[static_cast<unsigned char>(key[0] - 'a' + 'A')] = true;
    }
    return initials;
}();

constexpr auto ascii_alnum = [] {
    std::array<bool, 256> alnum{};
    for (int c = 0; c < 256; ++c)
        alnum[c] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alnum;
}();

// Whether a key may begin at `pos`, judged on two bytes: most positions of a text are passed
// over on this look alone (the whole rule is checked with the key).
bool may_begin_key(std::string_view text, size_t pos) {
    return key_initials[static_cast<unsigned char>(text[pos])] &&
           (pos == 0 || !ascii_alnum[static_cast<unsigned char>(text[pos - 1])]);
}

// The separator of the key that counts at `pos`, if one does. Of two keys that begin at one
// place at most one counts (the shorter is a prefix of the longer, so what follows it differs).
std::optional<size_t> key_separator_at(std::string_view text, size_t pos) {
    for (std::string_view key : secret_keys)
        if (matches_at(text, pos, key))
            if (auto separator = separator_after_key(text, pos, key.size())) return separator;
    return std::nullopt;
}

// The end of a value that starts at `pos`. A quoted value runs to its closing quote (escapes
// skipped), so JSON strings are masked whole; a bare value runs to the first stop character.
// Returns the masked range [begin, end).
std::pair<size_t, size_t> value_range(std::string_view text, size_t pos) {
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        char quote = text[pos];
        size_t i = pos + 1;
        while (i < text.size() && text[i] != quote && text[i] != '\n') {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            ++i;
        }
        return {pos + 1, std::min(i, text.size())};
    }
    if (pos < text.size() && (text[pos] == '{' || text[pos] == '[')) return {pos, pos};
    size_t end = pos;
    while (end < text.size() && !is_value_stop(text[end])) ++end;
    return {pos, end};
}

}  // namespace

inline std::string redact_after_marker(std::string_view text, std::string_view marker) {
    std::string out;
    out.reserve(text.size());
    size_t cursor = 0;
    while (true) {
        size_t pos = text.find(marker, cursor);
        if (pos == std::string_view::npos || marker.empty()) {
            out.append(text.substr(cursor));
            return out;
        }
        size_t after = pos + marker.size();
        out.append(text.substr(cursor, after - cursor));
        if (alnum_before(text, pos)) {
            cursor = after;
            continue;
        }
        size_t end = after;
        while (end < text.size() && !is_value_stop(text[end])) ++end;
        if (end > after) out.append(redacted_text);
        cursor = end;
    }
}

// One pass from left to right: the earliest key that counts is masked, and the search goes on
// after its value.
inline std::string redact_key_values(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t cursor = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        auto separator = may_begin_key(text, pos) ? key_separator_at(text, pos) : std::nullopt;
        if (!separator) {
            ++pos;
            continue;
        }
        size_t value = *separator + 1;
        while (value < text.size() && text[value] == ' ') ++value;
        out.append(text.substr(cursor, value - cursor));
        auto [begin, end] = value_range(text, value);
        out.append(text.substr(value, begin - value));
        if (end > begin) out.append(redacted_text);
        cursor = pos = end;
    }
    out.append(text.substr(cursor));
    return out;
}

inline std::string redact_secrets(std::string_view text, const std::set<std::string, LongestFirst>& keys) {
    // A marker pass copies the text only where its marker occurs; most texts have none.
    std::optional<std::string> marked;
    for (std::string_view marker : {std::string_view{"Bearer "}, inference_token_prefix}) {
        std::string_view current = marked ? std::string_view(*marked) : text;
        if (current.find(marker) != std::string_view::npos) marked = redact_after_marker(current, marker);
    }
    return scrub_stream_keys(redact_key_values(marked ? std::string_view(*marked) : text), keys);
}


}  // namespace redaction_before

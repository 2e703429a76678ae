#include "diagnostics/redact.h"

#include "diagnostics/byte_scan.h"
#include "diagnostics/stream_key_scrub.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace diagnostics {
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

constexpr auto ascii_alnum = [] {
    std::array<bool, 256> alnum{};
    for (int c = 0; c < 256; ++c)
        alnum[c] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alnum;
}();

// Whether the character that ends just before `pos` is a letter or digit. Non-ASCII letters
// count as letters, so a key glued to "é" is not a key either.
bool alnum_before(std::string_view text, size_t pos) {
    if (pos == 0) return false;
    size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80) return ascii_alnum[lead];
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

// For each lower-case final letter, the keys (bits by their place in secret_keys) that end with it.
constexpr auto keys_by_final = [] {
    std::array<std::uint16_t, 256> keys{};
    for (std::size_t i = 0; i < secret_keys.size(); ++i)
        keys[static_cast<unsigned char>(secret_keys[i].back())] |= static_cast<std::uint16_t>(1u << i);
    return keys;
}();
static_assert(secret_keys.size() <= 16);

// Where the key that counts with the separator at `separator` begins, at or after `from`: a key
// counts only with "=" or ":" after it (past blanks and the quote that closes its member name), so
// the text is searched for those and each is read back. Of the keys that end there, the one
// beginning first counts (a reading from left to right meets it first).
std::optional<size_t> key_before(std::string_view text, size_t separator, size_t from) {
    size_t end = separator;
    while (end > from && text[end - 1] == ' ') --end;
    if (end > from && (text[end - 1] == '"' || text[end - 1] == '\'')) --end;
    if (end <= from) return std::nullopt;
    std::optional<size_t> first;
    for (unsigned keys = keys_by_final[static_cast<unsigned char>(ascii_lower(text[end - 1]))]; keys != 0;
         keys &= keys - 1) {
        const std::string_view key = secret_keys[static_cast<std::size_t>(std::countr_zero(keys))];
        if (end - from < key.size()) continue;
        const size_t pos = end - key.size();
        if (first && pos >= *first) continue;
        if (matches_at(text, pos, key) && separator_after_key(text, pos, key.size()) == separator) first = pos;
    }
    return first;
}

// The text with the values of its secret keys masked, or none when no key counts (then no copy
// is made). The masked ranges are found first and the text copied once, around them.
std::optional<std::string> masked_key_values(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> masked;
    size_t cursor = 0;
    TwoByteScan separators(text, ':', '=');
    for (size_t at = separators.next(0); at != std::string_view::npos; at = separators.next(std::max(at + 1, cursor))) {
        if (!key_before(text, at, cursor)) continue;
        size_t value = at + 1;
        while (value < text.size() && text[value] == ' ') ++value;
        auto [begin, end] = value_range(text, value);
        if (end > begin) masked.emplace_back(begin, end);
        cursor = end;
    }
    if (masked.empty()) return std::nullopt;
    size_t size = text.size();
    for (const auto& [begin, end] : masked) size = size - (end - begin) + redacted_text.size();
    std::string out;
    out.resize_and_overwrite(size, [&](char* to, size_t) {
        size_t from = 0;
        for (const auto& [begin, end] : masked) {
            to = std::copy(text.data() + from, text.data() + begin, to);
            to = std::copy(redacted_text.begin(), redacted_text.end(), to);
            from = end;
        }
        std::copy(text.data() + from, text.data() + text.size(), to);
        return size;
    });
    return out;
}

// A byte that can belong to a file or user name: ASCII letters and digits, and every byte of a
// multi-byte character.
bool name_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || ascii_alnum[b];
}

// What may stand right before a home folder that is a path of its own, not the tail of another.
bool path_byte(char c) { return name_byte(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~'; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text with `part` replaced by `mask` wherever `counts(pos)` holds for the occurrence at pos.
template <class Counts>
std::string replace_where(std::string_view text, std::string_view part, std::string_view mask, Counts counts) {
    std::string out;
    size_t cursor = 0;
    for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1)) {
        if (pos < cursor || !counts(pos)) continue;
        out.append(text.substr(cursor, pos - cursor));
        out.append(mask);
        cursor = pos + part.size();
    }
    out.append(text.substr(cursor));
    return out;
}

// Whether the occurrence at [pos, end) stands inside a word that holds a "/" or "\\".
bool inside_path(std::string_view text, size_t pos, size_t end) {
    size_t begin = pos;
    while (begin > 0 && !is_blank(text[begin - 1])) --begin;
    size_t stop = end;
    while (stop < text.size() && !is_blank(text[stop])) ++stop;
    return text.substr(begin, stop - begin).find_first_of("/\\") != std::string_view::npos;
}

// Whether the occurrence at [pos, end) is already a mask ("<user>", "<home>", "<redacted>").
bool inside_mask(std::string_view text, size_t pos, size_t end) {
    return pos > 0 && text[pos - 1] == '<' && end < text.size() && text[end] == '>';
}

void add_once(std::vector<std::string>& list, const char* value) {
    if (!value || !*value) return;
    std::string text(value);
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

}  // namespace

ThisUser this_user() {
    ThisUser user;
    const passwd* account = getpwuid(getuid());
    add_once(user.homes, std::getenv("HOME"));
    if (account) add_once(user.homes, account->pw_dir);
    add_once(user.names, std::getenv("USER"));
    add_once(user.names, std::getenv("LOGNAME"));
    if (account) add_once(user.names, account->pw_name);
    for (auto& home : user.homes)
        while (home.size() > 1 && home.back() == '/') home.pop_back();
    // The longer first, so a home inside another is masked whole.
    std::ranges::sort(user.homes, [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return user;
}

std::string mask_user(std::string_view text, const ThisUser& user) {
    std::string current(text);
    for (const auto& home : user.homes) {
        if (home.size() < 2 || home.front() != '/') continue;  // "/" is everybody's
        current = replace_where(current, home, home_text, [&](size_t pos) {
            const size_t end = pos + home.size();
            const bool starts = pos == 0 || !path_byte(current[pos - 1]);
            const bool ends = end == current.size() || current[end] == '/' || !path_byte(current[end]);
            return starts && ends;
        });
    }
    for (const auto& name : user.names) {
        if (name.empty()) continue;
        current = replace_where(current, name, user_text, [&](size_t pos) {
            const size_t end = pos + name.size();
            const bool alone = (pos == 0 || !name_byte(current[pos - 1])) && (end == current.size() || !name_byte(current[end]));
            return alone && !inside_mask(current, pos, end) && inside_path(current, pos, end);
        });
    }
    return current;
}

std::string redact_after_marker(std::string_view text, std::string_view marker) {
    std::string out;
    out.reserve(text.size());
    size_t cursor = 0;
    while (true) {
        size_t pos = find_part(text, marker, cursor);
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
std::string redact_key_values(std::string_view text) {
    auto masked = masked_key_values(text);
    return masked ? std::move(*masked) : std::string(text);
}

std::string redact_secrets(std::string_view text) {
    // Each step copies the text only where it makes a mark; most texts get none.
    std::optional<std::string> marked;
    for (std::string_view marker : {std::string_view{"Bearer "}, inference_token_prefix}) {
        std::string_view current = marked ? std::string_view(*marked) : text;
        if (find_part(current, marker) != std::string_view::npos) marked = redact_after_marker(current, marker);
    }
    auto keyed = masked_key_values(marked ? std::string_view(*marked) : text);
    auto scrubbed = scrubbed_stream_keys(keyed ? std::string_view(*keyed) : marked ? std::string_view(*marked) : text);
    if (scrubbed) return std::move(*scrubbed);
    if (keyed) return std::move(*keyed);
    if (marked) return std::move(*marked);
    return std::string(text);
}

std::string redact(std::string_view text) {
    std::string current(text);
    for (std::string_view prefix : {std::string_view{"/Users/"}, std::string_view{"/home/"},
                                    std::string_view{"C:\\Users\\"}, std::string_view{"c:\\users\\"}}) {
        std::string out;
        size_t cursor = 0;
        while (true) {
            size_t pos = current.find(prefix, cursor);
            if (pos == std::string::npos) break;
            size_t name = pos + prefix.size();
            size_t end = name;
            while (end < current.size() && !is_user_stop(current[end])) ++end;
            out.append(current, cursor, name - cursor);
            if (end > name) out.append(user_text);
            cursor = end;
        }
        out.append(current, cursor);
        current = std::move(out);
    }
    return redact_secrets(mask_user(current, this_user()));
}

}  // namespace diagnostics

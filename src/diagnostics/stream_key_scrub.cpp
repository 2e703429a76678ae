#include "diagnostics/stream_key_scrub.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace diagnostics {

namespace {

std::mutex& keys_lock() {
    static std::mutex lock;
    return lock;
}

// Longest first, so a key that contains a shorter one is masked whole.
struct LongestFirst {
    bool operator()(const std::string& a, const std::string& b) const {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    }
};

std::set<std::string, LongestFirst>& known_keys() {
    static std::set<std::string, LongestFirst> keys;
    return keys;
}

bool ends_url(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == ')' || c == ']' || c == '}' || c == ',';
}

// Letters compared without regard to case, everything else as it is; no lower-cased copy.
bool folded_equal(char c, char lower) {
    return c == lower || (lower >= 'a' && lower <= 'z' && c == static_cast<char>(lower - 'a' + 'A'));
}

std::size_t find_rtmp(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at + 4 <= text.size(); ++at)
        if (folded_equal(text[at], 'r') && folded_equal(text[at + 1], 't') && folded_equal(text[at + 2], 'm') &&
            folded_equal(text[at + 3], 'p'))
            return at;
    return std::string_view::npos;
}

// "rtmp://host[:port]/app/rest" → "rtmp://host[:port]/app/••••••••"; the scheme is found
// without regard to case. None when no address has such a path.
std::optional<std::string> mask_rtmp_paths(std::string_view text) {
    std::string out;
    std::size_t cursor = 0;
    for (std::size_t at = find_rtmp(text, 0); at != std::string_view::npos; at = find_rtmp(text, at + 1)) {
        if (at < cursor) continue;
        std::size_t scheme_end = at + 4;
        if (scheme_end < text.size() && folded_equal(text[scheme_end], 's')) ++scheme_end;
        if (text.substr(std::min(scheme_end, text.size()), 3) != "://") continue;
        std::size_t host = scheme_end + 3;
        std::size_t end = host;
        while (end < text.size() && !ends_url(text[end])) ++end;
        std::size_t app = text.find('/', host);
        if (app == std::string_view::npos || app >= end) continue;
        std::size_t rest = text.find('/', app + 1);
        if (rest == std::string_view::npos || rest >= end || rest + 1 >= end) continue;
        out.append(text, cursor, rest + 1 - cursor);
        out.append(scrubbed_key);
        cursor = end;
    }
    if (cursor == 0) return std::nullopt;
    out.append(text, cursor);
    return out;
}

}  // namespace

void note_stream_key(std::string_view key) {
    if (key.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    std::lock_guard guard(keys_lock());
    known_keys().emplace(key);
}

std::optional<std::string> scrubbed_stream_keys(std::string_view text) {
    // The text is copied only once a key occurs in it.
    std::optional<std::string> out;
    {
        std::lock_guard guard(keys_lock());
        for (const auto& key : known_keys()) {
            if (!out) {
                if (text.find(key) == std::string_view::npos) continue;
                out.emplace(text);
            }
            for (std::size_t at = out->find(key); at != std::string::npos; at = out->find(key, at + scrubbed_key.size()))
                out->replace(at, key.size(), scrubbed_key);
        }
    }
    if (auto masked = mask_rtmp_paths(out ? std::string_view(*out) : text)) return masked;
    return out;
}

std::string scrub_stream_keys(std::string_view text) {
    auto scrubbed = scrubbed_stream_keys(text);
    return scrubbed ? std::move(*scrubbed) : std::string(text);
}

}  // namespace diagnostics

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

// "rtmp://host[:port]/app/rest" → "rtmp://host[:port]/app/••••••••"; the scheme is found
// without regard to case.
std::string mask_rtmp_paths(std::string text) {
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

}  // namespace

void note_stream_key(std::string_view key) {
    if (key.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    std::lock_guard guard(keys_lock());
    known_keys().emplace(key);
}

std::string scrub_stream_keys(std::string_view text) {
    std::string out(text);
    {
        std::lock_guard guard(keys_lock());
        for (const auto& key : known_keys()) {
            for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + scrubbed_key.size()))
                out.replace(at, key.size(), scrubbed_key);
        }
    }
    return mask_rtmp_paths(std::move(out));
}

}  // namespace diagnostics

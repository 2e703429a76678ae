#include "diagnostics/stream_key_scrub.h"

#include "diagnostics/byte_scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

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

// The characters that end an address, as a table: every byte of an address is looked up.
constexpr auto url_ends = [] {
    std::array<bool, 256> ends{};
    for (unsigned char c : std::string_view(" \t\r\n\"'<>)]},")) ends[c] = true;
    return ends;
}();

bool ends_url(char c) { return url_ends[static_cast<unsigned char>(c)]; }

// Letters compared without regard to case, everything else as it is; no lower-cased copy.
bool folded_equal(char c, char lower) {
    return c == lower || (lower >= 'a' && lower <= 'z' && c == static_cast<char>(lower - 'a' + 'A'));
}

bool folded_at(std::string_view text, std::size_t at, std::string_view lower) {
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (!folded_equal(text[at + i], lower[i])) return false;
    return true;
}

// Whether an "rtmp" or "rtmps" scheme (any case) that begins at or after `from` ends at the "://"
// at `slashes`.
bool rtmp_scheme_before(std::string_view text, std::size_t slashes, std::size_t from) {
    return (slashes >= from + 4 && folded_at(text, slashes - 4, "rtmp")) ||
           (slashes >= from + 5 && folded_at(text, slashes - 5, "rtmps"));
}

// "rtmp://host[:port]/app/rest" → "rtmp://host[:port]/app/••••••••"; the scheme is found
// without regard to case. None when no address has such a path. The addresses are found from
// their "://", which is rare, rather than byte by byte, and each "://" is looked at once.
std::optional<std::string> mask_rtmp_paths(std::string_view text) {
    std::string out;
    std::size_t cursor = 0;
    for (std::size_t slashes = find_part(text, "://"); slashes != std::string_view::npos;
         slashes = find_part(text, "://", std::max(slashes + 3, cursor))) {
        if (!rtmp_scheme_before(text, slashes, cursor)) continue;
        const std::size_t host = slashes + 3;
        std::size_t end = host;
        while (end < text.size() && !ends_url(text[end])) ++end;
        // Looked for within the address only: the next line's address is no part of this one. An
        // address is short, so byte by byte rather than through a call for each.
        const char* const address_end = text.data() + end;
        const char* const app = std::find(text.data() + host, address_end, '/');
        if (app == address_end) continue;
        const auto rest = static_cast<std::size_t>(std::find(app + 1, address_end, '/') - text.data());
        if (rest + 1 >= end) continue;  // no second "/", or nothing after it
        out.append(text, cursor, rest + 1 - cursor);
        out.append(scrubbed_key);
        cursor = end;
    }
    if (cursor == 0) return std::nullopt;
    out.append(text, cursor);
    return out;
}

// Whether the occurrence of `key` at `at` counts: a long key always, a short one only as a word
// of its own.
bool key_counts_at(std::string_view text, std::size_t at, std::size_t size) {
    if (size >= key_masked_inside_words) return true;
    const bool free_before = at == 0 || !word_byte(text[at - 1]);
    const bool free_after = at + size >= text.size() || !word_byte(text[at + size]);
    return free_before && free_after;
}

}  // namespace

void note_stream_key(std::string_view key) {
    if (key.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    std::lock_guard guard(keys_lock());
    known_keys().emplace(key);
}

bool word_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) != 0 || c == '_';
}

std::optional<std::string> scrubbed_stream_keys(std::string_view text) {
    // The places to mask, judged on the text as it came, longest key first; the text is copied
    // only once a key counts in it.
    std::vector<std::pair<std::size_t, std::size_t>> marks;
    {
        std::lock_guard guard(keys_lock());
        for (const auto& key : known_keys())
            for (std::size_t at = find_part(text, key); at != std::string_view::npos; at = find_part(text, key, at + 1)) {
                const std::size_t end = at + key.size();
                const bool overlaps = std::any_of(marks.begin(), marks.end(),
                                                  [&](const auto& m) { return at < m.second && m.first < end; });
                if (overlaps || !key_counts_at(text, at, key.size())) continue;
                marks.emplace_back(at, end);
                at = end - 1;
            }
    }
    std::optional<std::string> out;
    if (!marks.empty()) {
        std::sort(marks.begin(), marks.end());
        out.emplace();
        std::size_t cursor = 0;
        for (const auto& [begin, end] : marks) {
            out->append(text, cursor, begin - cursor);
            out->append(scrubbed_key);
            cursor = end;
        }
        out->append(text, cursor);
    }
    if (auto masked = mask_rtmp_paths(out ? std::string_view(*out) : text)) return masked;
    return out;
}

std::string scrub_stream_keys(std::string_view text) {
    auto scrubbed = scrubbed_stream_keys(text);
    return scrubbed ? std::move(*scrubbed) : std::string(text);
}

}  // namespace diagnostics

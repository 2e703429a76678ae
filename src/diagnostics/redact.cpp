#include "diagnostics/redact.h"

#include "diagnostics/byte_scan.h"
#include "diagnostics/stream_key_scrub.h"

#include <pwd.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace diagnostics {
namespace {

// Longest first: of the keys that end at one place, the longest begins first.
constexpr std::array secret_keys{
    std::string_view{"authorization"}, std::string_view{"client_secret"},
    std::string_view{"access_token"},  std::string_view{"streamkey"},
    std::string_view{"password"},      std::string_view{"api_key"},
    std::string_view{"passwd"},        std::string_view{"apikey"},
    std::string_view{"secret"},        std::string_view{"token"},
    std::string_view{"auth"},          std::string_view{"api"},
    std::string_view{"key"},           std::string_view{"pwd"},
    std::string_view{"kvn"},
};
static_assert(std::ranges::is_sorted(secret_keys, [](auto a, auto b) { return a.size() > b.size(); }));

// As a table: member names and values are walked byte by byte.
constexpr auto value_stops = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : std::string_view(" \"',&)]}\n\r")) stops[c] = true;
    return stops;
}();

bool is_value_stop(char c) { return value_stops[static_cast<unsigned char>(c)]; }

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

// Whether the character that ends just before `pos` is a letter or digit, when it is not ASCII:
// everything but the Latin-1 and general punctuation blocks and the spaces counts as a letter.
bool alnum_before_beyond_ascii(std::string_view text, size_t pos) {
    size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80) return ascii_alnum[lead];  // a stray continuation byte after ASCII
    char32_t cp = 0;
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra && start + k < pos; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[start + k]) & 0x3F);
    bool punctuation = (cp >= 0x80 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 ||
                       (cp >= 0x2000 && cp <= 0x206F) || cp == 0x3000 || cp == 0xFEFF;
    return !punctuation;
}

// Whether the character that ends just before `pos` is a letter or digit. Non-ASCII letters
// count as letters, so a key glued to "é" is not a key either. Asked for every key found, so the
// ASCII case is answered here.
inline bool alnum_before(std::string_view text, size_t pos) {
    if (pos == 0) return false;
    const auto last = static_cast<unsigned char>(text[pos - 1]);
    return last < 0x80 ? ascii_alnum[last] : alnum_before_beyond_ascii(text, pos);
}

char key_letter_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char key_letter_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool matches_at(std::string_view text, size_t pos, std::string_view key) {
    if (pos + key.size() > text.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (key_letter_lower(text[pos + i]) != key[i]) return false;
    return true;
}

// Whether `pos` stands inside a member name that `quote` opened: going back from it, the first
// value stop character is that quote ("server_password" in JSON).
bool inside_quoted_name(std::string_view text, size_t pos, char quote) {
    while (pos > 0 && !is_value_stop(text[pos - 1])) --pos;
    return pos > 0 && text[pos - 1] == quote;
}

// The end of a value that starts at `pos`. A quoted value runs to its closing quote (escapes
// skipped), so JSON strings are masked whole; a bare value runs to the first stop character.
// Returns the masked range [begin, end).
std::pair<size_t, size_t> value_range(std::string_view text, size_t pos) {
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        char quote = text[pos];
        size_t i = pos + 1;
#if defined(__SSE2__)
        // 16 places a step to the closing quote, a line's end or an escape.
        const __m128i quotes = _mm_set1_epi8(quote), ends = _mm_set1_epi8('\n'), escapes = _mm_set1_epi8('\\');
        while (i + 16 <= text.size()) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, ends)), _mm_cmpeq_epi8(bytes, escapes))));
            if (stops == 0) {
                i += 16;
                continue;
            }
            i += static_cast<size_t>(std::countr_zero(stops));
            if (text[i] != '\\') return {pos + 1, i};
            i = std::min(i + 2, text.size());
        }
#endif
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

// The keys (bits by their place in secret_keys) by their last two bytes, each folded to five
// bits (letters in either case alike): a place that no key ends like is passed over at once.
// Other bytes may share a slot; a key found there is still compared in full.
constexpr std::size_t tail_slot(char before_last, char last) {
    return (static_cast<std::size_t>(static_cast<unsigned char>(before_last)) & 0x1F) << 5 |
           (static_cast<std::size_t>(static_cast<unsigned char>(last)) & 0x1F);
}
constexpr auto keys_by_tail = [] {
    std::array<std::uint16_t, 1024> keys{};
    for (std::size_t i = 0; i < secret_keys.size(); ++i) {
        const auto key = secret_keys[i];
        keys[tail_slot(key[key.size() - 2], key.back())] |= static_cast<std::uint16_t>(1u << i);
    }
    return keys;
}();
static_assert(secret_keys.size() <= 16);
static_assert(std::ranges::all_of(secret_keys, [](std::string_view key) { return key.size() >= 3; }));

// Each key's last eight bytes (all of a shorter one) as a word that ends where the key ends, with
// 0x20 set in every byte: a text's word with the same bits set matches it wherever the key's
// letters stand in either case. Only a key that passes is compared byte by byte.
struct KeyTail {
    std::uint64_t bits = 0, mask = 0;
    std::size_t size = 0;  // the key's, beside its word: read together
    bool exact = false;    // the word's match is the key's: letters only, eight at most
};
constexpr std::uint64_t folded = 0x2020202020202020u;
constexpr auto key_tails = [] {
    std::array<KeyTail, secret_keys.size()> tails{};
    for (std::size_t k = 0; k < secret_keys.size(); ++k) {
        const auto key = secret_keys[k];
        const std::size_t n = std::min<std::size_t>(key.size(), 8);
        for (std::size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(key[key.size() - 1 - i]) | 0x20);
            tails[k].bits |= byte << (8 * (7 - i));
            tails[k].mask |= std::uint64_t{0xFF} << (8 * (7 - i));
        }
        tails[k].size = key.size();
        tails[k].exact = key.size() <= 8 && std::ranges::all_of(key, [](char c) { return c >= 'a' && c <= 'z'; });
    }
    return tails;
}();

// The eight bytes before `end` as a little-endian word (the byte before `end` the highest), with
// 0x20 set in each; `end` is at least 8.
std::uint64_t folded_word_before(std::string_view text, size_t end) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + end - 8, 8);
    return word | folded;
}

// The final letters of the keys: a separator counts only after one of them (past blanks and a
// closing quote), so only such separators are read back.
constexpr std::size_t final_count = [] {
    std::size_t n = 0;
    for (std::size_t k = 0; k < secret_keys.size(); ++k) {
        bool seen = false;
        for (std::size_t j = 0; j < k; ++j) seen = seen || secret_keys[j].back() == secret_keys[k].back();
        n += seen ? 0 : 1;
    }
    return n;
}();
constexpr auto key_finals = [] {
    std::array<char, final_count> finals{};
    std::size_t n = 0;
    for (auto key : secret_keys)
        if (std::find(finals.begin(), finals.begin() + static_cast<std::ptrdiff_t>(n), key.back()) ==
            finals.begin() + static_cast<std::ptrdiff_t>(n))
            finals[n++] = key.back();
    return finals;
}();

// The bytes a key can end with, in either case.
constexpr auto final_letter_bytes = [] {
    std::array<bool, 256> finals{};
    for (char lower : key_finals) {
        finals[static_cast<unsigned char>(lower)] = true;
        finals[static_cast<unsigned char>(lower - 'a' + 'A')] = true;
    }
    return finals;
}();
static_assert(std::ranges::all_of(key_finals, [](char c) { return c >= 'a' && c <= 'z'; }));

// The bytes a separator may follow at once where it ends a key: a final letter or a blank.
constexpr auto key_end_bytes = [] {
    auto ends = final_letter_bytes;
    ends[' '] = true;
    return ends;
}();

// Whether the separator at `i` (":" or "=") may end a key: after a key's final letter (either
// case), after a blank, or after a quote that such a letter precedes. Without branches: which
// way it goes follows the text and can't be foreseen.
bool separator_may_end_key(std::string_view text, size_t i) {
    if (i == 0) return false;
    const auto before = static_cast<unsigned char>(text[i - 1]);
    const auto two_before = i >= 2 ? static_cast<unsigned char>(text[i - 2]) : 0;
    const bool quote = before == '"' || before == '\'';
    return key_end_bytes[before] | (quote & final_letter_bytes[two_before]);
}

#if defined(__x86_64__)
// The same 32 places a step, where the processor has AVX2.
__attribute__((target("avx2"))) std::uint64_t block_separators_avx2(const char* at) {
    std::uint64_t marks = 0;
    for (size_t k = 0; k < 64; k += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k));
        const __m256i separators =
            _mm256_or_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8(':')), _mm256_cmpeq_epi8(here, _mm256_set1_epi8('=')));
        marks |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(separators))) << k;
    }
    return marks;
}
#endif

#if defined(__x86_64__)
// The keys' last two bytes as bits of half-byte tables, for a look at 32 places a step: each final
// letter has a bit, set in the tables of its own low and high half-bytes and in those of the bytes
// that stand before it in a key. A pair of bytes that shares a bit may end a key; a few pairs no key
// ends with share one too ("un" as "vn"), so each place found is still read back, but no pair that a
// key ends with is missed.
struct HalfByteTables {
    std::array<std::uint8_t, 16> low{}, high{};
    constexpr void mark(char c, std::uint8_t bit) {
        for (char either : {c, key_letter_upper(c)}) {
            low[static_cast<unsigned char>(either) & 0x0F] |= bit;
            high[static_cast<unsigned char>(either) >> 4] |= bit;
        }
    }
};
constexpr auto tail_tables = [] {
    std::array<HalfByteTables, 2> tables{};  // the last bytes', and the bytes' before them
    for (auto key : secret_keys) {
        const auto final = std::find(key_finals.begin(), key_finals.end(), key.back()) - key_finals.begin();
        const auto bit = static_cast<std::uint8_t>(1u << final);
        tables[0].mark(key.back(), bit);
        tables[1].mark(key[key.size() - 2], bit);
    }
    return tables;
}();
static_assert(final_count <= 8, "a bit for each final letter");
static_assert(std::ranges::all_of(secret_keys, [](std::string_view key) {
    return std::ranges::all_of(key, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}));

// Whether the two bytes that end at `end` (inclusive) may be a key's last two.
bool pair_may_end_key(std::string_view text, size_t end) {
    return keys_by_tail[tail_slot(text[end - 1], text[end])] != 0;
}

__attribute__((target("avx2"))) inline __m256i both_lanes(const std::array<std::uint8_t, 16>& table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

// Each byte's bits in `tables`: those its low and its high half-byte both have.
__attribute__((target("avx2"))) inline __m256i looked_up(__m256i bytes, const HalfByteTables& tables) {
    const __m256i low_half = _mm256_set1_epi8(0x0F);
    const __m256i lows = _mm256_and_si256(bytes, low_half);
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low_half);
    return _mm256_and_si256(_mm256_shuffle_epi8(both_lanes(tables.low), lows),
                            _mm256_shuffle_epi8(both_lanes(tables.high), highs));
}

// The marks of 32 places as bits `k` on of a block's word.
__attribute__((target("avx2"))) inline std::uint64_t movemask_at(__m256i marks, size_t k) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(marks))) << k;
}

// The separators that may end a key in `blocks` blocks of 64 places from `at`, found together with
// what stands before them where the processor has AVX2, so that no separator is read back one by
// one: `marks` gets a word for each block. The two bytes before `at` are read (it is not a text's
// first block); `tail_before` tells whether the pair that ends two places before it may end a key.
__attribute__((target("avx2"))) void key_separators_avx2(const char* at, size_t blocks, bool tail_before,
                                                          std::uint64_t* marks) {
    const __m256i none = _mm256_setzero_si256();
    for (size_t block = 0; block < blocks; ++block, at += 64) {
        // Bit k of each but `separators` judges the place before separator k.
        std::uint64_t separators = 0, blanks = 0, quotes = 0, tails = 0;
        for (size_t k = 0; k < 64; k += 32) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k));
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k - 1));
            const __m256i two_before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k - 2));
            separators |= movemask_at(_mm256_or_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8(':')),
                                                      _mm256_cmpeq_epi8(here, _mm256_set1_epi8('='))), k);
            blanks |= movemask_at(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(' ')), k);
            quotes |= movemask_at(_mm256_or_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8('"')),
                                                  _mm256_cmpeq_epi8(before, _mm256_set1_epi8('\''))), k);
            const __m256i shared =
                _mm256_and_si256(looked_up(before, tail_tables[0]), looked_up(two_before, tail_tables[1]));
            tails |= movemask_at(_mm256_cmpeq_epi8(shared, none), k);
        }
        tails = ~tails;
        marks[block] = separators & (blanks | tails | (quotes & (tails << 1 | std::uint64_t{tail_before})));
        tail_before = (tails >> 63) != 0;
    }
}
#endif

#if defined(__SSE2__)
// The ":" and "=" of the 64 places from `at`, 16 places a step.
std::uint64_t block_separators(const char* at) {
#if defined(__x86_64__)
    if (has_avx2()) return block_separators_avx2(at);
#endif
    std::uint64_t marks = 0;
    for (size_t k = 0; k < 64; k += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
        const __m128i separators =
            _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(':')), _mm_cmpeq_epi8(here, _mm_set1_epi8('=')));
        marks |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(separators))) << k;
    }
    return marks;
}
#endif

// The separators that may end a key (separator_may_end_key), one after another from left to right, judged
// 64 places a block: most of a JSON text's ":" follow member names no key ends like. The blocks are
// marked a stretch of them at a time, so that the marking's tables and constants are made ready once
// a stretch rather than once a block.
class KeySeparatorScan {
public:
    explicit KeySeparatorScan(std::string_view text) : text_(text) {}
    // The first at or after `from`; npos when none is left.
    size_t next(size_t from) {
        while (from < text_.size()) {
            if (from < stretch_ || from - stretch_ >= stretch_bytes) load(from & ~(stretch_bytes - 1));
            const size_t at = from - stretch_;
            const std::uint64_t left = marks_[at / block_bytes] >> (at % block_bytes);
            if (left != 0) return from + static_cast<size_t>(std::countr_zero(left));
            from = (from | (block_bytes - 1)) + 1;
        }
        return std::string_view::npos;
    }

private:
    static constexpr size_t block_bytes = 64;
    static constexpr size_t stretch_blocks = 64;
    static constexpr size_t stretch_bytes = stretch_blocks * block_bytes;

    void load(size_t stretch) {
        stretch_ = stretch;
        const size_t end = std::min(text_.size(), stretch + stretch_bytes);
        const size_t blocks = (end - stretch + block_bytes - 1) / block_bytes, whole = (end - stretch) / block_bytes;
        size_t block = 0;
#if defined(__x86_64__)
        if (has_avx2()) {
            if (stretch == 0) marks_[block++] = block_marks(0);  // no bytes before it to read
            if (whole > block) {
                const size_t at = stretch + block * block_bytes;
                key_separators_avx2(text_.data() + at, whole - block, pair_may_end_key(text_, at - 2),
                                    marks_.data() + block);
                block = whole;
            }
        }
#endif
        for (; block < blocks; ++block) marks_[block] = block_marks(stretch + block * block_bytes);
    }

    // One block's marks, without AVX2 or where the text ends inside the block.
    std::uint64_t block_marks(size_t block) const {
        const size_t end = std::min(text_.size(), block + block_bytes);
        // The separators are found together; only the few of them are read back, by table.
        std::uint64_t separators = 0, marks = 0;
#if defined(__SSE2__)
        if (end - block == block_bytes) separators = block_separators(text_.data() + block);
        else
#endif
            for (size_t i = block; i < end; ++i)
                if (text_[i] == ':' || text_[i] == '=') separators |= std::uint64_t{1} << (i - block);
        for (; separators != 0; separators &= separators - 1) {
            const size_t i = block + static_cast<size_t>(std::countr_zero(separators));
            marks |= std::uint64_t{separator_may_end_key(text_, i)} << (i - block);
        }
        return marks;
    }

    std::string_view text_;
    size_t stretch_ = std::string_view::npos;  // where the stretch whose marks are held begins
    // Left unset: load() writes each block's word before next() reads it, and a short line's
    // reading would otherwise clear them all.
    std::array<std::uint64_t, stretch_blocks> marks_;
};

// Where the key that counts with the separator at `separator` begins, at or after `from`: a key
// counts only with "=" or ":" after it (past blanks and the quote that closes its member name), so
// the text is searched for those and each is read back. Of the keys that end there, the one
// beginning first counts (a reading from left to right meets it first). npos when none counts: an
// optional came back through memory, its flag written as a byte and read back in a word, which the
// processor can't forward from the store: a stall for every separator asked about.
size_t key_before(std::string_view text, size_t separator, size_t from) {
    size_t end = separator;
    while (end > from && text[end - 1] == ' ') --end;
    const bool quoted = end > from && (text[end - 1] == '"' || text[end - 1] == '\'');
    if (quoted) --end;
    if (end < from + 3) return std::string_view::npos;  // no key is shorter
    unsigned keys = keys_by_tail[tail_slot(text[end - 2], text[end - 1])];
    if (keys == 0) return std::string_view::npos;
    const std::optional<std::uint64_t> word = end >= 8 ? std::optional(folded_word_before(text, end)) : std::nullopt;
    // The keys by length, longest first: the first that counts begins first.
    for (; keys != 0; keys &= keys - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(keys));
        const KeyTail& tail = key_tails[k];
        if (word && (*word & tail.mask) != tail.bits) continue;
        if (end - from < tail.size) continue;
        const size_t pos = end - tail.size;
        if (!(word && tail.exact) && !matches_at(text, pos, secret_keys[k])) continue;
        // The key counts unless glued to a letter or digit before it; a quote after it must close a
        // member name that holds it.
        if (alnum_before(text, pos) || (quoted && !inside_quoted_name(text, pos, text[end]))) continue;
        return pos;
    }
    return std::string_view::npos;
}

// The text with the values of its secret keys masked, or none when no key counts (then no copy
// is made). The masked ranges are found first and the text copied once, around them.
std::optional<std::string> masked_key_values(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> masked;
    masked.reserve(text.size() / 256);
    size_t cursor = 0;
    KeySeparatorScan separators(text);
    for (size_t at = separators.next(0); at != std::string_view::npos; at = separators.next(std::max(at + 1, cursor))) {
        if (key_before(text, at, cursor) == std::string_view::npos) continue;
        size_t value = at + 1;
        while (value < text.size() && text[value] == ' ') ++value;
        auto [begin, end] = value_range(text, value);
        if (end > begin) masked.emplace_back(begin, end);
        cursor = end;
    }
    if (masked.empty()) return std::nullopt;
    size_t size = text.size();
    for (const auto& [begin, end] : masked) size = size - (end - begin) + redacted_text.size();
    // The text between two masks is copied in one call: steps of 16 bytes cost more, their count
    // ending where it can't be foreseen.
    std::string out;
    out.resize_and_overwrite(size, [&](char* to, size_t) {
        size_t from = 0;
        for (const auto& [begin, end] : masked) {
            std::memcpy(to, text.data() + from, begin - from);
            to += begin - from;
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
    constexpr std::string_view bearer = "Bearer ";
    // One reading tells the usual text, which holds neither marker.
    if (holds_either(text, bearer, inference_token_prefix)) {
        for (std::string_view marker : {bearer, inference_token_prefix}) {
            std::string_view current = marked ? std::string_view(*marked) : text;
            if (find_part(current, marker) != std::string_view::npos) marked = redact_after_marker(current, marker);
        }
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

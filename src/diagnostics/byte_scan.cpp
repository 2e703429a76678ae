#include "diagnostics/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace diagnostics {

namespace {

// Whether `part` stands at `at` where its first and last bytes are known to: the parts looked for
// are short, so the few bytes between are compared here rather than in a call.
inline bool middle_matches(const char* at, std::string_view part) {
    for (std::size_t i = 1; i + 1 < part.size(); ++i)
        if (at[i] != part[i]) return false;
    return true;
}

#ifdef __x86_64__
__attribute__((target("avx2"))) inline __m256i both_bytes_at(const char* at, std::size_t last, __m256i first,
                                                              __m256i final) {
    const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + last));
    return _mm256_and_si256(_mm256_cmpeq_epi8(starts, first), _mm256_cmpeq_epi8(ends, final));
}

// Where the processor has AVX2, the part's first and last bytes are looked for 32 places a step:
// half the work of the 16-place steps on a long text that holds the part nowhere. Answers where
// the search stopped (fewer than 64 places before `stop`) or where the part stands.
__attribute__((target("avx2"))) std::size_t find_part_avx2(std::string_view text, std::string_view part,
                                                            std::size_t i, std::size_t stop, bool& found) {
    const std::size_t last = part.size() - 1;
    const char* data = text.data();
    const __m256i first = _mm256_set1_epi8(part.front()), final = _mm256_set1_epi8(part.back());
    for (; i + 64 <= stop; i += 64) {
        const __m256i a = both_bytes_at(data + i, last, first, final), b = both_bytes_at(data + i + 32, last, first, final);
        if (_mm256_testz_si256(_mm256_or_si256(a, b), _mm256_or_si256(a, b))) continue;
        std::uint64_t hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(a)) |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
        for (; hits != 0; hits &= hits - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
            if (middle_matches(data + at, part)) {
                found = true;
                return at;
            }
        }
    }
    return i;
}

// The places among 32 from `at` where `a` or `b` has its first and last bytes.
__attribute__((target("avx2"))) inline __m256i either_at(const char* at, std::string_view a, std::string_view b) {
    const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i a_ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + a.size() - 1));
    const __m256i b_ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + b.size() - 1));
    const __m256i a_here = _mm256_and_si256(_mm256_cmpeq_epi8(starts, _mm256_set1_epi8(a.front())),
                                            _mm256_cmpeq_epi8(a_ends, _mm256_set1_epi8(a.back())));
    const __m256i b_here = _mm256_and_si256(_mm256_cmpeq_epi8(starts, _mm256_set1_epi8(b.front())),
                                            _mm256_cmpeq_epi8(b_ends, _mm256_set1_epi8(b.back())));
    return _mm256_or_si256(a_here, b_here);
}

// Both parts looked for 32 places a step, as find_part_avx2 looks for one. Answers where it
// stopped (fewer than 64 places before `stop`), or `found` with the place where either stands.
__attribute__((target("avx2"))) std::size_t find_either_avx2(std::string_view text, std::string_view a,
                                                              std::string_view b, std::size_t stop, bool& found) {
    const char* data = text.data();
    std::size_t i = 0;
    for (; i + 64 <= stop; i += 64) {
        const __m256i low = either_at(data + i, a, b), high = either_at(data + i + 32, a, b);
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) continue;
        std::uint64_t hits = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
        for (; hits != 0; hits &= hits - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
            if ((data[at] == a.front() && data[at + a.size() - 1] == a.back() && middle_matches(data + at, a)) ||
                (data[at] == b.front() && data[at + b.size() - 1] == b.back() && middle_matches(data + at, b))) {
                found = true;
                return at;
            }
        }
    }
    return i;
}
#endif

}  // namespace

bool holds_either(std::string_view text, std::string_view a, std::string_view b) {
    std::size_t from = 0;
#ifdef __x86_64__
    const std::size_t longer = std::max(a.size(), b.size());
    if (has_avx2() && !a.empty() && !b.empty() && text.size() >= longer) {
        bool found = false;
        from = find_either_avx2(text, a, b, text.size() - longer + 1, found);
        if (found) return true;
    }
#endif
    // The rest, shorter than a step, part by part.
    return find_part(text, a, from) != std::string_view::npos || find_part(text, b, from) != std::string_view::npos;
}

void TwoByteScan::load(std::size_t block) {
    block_ = block;
    marks_ = 0;
    const std::size_t end = std::min(text_.size(), block + block_bytes);
    std::size_t i = block;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(a_), b = _mm_set1_epi8(b_);
    auto marks_at = [&](std::size_t at) -> std::uint64_t {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + at));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b))));
    };
    if (end - block == block_bytes) {
        marks_ = marks_at(i) | marks_at(i + 16) << 16 | marks_at(i + 32) << 32 | marks_at(i + 48) << 48;
        return;
    }
    for (; i + 16 <= end; i += 16) marks_ |= marks_at(i) << (i - block);
#endif
    for (; i < end; ++i)
        if (text_[i] == a_ || text_[i] == b_) marks_ |= std::uint64_t{1} << (i - block);
}

std::size_t find_part(std::string_view text, std::string_view part, std::size_t from) {
    if (part.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (from > text.size() || text.size() - from < part.size()) return std::string_view::npos;
    const std::size_t last = part.size() - 1;
    const std::size_t stop = text.size() - last;  // a place past it can't hold the part
    std::size_t i = from;
    auto whole_at = [&](std::size_t at) { return std::memcmp(text.data() + at, part.data(), part.size()) == 0; };
#ifdef __x86_64__
    if (has_avx2()) {
        bool found = false;
        i = find_part_avx2(text, part, i, stop, found);
        if (found) return i;
    }
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(part.front()), final = _mm_set1_epi8(part.back());
    const char* data = text.data();
    auto both_at = [&](std::size_t at) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + last));
        return _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, final));
    };
    // 64 places a step, looked at closer only where some hold both bytes.
    for (; i + 64 <= stop; i += 64) {
        const __m128i a = both_at(i), b = both_at(i + 16), c = both_at(i + 32), d = both_at(i + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
        std::uint64_t hits = static_cast<std::uint32_t>(_mm_movemask_epi8(a)) |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(b))) << 16 |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(c))) << 32 |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(d))) << 48;
        for (; hits != 0; hits &= hits - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
            if (middle_matches(data + at, part)) return at;
        }
    }
#endif
    for (; i < stop; ++i)
        if (text[i] == part.front() && whole_at(i)) return i;
    return std::string_view::npos;
}

}  // namespace diagnostics

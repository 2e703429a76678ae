#include "diagnostics/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace diagnostics {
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
            if (whole_at(at)) return at;
        }
    }
#endif
    for (; i < stop; ++i)
        if (text[i] == part.front() && whole_at(i)) return i;
    return std::string_view::npos;
}

}  // namespace diagnostics

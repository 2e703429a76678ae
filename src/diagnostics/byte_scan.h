#pragma once
// Finding bytes in long texts 16 at a time: redaction runs over every log line and whole log
// tails, and most of a text holds nothing it looks for.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace diagnostics {

// The places of two bytes in a text, one after another from left to right, judged 64 bytes a
// block. Used as a cursor: next(from) answers the first place at or after `from`.
class TwoByteScan {
public:
    TwoByteScan(std::string_view text, char a, char b) : text_(text), a_(a), b_(b) {}
    // npos when none is left.
    std::size_t next(std::size_t from) {
        while (from < text_.size()) {
            const std::size_t block = from & ~(block_bytes - 1);
            if (block != block_) load(block);
            const std::uint64_t left = marks_ >> (from - block);
            if (left != 0) return from + static_cast<std::size_t>(std::countr_zero(left));
            from = block + block_bytes;
        }
        return std::string_view::npos;
    }

private:
    static constexpr std::size_t block_bytes = 64;
    void load(std::size_t block);
    std::string_view text_;
    char a_, b_;
    std::size_t block_ = std::string_view::npos;  // where the block whose marks are held begins
    std::uint64_t marks_ = 0;
};

// Whether the processor has AVX2: the scans then take 32 bytes a step.
inline bool has_avx2() {
#if defined(__x86_64__)
    static const bool has = [] {
        __builtin_cpu_init();  // may be asked before the program's constructors have run
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

// The first place of `part` in `text` at or after `from` (npos when there is none): its first and
// last bytes are looked for together, 16 places a step, and only where both stand is the rest
// compared.
std::size_t find_part(std::string_view text, std::string_view part, std::size_t from = 0);

// Whether `text` holds `a` or `b` (neither empty): one reading of a long text that holds neither,
// where two searches would read it twice.
bool holds_either(std::string_view text, std::string_view a, std::string_view b);

}  // namespace diagnostics

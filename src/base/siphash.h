#pragma once
// SipHash-1-3 with zero keys over a stream of bytes: the 64-bit hash that names generated files
// after everything that shapes them, stable between runs and builds. The write helpers lay
// values out in one fixed form: a text as its UTF-8 bytes and a 0xFF byte, numbers as their
// little-endian bytes, an optional value as u64 0 (absent) or u64 1 and the value.
#include <cstdint>
#include <span>
#include <string_view>

namespace siphash {

class Hasher13 {
public:
    void write(std::span<const std::uint8_t> bytes);
    void write_text(std::string_view text);
    void write_u8(std::uint8_t value);
    void write_u32(std::uint32_t value);
    void write_u64(std::uint64_t value);
    void write_i64(std::int64_t value) { write_u64(static_cast<std::uint64_t>(value)); }
    std::uint64_t finish() const;

private:
    void compress(std::uint64_t m);

    std::uint64_t v0_ = 0x736f6d6570736575ull;
    std::uint64_t v1_ = 0x646f72616e646f6dull;
    std::uint64_t v2_ = 0x6c7967656e657261ull;
    std::uint64_t v3_ = 0x7465646279746573ull;
    std::uint64_t tail_ = 0;  // bytes not yet compressed, little-endian
    unsigned tail_len_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace siphash

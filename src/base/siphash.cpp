/*
 * Computes a 64-bit hash over a byte stream whose result does not depend on how the bytes were
 * divided between writes. Input gathers in an eight-byte tail, each full tail is mixed into the
 * four state words, and finish folds in what is left together with the length.
 */
#include "siphash.h"

#include <bit>

namespace siphash {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

}  // namespace

// One round per eight-byte word is the 1 of SipHash-1-3; the three closing rounds are in finish.
void Hasher13::compress(std::uint64_t m) {
    State s{v0_, v1_, v2_, v3_};
    s.v3 ^= m;
    s.round();
    s.v0 ^= m;
    v0_ = s.v0, v1_ = s.v1, v2_ = s.v2, v3_ = s.v3;
}

void Hasher13::write(std::span<const std::uint8_t> bytes) {
    for (auto b : bytes) {
        // The first byte lands lowest: 0x01 then 0x02 gives a tail of 0x0201.
        tail_ |= std::uint64_t{b} << (8 * tail_len_);
        if (++tail_len_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_len_ = 0;
        }
    }
    length_ += bytes.size();
}

void Hasher13::write_text(std::string_view text) {
    write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // 0xff never occurs in UTF-8, so it marks where a text ends: "ab", "c" and "a", "bc" feed
    // different bytes.
    write_u8(0xff);
}

void Hasher13::write_u8(std::uint8_t value) { write({&value, 1}); }

void Hasher13::write_u32(std::uint32_t value) {
    std::uint8_t bytes[4];
    // Shifting fixes the order whatever the machine's own: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    write(bytes);
}

void Hasher13::write_u64(std::uint64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    write(bytes);
}

std::uint64_t Hasher13::finish() const {
    // The tail holds at most seven bytes here, so the top byte is free for the length modulo 256.
    const std::uint64_t b = (length_ << 56) | tail_;
    // The rounds work on a copy, so the hasher is unchanged and can take more bytes afterwards.
    State s{v0_, v1_, v2_, v3_};
    s.v3 ^= b;
    s.round();
    s.v0 ^= b;
    s.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace siphash

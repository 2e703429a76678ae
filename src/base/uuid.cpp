/*
 * Makes random version 4 UUIDs, reads them from text and writes them in lower-case hyphenated
 * form. New identifiers are cut from a per-thread pool of random bytes, with two fallbacks when
 * the pool cannot be filled. Parsing strips an optional wrapper, gathers the digits while checking
 * their grouping, and converts them only once exactly 32 are known to be there; failures come back
 * as message text, not exceptions.
 */
#include "uuid.h"

#include <fmt/format.h>
#include <openssl/rand.h>
#include <pthread.h>

#include <array>
#include <cstring>
#include <random>

namespace korvane {
namespace {

// The value 0 to 15 of a hexadecimal digit in either case, or -1, which the parser uses as its
// test for a bad character.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::unexpected<std::string> refused(const std::string& reason) {
    return fail("UUID parsing failed: " + reason);
}

// A character as a message shows it: printable ASCII as itself, anything else by its code.
std::string shown(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return fmt::format("`{}`", c);
    return fmt::format("byte 0x{:02x}", byte);
}

// OpenSSL's generator is asked for many identifiers' bytes at once: a show opened makes one for
// each of its shots, and a call of its own for each costs more than the bytes.
struct UuidRandomPool {
    // Room for 64 identifiers of 16 bytes. Being a whole multiple, it lets `used` land exactly on
    // the size when the pool runs out.
    std::array<std::uint8_t, 64 * 16> bytes;
    // Starting at the full size marks the pool as empty, so the first identifier triggers a fill.
    std::size_t used = bytes.size();
};
// One pool per thread, so taking bytes needs no lock and two threads never share them.
thread_local UuidRandomPool uuid_random_pool;

}  // namespace

// The fork handler is registered once, by the first call. It runs in the child on the thread that
// forked, the only one to survive there, so resetting that thread's pool is enough.
Uuid Uuid::new_v4() {
    // A child process starts with its own pool, never with its parent's bytes.
    static const int fork_reset = ::pthread_atfork(nullptr, nullptr, [] { uuid_random_pool.used = uuid_random_pool.bytes.size(); });
    (void)fork_reset;
    Uuid id;
    auto& pool = uuid_random_pool;
    // A failed fill leaves `used` at the full size, so the branches below ask for 16 bytes
    // directly, and the next call tries to fill the pool again.
    if (pool.used == pool.bytes.size() && RAND_bytes(pool.bytes.data(), static_cast<int>(pool.bytes.size())) == 1)
        pool.used = 0;
    if (pool.used < pool.bytes.size()) {
        std::memcpy(id.bytes.data(), pool.bytes.data() + pool.used, id.bytes.size());
        std::memset(pool.bytes.data() + pool.used, 0, id.bytes.size());  // handed out once only
        pool.used += id.bytes.size();
    } else if (RAND_bytes(id.bytes.data(), static_cast<int>(id.bytes.size())) != 1) {
        // The system's random source is the fallback when OpenSSL's generator cannot answer.
        std::random_device device;
        // Each call to the device gives a whole unsigned int, of which the lowest eight bits are
        // kept.
        for (auto& b : id.bytes) b = static_cast<std::uint8_t>(device());
    }
    // The high half of byte 6 is the version: 0xAB becomes 0x4B.
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 are the variant, binary 10: 0xFF becomes 0xBF. Together with the
    // version, six bits are fixed and 122 stay random.
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3f) | 0x80);
    return id;
}

Result<Uuid> Uuid::parse(std::string_view text) {
    std::string_view body = text;
    // Added to positions in messages, so they count from the start of what was passed in, wrapper
    // included.
    std::size_t offset = 0;  // where body starts in text, for character positions
    if (starts_with_ignoring_case(body, "urn:uuid:")) {
        body.remove_prefix(9);
        offset = 9;
    } else if (!body.empty() && body.front() == '{') {
        if (body.size() < 2 || body.back() != '}')
            return refused("a braced identifier must end with `}`");
        body = body.substr(1, body.size() - 2);
        offset = 1;
    }

    const bool hyphenated = body.find('-') != std::string_view::npos;
    // With the wrong length, a bad character is reported ahead of the length, since it says more
    // about the mistake. At exactly 32 characters, the main loop below finds bad ones.
    if (!hyphenated && body.size() != 32) {
        for (std::size_t i = 0; i < body.size(); ++i)
            if (hex_value(body[i]) < 0)
                return refused(fmt::format("character {} is {}, expected a hexadecimal digit or `-`", offset + i + 1,
                                           shown(body[i])));
        return refused(fmt::format("invalid length {}, expected 32 hexadecimal digits or 36 characters with hyphens",
                                   body.size()));
    }

    // Hyphenated: five groups of 8, 4, 4, 4 and 12 digits.
    static constexpr std::array<std::size_t, 5> group_sizes{8, 4, 4, 4, 12};
    std::string digits;
    digits.reserve(32);
    std::size_t group = 0, in_group = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '-' && hyphenated) {
            // group is the index of the group being read, so a hyphen while it is 4 would open a
            // sixth.
            if (group >= 4) return refused(fmt::format("too many groups, expected 5 groups of 8-4-4-4-12 digits"));
            // A group's size is checked at the hyphen that closes it: "12345678-123-" is refused
            // because group 2 has 3 digits. The last group has no closing hyphen and is checked
            // after the loop.
            if (in_group != group_sizes[group])
                return refused(fmt::format("group {} has {} digits, expected {}", group + 1, in_group,
                                           group_sizes[group]));
            ++group;
            in_group = 0;
            continue;
        }
        if (hex_value(c) < 0)
            return refused(fmt::format("character {} is {}, expected a hexadecimal digit or `-`", offset + i + 1,
                                       shown(c)));
        digits.push_back(c);
        ++in_group;
    }
    if (hyphenated) {
        // group has counted the hyphens, so the number of groups is one more.
        if (group != 4)
            return refused(fmt::format("{} groups, expected 5 groups of 8-4-4-4-12 digits", group + 1));
        if (in_group != group_sizes[4])
            return refused(fmt::format("group 5 has {} digits, expected 12", in_group));
    }

    Uuid id;
    // Both forms have proved 32 valid digits by now, so the indexes stay in range and hex_value
    // cannot give -1. "af" becomes 10 * 16 + 15 = 175.
    for (std::size_t i = 0; i < 16; ++i)
        id.bytes[i] = static_cast<std::uint8_t>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
    return id;
}

std::string Uuid::to_string() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(hex[bytes[i] >> 4]);
        text.push_back(hex[bytes[i] & 0x0f]);
    }
    return text;
}

bool Uuid::is_nil() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace korvane

std::size_t std::hash<korvane::Uuid>::operator()(const korvane::Uuid& id) const noexcept {
    // Copying the halves out avoids reading the byte array through a pointer of another type,
    // which could break alignment and aliasing rules.
    std::uint64_t a, b;
    std::memcpy(&a, id.bytes.data(), 8);
    std::memcpy(&b, id.bytes.data() + 8, 8);
    // Multiplying one half before the XOR keeps equal halves from cancelling: a plain a ^ b would
    // give 0 for each such identifier.
    return std::hash<std::uint64_t>{}(a ^ (b * 0x9e3779b97f4a7c15ULL));
}

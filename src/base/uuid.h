#pragma once
// 128-bit identifiers: shots, layout groups, rundowns and cues in memory, stream destinations in
// the settings and in shows. Written in the 36-character lowercase hyphenated form; read from
// that form and from the other common spellings (no hyphens, braces, a "urn:uuid:" prefix, any
// letter case), so identifiers copied from elsewhere still read.
#include "result.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A fresh random identifier (version 4, RFC 4122 variant).
    static Uuid new_v4();
    // Reads any accepted spelling; the error is "UUID parsing failed: " and the reason.
    static Result<Uuid> parse(std::string_view text);

    // "67e55044-10b1-426f-9247-bb680e5fe0c8"
    std::string to_string() const;
    bool is_nil() const;

    auto operator<=>(const Uuid&) const = default;
};

}  // namespace korvane

template <>
struct std::hash<korvane::Uuid> {
    std::size_t operator()(const korvane::Uuid& id) const noexcept;
};

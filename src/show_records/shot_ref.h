#pragma once
// How a show document points at one of its shots: by position, never by identifier. [row, index]
// is the row's place in the document's "layers" and the shot's place in that row's "shots".
#include <compare>
#include <cstdint>

namespace show {

struct ShotRef {
    std::uint64_t row = 0;
    std::uint64_t index = 0;

    auto operator<=>(const ShotRef&) const = default;
};

}  // namespace show

#pragma once
// What the Text tab's copy (and the Slides tab's working copy) belongs to: the draft slot (the
// shot being made in Build), or an existing shot by its row and its place in the row.
#include <cstddef>
#include <cstdint>

namespace app {

struct TextTarget {
    enum class Kind : std::uint8_t { Draft, Shot };
    Kind kind = Kind::Draft;
    std::size_t row = 0;
    std::size_t shot = 0;
    static TextTarget draft() { return {Kind::Draft, 0, 0}; }
    static TextTarget shot_at(std::size_t row, std::size_t shot) { return {Kind::Shot, row, shot}; }
    bool operator==(const TextTarget&) const = default;
};

}  // namespace app

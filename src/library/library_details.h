#pragma once
// The details grid of a file the Library has in focus: one key and value per row ("Fit",
// "Shape", "In use", "File"), each value with the colour it shows in.
#include "library/library_item.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace library_table {

struct DetailsRow {
    std::string key;
    std::string value;
    std::optional<std::array<std::uint8_t, 3>> colour;  // none: the normal text colour
    bool operator==(const DetailsRow&) const = default;
};

// Sounds and texts show only "In use" and "File".
std::vector<DetailsRow> details_rows(const LibraryItem& item, std::optional<CanvasSize> canvas);

}  // namespace library_table

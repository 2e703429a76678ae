#pragma once
// Older settings kept one record per site and shape; current records carry both shapes.
#include "show_records/destination.h"

#include <string>
#include <utility>
#include <vector>

namespace destinations {

struct KeyRename {
    std::string from;
    std::string to;
    bool operator==(const KeyRename&) const = default;
};

struct MergedDestinations {
    std::vector<show::Destination> destinations;
    std::vector<KeyRename> renames;  // keys to move so they follow their shape
};

// One-shape records become current ones: a platform's second one-shape record folds into the
// first of that platform (its key moves to that record's key name for its shape); the others
// keep their id with the one shape set.
MergedDestinations merge_shapes(std::vector<show::Destination> list);

}  // namespace destinations

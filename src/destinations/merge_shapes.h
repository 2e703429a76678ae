#pragma once
// Older settings kept one record per site and shape; current records carry both shapes.
#include "settings/app_settings.h"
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
// The settings' destinations merged so, and the last show's choice of a record folded away
// forgotten; the key renames to carry out answered.
std::vector<KeyRename> merge_shapes_in(settings::AppSettings& settings);

}  // namespace destinations

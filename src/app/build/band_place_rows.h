#pragma once
// The place rows of a name band in a shot's Properties: what the band is placed against (the
// person's box it moves with, or the part it names), the way to place it in the Content editor,
// and the hold that keeps its words its own.
#include "show_records/live/layers.h"

#include <string>

namespace app::ui {

struct BandPlaceRequests {
    bool content_editor = false;  // "📐 Content editor": open it on this band
};

// "Place: with the person", "📐 Content editor" and the hold.
void band_with_person_row(Shot& band, BandPlaceRequests& requests);
// "Place: under {part}" and the hold, for a lower third that names a part of its group.
void band_under_part_row(Shot& band, const std::string& part_name);

}  // namespace app::ui

/*
 * Draws the rows that say what a name band is placed against, each ending in the same hold
 * checkbox. The hold is written straight into the band passed in, while opening the Content editor
 * is only asked for through the requests.
 */
#include "app/build/band_place_rows.h"

#include "app/ui/picture_texts.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

namespace app::ui {
namespace {

// Edits the shot in place, so a caller that needs to notice the change has to compare the band
// before and after.
void band_hold_row(Shot& band) {
    checkbox("📌 Keep these words##band_hold", band.band_hold,
             "Its words stay as written here instead of following its person's name, and it stays on when the "
             "group's two boxes are swapped.");
}

}  // namespace

void band_with_person_row(Shot& band, BandPlaceRequests& requests) {
    label("Place: with the person",
          "It moves and sizes with this person's box. Drag it in Content to place it against them: below, narrower, "
          "inset; it keeps that place as they move.");
    same_line();
    // The flag is only ever set here, so the caller starts each frame with a fresh
    // BandPlaceRequests.
    if (button(std::string(texts::picture::content_editor) + "##band_place", true,
               "Place and size this name against its person's box"))
        requests.content_editor = true;
    band_hold_row(band);
}

void band_under_part_row(Shot& band, const std::string& part_name) {
    label(fmt::format("Place: under {}", part_name), "It moves and sizes with the part it names.");
    band_hold_row(band);
}

}  // namespace app::ui

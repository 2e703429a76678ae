#pragma once
// The first row of Properties for a part of a layout group: on air, its name, "✏" to change what
// it is, and its kind (or what an empty box is for).
#include "app/build/rows_requests.h"
#include "show_records/source_kinds.h"

#include <functional>
#include <optional>
#include <string>

namespace app {
class ShowModel;
}

namespace app::ui {

struct PartHeaderFacts {
    bool on_air = false;
    bool may_change = false;  // changing the part is allowed
    show::SourceType kind = show::SourceType::Image;
    std::optional<std::string> box_label;
    std::optional<show::SourceType> box_wants;
};

struct PartHeaderChoosers {
    std::function<void()> change;       // "✏" clicked: the panel's change chooser
    std::function<void()> box_content;  // the list inside the "Content…" combo
};

// The kinds a plain part may be changed from, in the same place and size.
bool kind_changeable_in_place(show::SourceType kind);
// Whether "✏" is offered: a labelled box waiting for a kind, or an unlabelled shot of a kind that
// can become another in the same place.
bool part_header_changeable(const PartHeaderFacts& facts);
void part_header_row(const PartHeaderFacts& facts, std::string& name, const PartHeaderChoosers& choosers);

// The row for the selected shot when a layout group holds it: "✏" sets `change`, a kind chosen
// for an empty box becomes the request's box kind ("Guest" offered when `guests`). False, with
// nothing drawn, for any other selection.
bool part_header_control(ShowModel& show, bool guests, bool& change, RowsPanelRequests& requests);

}  // namespace app::ui

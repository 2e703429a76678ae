#pragma once
// The normalised show text behind "unsaved changes": what the comparison leaves out, and the
// log's short view of where two texts first differ.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace app {

// Guest-link parameters "kvn=…" after an "&" are dropped from every text, at any depth.
void normalise_show_value(nlohmann::json& value);

// The whole document as compared: device names out, then the texts normalised; with layout
// groups, the groups place the boxes, so the layout and the rows' box fields leave too.
// `plain_rows[i]`: row i has neither role nor group; `placement_free_rows[i]`: its shots'
// placements follow the groups (a role, or the "Overlays" group).
void normalise_document_value(nlohmann::json& document, bool has_layout_groups, const std::vector<bool>& plain_rows,
                              const std::vector<bool>& placement_free_rows);

// "saved …{}… now …{}…" with up to 60 characters on each side of the first difference, or
// "nothing" when the texts are the same.
std::string first_difference_text(std::string_view saved, std::string_view now);

}  // namespace app

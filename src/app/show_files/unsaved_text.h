#pragma once
// The normalised show text behind "unsaved changes": what the comparison leaves out, and the
// log's short view of where two texts first differ.
#include "app/show_files/normalising_writer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace show {
struct ProjectFile;
}

namespace app {

// Guest-link parameters "kvn=…" after an "&" are dropped from every text, at any depth.
void normalise_show_value(nlohmann::json& value);

// The whole document as compared: device names out, then the texts normalised; with layout
// groups, the groups place the boxes, so the layout and the rows' box fields leave too.
// `plain_rows[i]`: row i has neither role nor group; `placement_free_rows[i]`: its shots'
// placements follow the groups (a role, or the "Overlays" group).
void normalise_document_value(nlohmann::json& document, bool has_layout_groups, const std::vector<bool>& plain_rows,
                              const std::vector<bool>& placement_free_rows);

// The document's text as compared: `print_pretty` of its generic value after
// `normalise_document_value`, written straight from the document.
std::string normalised_document_text(const show::ProjectFile& document, const NormalisingRules& rules);

// "saved …{}… now …{}…" with up to 60 characters on each side of the first difference, or
// "nothing" when the texts are the same.
std::string first_difference_text(std::string_view saved, std::string_view now);

}  // namespace app

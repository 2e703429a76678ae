#pragma once
// Layouts as groups and groups as layouts: a chosen layout (built-in or the operator's own)
// made into a row group of empty boxes on a plain row, a group's boxes kept as a layout of the
// operator's own ("Mine", in the settings), and deleting one of those.
#include "app/build/build_desk.h"
#include "app/show/layout_presets.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class LayoutSource : std::uint8_t { BuiltIn, Mine };

// The built-in layouts in chooser order: the General set, then the TTRPG set.
const layout_shot::BuiltInLayout* built_in_layout_at(std::size_t index);

// Where a full-screen box shot without a seat stands in its layout: the rectangle of its box (its
// box label, else its name) in the layout its first group is named after, built-in or the
// operator's own; none otherwise (a renamed group no longer finds its layout).
std::optional<show::Placement> layout_place_of_shot(const ShowModel& model, std::size_t row, std::size_t shot,
                                                    const std::vector<settings::SavedLayout>& mine);

}  // namespace app

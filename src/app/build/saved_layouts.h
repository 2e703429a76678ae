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

// Makes (or, with a group whose parts are all empty, refills) a row group from the layout of
// that source and index; an index past the end does nothing. `row`: the row asked for (a row
// past the end is a new row); otherwise the first free plain row.
void apply_layout_choice(BuildDesk& build, LayoutSource source, std::size_t index, std::optional<std::size_t> row,
                         std::optional<ShotId> group = std::nullopt);
void new_group_from_layout(BuildDesk& build, const layout_shot::LayoutChoice& layout, bool reuse,
                           std::optional<ShotId> group, std::optional<std::size_t> row);

// A row group with no parts on the row (a plain row only), pinned for ADD to fill.
void make_empty_group(BuildDesk& build, std::size_t row);

// The group's boxes as a saved layout named `name` (trimmed); nothing for a blank name or a
// group without boxes. The settings are saved at once; a failed save leaves the list unchanged.
void save_group_as_layout(BuildDesk& build, const ShotId& group, const std::string& name);
void delete_saved_layout(BuildDesk& build, std::size_t index);

// Where a full-screen box shot without a seat stands in its layout: the rectangle of its box (its
// box label, else its name) in the layout its first group is named after, built-in or the
// operator's own; none otherwise (a renamed group no longer finds its layout).
std::optional<show::Placement> layout_place_of_shot(const ShowModel& model, std::size_t row, std::size_t shot,
                                                    const std::vector<settings::SavedLayout>& mine);

// "Rename layout shot" confirmed: the group takes the trimmed name; a blank one changes nothing.
void rename_group(BuildDesk& build, const ShotId& group, const std::string& typed);

}  // namespace app

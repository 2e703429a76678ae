#pragma once
// The shot Properties panel's tab rules: which tab opens first for a shot, which tabs apply to
// it, their widths and their hover texts.
#include "show_records/live/shot_id.h"
#include "show_records/shot_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class PropertiesTab : std::uint8_t { Source = 0, Look = 1, Play = 2, Audio = 3, Output = 4 };
inline constexpr std::array<PropertiesTab, 5> properties_tabs{PropertiesTab::Source, PropertiesTab::Look,
                                                              PropertiesTab::Play, PropertiesTab::Audio,
                                                              PropertiesTab::Output};

// The open tab, and the shot and kind it was chosen for (none: no shot yet).
struct PropertiesChoice {
    PropertiesTab tab = PropertiesTab::Source;
    std::optional<std::pair<ShotId, show::SourceType>> key;
    // The shot and tab that showed "Still creating in OBS…": once the shot is made its line stays,
    // blank, until another shot or tab is shown, so the rows under it don't move under the pointer.
    std::optional<std::pair<ShotId, PropertiesTab>> creating_note_line;
};

// The kind's name in the tabs' hover texts ("Image/Color", "Guest / Web Page", …).
const char* source_type_label(show::SourceType type);
// The tab a shot of this kind opens with.
PropertiesTab first_tab(show::SourceType type);
// Another shot, or the same shot of another kind, opens its first tab; the same shot again
// keeps the operator's tab.
void choose_first_tab(PropertiesChoice& choice, const ShotId& shot, show::SourceType type);
// Whether the shot has nothing to show yet (a screen capture always has).
bool shot_is_empty(const show::ShotSettings& shot);
// Whether a tab applies. Output never does while Korvane runs its own OBS.
bool tab_applies(PropertiesTab tab, const show::ShotSettings& shot, bool private_obs_mode = true);

struct TabFace {
    const char* icon;
    const char* name;
    const char* hover;
};
TabFace tab_face(PropertiesTab tab);
// "{icon} {name}".
std::string tab_label(PropertiesTab tab);
// The hover text: the tab's own, or "… — nothing here for a {kind}" when it does not apply.
std::string tab_hover(PropertiesTab tab, const show::ShotSettings& shot, bool private_obs_mode = true);
// Five tabs in one row: (available width − 4 × spacing) / 5.
float tab_width(float available_width, float item_spacing);

// A tab's width in the row, and whether it starts a line of its own.
struct TabPlace {
    float width = 0;
    bool new_line = false;
};
// The five tabs placed in `available`, given the width each label needs: equal widths where every
// label fits in one; else each its own width with an equal share of the rest; where even that is
// too wide, as many as fit on each line, each line filled the same way.
std::array<TabPlace, 5> tab_places(float available, float item_spacing, const std::array<float, 5>& needed);

}  // namespace app

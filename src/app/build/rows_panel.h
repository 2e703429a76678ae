#pragma once
// The Build rows panel: the view strip and the rows list, drawn first with every control only
// recording its request, then the frame's requests carried out in their fixed order. The
// window's group chooser and the "⚠ Delete Layer?" confirmation (ui/show_dialogs.h) follow the state it leaves.
#include "app/build/build_desk.h"
#include "app/build/rows_header.h"

#include <functional>
#include <optional>

namespace app::ui {

struct RowsPanelInputs {
    bool cue_building = false;  // Build with cue parts: no header
    // Under cue building: whether the cue being built is the rundown's first (none: no cue of the
    // active rundown is being built).
    std::optional<bool> first_cue;
    bool cue_has_picture = false;  // the cue being built has a picture
    std::function<void()> cue_card;  // its properties card, under the rows
    // The cue before's first group and that cue's number, for "Same as cue {}".
    std::optional<std::pair<ShotId, std::size_t>> cue_before_group;
    bool no_browser_source = false;  // OBS said it has none: scrolling words can't show
    // The show's 9:16 background colour and whether the 9:16 monitor is open (its row's terms).
    std::optional<show::Rgb>* portrait_background = nullptr;
    bool tall_monitor_open = false;
    RowsHeaderInputs header;
};

// Draws the panel, then carries out what was asked. Answers the header's requests; those the
// Build desk can't carry out (making the show 16:9, the windows it opens) are the caller's.
RowsHeaderRequests rows_panel(BuildDesk& build, const RowsPanelInputs& inputs);
// The group chooser window while it is open for a row; carries out the choice.
void group_chooser_window(BuildDesk& build);
// "Rename layout shot" while a group's rename is open (the group menu's "Rename…").
void rename_group_window(BuildDesk& build);

}  // namespace app::ui

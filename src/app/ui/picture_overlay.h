#pragma once
// The rules of the box editor over Build's Preview, kept in step with Build's selection: which
// shot the editor has taken up, when its boxes are built again, when a click or Escape drops
// the selection, and which shot Build selects when a box is picked over Preview.
#include "app/ui/box_editor_model.h"
#include "app/ui/pip_editor.h"
#include "app/show/show_model.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the overlay remembers between frames.
struct PictureOverlayMemory {
    std::optional<ShotId> edited_shot;     // the shot the editor last took up
    std::optional<std::string> signature;  // the selected shot's geometry key as last seen
    bool rebuilt_for_new_shot = false;     // the boxes were last built for a newly selected shot
};

// A click this far from every box (in points) drops the selection.
inline constexpr float overlay_click_margin = 8;

// Shots the overlay draws no box for: sound, scrolling words, lower thirds, and titles not
// placed by hand.
bool shot_without_overlay_box(const Shot& shot);

// Builds the editor's boxes for the shot at (row, index); false when there is nothing to show.
using OverlayRebuild = std::function<bool(std::pair<std::size_t, std::size_t>)>;

// Brings the editor in step with Build's selection of one shot, at the start of a frame.
void sync_overlay_to_selection(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory,
                               const OverlayRebuild& rebuild);

// Whether a point lies more than the margin away from every box drawn.
bool click_misses_boxes(const std::vector<ScreenRect>& boxes, float x, float y, float margin = overlay_click_margin);

// Drops Build's selection: the editor's boxes, the shot it took up and the shots selected with it.
void deselect_overlay(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory);

// The selected shot's geometry key, none without a selection of one shot.
std::optional<std::string> selected_geometry_key(const ShowModel& show);

// The shot (row, index) Build is to select because the editor's selected box shows it and Build
// has another one; none while a draft is open or when they agree.
std::optional<std::pair<std::size_t, std::size_t>> overlay_reverse_pick(const ShowModel& show, const PipDesk& desk);

}  // namespace app

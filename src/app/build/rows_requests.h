#pragma once
// What the operator asked of the Build rows panel in one frame. Drawing only fills these; the
// panel carries them out after the whole panel is drawn (BuildDesk::carry_out), so nothing the
// rows show changes while they are drawn. An empty field asks nothing.
#include "show_records/live/shot_id.h"
#include "show_records/geometry.h"
#include "show_records/layout_shot.h"
#include "show_records/source_kinds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace app {

using RowShot = std::pair<std::size_t, std::size_t>;  // row, shot index in the row

namespace group_action {
struct StageGroup { ShotId group; };
struct SaveGroup {};
struct FitGuestLayout {};
struct SetPipSide { show::PipOrientation side = show::PipOrientation::Right; };
struct MoveGroupToRow { ShotId group; std::size_t row = 0; };
struct SaveAsTemplate { ShotId group; };
struct ApplyTemplate { std::size_t template_index = 0; ShotId group; };
struct DeleteTemplate { std::size_t template_index = 0; };
struct MovePart { std::size_t row = 0; bool toward_front = false; };
struct AddPartOfKind { show::SourceType kind = show::SourceType::Image; };
struct RenameGroup { ShotId group; };
struct DeleteGroup { ShotId group; };
struct ResetLayout {};
struct ClearGroup {};
}  // namespace group_action

using GroupAction = std::variant<group_action::StageGroup, group_action::SaveGroup, group_action::FitGuestLayout,
                                 group_action::SetPipSide, group_action::MoveGroupToRow, group_action::SaveAsTemplate,
                                 group_action::ApplyTemplate, group_action::DeleteTemplate, group_action::MovePart,
                                 group_action::AddPartOfKind, group_action::RenameGroup, group_action::DeleteGroup,
                                 group_action::ResetLayout, group_action::ClearGroup>;

// A Library pick dropped on a row: into a shot's box (Box) or the row's sound or badge slot.
enum class PickTarget : std::uint8_t { Slot = 0, Box = 1 };

struct RowsPanelRequests {
    std::optional<RowShot> stage_shot;
    std::optional<RowShot> toggle_in_selection;
    std::optional<RowShot> select_shot;
    std::optional<std::size_t> unstage_preview_row;
    std::optional<std::size_t> drop_row_from_group;
    std::optional<std::size_t> unstage_group_row;
    std::optional<std::size_t> stage_group_row;
    std::optional<std::size_t> take_row_off_air;
    std::optional<std::size_t> empty_layer;
    std::optional<std::size_t> add_to_row;
    std::optional<std::size_t> grow_layer;
    std::optional<GroupAction> group_action;
    struct PlacePick {
        std::size_t row = 0;
        PickTarget target = PickTarget::Box;
        std::size_t shot = 0;
    };
    std::optional<PlacePick> place_pick;
    std::optional<std::size_t> delete_layer;
    std::optional<std::pair<std::size_t, std::string>> rename_layer;
    std::optional<std::pair<std::size_t, std::optional<std::string>>> set_layer_group;
    std::optional<std::pair<std::size_t, std::optional<show::Rgb>>> set_layer_color;
    std::optional<std::size_t> raise_layer;
    std::optional<RowShot> remove_shot;
    std::optional<RowShot> play_or_fade_song;
    std::optional<RowShot> toggle_mute;
    bool open_live_audio_sources = false;
    std::optional<RowShot> badge_switch;
    bool restart_badges = false;
    std::optional<std::pair<std::size_t, bool>> set_auto_advance;
    std::optional<std::pair<std::size_t, show::AutoAdvanceTarget>> set_advance_target;
    std::optional<std::pair<std::size_t, bool>> set_advance_loop;
    std::optional<std::pair<std::size_t, float>> set_group_advance;
    std::optional<RowShot> drop_target;
    // A drag that started on a tile this frame: a shot, or a layout group.
    std::optional<RowShot> drag_shot;
    std::optional<ShotId> drag_group;
    bool toggle_show_all_layers = false;
    // A name pill clicked: a name band for the shot at (row, index).
    std::optional<RowShot> add_name_band;
    // What an empty box (at row, index) is to hold, chosen on its tile.
    std::optional<std::pair<RowShot, show::SourceType>> box_kind;
    // The box a new layout waits on has opened its list: it waits no more.
    bool awaiting_box_opened = false;
    // A box's list of kinds (its tile's or Properties' "Content…") is open this frame.
    bool box_chooser_open = false;
    // Carried out as soon as the header is drawn.
    bool save_show = false;
    bool toggle_float = false;
};

}  // namespace app

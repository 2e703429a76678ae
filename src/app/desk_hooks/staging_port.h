#pragma once
// What other desks ask of the staging desk: staging shots and layout groups into Preview, the
// TAKE, the song fades and levels, clearing rows, the cue markers the TAKE hands over and the PTZ
// placeholders that stand in for cameras on air, OBS's scenes read back whole taken as Preview and
// Program; and the stagings, TAKE state, fades, Preview's picks and the cue a staging shows.
#include "app/desk_hooks/staging_obs_port.h"
#include "app/show/audio_fades.h"
#include "app/show/rundown.h"
#include "app/show/show_model.h"
#include "app/show/staging_state.h"
#include "obs/ui_event.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// A PTZ placeholder item in one scene, stacked directly above the item it covers.
struct PlaceholderItem {
    SceneSide side = scene_a;
    ObsItemId covered = 0;
    ObsItemId placeholder = 0;
    ShotId camera;             // the camera shot it stands in for
    std::uint8_t preset = 0;   // where that camera goes at the TAKE (0 home, 1 to 4 presets)
};

class StagingPort {
public:
    virtual ~StagingPort() = default;

    virtual const ShowModel& model() const = 0;
    // The status line, for the neighbours that work with the desk.
    virtual void show_status(const std::string& text, bool error) = 0;
    virtual const GroupStagingState& groups() const = 0;
    virtual const TakeState& take_state() const = 0;
    virtual const std::vector<PlaceholderItem>& ptz_placeholders() const = 0;

    virtual void push_staging_to_obs() = 0;
    virtual void request_staging_push() = 0;

    // Preview.
    virtual void stage_shot(std::size_t row, std::size_t index) = 0;
    virtual bool unstage_preview_row(std::size_t row) = 0;
    virtual void sync_audio_monitoring() = 0;
    virtual void stage_picks(const std::vector<CuePick>& picks) = 0;
    virtual void restart_badge_layers() = 0;
    // Rows of a bus that make sound at once, when there are two or more: (row, shot, Program).
    struct StackedShot {
        std::size_t row = 0;
        std::size_t shot = 0;
        bool program = false;
        bool operator==(const StackedShot&) const = default;
    };
    virtual std::vector<StackedShot> stacked_picture_shots() const = 0;
    // The picks that describe what Preview shows (groups first, then single shots), to save a cue
    // from Preview and to measure Build's changes to a cue. `cue_in_view`: the cue open in Build,
    // else the cue in Preview; `cues`: the active rundown's.
    virtual std::vector<CuePick> preview_picks(const std::optional<ShotId>& cue_in_view,
                                               const std::vector<Cue>& cues) const = 0;
    // The cue of the rundown in view that a staging shows whole; none when no cue is.
    virtual std::optional<ShotId> cue_shown_by(const Staging& staging) const = 0;
    // Both show scenes read back whole become Preview and Program; one note per row and side
    // that changed ("X is up on Program"). Nothing is pushed back.
    virtual std::vector<std::string> adopt_scenes(SceneSide program_side,
                                                  const std::vector<obs::ui_event::ItemVisibility>& items) = 0;

    // TAKE.
    virtual void take_pressed() = 0;
    virtual void take_now() = 0;
    virtual void take_rows(const std::vector<std::size_t>& rows) = 0;
    virtual void prompt_cancel() = 0;
    virtual bool take_on_its_way() const = 0;
    virtual bool covered_take_pending() const = 0;
    virtual void leave_dark_at_take(std::size_t row) = 0;
    virtual void retake_for_mark() = 0;
    virtual void note_transition(const std::string& name) = 0;
    virtual void note_transition_duration(std::uint64_t ms) = 0;
    virtual void mark_preview_cue(const std::optional<ShotId>& cue) = 0;
    virtual void mark_program_cue(const std::optional<ShotId>& cue) = 0;
    virtual void note_words_held(const ShotId& shot) = 0;
    virtual void note_words_rolling(const ShotId& shot) = 0;
    virtual void restart_lower_third_time(std::size_t row, const ShotId& shot) = 0;
    virtual bool note_paused_at_trim_end(const std::string& input) = 0;

    // Audio levels and fades.
    virtual const AudioFades& fades() const = 0;
    virtual void forget_song_fade_plan() = 0;
    virtual void restore_program_levels() = 0;
    virtual void apply_master_level() = 0;
    virtual void play_or_fade_song(std::size_t row, std::size_t index) = 0;
    virtual void hold_song_for_fade(std::size_t row, std::size_t index, float seconds) = 0;

    // Clearing rows.
    virtual void clear_row(std::size_t row) = 0;
    virtual void clear_to_standby() = 0;

    // Layout groups.
    virtual void stage_layout_group(const ShotId& id) = 0;
    virtual void stage_group_picks(const LayoutGroup& group) = 0;
    virtual void stage_group_picks_playing_on(const LayoutGroup& group) = 0;
    virtual void adopt_row_group(std::uint32_t number, const ShotId& id, bool in_preview, bool on_program) = 0;
    virtual void forget_row_groups_on_row(std::size_t row) = 0;
    virtual void forget_preview_row_group(const ShotId& id) = 0;
    virtual void preview_on_air_with_group(const ShotId& id) = 0;
    virtual bool unstage_for_group_row(std::size_t row, const std::optional<ShotId>& group) = 0;
    virtual void unstage_shot_rows(const ShotId& group, std::size_t row) = 0;
    virtual void stage_group_row(std::size_t row) = 0;
    virtual void restage_layout_group(const ShotId& id) = 0;
    virtual bool arrange_group_by_preset(const LayoutGroup& group) = 0;
    virtual void delete_layout_group(const ShotId& id) = 0;
    virtual void settle_edited_layout_groups(bool opening) = 0;
    virtual void keep_group_edit(const ShotId& id, LayoutGroupEdit edit) = 0;
    virtual void forget_settled_group_edit(const ShotId& id) = 0;
    virtual void end_group_edits_for_build() = 0;
    virtual void restore_layout_group_copy(const ShotId& id, bool version) = 0;
    virtual std::vector<std::string> note_released_shots(const std::set<ShotId>& held_before,
                                                         std::string_view place) = 0;
    virtual bool layout_group_on_program(const ShotId& id) const = 0;

    // PTZ placeholders.
    virtual std::vector<std::pair<ShotId, std::uint8_t>> take_ptz_placeholders() = 0;
    virtual void note_ptz_placeholder(const PlaceholderItem& item) = 0;
    virtual void forget_ptz_placeholder(const ShotId& camera) = 0;
    virtual void ptz_placeholder_placed(const ShotId& camera, ObsItemId placeholder) = 0;
    virtual std::vector<PlaceholderItem> drop_ptz_placeholders(
        const std::function<bool(const PlaceholderItem&)>& drop) = 0;
    virtual void forget_ptz_placeholders() = 0;
};

// The shot id in the form the OBS layer's events carry.
ShotId shot_id_from_event(const std::array<std::uint8_t, 16>& bytes);

}  // namespace app

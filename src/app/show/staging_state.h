#pragma once
// What the staging and TAKE code keeps beside the show model: the layout-group staging state,
// the TAKE's windows, counters and hand-over lists, and the transitions OBS reported. The show
// model (app::ShowModel) keeps the two stagings, the rows, the groups, the pinned group, the
// rows each group may show empty (`parked_rows`) and the shots waiting for OBS; this record
// keeps the rest. Everything here is read and written on the main thread only.
#include "show_records/live/shot_id.h"
#include "show_records/geometry.h"
#include "show_records/layout_shot.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

using StagingClock = std::chrono::steady_clock;

// One entry of a group's picks: a row and the shot the group asks that row to show (none when
// the part has no shot yet).
struct GroupPick {
    std::size_t row = 0;
    std::optional<ShotId> shot;
    bool operator==(const GroupPick&) const = default;
};

// Everything an edit for air may change in a group, so a version can be put back exactly.
struct GroupGeometry {
    std::vector<std::pair<ShotId, show::Placement>> placements;
    std::vector<std::pair<show::LayoutPart, std::optional<show::Placement>>> boxes;
    std::vector<show::LayoutPart> order;
};

// A group whose geometry was changed for air: version 0 as built, version 1 as edited.
struct LayoutGroupEdit {
    std::array<GroupGeometry, 2> versions;
    std::vector<std::size_t> rows_left_out;
    bool applied_version = false;  // the version the group holds now
    bool on_air_version = false;   // the version the last TAKE left on Program
};

// Which layout group each scene is meant to show.
struct GroupStagingState {
    std::optional<ShotId> base_layout_group;     // the whole layout kept while a row group is pinned
    std::optional<ShotId> program_layout_group;  // the whole-layout group the last TAKE put on air
    std::map<std::uint32_t, ShotId> preview_row_groups;  // custom part number -> row group in Preview
    std::map<std::uint32_t, ShotId> program_row_groups;  // custom part number -> row group on Program
    std::map<ShotId, LayoutGroupEdit> edited_layout_groups;
    std::set<ShotId> groups_deleted_on_air;  // deleted for good once off Program
};

// A placeholder part staged in Preview that still waits for its camera or guest.
struct UnfilledPart {
    std::string name;
    ShotId group_id;
    std::size_t row = 0;
    bool is_camera = false;
    bool operator==(const UnfilledPart&) const = default;
};

// One of OBS's scene transitions; a fixed one (a cut, a stinger) ignores the duration.
struct TransitionEntry {
    std::string name;
    bool fixed = false;
};

// A Preview clear waiting for the transition to end: every row, or the rows of a row TAKE.
struct PreviewClear {
    StagingClock::time_point due;
    std::optional<std::vector<std::size_t>> rows;
};

struct TakeState {
    std::optional<StagingClock::time_point> transition_end;
    std::optional<StagingClock::time_point> take_settle_until;
    bool mark_retake_pending = false;
    bool mark_retake_armed = false;
    std::uint64_t take_count = 0;
    std::optional<StagingClock::time_point> last_take_at;
    // A whole TAKE sent to OBS that OBS hasn't reported done: OBS's scenes change roles only when
    // it runs, so what is sent meanwhile would land on the wrong scene.
    std::optional<StagingClock::time_point> take_sent_at;

    std::vector<std::pair<std::size_t, std::string>> retired_inputs;  // (row, input) to remove at TAKE
    std::set<ShotId> shot_timers;
    std::map<std::size_t, std::pair<ShotId, StagingClock::time_point>> lower_thirds_shown;
    std::set<std::size_t> rows_not_carried;          // rows the next TAKE leaves dark
    std::map<std::size_t, std::size_t> input_handovers;  // row K -> row V (shared input on air in V)
    std::optional<std::vector<UnfilledPart>> pending_unfilled;  // set: the prompt is open
    std::set<ShotId> held_scrolling_words;
    std::set<std::string> paused_at_trim_end;
    bool keep_running_media = false;
    bool preview_mix_requested = false;  // every sound-capable shot in Preview, for the "preview" bus

    std::optional<StagingClock::time_point> preview_cleared_at;
    std::vector<PreviewClear> preview_clears;

    // As OBS last reported them; until then no duration (the clear after a TAKE runs at once).
    std::vector<TransitionEntry> transition_list;
    std::optional<std::string> current_transition;
    std::uint64_t transition_duration_ms = 0;

    // Whether Program is taken again once the changes sent for shots on air are answered; the
    // AUDIO rows' re-take for new sounds; guests whose placement a TAKE overtook (by stream
    // id), to put up again.
    bool retake_after_updates = false;
    std::optional<StagingClock::time_point> audio_retake_at;
    std::map<ShotId, std::string> mic_checked_device;  // the microphone last checked per shot

    // The cue markers the TAKE hands over (the cue code owns their meaning).
    std::optional<ShotId> preview_cue;
    std::optional<ShotId> program_cue;
};

}  // namespace app

#pragma once
// The guided tour as the window holds it: the steps, the current one, this frame's anchors, what
// was lit, the tally a step waits on, the show as each step began (for Back) with the actions
// that stage it again, the step's cue and voice and, in a tutorial recording, what was written
// of the step.
#include "app/ui/tour_anchors.h"
#include "app/onboarding/tour_tally.h"
#include "app/onboarding/tour_voice.h"
#include "show_records/tour.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The show as a step began going forward (`App::project_file_json`).
struct TourSnapshot {
    std::optional<std::size_t> selected_group;  // its place in the show's layout groups
    std::string show_json;                      // the document, compact; empty when it couldn't be written
    std::optional<std::string> cue_name;        // the selected cue's, in the current rundown
    bool build_mode = false;
    bool badge_on = false;        // some badge row is on air
    bool program_empty = false;   // nothing but badges on Program, no group on air
    bool portrait_shows_program = false;
    bool popup_open = false;      // the Add menu or the layout group chooser was open: Back passes over it
};

// One of the actions that stage a step again after Back put its show back.
struct TourAction {
    enum class Kind { Cue, Take, Badges, Group } kind = Kind::Take;
    std::string cue;          // Cue: its name
    bool on = false;          // Badges: on air or off
    std::size_t group = 0;    // Group: its place in the show's layout groups
    bool operator==(const TourAction&) const = default;
};

// What a tutorial recording has written of the current step.
struct TourRecording {
    std::chrono::steady_clock::time_point entered_at{};
    std::optional<std::chrono::steady_clock::time_point> voice_done_at;
    bool voice_written = false;
    bool moved_on = false;
    bool end_written = false;
};

// What the tour card's buttons asked for this frame.
struct TourBarActions {
    std::optional<std::size_t> go_to;
    bool by_back = false;
    bool start_over = false;
    bool end_tour = false;
};

struct TourState {
    using Time = std::chrono::steady_clock::time_point;
    TourAnchors anchors;  // this frame's only
    std::vector<show::Step> steps;
    std::optional<std::size_t> step;  // none: no tour runs
    bool scroll_pending = false;      // the step's area has not been brought into view yet
    std::optional<LastLit> last_lit;

    TourTally tally;                      // the counters the operations raise themselves
    std::optional<TourTally> baseline;    // the tally as the current step began
    std::optional<Time> event_seen_at;    // when the step's event was first seen
    std::optional<Time> moved_on_at;      // when the tour last moved on by itself, its event seen
    std::optional<std::size_t> next_pressed_on;  // the step Next was pressed on, till it is let go

    std::optional<std::filesystem::path> folder;  // where the tour came from: its "voice" clips
    std::optional<std::size_t> logged_step;       // the step last entered
    std::vector<std::optional<TourSnapshot>> snapshots;  // one a step, taken at its forward entry
    bool entered_by_back = false;
    std::deque<TourAction> replay;        // Back's actions, run one at a time
    std::optional<Time> replay_not_before;
    bool stage_pending = false;           // the step's cue is still to be opened
    std::optional<std::filesystem::path> pending_voice;  // starts a second after the step's cue
    std::optional<Time> pending_voice_seen;
    std::unique_ptr<TourVoice> voice;
    std::optional<Time> start_over_armed_at;
    TourRecording recording;

    const show::Step* current() const { return step && *step < steps.size() ? &steps[*step] : nullptr; }
};

}  // namespace app

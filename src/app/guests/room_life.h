#pragma once
// The guest room's turning points as the App keeps them between frames: when its pages were
// started, the key texts, the admits in flight and their results, the kicks, the saved lineup
// waiting to be restored, and the app-mode browsers of the director pages. Main thread only,
// except the channels' sending ends, which the admit and hang-up jobs hold.
#include "app/guests/guest_boxes.h"
#include "app/guests/guest_ladder.h"
#include "app/guests/room_pages.h"
#include "app/guests/stage_editor.h"
#include "app/ui/still_texture.h"
#include "show_records/live/shot_id.h"
#include "app/status_line.h"
#include "base/channel.h"
#include "vdo_ninja/app_browser.h"
#include "vdo_ninja/guest_api.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* director_page = "__korvane_director";
inline constexpr const char* waiting_director_page = "__korvane_waiting_director";

// The properties panel's picture of the selected guest: a hidden page in OBS on the guest's
// link, a still asked for every second while the panel draws it, closed 0.6 s after it stopped.
struct GreenRoom {
    std::optional<StillTexture> picture;
    std::string link;
    Clock::time_point seen_at;
    std::optional<Clock::time_point> snapshot_requested_at;
};

// A still of one OBS input kept fresh while a panel draws it (the looks' host and guest).
struct InputStill {
    std::string input;
    std::optional<StillTexture> texture;
    std::optional<Clock::time_point> requested_at;
};

// The Live guests row's tiles, by place: the link each tile's hidden page shows (empty while
// it is taken down), its latest still, and the place the operator listens to.
struct LiveTiles {
    std::array<std::string, 4> shown;
    std::array<std::optional<StillTexture>, 4> stills;
    std::optional<std::size_t> listening;
    std::optional<Clock::time_point> stills_asked_at;
};

struct GuestRoomLife {
    std::optional<Clock::time_point> started_at;  // the room runs exactly while it is set
    std::string room_key_text;
    std::string waiting_key_text;
    bool new_show_confirm_open = false;
    bool guests_moved_notice = false;
    bool stop_room_confirm_open = false;  // "Stop the guest room?"
    // A stop whose hang-ups are still unanswered: the pages stay until every guest answered or
    // 6 seconds passed, because the guest service hangs up through them.
    struct Stop {
        Clock::time_point started;
        std::set<std::string> waiting;
    };
    std::optional<Stop> stop_in_progress;
    // The guests the last stop in this run hung up (none when its pages weren't answering).
    std::optional<std::vector<std::string>> last_stop_hung_up;
    std::map<std::string, Clock::time_point> page_removed_at;
    // Kicked guests asked again to hang up: when last asked.
    std::map<std::string, Clock::time_point> hang_up_asked_at;

    // The Guests tab: its section (0 Guests, 1 Guest setup, 2 Advanced) and the setup's texts.
    int guests_section = 0;
    std::optional<std::string> show_name_text;  // read from the settings at first draw
    // Pages whose window was asked for, until their seat is free (page name, asked at).
    std::map<std::string, Clock::time_point> opening_pages;
    // What the room sent to OBS, one line each ("vendor: EVENT JSON", "removed: NAME"), for
    // korvane-dev to print; the oldest go past 200 lines.
    std::vector<std::string> sent_to_obs;
    GuestBoxSizes boxes;
    GuestLadder ladder;
    bool live_guests_mode = false;
    LiveTiles live_tiles;
    bool spotlight_panel_open = false;  // the run-of-show panel shows the Spotlight seats
    // The cue that seated the guest last featured in the Spotlight: the table it goes back to.
    // It may name a cue deleted since, which then seats nobody.
    std::optional<ShotId> spotlight_table_cue;
    // The seats' pictures as textures, by OBS input, each with the still it was made from.
    std::map<std::string, std::pair<const void*, std::optional<StillTexture>>> seat_stills;
    std::optional<ShotId> return_cue;  // the cue leaving Live guests mode opens
    std::optional<ShotId> pending_featured_group;  // staged once OBS has made its items
    // The seat checks of pages asked for in a window: (page, what the check found).
    std::shared_ptr<Channel<std::pair<std::string, SeatCheck>>> window_seats =
        std::make_shared<Channel<std::pair<std::string, SeatCheck>>>();
    void note_sent(std::string line);

    std::set<std::string> admitting;
    std::shared_ptr<Channel<vdo_ninja::AdmitResult>> admit_results =
        std::make_shared<Channel<vdo_ninja::AdmitResult>>();
    std::shared_ptr<Channel<vdo_ninja::HangUpReply>> hang_up_replies =
        std::make_shared<Channel<vdo_ninja::HangUpReply>>();
    std::vector<std::string> lineup_to_restore;
    bool restore_loaded = false;  // the saved lineup was read once

    std::map<std::string, Clock::time_point> kicked_at;
    std::map<std::string, std::string> kicked_names;
    std::map<std::string, Clock::time_point> kicked_in_room_at;
    std::map<std::string, std::string> last_hang_up_answer;
    std::optional<std::string> guest_to_place;  // "A guest is in"

    // The room panel: the invite field, admitted guests whose arrival is still to be seen, the
    // one who never came, and black guest shots the operator chose to ignore until Korvane quits.
    std::string invite_name_text;
    struct JoinCheck {
        std::string stream_id;
        std::string label;
        Clock::time_point admitted;
    };
    std::vector<JoinCheck> join_checks;
    std::optional<std::string> admitted_not_connected;
    std::set<ShotId> ignored_black_shots;

    std::optional<GreenRoom> green_room;
    float guest_action_area_height = 0;
    InputStill host_still;
    InputStill guest_still;
    bool looks_pending_apply = false;
    bool looks_window_open = false;      // "👥 Live guest looks" in Build
    bool looks_rebuild_pending = false;
    StageEditorState stage_editor;

    std::vector<vdo_ninja::AppBrowser> browsers;
    std::map<std::string, Clock::time_point> page_browsers_closed_at;
    std::map<std::string, Clock::time_point> pending_seat_checks;
    std::set<std::string> pages_held_elsewhere;  // another copy of the page keeps its seat
    // What the guest service last said of the guest pass: "not asked", "ok", "denied" or
    // "server not reached".
    std::string guest_pass = "not asked";
    // Layout groups whose guests changed while their picture was on Program: looked at again
    // once it is off air, so the picture on air does not change.
    std::set<ShotId> groups_to_recheck;
};

// The profile folder of a director page's browser window: "director-browser/director" or
// "…/waiting" in the data folder.
std::filesystem::path director_browser_dir(std::string_view page);
// Ends a browser of that profile (ours first, reaped) on a thread of its own.
void close_browser_off_frame(std::filesystem::path profile, std::optional<pid_t> ours);

class ShowModel;
// Whether OBS has made the items of every shot (and name band) of the group's parts.
bool group_items_made(const ShowModel& show, const ShotId& group);

// "Start a new show?" while `open`; `start` is set by its "🎬 Start new show".
void draw_new_show_confirm(bool& open, const std::vector<std::string>& lines, bool& start);
// Its lines about the room's guests and guest shots, when there are any.
std::vector<std::string> new_show_confirm_lines(std::size_t guests, std::size_t shots);

}  // namespace app

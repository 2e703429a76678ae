#pragma once
// The Live guests layer and the small look-ups that many panels make over the show's rows,
// groups and stagings with the guest room's state: pure functions, evaluated when needed.
// Name comparisons are exact; a show with two "Live guests" rows uses the first.
#include "app/desk_hooks/guest_room_state.h"
#include "app/show/show_model.h"
#include "app/show/staging_state.h"
#include "settings/app_settings.h"
#include "vdo_ninja/links.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace app {

inline constexpr std::string_view live_guests_row_name = "Live guests";

// What the guest look-ups read: the show, the settings' room and guest list, the room's state.
struct GuestView {
    const ShowModel& show;
    const settings::AppSettings& settings;
    const GuestRoomState& room;
};

// A row named exactly "Live guests" with no role, no OBS group, not an audio row.
bool is_live_guests_layer(const Layer& row);
std::optional<std::size_t> first_live_guests_layer(const ShowModel& show);
// A group on a Live guests layer that is not a badge row: the guest room manages it.
bool is_live_guests_group(const ShowModel& show, const LayoutGroup& group);

// A web-page shot whose address reads as a solo-view link.
bool is_guest_shot(const Shot& shot);
// The guest of the current room the shot shows, when that guest is in the room's guest list.
std::optional<std::string> guest_stream_of_shot(const GuestView& view, const Shot& shot);
// A guest's page (no stage picture) whose guest the show can't name: another room's, any
// while no room is set, or an unlisted guest's.
bool guest_shot_is_vacant(const GuestView& view, const Shot& shot);
// The guest's solo-view link in the current room; none without a room or for an unlisted guest.
std::optional<std::string> guest_solo_link(const settings::AppSettings& settings, const std::string& stream_id);
const guests::Guest* listed_guest(const settings::AppSettings& settings, const std::string& stream_id);
// For a layout group's web-page parts: true when none shows a solo-view link, or one shows a
// guest of another room than `room` (any room, with none) or a guest not in `guests`.
bool group_shows_outsider(const ShowModel& show, const LayoutGroup& group, const std::optional<std::string>& room,
                          const std::set<std::string>& guests);

// The groups on the first Live guests layer (badge rows included) with a web-page part showing `link`.
std::vector<ShotId> live_guests_places(const ShowModel& show, const std::string& link);
// Per name, the number of layout groups of that name; Live guests groups count 0.
std::vector<std::size_t> count_groups_named(const ShowModel& show, const std::vector<std::string>& names);
std::vector<ShotId> groups_named(const ShowModel& show, std::string_view name);
// The Live guests groups that leaving the mode takes down, each once and in this order: the
// pinned group, those edited for air, and those the Preview and Program maps hold for any custom
// part number; gone groups skipped.
std::vector<ShotId> live_guests_groups_to_take_down(const ShowModel& show, const GroupStagingState& state);
void drop_live_guests_picks(const ShowModel& show, std::vector<CuePick>& picks);
// The rows of [begin, end) in play: no badge rows (the pinned one excepted), no role or group
// when `plain_only`, never a Live guests layer.
std::vector<std::size_t> rows_in_play_filter(const ShowModel& show, std::size_t begin, std::size_t end,
                                             std::optional<std::size_t> pinned_row, bool plain_only);

struct GuestPlace {
    ShotId shot;
    std::string label;  // "{shot} · cue {n}" when a cue of the active rundown uses it
    bool used_by_cue = false;
    std::size_t cue = 0;  // the first cue using it, from 1; 0 for none
    bool operator==(const GuestPlace&) const = default;
};
// The places a guest can be put (boxes waiting for a web page, vacant guest shots), those a cue
// of the active rundown uses first, by that cue; the others after them in row order.
std::vector<GuestPlace> guest_places(const GuestView& view);

struct GuestShotUse {
    std::string shot_name;
    std::optional<std::string> box_label;
    ShotId shot;
    bool operator==(const GuestShotUse&) const = default;
};
std::vector<GuestShotUse> shots_of_guest(const GuestView& view, const std::string& stream_id);
// The names of the room guests whose web-page shots a row stages in Preview or on Program.
std::vector<std::string> staged_guest_names(const GuestView& view);

struct StaleGuestLink {
    std::string shot_name;
    std::size_t row = 0;
    std::size_t index = 0;
    vdo_ninja::SoloLinkMatch verdict = vdo_ninja::SoloLinkMatch::Clear;
    bool operator==(const StaleGuestLink&) const = default;
};
std::vector<StaleGuestLink> stale_guest_links(const GuestView& view);
std::vector<std::string> stale_link_lines(const std::vector<StaleGuestLink>& links);

// The names given to guests seen less than 10 seconds ago.
std::vector<std::string> recent_names(const std::map<std::string, Clock::time_point>& seen,
                                      const std::map<std::string, std::string>& names, Clock::time_point now);
std::vector<std::string> numbered_guest_names(const std::vector<std::uint32_t>& numbers);
// The shots the groups' parts hold, in group and part order; gone shots skipped.
std::vector<ShotId> shots_of_groups(const ShowModel& show, const std::vector<ShotId>& groups);

// One guest shot as the guest-page pass sees it.
struct GuestPageRecord {
    std::string input;
    std::string link;
    ShotId shot;
    std::string stream_id;
    bool wanted = false;
};
// Every guest shot in row and shot order: wanted when staged in Preview or on Program and its
// guest is not being hung up; shots sharing a wanted shot's input are wanted too.
std::vector<GuestPageRecord> guest_page_records(const GuestView& view);
// The show's guest shots with their rows, in row and shot order (none wanted yet): what the
// records above are made from, kept while the show is unchanged.
struct GuestPageShot {
    std::size_t row = 0;
    GuestPageRecord record;
};
std::vector<GuestPageShot> guest_page_shots(const ShowModel& show);
std::vector<GuestPageRecord> guest_page_records(const GuestView& view, const std::vector<GuestPageShot>& shots);

// The seats whose guest is in the room now and in the guest list: (stream id, box name).
std::vector<std::pair<std::string, std::string>> seat_entries(const GuestView& view);
void prune_lineup_queue(GuestRoomState& room);

// A guest's name cut to its first 24 characters (whole UTF-8 characters).
std::string cut_guest_name(const std::string& name);
// The Live guests places the lineup and the admits in flight take, a guest in both counted once.
std::size_t live_places_taken(const std::vector<std::string>& lineup, const std::set<std::string>& admitting);

// Writes the text to the application log.
void log_text(std::string text);

}  // namespace app

#pragma once
// The guest room's turning points as the App keeps them between frames: when its pages were
// started, the key texts, the admits in flight and their results, the kicks, the saved lineup
// waiting to be restored, and the app-mode browsers of the director pages. Main thread only,
// except the channels' sending ends, which the admit and hang-up jobs hold.
#include "app/show/shot_id.h"
#include "app/status_line.h"
#include "base/channel.h"
#include "vdo_ninja/app_browser.h"
#include "vdo_ninja/guest_api.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* director_page = "__korvane_director";
inline constexpr const char* waiting_director_page = "__korvane_waiting_director";

struct GuestRoomLife {
    std::optional<Clock::time_point> started_at;  // the room runs exactly while it is set
    std::string room_key_text;
    std::string waiting_key_text;
    bool new_show_confirm_open = false;
    bool guests_moved_notice = false;
    bool stop_requested = false;  // the room's stop asks first (a later step draws it)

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

    std::vector<vdo_ninja::AppBrowser> browsers;
    std::map<std::string, Clock::time_point> page_browsers_closed_at;
    std::map<std::string, Clock::time_point> pending_seat_checks;
    std::set<std::string> pages_held_elsewhere;  // another copy of the page keeps its seat
    // Layout groups whose guests changed while their picture was on Program: looked at again
    // once it is off air, so the picture on air does not change.
    std::set<ShotId> groups_to_recheck;
};

// "Start a new show?" while `open`; `start` is set by its "🎬 Start new show".
void draw_new_show_confirm(bool& open, const std::vector<std::string>& lines, bool& start);
// Its lines about the room's guests and guest shots, when there are any.
std::vector<std::string> new_show_confirm_lines(std::size_t guests, std::size_t shots);

}  // namespace app

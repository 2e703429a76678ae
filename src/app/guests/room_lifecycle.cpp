// The guest room's identity and turning points: a new room for the show with fresh keys, the
// start and restart of its two director pages hidden in OBS, the confirmation before a new room
// replaces one, and the app-mode browsers of the pages closed whenever the pages restart.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/guests/room_pages.h"
#include "app/texts.h"

#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "obs/guest_sources.h"
#include "platform/paths.h"
#include "settings/settings_file.h"
#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>
#include <imgui.h>

#include <ctime>
#include <thread>

namespace {

// Today's UTC month and day, "MMDD".
std::string utc_month_day() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:02}{:02}", utc.tm_mon + 1, utc.tm_mday);
}

}  // namespace

namespace app {

std::filesystem::path director_browser_dir(std::string_view page) {
    const auto base = paths::data_dir().value_or(std::filesystem::temp_directory_path() / "korvane");
    return base / "director-browser" / (page == director_page ? "director" : "waiting");
}

void close_browser_off_frame(std::filesystem::path profile, std::optional<pid_t> ours) {
    // Its SIGTERM wait takes up to about two seconds: never inside a frame.
    std::thread([profile = std::move(profile), ours] { vdo_ninja::close_app_browser(profile, ours); }).detach();
}

}  // namespace app

app::GuestRoomLife& app::GuestDesk::room_life() {
    if (!room_life_) room_life_ = std::make_shared<app::GuestRoomLife>();
    return *room_life_;
}

bool app::GuestDesk::guest_room_running() const {
    return room_life_ && room_life_->started_at;
}

bool app::GuestDesk::guest_room_blocks_close() {
    // With OBS gone the room's pages are gone with it: closing loses nobody.
    if (!context_.obs_control().is_connected()) return false;
    // A room page that answered in the last 10 s has guests to lose, and so has a room whose
    // pages were put into OBS.
    return room_page_answering() || (room_life_ && room_life_->started_at);
}

bool app::GuestDesk::room_page_answering() const {
    // The pages count only while the room runs: they were put into OBS for it.
    if (!guest_lists_ || !room_life_ || !room_life_->started_at || !settings().vdo_ninja_room) return false;
    const auto status = app::guest_room_status(*guest_lists_, context_.now(), settings().vdo_ninja_api_id.has_value(),
                                               settings().vdo_ninja_waiting_api_id.has_value());
    return status.room == app::PollState::Fresh || status.waiting == app::PollState::Fresh;
}

void app::GuestDesk::new_show_room() {
    auto& life = room_life();
    life.guests_moved_notice = false;
    if (!settings().vdo_ninja_service) vdo_ninja::set_current_service(settings::GuestService::Korvane);
    const bool had_room = settings().vdo_ninja_room && !settings().vdo_ninja_room->empty();
    const std::string room = vdo_ninja::room_name_for_show(settings().vdo_ninja_room_base.value_or(""), utc_month_day());

    if (!guest_lists_) guest_lists_ = std::make_shared<app::GuestListWatches>();
    const std::string key = vdo_ninja::new_id();
    life.room_key_text = key;
    {
        std::lock_guard lock(guest_lists_->room.shared->lock);
        guest_lists_->room.shared->api_id = key;
    }
    const std::string waiting_key = vdo_ninja::new_id();
    life.waiting_key_text = waiting_key;
    {
        std::lock_guard lock(guest_lists_->waiting.shared->lock);
        guest_lists_->waiting.shared->api_id = waiting_key;
    }

    guest_room_.waiting_guests.clear();
    guest_room_.room_guest_ids.clear();
    // A new room keeps nobody out: the kicks were of the old room's guests.
    guest_room_.kept_out.clear();
    context_.open_guest_room({room, key, waiting_key});
    context_.say(had_room ? fmt::format("New show room: {} — re-send your invite links.", room)
                 : fmt::format("New show room: {}.", room));
    start_guest_room();
}

void app::GuestDesk::reset_guest_room() {
    // The room's director keys are still being read: the room starts with them, not with new ones.
    if (!hooks_->credentials_read()) {
        room_waits_for_credentials_ = true;
        context_.say(app::texts::room_waits_for_keyring);
        return;
    }
    auto& life = room_life();
    life.pending_seat_checks.clear();
    guest_pages_.wanted.clear();
    const bool missing = !settings().vdo_ninja_room || !settings().vdo_ninja_api_id || !settings().vdo_ninja_waiting_api_id;
    if (missing) new_show_room();
    else start_guest_room();
    context_.say("Starting the guest room…");
}

void app::GuestDesk::start_guest_room() {
    auto& life = room_life();
    auto pages = app::room_director_pages(settings());
    if (pages.empty()) return;
    close_director_browsers();
    for (const auto& page : pages) life.pending_seat_checks[page.input] = context_.now();
    if (auto* handle = context_.obs_control().handle()) obs::open_director_pages(*handle, app::room_seat_service(), std::move(pages));
    else diagnostics::log("guest room: no OBS connection handle, the director pages wait for the next start");
    note_room_running();
}

void app::GuestDesk::note_room_running() { room_life().started_at = context_.now(); }

void app::GuestDesk::note_room_stopped(std::vector<std::string> hung_up) {
    auto& life = room_life();
    life.last_stop_hung_up = std::move(hung_up);
    life.started_at.reset();
}

void app::GuestDesk::close_director_browsers() {
    auto& life = room_life();
    for (auto& browser : life.browsers) {
        if (browser.launched) app::close_browser_off_frame(browser.launched->first, browser.launched->second);
        life.page_browsers_closed_at[browser.page] = context_.now();
    }
    life.browsers.clear();
    life.pending_seat_checks.clear();
    for (const char* page : {app::director_page, app::waiting_director_page}) {
        const auto folder = app::director_browser_dir(page);
        if (vdo_ninja::browser_running_with_profile(folder).empty()) continue;
        app::close_browser_off_frame(folder, std::nullopt);
        life.page_browsers_closed_at[page] = context_.now();
    }
}

void app::GuestDesk::ask_new_show() {
    if (settings().vdo_ninja_guests.empty() && !settings().vdo_ninja_room) new_show_room();
    else room_life().new_show_confirm_open = true;
}

namespace app {

// "Start a new show?": what a new room does to the guests and guest shots of this one.
void draw_new_show_confirm(bool& open, const std::vector<std::string>& lines, bool& start) {
    if (!open) return;
    ImGui::SetNextWindowSize(ImVec2(420, 0), ImGuiCond_Appearing);
    if (ImGui::Begin("Start a new show?", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ui::text("This creates a fresh guest room and keys for today.");
        ImGui::Dummy(ImVec2(0, 6));
        ui::text("Any invite or join link you have already sent will stop working.");
        for (const auto& line : lines) {
            ImGui::Dummy(ImVec2(0, 4));
            ui::text(line);
        }
        ImGui::Dummy(ImVec2(0, 10));
        if (ui::button("🎬 Start new show")) start = true, open = false;
        ImGui::SameLine();
        if (ui::button("Cancel")) open = false;
    }
    ImGui::End();
}

// The lines of the confirmation that depend on the room: its guests and guest shots.
std::vector<std::string> new_show_confirm_lines(std::size_t guests, std::size_t shots) {
    std::vector<std::string> lines;
    if (guests > 0)
        lines.push_back(fmt::format("{} guest{} will be cleared from the list — they will need a new link.", guests,
                                    guests == 1 ? "" : "s"));
    if (shots > 0)
        lines.push_back(fmt::format("{} guest shot{} will go black — {} point{} at the current room, and the new show "
                                    "creates a different one. Delete and re-add them after admitting the guest.",
                                    shots, shots == 1 ? "" : "s", shots == 1 ? "it" : "they", shots == 1 ? "s" : ""));
    return lines;
}

}  // namespace app

void app::GuestDesk::set_room_base(const std::string& show_name) {
    context_.set_guest_room_base(show_name);
}

// Stopping the guest room: every guest still connected is hung up through the room's pages, so
// the pages stay until each guest answered or 6 seconds passed; then the hidden pages go. With
// guests in Preview or on air the stop asks first.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/guest_list_watch.h"
#include "app/desk_hooks/live_guests.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"

#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "guests/stage.h"
#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <imgui.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace app {

void GuestRoomLife::note_sent(std::string line) {
    sent_to_obs.push_back(std::move(line));
    // Trims in blocks: the 201st line drops the oldest 100 and leaves 101. The costly shift of the
    // whole vector thus happens once per 100 lines instead of on each one.
    if (sent_to_obs.size() > 200) sent_to_obs.erase(sent_to_obs.begin(), sent_to_obs.begin() + 100);
}

}  // namespace app

std::vector<std::string> app::GuestDesk::room_guests_staged() const {
    auto names = app::staged_guest_names(guest_view());
    // unique removes only neighbours that are equal, so the sort has to come first. Guests who
    // share a name appear once, which means the result's size counts names, not guests.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The sorted union of both lists: a guest who is listed in the room and in the waiting room at
// once gets one entry, and so one hang-up.
std::vector<std::string> app::GuestDesk::room_and_waiting_guest_ids() const {
    std::vector<std::string> ids(guest_room_.room_guest_ids.begin(), guest_room_.room_guest_ids.end());
    for (const auto& [id, label] : guest_room_.waiting_guests) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Leaves out keys that are unset or empty, so the result holds zero to two entries, the room's key
// before the waiting room's.
std::vector<std::string> app::GuestDesk::room_api_ids() const {
    std::vector<std::string> ids;
    for (const auto& id : {settings().vdo_ninja_api_id, settings().vdo_ninja_waiting_api_id})
        if (id && !id->empty()) ids.push_back(*id);
    return ids;
}

std::vector<std::string> app::GuestDesk::guests_to_hang_up_at_exit() const {
    // What the last stop recorded goes first, even if that list is empty: after a stop, the guest
    // lists are not consulted again.
    if (room_life_ && room_life_->last_stop_hung_up) return *room_life_->last_stop_hung_up;
    // Lists of pages that no longer answer are old news, and hang-ups go through the pages.
    return room_page_answering() ? guests_in_rooms() : std::vector<std::string>{};
}

// Keeps the lists' own order, room guests before waiting ones, where room_and_waiting_guest_ids
// sorts. A waiting guest who is already in the room is skipped.
std::vector<std::string> app::GuestDesk::guests_in_rooms() const {
    std::vector<std::string> ids(guest_room_.room_guest_ids.begin(), guest_room_.room_guest_ids.end());
    for (const auto& [id, name] : guest_room_.waiting_guests)
        if (!guest_room_.room_guest_ids.contains(id)) ids.push_back(id);
    return ids;
}

// Browser shots on a guest's solo link.
std::vector<std::string> app::GuestDesk::guest_inputs() {
    std::vector<std::string> names;
    for (const auto& layer : show().layers)
        for (const auto& shot : layer.shots)
            if (shot.source_type == show::SourceType::BrowserSource && show().services().is_solo_link(shot.source_ref))
                names.push_back(shot.input_name);
    return names;
}

// Finds the name graphics of one guest by the stage key each shot carries. Shots without a key,
// with a key that doesn't parse or with a host's key are passed over, and the key's payload must
// equal the stream id.
std::vector<app::ShotId> app::GuestDesk::guest_name_band_shots(const std::string& stream_id) const {
    std::vector<app::ShotId> bands;
    for (const auto& row : show().layers)
        for (const auto& shot : row.shots)
            if (shot.stage_of)
                if (auto key = guests::parse_stage_key(*shot.stage_of);
                    key && !guests::is_host_key(*key) && key->payload == stream_id &&
                    (guests::is_band(*key) || guests::is_lower_third(*key)))
                    bands.push_back(shot.id);
    return bands;
}

// Stops at once when nobody is staged. Otherwise it only raises the flag, and
// draw_stop_room_confirm carries on from there.
void app::GuestDesk::request_stop_guest_room() {
    if (room_guests_staged().empty()) stop_guest_room();
    else room_life().stop_room_confirm_open = true;
}

void app::GuestDesk::stop_guest_room() {
    auto& life = room_life();
    guest_room_.lineup.clear();
    life.lineup_to_restore.clear();
    close_director_browsers();
    life.opening_pages.clear();

    const auto guests = room_and_waiting_guest_ids();
    const auto api_ids = room_api_ids();
    // Waiting makes sense only with someone to hang up, a key to ask with and a page that answers.
    // If one of these is missing, the pages are removed right away in the else branch.
    const bool answering = !guests.empty() && !api_ids.empty() && room_page_answering();
    if (answering) {
        for (const auto& id : guests) {
            // An id that fails this check gets no request, but it is marked as hung up and cleared
            // from the show like the others.
            if (vdo_ninja::is_safe_id(id))
                vdo_ninja::spawn_hang_up_guest(api_ids, id, Sender<vdo_ninja::HangUpReply>(life.hang_up_replies));
            guest_room_.hung_up.insert(id);
            // Collected before the guest is taken out of the boxes, since the lookup needs the
            // shots' stage keys to still name this guest.
            auto bands = guest_name_band_shots(id);
            take_guest_out_of_live_guests(id);
            empty_guest_boxes(id);
            if (!bands.empty()) cut_shot_pictures(std::move(bands));
        }
        // Starts the wait that room_stop_upkeep ends. The pages must outlive this call because the
        // hang-ups just requested go through them.
        life.stop_in_progress = app::GuestRoomLife::Stop{context_.now(), {guests.begin(), guests.end()}};
        context_.say(fmt::format("Stopped the guest room: {} guest{} hung up.", guests.size(), guests.size() == 1 ? "" : "s"));
    } else {
        remove_director_pages();
        context_.say("Stopped the guest room.");
    }
    note_room_stopped(answering ? guests : std::vector<std::string>{});
    sync_guest_sources();
}

void app::GuestDesk::remove_director_pages() {
    auto& life = room_life();
    // Ends the wait first, so room_stop_upkeep doesn't remove the pages a second time. The method
    // also runs with no stop in progress, when nobody had to be hung up.
    life.stop_in_progress.reset();
    std::vector<std::string> pages{app::director_page, app::waiting_director_page};
    if (auto* handle = context_.obs_control().handle()) handle->remove_hidden_sources(pages);
    else diagnostics::log("guest room: not connected to OBS, the hidden pages stay until OBS is back");
    for (const auto& page : pages) life.note_sent("removed: " + page);
    life.pages_held_elsewhere.clear();
    for (const auto& page : pages) life.page_removed_at[page] = context_.now();
}

// Has to be called regularly while a stop is in progress, because nothing else here ends the wait.
void app::GuestDesk::room_stop_upkeep() {
    auto& life = room_life();
    if (!life.stop_in_progress) return;
    // The cast drops fractions: 5.9 seconds count as 5 and the wait goes on, while at 6.0 the
    // pages go even if some guests have not answered.
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(context_.now() - life.stop_in_progress->started);
    if (life.stop_in_progress->waiting.empty() || waited >= 6s) remove_director_pages();
}

void app::GuestDesk::draw_stop_room_confirm() {
    auto& life = room_life();
    if (!life.stop_room_confirm_open) return;
    const auto names = room_guests_staged();
    bool stop = false;
    ImGui::SetNextWindowSize(ImVec2(380, 0), ImGuiCond_Appearing);
    // ImGui clears the flag itself when the window's close button is used, which counts as Cancel.
    // End has to follow Begin even when Begin returns false, so it stands outside the if.
    if (ImGui::Begin("Stop the guest room?", &life.stop_room_confirm_open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        const std::string one_per_line = fmt::format("{}", fmt::join(names, "\n"));
        app::ui::text(fmt::format("{} {} in Preview or on air.", fmt::join(names, ", "), names.size() == 1 ? "is" : "are"),
                      std::nullopt, fonts::TextStyle::Body, one_per_line.c_str());
        app::ui::text("Stopping hangs up every guest: their pictures and names go now, on air too.");
        ImGui::Dummy(ImVec2(0, 6));
        if (app::ui::button("Cancel")) life.stop_room_confirm_open = false;
        ImGui::SameLine();
        if (app::ui::button("⏹ Stop and hang up")) stop = true;
    }
    ImGui::End();
    // Acts only after End, when the window is complete and the list of names is no longer needed.
    if (stop) {
        life.stop_room_confirm_open = false;
        stop_guest_room();
    }
}

// Repeats the hang-up for kicked guests who are still listed, at least 5 seconds apart and until
// the count reaches 6. A guest who has gone from both lists is skipped, but the entry stays.
void app::GuestDesk::ask_kicked_again() {
    auto& life = room_life();
    auto& asks = guest_room_.kicked_hanging_up;
    if (asks.empty() || !guest_room_running()) return;
    auto still_there = [&](const std::string& id) {
        return guest_room_.room_guest_ids.contains(id) ||
               std::any_of(guest_room_.waiting_guests.begin(), guest_room_.waiting_guests.end(),
                           [&](const auto& w) { return w.first == id; });
    };
    for (auto& [id, count] : asks) {
        if (count >= 6 || !still_there(id)) continue;
        // An id without a time gets one now and is not asked yet. If its count is 1 at that point,
        // requests go out after about 5, 10, 15, 20 and 25 seconds, and the last one brings the
        // count to 6.
        auto [last, fresh] = life.hang_up_asked_at.try_emplace(id, context_.now());
        if (fresh || context_.now() - last->second < 5s) continue;
        last->second = context_.now();
        // count refers into the map being walked, so this call must not remove the entry or it
        // would be used after it is gone.
        hang_up_guest(id);
        // The message below comes once per entry, when the count reaches 6, as the test at the top
        // of the loop skips it afterwards.
        if (++count < 6) continue;
        const auto named = life.kicked_names.find(id);
        const std::string name = named != life.kicked_names.end() ? named->second : "Guest " + id;
        context_.say(fmt::format("{} is still connected after {} hang-ups: Korvane stops asking. ⏹ Stop guest room ends every "
                        "connection.",
                        name, count));
    }
}

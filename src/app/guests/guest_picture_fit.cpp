// A guest's picture shape. The guest lists report each guest's picture size; a guest is portrait
// (a phone held upright) or landscape once one side is clearly longer than the other, and keeps
// that shape through near-square sizes so the page does not flip back and forth. A change of shape
// gives the guest's browser sources a page of the new shape, clears their crops and places them
// again; a TAKE that overtakes the new look queues the guest to be refitted on the next frame.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/edited_copies.h"
#include "app/guests/guest_picture_fit.h"
#include "app/desk_hooks/live_guests.h"
#include "app/show/obs_shot_form.h"
#include "app/show/show_model.h"

#include "obs/shots/guest_fit.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/shot_jobs.h"
#include "base/unicode_text.h"
#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>

namespace app {

bool guest_picture_portrait(std::optional<bool> stored, std::uint32_t width, std::uint32_t height) {
    const bool known = stored.value_or(false);
    if (width == 0 || height == 0) return known;
    const double w = width, h = height;
    if (h > 1.15 * w) return true;
    if (w > 1.15 * h) return false;
    return known;
}

}  // namespace app

void app::GuestDesk::note_guest_orientations(const std::vector<vdo_ninja::GuestResolution>& sizes) {
    for (const auto& size : sizes) {
        auto& table = guest_room_.portrait;
        const auto stored = table.contains(size.stream_id) ? std::optional(table[size.stream_id]) : std::nullopt;
        const bool portrait = app::guest_picture_portrait(stored, size.width, size.height);
        if (stored == portrait) continue;
        table[size.stream_id] = portrait;
        // Pages start landscape: a first landscape report changes nothing in OBS.
        if (!stored && !portrait) continue;
        obs::set_guest_portrait(size.stream_id, portrait);
        fit_guest_picture(size.stream_id, portrait);
    }
}

void app::GuestDesk::fit_guest_picture(const std::string& stream_id, bool portrait) {
    std::vector<app::Shot> shots;
    for (const auto& row : show().layers)
        for (const auto& shot : row.shots) {
            if (shot.source_type != show::SourceType::BrowserSource || shot.input_name.empty()) continue;
            const auto parsed = vdo_ninja::parse_solo_link(shot.source_ref);
            if (parsed && parsed->second == stream_id) shots.push_back(shot);
        }
    if (shots.empty()) return;

    auto* handle = context_.obs_control().is_connected() ? context_.obs_control().handle() : nullptr;
    const auto canvas = show().obs().canvas_size();
    const bool program_is_b = show().obs().program_is_b();
    const std::uint8_t program_side = program_is_b ? 1 : 0;
    for (auto shot : shots) {
        // No crop: the old one cut a picture of the other shape.
        shot.crop = {};
        shot.crop_fraction.reset();
        app::edit_shot_copy(show(), shot.id, [](app::Shot& in_row) {
            in_row.crop = {};
            in_row.crop_fraction.reset();
        });
        const auto ready = app::to_obs_shot(show().shot_for_obs(shot));
        const auto [width, height] = obs::note_guest_frame_size(ready, {canvas.width, canvas.height});
        show().note_source_size(shot.id, {width, height});
        if (!handle) continue;  // OBS gets the new page and look when it connects
        // The page first, watched on the shot's item, so the boxes placed after it are of the
        // new size.
        const std::uint8_t watched = shot.item_a ? 0 : shot.item_b ? 1 : 2;
        obs::resize_guest_source(*handle, ready.input_name, width, height, watched,
                                 shot.item_a.value_or(shot.item_b.value_or(0)));
        const auto other_side = static_cast<std::uint8_t>(1 - program_side);
        if (auto held = show().held_program_looks().find(shot.id); held != show().held_program_looks().end()) {
            // Program keeps the placement last sent to it until the next TAKE.
            obs::place_guest_shot(*handle, ready, {program_side}, held->second);
            obs::place_guest_shot(*handle, ready, {other_side}, std::nullopt);
        } else {
            obs::place_guest_shot(*handle, ready, {0, 1}, std::nullopt);
        }
        if (show().is_on_air(shot.id)) show().note_update_sent(shot.id, std::chrono::steady_clock::now());
    }
    const auto* listed = app::listed_guest(settings(), stream_id);
    const std::string name = listed && !unicode_text::trim(listed->label).empty() ? listed->label : "Guest " + stream_id;
    context_.say(fmt::format("{}'s picture is {}: their picture fits it now.", name,
                    portrait ? "portrait (a phone held upright)" : "landscape"));
}

void app::GuestDesk::refit_queued_guests() {
    if (guest_room_.refit_queue.empty()) return;
    const auto queued = std::exchange(guest_room_.refit_queue, {});
    for (const auto& id : queued) {
        const auto known = guest_room_.portrait.find(id);
        fit_guest_picture(id, known != guest_room_.portrait.end() && known->second);
    }
}

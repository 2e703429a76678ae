// What the director page is told about the guests' pictures: twice a second the size each guest
// on Preview or Program needs ("korvane-boxes"), and every frame while OBS is connected and the
// show or its room has a guest the bitrate rung that eases them when OBS can't keep up
// ("korvane-ladder"). Both events reach
// every browser source in OBS, so they carry only sizes and the rung.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"
#include "app/ui/portrait_tiles.h"
#include "app/show/obs_shot_form.h"
#include "app/show/row_queries.h"
#include "app/desk_hooks/staging_port.h"

#include "obs/output_resolution.h"
#include "obs/plugin_commands.h"
#include "obs/shots/input_settings.h"
#include "show_records/geometry.h"
#include "vdo_ninja/links.h"
#include "vdo_ninja/service_switch.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace std::chrono_literals;

// Gathers each visible guest's boxes by stream id, has one size picked per guest, and lets the
// boxes record decide whether the result is worth an event.
void app::GuestDesk::guest_boxes_upkeep() {
    auto& boxes = room_life().boxes;
    // Leaves before the pass time is written, so the first frame after the button is released can
    // measure at once if half a second has gone by since the last pass.
    if (ImGui::GetCurrentContext() && ImGui::IsAnyMouseDown()) return;  // a box being dragged
    if (boxes.pass_at && context_.now() - *boxes.pass_at < 500ms) return;
    // Written ahead of the OBS check, so a pass that finds OBS disconnected still uses up its half
    // second.
    boxes.pass_at = context_.now();
    auto* handle = context_.obs_control().handle();
    if (vdo_ninja::plain_vdo_ninja_requested() || !handle || !context_.obs_control().is_connected()) return;
    const auto canvas = handle->canvas_size();

    std::map<std::string, std::vector<obs::OutputPart>> needs;
    const auto& show = show_;
    // The rows of Preview and Program are checked for length against the show's layers, since
    // either may hold fewer entries than there are layers.
    for (std::size_t r = 0; r < show.layers.size(); ++r) {
        std::vector<app::ShotId> picks;
        if (r < show.preview().rows.size() && show.preview().rows[r]) picks.push_back(*show.preview().rows[r]);
        // A shot that sits in both Preview and Program of a row counts once; two different shots
        // in that row both count.
        if (r < show.program().rows.size() && show.program().rows[r] && (picks.empty() || picks[0] != *show.program().rows[r]))
            picks.push_back(*show.program().rows[r]);
        for (const auto& id : picks) {
            const auto* shot = show.shot_by_id(id);
            if (!shot || shot->source_type != show::SourceType::BrowserSource) continue;
            const auto parsed = vdo_ninja::parse_solo_link(shot->source_ref);
            if (!parsed) continue;
            if (shot->input_name.empty()) continue;
            const auto obs_shot = app::to_obs_shot(show_.shot_for_obs(*shot));
            const auto [fw, fh] = obs::note_guest_frame_size(obs_shot, canvas);
            const auto box = show::normalised_rect(shot->placement, canvas.width, canvas.height);
            // The share of the frame left after cropping two opposite sides. A 1920 wide frame cut
            // by 480 left and 480 right gives 960 / 1920 = 0.5. Cuts that reach the whole width
            // stop at it, so the subtraction can't wrap, and the result is raised to 0.05. An
            // unknown size of 0 counts as uncropped, which also avoids dividing by zero.
            auto fraction = [](std::uint32_t whole, std::uint32_t a, std::uint32_t b) {
                if (whole == 0) return 1.0f;
                const std::uint32_t cut = a + b >= whole ? whole : a + b;
                return std::max(0.05f, static_cast<float>(whole - cut) / static_cast<float>(whole));
            };
            // The box comes as fractions of the canvas and is stored in pixels: a width of 0.5 on
            // a 1920 canvas becomes 960. A guest shown in several shots gets one part for each
            // under the same stream id.
            needs[parsed->second].push_back({box.w * canvas.width, box.h * canvas.height,
                                             fraction(fw, shot->crop.left, shot->crop.right),
                                             fraction(fh, shot->crop.top, shot->crop.bottom)});
        }
    }
    // While the portrait stream runs, each guest's pieces of the tall picture count too, at the
    // 1080 × 1920 portrait frame.
    if (hooks_->portrait_streaming()) {
        // Maps an OBS input to the guest stream it carries, because the portrait pieces know only
        // their input. With no guest streams the tiles are not built at all.
        const auto streams = app::rows::guest_streams_by_input(show);
        if (!streams.empty())
            for (auto mode : {app::PictureMode::Preview, app::PictureMode::Program})
                for (const auto& tile : app::picture_tiles(show, staging_.groups(), hooks_->portrait_sources(), mode))
                    for (const auto& piece : tile.layers) {
                        const auto guest = streams.find(piece.input);
                        if (guest == streams.end()) continue;
                        const auto& box = piece.rect;
                        const auto& seen = piece.window;
                        // Rect and window hold left, top, right and bottom edges as fractions, so
                        // differences give sizes: a rect from 0 to 0.5 across is 540 pixels of
                        // 1080. The window's share gets the same 0.05 floor as the crop above.
                        needs[guest->second].push_back({(box[2] - box[0]) * 1080.0f, (box[3] - box[1]) * 1920.0f,
                                                        std::max(seen[2] - seen[0], 0.05f),
                                                        std::max(seen[3] - seen[1], 0.05f)});
                    }
    }
    // Guests with no part on show have no entry here, so the map passed on names just the guests
    // seen in this pass.
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> wanted;
    for (const auto& [id, parts] : needs)
        wanted[id] = obs::pick_output_resolution(parts, guest_room_.portrait.contains(id) && guest_room_.portrait[id],
                                                 canvas.width, canvas.height);
    auto pass = boxes.pass(wanted, context_.now());
    // Changed sizes are logged before the send check, so the log doesn't depend on an event going
    // out.
    for (const auto& id : pass.changed)
        std::fprintf(stderr, "guest %s: needed at %ux%u (its biggest box shown)\n", id.c_str(), boxes.sent[id].first,
                     boxes.sent[id].second);
    if (!pass.send) return;
    nlohmann::json data = {{"sizes", pass.sizes}};
    // The text is made from a copy of the sizes and must come before the emit below, which moves
    // them away.
    room_life().note_sent("vendor: korvane-boxes " + data.dump());
    obs::emit_boxes_event(*handle, std::move(pass.sizes));
}

// Feeds OBS's frame counters to the ladder and carries out what its step asks for: an event to the
// director page, a line for the operator, both or neither.
void app::GuestDesk::guest_ladder_upkeep() {
    auto* handle = context_.obs_control().handle();
    if (vdo_ninja::plain_vdo_ninja_requested() || !handle || !context_.obs_control().is_connected()) return;
    // Without a guest there is no picture to ease, and nothing to say about one.
    const bool guests = !settings().vdo_ninja_guests.empty() || !guest_room_.room_guest_ids.empty() ||
                        show_has_guest_streams_.get(show().revision(), [&] {
                            // Asked only when the two cheaper guest lists are empty, and kept
                            // under the show's revision because this runs every frame.
                            return !app::rows::guest_streams_by_input(show()).empty();
                        });
    // Without guests the ladder isn't stepped, so it takes no samples and its rung stays where it
    // was.
    if (!guests) return;
    const app::FrameCounters counters = hooks_->frame_counters();
    // When this variable holds a valid number the rung is fixed to it and the measuring is
    // skipped; unset or unreadable text leaves the ladder to measure.
    const char* forced = std::getenv("KORVANE_LADDER");
    auto& ladder = room_life().ladder;
    auto step = ladder.step(counters, context_.now(), app::forced_rung(forced ? std::optional<std::string_view>(forced)
                                                                     : std::nullopt));
    // Sending and saying are separate: a repeat of an unchanged rung is sent without a status
    // text.
    if (step.send) {
        room_life().note_sent(fmt::format("vendor: korvane-ladder {{\"rung\":{}}}", ladder.rung));
        obs::emit_ladder_event(*handle, ladder.rung);
    }
    if (step.status) context_.say(*step.status);
}

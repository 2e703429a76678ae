// The Feeds tab: OBS's cameras and NDI sources, kept fresh every 4 s while the tab is drawn.
// In Show (and in a tour from a show without current screens) a list beside the chosen feed's
// picture or PTZ panel; while building, the Feeds table that puts a feed into the selected place.
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/feeds/feeds_desk.h"
#include "app/desk_hooks/ptz_port.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/show/shot_cue_badge.h"
#include "app/feeds/feeds_state.h"
#include "app/ui/feeds_table.h"
#include "app/feeds/use_in_preview_menu.h"
#include "app/show/rundown.h"
#include "app/show/show_model.h"

#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "obs/obs_device_lists.h"
#include "obs/obs_handle.h"
#include "ptz/camera_id.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The dot colours of the wide list. A feed whose shot is in neither Program nor Preview gets a
// fully transparent dot instead, which still takes its space, so the names stay in line.
const ImVec4 feed_on_air(224 / 255.f, 108 / 255.f, 108 / 255.f, 1);
const ImVec4 feed_in_preview(110 / 255.f, 200 / 255.f, 110 / 255.f, 1);

// Goes by the source type alone: a shot with no device chosen, or with no OBS input yet, still
// counts. shot_for_device tests for those itself; feed_rows wants them included.
bool feed_shot(const app::Shot& shot) {
    return shot.source_type == show::SourceType::Camera || shot.source_type == show::SourceType::NdiSource;
}

}  // namespace

// The desk takes sole ownership of the hooks and calls through them without a null test, so a real
// object must be passed.
app::FeedsDesk::FeedsDesk(DeskContext& context, ShowModel& show, CuePort& cues, PtzPort& ptz, std::unique_ptr<FeedsHooks> hooks)
    : context_(context), show_(show), cues_(cues), ptz_(ptz), hooks_(std::move(hooks)) {}

app::FeedsDesk::~FeedsDesk() = default;

// Makes the state on first use, so callers here needn't test for it. The pointer is set only while
// it is null, so a reference taken earlier in a frame stays good through nested calls.
app::FeedsTabState& app::FeedsDesk::tab_state() {
    if (!feeds_) feeds_ = std::make_shared<app::FeedsTabState>();
    return *feeds_;
}

// The read-only way in can't create the state, so before the tab's first use it hands out one
// shared set of defaults: nothing chosen, slot 0, no lines.
const app::FeedsTabState& app::FeedsDesk::feeds_state() const {
    static const FeedsTabState unused;
    return feeds_ ? *feeds_ : unused;
}

// System audio devices go to the hooks and leave the feeds' state alone. For the feeds, `first`
// has to be read before the show model takes the list, because afterwards the list exists and no
// list would look like the first. Example: cameras A and B in the first list are noted an hour
// back; C, arriving in a later list, is noted now and can count as new.
void app::FeedsDesk::take_device_list(obs::InputRole role, std::vector<app::NamedDevice> devices) {
    if (role == obs::InputRole::SystemAudio) {
        hooks_->take_system_audio_devices(std::move(devices));
        return;
    }
    auto& feeds = tab_state();
    // One list of each kind, the show model's: the Feeds tab and Properties read the same.
    const bool first = role == obs::InputRole::Camera ? !show_.camera_devices() : !show_.ndi_sources();
    // `devices` is moved away here, so the ids are noted from the model's own list, read again
    // below.
    show_.take_device_list(role, std::move(devices));
    const auto& listed = role == obs::InputRole::Camera ? show_.camera_devices() : show_.ndi_sources();
    if ((role == obs::InputRole::Camera || role == obs::InputRole::NdiSource) && listed)
        app::note_first_seen(feeds.first_seen, *listed, first, context_.now());
}

// Picks the one shot that stands for a device: one in Preview, else one in Program, else the first
// in layer order. Shots without an OBS input are passed over, as OBS has no picture for them. The
// result points into show_.layers, so it holds only until the layers change; null means no shot of
// the show qualifies.
const app::Shot* app::FeedsDesk::shot_for_device(const std::string& device) const {
    const app::Shot* first = nullptr;
    const app::Shot* on_program = nullptr;
    for (const auto& layer : show_.layers)
        for (const auto& shot : layer.shots) {
            if (!feed_shot(shot) || shot.source_ref != device || shot.input_name.empty()) continue;
            // Preview wins at once, while a Program match is only remembered, since a later layer
            // may still hold a Preview one. With the device in shots A (unused), B (Program) and C
            // (Preview), the answer is C.
            if (show_.preview().holds(shot.id)) return &shot;
            if (!on_program && show_.program().holds(shot.id)) on_program = &shot;
            if (!first) first = &shot;
        }
    return on_program ? on_program : first;
}

namespace {

// What the App knows of the USB camera a device value names; none for another device.
const app::PtzCameraEntry* camera_entry(const app::PtzPort& ptz, const std::string& device,
                                        std::optional<ptz::UsbCameraId>& camera) {
    // `camera` is filled whenever the device value parses as a USB camera, even if the port has no
    // entry for it. Callers must test the returned pointer, not `camera`, to learn whether
    // anything is known.
    camera = ptz::usb_camera_id(device);
    return camera ? ptz.camera_entry(*camera) : nullptr;
}

}  // namespace

// Gives the camera id only when the entry holds a reported state with both a pan and a tilt range.
// A failed camera, one with a single axis, and an NDI source all give none, and callers use
// has_value() as the test for "PTZ".
std::optional<ptz::UsbCameraId> app::FeedsDesk::ptz_state_of_device(const std::string& device) const {
    std::optional<ptz::UsbCameraId> camera;
    const auto* entry = camera_entry(ptz_, device, camera);
    const auto* state = entry ? std::get_if<ptz::PtzCameraState>(entry) : nullptr;
    if (!state || !state->pan_range || !state->tilt_range) return std::nullopt;
    return camera;
}

// The entry holds one alternative at a time, so a failure and a state are never both passed on. A
// failure whose `shown` flag is off is held back, which leaves the chip with neither.
std::optional<app::PtzChip> app::FeedsDesk::ptz_chip_of(const std::string& device) const {
    std::optional<ptz::UsbCameraId> camera;
    const auto* entry = camera_entry(ptz_, device, camera);
    if (!entry) return std::nullopt;
    std::optional<std::string> failure;
    if (const auto* failed = std::get_if<app::CameraFailed>(entry); failed && failed->shown) failure = failed->message;
    std::optional<ptz::PtzCameraState> state;
    if (const auto* reported = std::get_if<ptz::PtzCameraState>(entry)) state = *reported;
    // The on-air and unlocked lookups take the device text itself, trimmed, rather than the parsed
    // camera id.
    const std::string id(unicode_text::trim(device));
    return app::ptz_chip(failure, state, ptz_.camera_on_air(id), ptz_.camera_unlocked(id));
}

// Finds which slot the camera stands on: 0 is home, 1 to 4 are the presets. Where the camera was
// last aimed counts first, then what the current cue picks for the shot, then home.
std::uint8_t app::FeedsDesk::ptz_slot_of_device(const std::string& device) const {
    const app::Shot* shot = shot_for_device(device);
    if (!shot) return 0;
    if (const auto camera = ptz::usb_camera_id(device); camera)
        if (const auto aim = ptz_.last_aim(*camera)) {
            // Both axes must lie strictly within 0.5. An aim of (10.2, -3.0) matches a preset at
            // (10.0, -3.3), being 0.2 and 0.3 away; a preset at (10.7, -3.0) is exactly 0.5 off
            // and doesn't match.
            const auto near = [&](const show::Pair& at) {
                return std::abs(at[0] - aim->first) < 0.5f && std::abs(at[1] - aim->second) < 0.5f;
            };
            // A shot without a stored home counts (0, 0) as home. Home is tested before the
            // presets, and lower slots before higher ones, so two slots saved at the same aim give
            // the lower.
            if (shot->ptz_home ? near(*shot->ptz_home) : near({0.0f, 0.0f})) return 0;
            for (std::uint8_t slot = 1; slot <= 4; ++slot)
                if (shot->ptz_presets[slot - 1] && near(*shot->ptz_presets[slot - 1])) return slot;
        }
    // Reached when the last aim is unknown or lies near no slot. The cue's preset is capped at 4
    // because the result is later used as an index.
    if (const auto* cue = cues_.current_cue())
        for (const auto& pick : cue->ptz)
            if (pick.shot == shot->id) return std::min<std::uint8_t>(pick.preset, 4);
    return 0;
}

// Collects every camera and NDI shot as a use of its device, then lets feeds_table::rows join the
// uses with the two device lists. Either list may still be null here.
std::vector<feeds_table::FeedRow> app::FeedsDesk::feed_rows() {
    std::vector<feeds_table::FeedUse> uses;
    for (std::size_t row = 0; row < show_.layers.size(); ++row)
        for (const auto& shot : show_.layers[row].shots) {
            if (!feed_shot(shot)) continue;
            const auto& program = show_.program().rows;
            const auto& preview = show_.preview().rows;
            // 2 is Program, 1 is Preview, 0 is neither, and Program is tested first, so a shot in
            // both gets 2. The two row lists are indexed by layer and may be shorter than the
            // layers, hence the bound tests.
            const std::uint8_t state = row < program.size() && program[row] == shot.id   ? 2
                                       : row < preview.size() && preview[row] == shot.id ? 1
                                                                                         : 0;
            uses.push_back({shot.source_ref,
                            shot.source_type == show::SourceType::Camera ? feeds_table::FeedKind::Camera
                                                                         : feeds_table::FeedKind::Ndi,
                            {shot.name, app::shot_cue_badge(show_, row, shot.id), row, 0, state}});
        }
    auto& feeds = tab_state();
    return feeds_table::rows(show_.camera_devices(), show_.ndi_sources(), uses, feeds.first_seen, context_.now());
}

// Every 4 s while the tab is drawn: through the probes until both lists came, then the plugin.
void app::FeedsDesk::feeds_refresh() {
    // Without a handle this returns before last_refresh is set, so the first frame that has one
    // asks at once instead of waiting out the interval.
    auto& feeds = tab_state();
    auto* handle = context_.obs_control().handle();
    if (!handle) return;
    // A round at 0 s leaves a frame at 3.9 s idle; one at 4.0 s asks again. The time is noted
    // after a probe round too, so missing lists aren't asked for on every frame.
    if (!feeds.last_refresh || context_.now() - *feeds.last_refresh >= 4s) {
        if (!show_.camera_devices() || !show_.ndi_sources()) hooks_->refresh_obs_lists();
        else
            for (auto role : {obs::InputRole::Camera, obs::InputRole::NdiSource}) obs::list_plugin_devices(*handle, role);
        feeds.last_refresh = context_.now();
    }
    // A round starts only from a drawn frame, so a frame is requested for when the next one falls
    // due, even if nothing else causes a redraw.
    hooks_->request_repaint_after(4000ms);
}

void app::FeedsDesk::feeds_tab() {
    auto& feeds = tab_state();
    // Cleared before the connection test, so a disconnected tab doesn't go on reporting the rows
    // of an earlier frame. Both views append to these lines.
    feeds.lines.clear();
    if (!context_.obs_control().is_connected()) {
        app::ui::weak_text("Connect to OBS to see available Camera/NDI feeds.");
        return;
    }
    feeds_refresh();
    feeds.table_view = app::feeds_table_view(context_.mode() == app::AppMode::Build, hooks_->show_has_tour(),
                                             hooks_->tour_current_screens());
    if (feeds.table_view) feeds_table_view();
    else feeds_list_view();
}

// Draws the list and the chosen feed beside or below it. Rows are cameras first, then NDI sources,
// and `facts` runs parallel to them by index; feed_to_show depends on both, as its last resort is
// the first row.
void app::FeedsDesk::feeds_list_view() {
    auto& feeds = tab_state();
    std::vector<app::FeedListRow> rows;
    if (show_.camera_devices())
        for (const auto& d : *show_.camera_devices()) rows.push_back({d.name, d.id, false});
    if (show_.ndi_sources())
        for (const auto& d : *show_.ndi_sources()) rows.push_back({d.name, d.id, true});
    // A null list hasn't arrived yet, while an empty one came with no devices.
    if (rows.empty()) {
        app::ui::weak_text(show_.camera_devices() ? "No cameras or NDI sources found." : "Asking OBS…");
        return;
    }
    std::vector<app::FeedFacts> facts;
    for (const auto& row : rows)
        facts.push_back({!row.is_ndi && ptz_state_of_device(row.value).has_value(), shot_for_device(row.value) != nullptr});
    // With at least one row feed_to_show always returns a feed, so reading *shown is fine.
    // choose_feed runs only on a change; calling it each frame would overwrite the slot the user
    // picked in the PTZ panel.
    if (auto shown = app::feed_to_show(rows, feeds.chosen, facts); shown != feeds.chosen) choose_feed(*shown);

    const auto feed_text = [&](std::size_t i) {
        return fmt::format("{} {}{}", rows[i].is_ndi ? "📡" : "📷", rows[i].name, facts[i].ptz ? " ✥" : "");
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const app::Shot* shot = shot_for_device(rows[i].value);
        // The state is that of the single shot shot_for_device picks, with Program tested first,
        // so a shot in both reads "on air".
        const char* state = !shot ? "not in this show"
                            : show_.program().holds(shot->id) ? "on air"
                            : show_.preview().holds(shot->id) ? "in Preview"
                                                             : "in this show";
        feeds.lines.push_back(fmt::format("{} | {} | {} | {}", feed_text(i), rows[i].is_ndi ? "NDI" : "Camera",
                                          shot ? shot->name : "—", state));
    }

    const ImVec2 area = ImGui::GetContentRegionAvail();
    std::optional<std::string> clicked;
    if (area.x >= app::feeds_wide_from) {
        std::optional<float> picture;
        // The width was measured in an earlier frame, because the picture is drawn after the list.
        // It is used only if it belongs to the chosen feed; right after a switch, feeds_list_width
        // gets none.
        if (feeds.picture_width && feeds.chosen && feeds.picture_width->first == *feeds.chosen)
            picture = feeds.picture_width->second;
        const float list_width = app::feeds_list_width(area.x, picture);
        ImGui::BeginChild("##feeds_list", ImVec2(list_width, area.y));
        // The rows scroll in a child of their own, 30 points short of the column, which keeps the
        // Refresh button in view below them. The 40 point floor keeps the height positive in a
        // very low window: an area 50 high gives 40, not 20.
        ImGui::BeginChild("##feeds_scroll", ImVec2(0, std::max(40.0f, area.y - 30)));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const app::Shot* shot = shot_for_device(rows[i].value);
            const bool on_air = shot && show_.program().holds(shot->id);
            const bool in_preview = shot && show_.preview().holds(shot->id);
            // The row index goes into the ImGui id, so two feeds with the same name remain
            // separate items.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TextColored(on_air ? feed_on_air : in_preview ? feed_in_preview : ImVec4(0, 0, 0, 0), "●");
            ImGui::SameLine();
            const std::string hover =
                rows[i].name + (facts[i].ptz ? "\nA PTZ camera: aim, zoom and focus it here." : "") +
                (shot ? "" : "\nNot in this show: no picture of it in OBS.");
            const auto text = app::elide_to_width(feed_text(i), list_width - 28, app::measure_with(ImGui::GetFont()));
            if (app::ui::selectable(text + "##feed", std::nullopt, feeds.chosen == rows[i].value, hover.c_str()))
                clicked = rows[i].value;
            ImGui::PopID();
        }
        ImGui::EndChild();
        if (app::ui::button("🔄 Refresh", true, "Lists them again now; this tab also does it every few seconds."))
            hooks_->refresh_obs_lists();
        ImGui::EndChild();
        ImGui::SameLine(0, 10);
        ImGui::BeginChild("##feeds_picture", ImVec2(0, area.y));
        // `device` inside the call refers to feeds.chosen itself, so nothing in there may assign a
        // new choice.
        if (feeds.chosen) feed_picture_status(*feeds.chosen, feeds.chosen_slot);
        ImGui::EndChild();
    } else {
        // The narrow layout: a drop-down in place of the list, with the picture under it. If the
        // chosen value has no row, its raw id is shown.
        const auto chosen_row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.value == feeds.chosen; });
        const std::string closed =
            app::elide_to_width(fmt::format("📷 {}", chosen_row != rows.end() ? chosen_row->name : feeds.chosen.value_or("")),
                                area.x - 36, app::measure_with(ImGui::GetFont()));
        ImGui::SetNextItemWidth(area.x - 8);
        if (ImGui::BeginCombo("##feeds_show_pick", closed.c_str())) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (ImGui::Selectable(feed_text(i).c_str(), feeds.chosen == rows[i].value)) clicked = rows[i].value;
            ImGui::EndCombo();
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("The feed shown below: choose another");
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::BeginChild("##feeds_picture", ImVec2(0, 0));
        if (feeds.chosen) feed_picture_status(*feeds.chosen, feeds.chosen_slot);
        ImGui::EndChild();
    }
    // A click is applied only after everything is drawn, so the highlighted row and the picture
    // belong to the same feed throughout the frame.
    if (clicked) choose_feed(*clicked);
}

// Every change of feed goes through here, so the slot kept from the previous camera is replaced by
// the one the new camera stands on.
void app::FeedsDesk::choose_feed(const std::string& device) {
    auto& feeds = tab_state();
    feeds.chosen = device;
    feeds.chosen_slot = ptz_slot_of_device(device);
}

// The chosen feed's area: its PTZ panel when the show uses a PTZ camera, else its picture.
void app::FeedsDesk::feed_picture_status(const std::string& device, std::uint8_t slot) {
    auto& feeds = tab_state();
    std::string name = device;
    // The name starts as the device id, and the `name == device` test lets the first match win: an
    // id present in both lists takes the camera's name. An unlisted device keeps its id as its
    // name.
    for (const auto* list : {&show_.camera_devices(), &show_.ndi_sources()})
        if (*list)
            for (const auto& d : **list)
                if (d.id == device && name == device) name = d.name;
    const app::Shot* shot = shot_for_device(device);
    if (shot) {
        const auto at = show_.find_shot(shot->id);
        if (at) {
            // The panel edits a copy of the shot, which the show takes back afterwards.
            app::Shot edited = show_.layers[at->first].shots[at->second];
            const bool shown = feed_ptz_area(edited, device, name, slot);
            // The copy is handed back even when no panel was drawn. Since the update may replace
            // the shot, `shot` is only tested for null from here on, never read.
            show_.update_shot(std::move(edited));
            if (shown) return;
        }
    }
    feed_camera_row(device, name);
    if (!shot) {
        app::ui::weak_text("Not in this show: OBS has no picture of it. Add it to a cue in Build.");
        return;
    }
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // The largest 16:9 box that fits. Room of 800 x 300 is too low for 450, so the height decides:
    // 533 x 300. Room of 400 x 300 needs only 225, so the width decides: 400 x 225.
    const ImVec2 size = room.y < room.x * 9 / 16 ? ImVec2(16 * room.y / 9, room.y) : ImVec2(room.x, room.x * 9 / 16);
    feeds.picture_width = std::pair{device, 16 * size.y / 9};
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, end, IM_COL32(17, 17, 27, 255), 4);
    const char* waiting = "Waiting for its picture…";
    const ImVec2 text = ImGui::CalcTextSize(waiting);
    draw->AddText(ImVec2(at.x + (size.x - text.x) / 2, at.y + (size.y - text.y) / 2), IM_COL32(127, 132, 156, 255), waiting);
    // Drawing through the draw list takes no layout space, so an empty item of the same size
    // reserves it.
    ImGui::Dummy(size);
}

// The PTZ panel of a camera the show uses, wide, in its editor view on the slot the tab keeps;
// false when the camera hasn't reported pan and tilt.
bool app::FeedsDesk::feed_ptz_area(app::Shot& shot, const std::string& device, const std::string& name, std::uint8_t slot) {
    // Nothing is drawn before this test, so on false the caller can draw the camera row itself
    // without it appearing twice.
    auto view = ptz_.ptz_panel_view(shot, true);
    if (!view) return false;
    // Capped at 4 before it indexes ptz_focus_map below. The same slot also serves as the cue's
    // slot, so the panel sees the two as equal.
    view->shown_slot = std::min<std::uint8_t>(slot, 4);
    view->cue_slot = view->shown_slot;
    const auto& map = shot.ptz_focus_map[*view->shown_slot];
    // Points into the caller's copy of the shot, so the view must not outlive that copy.
    view->focus_map = map ? &*map : nullptr;
    view->focus_map_exists = map.has_value();
    view->live_picture = ptz_.ptz_live_picture(shot);
    feed_camera_row(device, name);
    const auto report = ptz_.ptz_panel_for(shot, *view);
    if (hooks_->tour_step())
        for (const auto& [target, anchor] : app::ptz_anchor_names())
            if (const auto& rect = report.targets[std::size_t(target)])
                hooks_->note_anchor(anchor, {rect->min.x, rect->min.y, rect->max.x, rect->max.y});
    // The list column beside it is sized from the panel's body next frame.
    if (report.body_width > 0) tab_state().picture_width = std::pair{device, report.body_width};
    // A slot picked in the panel is stored in the tab's state and comes back as `slot` in the next
    // frame.
    if (report.edit_target) tab_state().chosen_slot = std::min<std::uint8_t>(*report.edit_target, 4);
    return true;
}

// The row over a feed's picture: "Use in Preview ▾" for a listed camera, its name, its PTZ chip.
void app::FeedsDesk::feed_camera_row(const std::string& device, const std::string& name) {
    // Only the camera list is searched, so an NDI source or an unplugged camera gets its name
    // without the button.
    const bool listed = show_.camera_devices() &&
                        std::any_of(show_.camera_devices()->begin(), show_.camera_devices()->end(),
                                    [&](const app::NamedDevice& d) { return d.id == device; });
    std::optional<app::ShotPlace> chosen;
    if (listed) {
        std::vector<std::pair<std::size_t, std::size_t>> places;
        if (const auto& cue_id = cues_.preview_cue())
            for (const auto& cue : cues_.active_rundown()) {
                // Gathers the places of the cue in Preview, with a group replaced by the shots of
                // its parts. Picks, or parts, whose shot can't be found are left out, so each
                // place can be used as an index into the layers.
                if (cue.id != *cue_id) continue;
                for (const auto& pick : cue.picks) {
                    if (pick.kind == app::CuePick::Kind::Shot) {
                        if (auto at = show_.find_shot(pick.id)) places.push_back(*at);
                    } else if (const auto* group = show_.group_by_id(pick.id)) {
                        for (const auto& part : group->parts) {
                            const auto at = part.shot ? show_.find_shot(*part.shot) : std::nullopt;
                            if (at) places.push_back(*at);
                        }
                    }
                }
            }
        places = app::retain_camera_places(std::move(places), show_.layers);
        const auto waits = [&](const std::pair<std::size_t, std::size_t>& p) {
            return show_.layers[p.first].shots[p.second].box_wants == show::SourceType::Camera;
        };
        // Worked out once before the button, so the colour is pushed and popped under the same
        // condition; ImGui needs the two to balance.
        const bool waiting = std::any_of(places.begin(), places.end(), waits);
        const char* hover = places.empty() ? "The cue in Preview has no camera place"
                                           : "Put this camera in a camera place of the cue in Preview: one still to "
                                             "connect, or one whose camera failed";
        if (waiting) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0xe6 / 255.f, 0xa0 / 255.f, 0x28 / 255.f, 1));
        const bool open = app::ui::button(waiting ? "⚠ Use in Preview ▾##feed_places" : "Use in Preview ▾##feed_places",
                                          !places.empty(), hover);
        if (waiting) ImGui::PopStyleColor();
        // The click only opens the pop-up. BeginPopup then returns true in each frame it stays
        // open, and `chosen` is filled in the frame a line is clicked.
        if (open) ImGui::OpenPopup("##feed_places_menu");
        if (ImGui::BeginPopup("##feed_places_menu")) {
            app::use_in_preview_menu(show_, places, device, name, chosen);
            ImGui::EndPopup();
        }
        ImGui::SameLine();
    }
    app::ui::text(name);
    if (const auto chip = ptz_chip_of(device)) {
        ImGui::SameLine();
        if (const auto rect = app::draw_ptz_chip(*chip)) hooks_->note_anchor("ptz_status", *rect);
    }
    // Applied last, because the places and the menu lines index the layers this call changes.
    if (chosen) show_.set_slot_source(chosen->first, chosen->second, show::SourceType::Camera, device, name);
}

// A camera shot's PTZ panel in Build's Properties: the view it draws from (the camera's report,
// its last aim and lens, the open cue's slot, the pictures), and what the PTZ desk does with the
// panel's report: the camera's moves, lens and focus map, this cue's slot, the shot's zoom.
#include "app/ptz/ptz_desk.h"
#include "app/show/edited_copies.h"

#include "app/desk_hooks/cue_port.h"
#include "app/desk_context.h"
#include "app/ptz/camera_moves.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"

#include "app/desk_hooks/monitor_port.h"
#include "ui/texture_host.h"
#include "app/not_available.h"
#include "app/ptz/ptz_panel.h"
#include "app/ptz/ptz_preset_label.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "obs/still_decoding.h"
#include "ptz/camera_id.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// An audio shot has no picture to cover the scene with, so it does not count even when its
// placement is full screen.
bool fills_the_picture(const app::Shot& shot) {
    return shot.source_type != show::SourceType::Audio &&
           std::holds_alternative<show::Placement::Fullscreen>(shot.placement.value);
}

}  // namespace

std::string app::ptz_preset_label(const std::array<std::string, 5>& names, std::uint8_t slot) {
    // The names array ends at index 4, so a higher number must be answered before the lookup
    // below.
    if (slot > 4) return fmt::format("Preset {}", slot);
    // A name of nothing but spaces counts as none: slot 2 then reads "Preset 2", while " Choir "
    // reads "2 · Choir".
    const auto name = unicode_text::trim(names[slot]);
    if (slot == 0) return name.empty() ? "Home" : std::string(name);
    return name.empty() ? fmt::format("Preset {}", slot) : fmt::format("{} · {}", slot, name);
}

std::optional<app::MonitorBus> app::PtzDesk::ring_frame_of_input(const std::string& input) {
    // An empty name would match any camera shot that has no input yet.
    if (input.empty()) return std::nullopt;
    const auto now_at = context_.now();
    for (const auto bus : {app::MonitorBus::Preview, app::MonitorBus::Program}) {
        // Monitors never made hold no ring frame.
        const auto last_frame_at = hooks_->ring_frame_at(bus);
        // A monitor whose last frame is 200 ms old or older is passed over, since its picture may
        // no longer be what the camera shows.
        if (!last_frame_at || now_at - *last_frame_at >= 200ms) continue;
        const auto& staging = bus == app::MonitorBus::Preview ? show_.preview() : show_.program();
        // The ring is the camera's picture when the camera alone fills its scene.
        const app::Shot* filling = nullptr;
        int fills = 0;
        for (const auto& slot : staging.rows) {
            const app::Shot* shot = slot ? show_.shot_by_id(*slot) : nullptr;
            if (!shot || !fills_the_picture(*shot)) continue;
            ++fills;
            filling = shot;
        }
        // With two full-screen shots the ring could be showing either, so exactly one is required.
        // That count is tested first, which also keeps the null pointer of an empty scene from
        // being read. A bus that fails is skipped, so Program still gets its turn after Preview.
        if (fills != 1 || filling->source_type != show::SourceType::Camera || filling->input_name != input) continue;
        // Preview shows a placeholder over a camera that stays put.
        const auto& held = staging_.ptz_placeholders();
        if (bus == app::MonitorBus::Preview &&
            std::any_of(held.begin(), held.end(), [&](const app::PlaceholderItem& p) { return p.camera == filling->id; }))
            continue;
        return bus;
    }
    return std::nullopt;
}

namespace {

// The camera's settings that every shot of it shares: its slots.
struct SlotSettings {
    // These are copies, unlike the references in PtzSlotFields, so a value taken before the panel
    // runs can be compared with one taken after. The focus maps are here too, although the panel
    // is not lent them.
    std::array<std::optional<show::Pair>, 4> presets;
    std::optional<show::Pair> home;
    std::array<std::string, 5> names;
    std::array<std::optional<std::uint16_t>, 5> focus, zoom;
    std::array<std::optional<show::Pair>, 5> zoom_at;
    std::array<std::optional<std::vector<std::uint16_t>>, 5> focus_map;
    std::array<std::optional<show::Quad>, 5> focus_box;
    std::array<bool, 5> focus_oval;
    static SlotSettings of(const show::ShotSettings& s) {
        // The values are matched to the members by position, so a new slot field needs its place
        // here, in the member list and in put_into. Left out of put_into, it would not reach the
        // camera's other shots.
        return {s.ptz_presets, s.ptz_home,     s.ptz_names,    s.ptz_focus,     s.ptz_zoom,
                s.ptz_zoom_at, s.ptz_focus_map, s.ptz_focus_box, s.ptz_focus_oval};
    }
    void put_into(show::ShotSettings& s) const {
        s.ptz_presets = presets, s.ptz_home = home, s.ptz_names = names, s.ptz_focus = focus, s.ptz_zoom = zoom;
        s.ptz_zoom_at = zoom_at, s.ptz_focus_map = focus_map, s.ptz_focus_box = focus_box, s.ptz_focus_oval = focus_oval;
    }
    // Compares all members; ptz_panel_for relies on it to tell whether the operator changed a
    // slot.
    bool operator==(const SlotSettings&) const = default;
};

// Shots belong to the same camera when these trimmed names are equal, so stray spaces do not split
// one camera in two.
std::string device_of(const app::Shot& shot) { return std::string(unicode_text::trim(shot.source_ref)); }

}  // namespace

// The tiles' textures of the slot pictures kept for the shot's input.
std::array<std::optional<app::PanelPicture>, 5> app::PtzDesk::ptz_slot_pictures(const app::Shot& shot) {
    std::array<std::optional<app::PanelPicture>, 5> pictures{};
    auto& moves = *camera_moves_;
    auto& textures = hooks_->textures();
    for (std::uint8_t slot = 0; slot <= 4; ++slot) {
        auto kept = moves.slot_pictures.find({shot.input_name, slot});
        if (kept == moves.slot_pictures.end() || !kept->second) continue;
        auto& tile = moves.slot_textures[{shot.input_name, slot}];
        // The picture is decoded when the kept object is a different one, not on each frame.
        if (tile.of != kept->second.get()) {
            // Noted before decoding, so a still that cannot be decoded is not tried again each
            // frame; the tile then keeps the texture it had, if any.
            tile.of = kept->second.get();
            if (auto still = obs::decode_still_rgba(*kept->second)) {
                // One texture per input and slot is made once and refilled after that.
                if (!tile.texture) tile.texture = textures.create("ptz-slot-picture", still->width, still->height, still->rgba.data());
                else textures.update(tile.texture, still->width, still->height, still->rgba.data());
                tile.width = still->width;
                tile.height = still->height;
            }
        }
        if (tile.texture) pictures[slot] = app::PanelPicture{tile.texture, tile.width, tile.height};
    }
    return pictures;
}

// The camera's live picture: the ring's while it shows the camera alone, else the stills the
// camera moves ask for while the editor is open.
std::optional<app::PanelPicture> app::PtzDesk::ptz_live_picture(const app::Shot& shot) {
    auto& moves = *camera_moves_;
    // Asked on each call, even when the ring turns out to serve, so the request stays alive while
    // the editor is drawn.
    moves.want_camera_picture(shot.id);
    if (auto bus = ring_frame_of_input(shot.input_name)) {
        // The 16 and 9 give the picture's shape, not its size in pixels. If the ring has a frame
        // but no texture, nothing is shown for now and the stills are not used instead.
        if (auto texture = hooks_->monitor_texture(*bus)) return app::PanelPicture{*texture, 16, 9};
        return std::nullopt;
    }
    // The moves hold one still at a time, so it may belong to another camera's input; that one
    // must not appear in this shot's editor.
    if (!moves.camera_picture || moves.camera_picture->input != shot.input_name || moves.camera_picture->still.width == 0 ||
        moves.camera_picture->still.height == 0)
        return std::nullopt;
    const auto& picture = *moves.camera_picture;
    auto& textures = hooks_->textures();
    // The texture is shared by whichever shot is being edited, and is filled again when the
    // still's time stamp differs from the one last uploaded.
    if (!moves.picture_texture)
        moves.picture_texture = textures.create("ptz-focus-frame", picture.still.width, picture.still.height,
                                                picture.still.rgba.data());
    else if (moves.picture_texture_of != picture.at)
        textures.update(moves.picture_texture, picture.still.width, picture.still.height, picture.still.rgba.data());
    moves.picture_texture_of = picture.at;
    if (!moves.picture_texture) return std::nullopt;
    return app::PanelPicture{moves.picture_texture, picture.still.width, picture.still.height};
}

std::optional<app::PtzPanelView> app::PtzDesk::ptz_panel_view(app::Shot& shot, bool wide) {
    // An empty answer means no panel can be drawn for this shot, and ptz_section passes that on as
    // false.
    const auto camera = ptz::usb_camera_id(shot.source_ref);
    if (!camera) return std::nullopt;
    auto& moves = *camera_moves_;
    const auto entry = moves.camera_states().find(*camera);
    const auto* state = entry != moves.camera_states().end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
    // Missing from the states, holding something other than a camera state, or lacking a pan or
    // tilt range: each of these leaves the shot without a panel.
    if (!state || !state->pan_range || !state->tilt_range) return std::nullopt;
    const std::string device = device_of(shot);

    app::PtzPanelView view;
    view.state = *state;
    view.device_id = device;
    view.shot = shot.id;
    view.camera = *camera;
    view.wide = wide;
    // Capped at 4, because the shown slot indexes arrays of five further down.
    if (moves.editor && moves.editor->first == shot.id) view.shown_slot = std::min<std::uint8_t>(moves.editor->second, 4);
    view.live = moves.camera_on_air(device);
    view.moving_live = moves.unlocked_cameras.contains(device);
    // The last aim given to the camera goes before its reported position, which serves when no aim
    // is known.
    const auto aim = moves.last_aim(*camera).value_or(std::pair{state->pan, state->tilt});
    view.pan = aim.first;
    view.tilt = aim.second;
    if (auto lens = moves.last_lens().find(*camera); lens != moves.last_lens().end()) view.lens_focus = lens->second;
    // The panel works on the Preview side's zoom.
    const std::size_t side = show_.obs().program_is_b() ? 0 : 1;
    // The shot keeps a factor and the panel works in hundredths: 1.5 becomes 150. The clamp comes
    // before the cast, since converting a float that does not fit the integer type is undefined.
    view.zoom = static_cast<std::uint16_t>(std::clamp(std::round(shot.zoom[side] * 100.0f), 0.0f, 65535.0f));
    view.zoom_position = {shot.zoom_centre[side][0], shot.zoom_centre[side][1]};
    if (context_.mode() == app::AppMode::Build && cues_.build_cue()) {
        // A cue that lists no slot for this shot uses Home, so 0 stands until a pick is found.
        // Outside Build, or with no cue open, cue_slot stays empty.
        view.cue_slot = 0;
        for (const auto& cue : cues_.active_rundown())
            if (cue.id == *cues_.build_cue())
                for (const auto& pick : cue.ptz)
                    if (pick.shot == shot.id) view.cue_slot = pick.preset;
    }
    if (view.shown_slot) {
        const auto& map = shot.ptz_focus_map[*view.shown_slot];
        // A pointer into the shot's own map, not a copy: the view must not outlive the shot.
        view.focus_map = map ? &*map : nullptr;
        view.focus_map_exists = map.has_value();
        view.live_picture = ptz_live_picture(shot);
    }
    // The run is shown in the panel of the shot that started it; other shots show no progress,
    // even those of the same camera.
    if (const auto& run = moves.focus_maps().run(); run && run->start.shot == shot.id) {
        view.focus_map_run_on = true;
        view.focus_map_done = run->index;
        view.focus_map_total = run->steps.size();
    }
    if (const auto& sweep = moves.focus_sweeps().sweep(); sweep && sweep->start.shot == shot.id) {
        view.focus_sweep_on = true;
        view.focus_sweep_frames = sweep->frames;
    }
    view.slot_pictures = ptz_slot_pictures(shot);
    return view;
}

app::PtzPanelReport app::PtzDesk::ptz_panel_for(app::Shot& shot, const app::PtzPanelView& view) {
    // Must be taken before the panel runs, because the panel writes names, clears and saves
    // straight into the shot.
    const auto before = SlotSettings::of(shot);
    auto report = app::ptz_panel(view, app::PtzSlotFields::of(shot));
    apply_ptz_panel_actions(report, shot, view.camera, !(SlotSettings::of(shot) == before));
    return report;
}

bool app::PtzDesk::ptz_section(app::Shot& shot) {
    const auto view = ptz_panel_view(shot, false);
    if (!view) return false;
    ptz_panel_for(shot, *view);
    return true;
}

void app::PtzDesk::apply_ptz_panel_actions(const app::PtzPanelReport& report, app::Shot& shot, const ptz::UsbCameraId& camera,
                                  bool slots_changed) {
    hooks_->note_presets_named(report.presets_named);
    auto& moves = *camera_moves_;
    const std::string device = device_of(shot);
    const auto id = shot.id;
    // The slots are the camera's: every shot of it keeps what the panel changed.
    if (slots_changed) {
        // The shot itself already holds the change, so it is skipped by id. Audio and other
        // sources are passed over even if their reference text is the same.
        const auto after = SlotSettings::of(shot);
        for (std::size_t r = 0; r < show_.layers.size(); ++r)
            for (std::size_t i = 0; i < show_.layers[r].shots.size(); ++i) {
                const auto& other = show_.layers[r].shots[i];
                if (other.id != id && other.source_type == show::SourceType::Camera && device_of(other) == device)
                    app::edit_shot_copy(show_, r, i, [&](app::Shot& copy) { after.put_into(copy); });
            }
        show_.mark_changed();
    }
    if (report.saved) context_.say(fmt::format("{}: kept as {}.", shot.name, app::ptz_preset_label(shot.ptz_names, *report.saved)));
    // The shot's digital zoom as a slot keeps it.
    auto zoom_from_slot = [&](std::uint8_t slot) {
        // Slots keep hundredths and the shot keeps a factor: 150 becomes 1.5. A slot without a
        // stored zoom gives the whole picture, centred.
        const float zoom = slot <= 4 && shot.ptz_zoom[slot] ? float(*shot.ptz_zoom[slot]) / 100.0f : 1.0f;
        const auto at = slot <= 4 && shot.ptz_zoom_at[slot] ? *shot.ptz_zoom_at[slot] : show::Pair{0.5f, 0.5f};
        set_ptz_zoom(shot, zoom, at);
    };
    // Home can be gone to even when nothing is stored for it; a preset needs a stored aim.
    auto preset_exists = [&](std::uint8_t slot) { return slot == 0 || (slot <= 4 && shot.ptz_presets[slot - 1]); };

    if (report.status) context_.say(*report.status);
    // Stops come before their starts, and the map starts before the editor is closed or retargeted
    // below, because it takes its slot from the editor as it is now.
    if (report.restore_focus) moves.stop_focus_map();
    if (report.map_focus && moves.editor && moves.editor->first == id) moves.start_focus_map(id, moves.editor->second);
    if (report.stop_find_focus) moves.stop_focus_sweep();
    if (report.find_focus) moves.start_focus_sweep(id, *report.find_focus);
    if (report.keep_focus_map) {
        const auto slot = *report.keep_focus_map;
        // A finished map waits here until the operator keeps it. It is stored when it was made for
        // this very shot and slot; one made for another slot stays waiting.
        if (auto& pending = moves.pending_focus_map; pending && pending->shot == id && pending->slot == slot) {
            for (std::size_t r = 0; r < show_.layers.size(); ++r)
                for (std::size_t i = 0; i < show_.layers[r].shots.size(); ++i) {
                    const auto& other = show_.layers[r].shots[i];
                    // The shot is not skipped by id here, unlike for the slots above: the map
                    // comes from the moves, so the show's own record of this shot lacks it as
                    // well.
                    if (other.source_type == show::SourceType::Camera && device_of(other) == device)
                        app::edit_shot_copy(show_, r, i,
                                            [&](app::Shot& copy) { copy.ptz_focus_map[slot] = pending->map; });
                }
            // The panel's own copy of the shot too, which its caller hands back to the show.
            if (shot.source_type == show::SourceType::Camera && device_of(shot) == device)
                shot.ptz_focus_map[slot] = pending->map;
            // Emptied last, since the copies above read the map from it.
            pending.reset();
            show_.mark_changed();
        }
        // The slot's still is renewed even when no map was waiting.
        moves.slot_still_due(id, slot, std::chrono::milliseconds(1500));
    }
    // Closing goes before opening, so a report that asks for both ends with the new editor open.
    if (report.close_editor) moves.close_editor(id);
    if (report.edit_target) {
        const auto slot = *report.edit_target;
        moves.editor = {id, slot};
        // Opening the editor does not move a camera that is on air, and an empty preset leaves the
        // camera where it is, to be aimed from there.
        if (preset_exists(slot) && !moves.camera_on_air(device)) {
            moves.send_ptz_move(camera, shot, slot);
            zoom_from_slot(slot);
        }
    }
    // erase answers how many it removed: 1 means the camera was unlocked and is now locked again,
    // 0 means it was locked and is now added.
    if (report.toggle_live_lock && !moves.unlocked_cameras.erase(device)) moves.unlocked_cameras.insert(device);
    if (report.aim) moves.aim(camera, report.aim->first, report.aim->second);
    // The texture itself stays; ptz_slot_pictures skips a slot without a kept picture and refills
    // that texture when a new one arrives.
    if (report.forget_picture) moves.slot_pictures.erase({shot.input_name, *report.forget_picture});
    if (report.use_slot_for_cue) {
        const auto slot = *report.use_slot_for_cue;
        if (context_.mode() == app::AppMode::Build && cues_.build_cue())
            for (const auto& cue : cues_.active_rundown()) {
                if (cue.id != *cues_.build_cue()) continue;
                app::edit_cue_copy(show_, cue.id, [&](app::Cue& edited) {
                    // A shot already listed in the cue has its slot replaced, so repeated clicks
                    // do not pile up entries.
                    auto listed = std::find_if(edited.ptz.begin(), edited.ptz.end(), [&](const auto& p) { return p.shot == id; });
                    if (listed == edited.ptz.end()) edited.ptz.push_back({id, slot});
                    else listed->preset = slot;
                });
                show_.mark_changed();
            }
        // The move, the still and the zoom follow in any mode; just the cue's record needs Build
        // and an open cue.
        moves.send_ptz_move(camera, shot, slot);
        moves.slot_still_due(id, slot, std::chrono::milliseconds(2500));
        zoom_from_slot(slot);
    }
    if (report.move_to_slot) {
        // Goes to the slot for its picture alone: neither the cue nor the shot's digital zoom
        // changes.
        moves.send_ptz_move(camera, shot, *report.move_to_slot);
        moves.slot_still_due(id, *report.move_to_slot, std::chrono::milliseconds(2500));
    }
    if (report.lens) {
        // An empty focus stands for Auto, the same form in which last_lens keeps it.
        const std::optional<std::uint16_t> focus =
            std::holds_alternative<std::uint16_t>(*report.lens) ? std::optional(std::get<std::uint16_t>(*report.lens)) : std::nullopt;
        auto last = moves.last_lens().find(camera);
        // A setting equal to the last one is not sent again. A camera with no entry is sent even
        // Auto, because an absent entry is not the same as a known Auto.
        if (last == moves.last_lens().end() || last->second != focus) moves.send_lens(camera, focus);
    }
    if (report.zoom || report.zoom_position) {
        const std::size_t side = show_.obs().program_is_b() ? 0 : 1;
        // Zoom and position can be reported separately; the one that is missing keeps its present
        // value on the Preview side.
        const float zoom = report.zoom ? float(*report.zoom) / 100.0f : shot.zoom[side];
        set_ptz_zoom(shot, zoom, report.zoom_position ? show::Pair{report.zoom_position->first, report.zoom_position->second}
                                                      : shot.zoom_centre[side]);
    }
}

// The shot's digital zoom (1× to 2×) and where its frame sits; OBS follows when it changed.
void app::PtzDesk::set_ptz_zoom(app::Shot& shot, float zoom, show::Pair centre) {
    // Values are clamped before the comparison below, so asking for 2.5 while already at 2 counts
    // as no change.
    zoom = std::clamp(zoom, 1.0f, 2.0f);
    centre = {std::clamp(centre[0], 0.0f, 1.0f), std::clamp(centre[1], 0.0f, 1.0f)};
    const std::size_t side = show_.obs().program_is_b() ? 0 : 1;
    // The tolerance absorbs float rounding and is well under the smallest zoom step of 0.01.
    // Without this early return, a report repeating the same zoom would push the placement each
    // time.
    if (std::abs(shot.zoom[side] - zoom) < 0.001f && std::abs(shot.zoom_centre[side][0] - centre[0]) < 0.001f &&
        std::abs(shot.zoom_centre[side][1] - centre[1]) < 0.001f)
        return;
    shot.zoom[side] = zoom;
    shot.zoom_centre[side] = centre;
    // Pushed after both values are stored, so the placement goes out with the new zoom and centre
    // together.
    show_.push_on_air_placement(shot, shot.placement);
}


// A camera shot's PTZ section in Build's Properties: the slot it edits, the camera's picture
// (a monitor ring's frame while one shows the camera alone, else the stills asked for it) with
// the focus click, and the focus row that maps the slot's focus.
#include "app/app.h"

#include "app/monitors/monitor_feeds.h"
#include "app/not_available.h"
#include "app/ptz/focus_math.h"
#include "app/ptz/ptz_preset_label.h"
#include "app/widgets.h"
#include "ptz/camera_id.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "unicode_text.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

bool fills_the_picture(const app::Shot& shot) {
    return shot.source_type != show::SourceType::Audio &&
           std::holds_alternative<show::Placement::Fullscreen>(shot.placement.value);
}

}  // namespace

std::string app::ptz_preset_label(const std::array<std::string, 5>& names, std::uint8_t slot) {
    if (slot > 4) return fmt::format("Preset {}", slot);
    const auto name = unicode_text::trim(names[slot]);
    if (slot == 0) return name.empty() ? "Home" : std::string(name);
    return name.empty() ? fmt::format("Preset {}", slot) : fmt::format("{} · {}", slot, name);
}

std::optional<app::MonitorBus> App::ring_frame_of_input(const std::string& input) {
    // A desk never made holds no ring frame.
    if (input.empty() || !monitors_) return std::nullopt;
    const auto now_at = now();
    for (const auto bus : {app::MonitorBus::Preview, app::MonitorBus::Program}) {
        const auto& reader = monitors_->reader(bus == app::MonitorBus::Preview ? 0 : 1);
        if (!reader.last_frame_at || now_at - *reader.last_frame_at >= 200ms) continue;
        const auto& staging = bus == app::MonitorBus::Preview ? show_->preview : show_->program;
        // The ring is the camera's picture when the camera alone fills its scene.
        const app::Shot* filling = nullptr;
        int fills = 0;
        for (const auto& slot : staging.rows) {
            const app::Shot* shot = slot ? show_->shot_by_id(*slot) : nullptr;
            if (!shot || !fills_the_picture(*shot)) continue;
            ++fills;
            filling = shot;
        }
        if (fills != 1 || filling->source_type != show::SourceType::Camera || filling->input_name != input) continue;
        // Preview shows a placeholder over a camera that stays put.
        const auto& held = staging_->ptz_placeholders;
        if (bus == app::MonitorBus::Preview &&
            std::any_of(held.begin(), held.end(), [&](const app::PlaceholderItem& p) { return p.camera == filling->id; }))
            continue;
        return bus;
    }
    return std::nullopt;
}

bool App::ptz_section(app::Shot& shot) {
    const auto camera = ptz::usb_camera_id(shot.source_ref);
    if (!camera) return false;
    auto& moves = *camera_moves_;
    const auto entry = moves.camera_states().find(*camera);
    const auto* state = entry != moves.camera_states().end() ? std::get_if<ptz::PtzCameraState>(&entry->second) : nullptr;
    if (!state) return false;
    const bool locked = moves.camera_on_air(shot.source_ref) && !moves.unlocked_cameras.contains(
                                                                   std::string(unicode_text::trim(shot.source_ref)));
    std::uint8_t slot = moves.editor && moves.editor->first == shot.id ? moves.editor->second : 0;

    // The slot the editor shows: Home and the presets that hold an aim.
    for (std::uint8_t s = 0; s <= 4; ++s) {
        if (s > 0 && !shot.ptz_presets[s - 1]) continue;
        if (s > 0) ImGui::SameLine();
        if (app::ui::selectable(fmt::format("{}##ptz_slot{}", app::ptz_preset_label(shot.ptz_names, s), s), std::nullopt, s == slot)) {
            slot = s;
            moves.editor = {shot.id, s};
        }
    }
    app::ui::text(fmt::format("Edit: {}", app::ptz_preset_label(shot.ptz_names, slot)), colors::rgb(0xa6e3a1), fonts::TextStyle::Body,
                  "Aim the camera on the pad, set its focus, then Save. Nothing is kept until you do.");

    // The picture: the ring's while it shows the camera alone, else the stills the camera moves ask for.
    moves.want_camera_picture(shot.id);
    std::optional<void*> texture;
    float aspect = 16.0f / 9.0f;
    if (auto bus = ring_frame_of_input(shot.input_name)) {
        texture = monitor_feed(*bus).texture;
    } else if (moves.camera_picture && moves.camera_picture->input == shot.input_name &&
               moves.camera_picture->still.width > 0 && moves.camera_picture->still.height > 0) {
        const auto& picture = *moves.camera_picture;
        auto& textures = monitors().textures();
        if (!moves.picture_texture)
            moves.picture_texture = textures.create("ptz-focus-frame", picture.still.width, picture.still.height,
                                                    picture.still.rgba.data());
        else if (moves.picture_texture_of != picture.at)
            textures.update(moves.picture_texture, picture.still.width, picture.still.height, picture.still.rgba.data());
        moves.picture_texture_of = picture.at;
        if (moves.picture_texture) texture = moves.picture_texture;
        aspect = float(picture.still.width) / float(std::max<std::uint32_t>(picture.still.height, 1));
    }
    const float width = std::min(ImGui::GetContentRegionAvail().x, 420.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size(width, width * 9 / 16);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, ImGui::GetColorU32(colors::rgb(0x11111b)), 4);
    const auto& map = shot.ptz_focus_map[slot];
    if (!texture) {
        ImGui::Dummy(size);
        const char* waiting = "Waiting for the camera's picture…";
        app::ui::record_item({"text", waiting});
        ImFont* font = fonts::font(fonts::TextStyle::Small);
        const ImVec2 text = font->CalcTextSizeA(11, 1000, 0, waiting);
        draw->AddText(font, 11, ImVec2(min.x + (size.x - text.x) / 2, min.y + (size.y - text.y) / 2),
                      ImGui::GetColorU32(colors::rgb(0x7f849c)), waiting);
    } else {
        // Fitted inside the area, keeping its shape.
        ImVec2 image = size.x / size.y > aspect ? ImVec2(size.y * aspect, size.y) : ImVec2(size.x, size.x / aspect);
        const ImVec2 at(min.x + (size.x - image.x) / 2, min.y + (size.y - image.y) / 2);
        draw->AddImage(*texture, at, ImVec2(at.x + image.x, at.y + image.y));
        ImGui::SetCursorScreenPos(at);
        const char* hover = map ? "Click where it should be sharp: its focus comes from the focus map."
                                : "Map focus first (below), then click where it should be sharp.";
        bool clicked = ImGui::InvisibleButton("ptz_focus_click", image) && !locked;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
        app::ui::record_item({"button", "ptz_focus_click", !locked, hover});
        if (app::ui::recorded_press("ptz_focus_click") && !locked) clicked = true;
        if (const auto& box = shot.ptz_focus_box[slot]) {
            const ImVec2 centre(at.x + ((*box)[0] + (*box)[2] / 2) * image.x, at.y + ((*box)[1] + (*box)[3] / 2) * image.y);
            draw->AddCircle(centre, 8, ImGui::GetColorU32(colors::rgb(0x6ec86e)), 0, 2);
            draw->AddCircleFilled(centre, 2, ImGui::GetColorU32(colors::rgb(0x6ec86e)));
        }
        if (clicked && !map) {
            say("Map focus first, then click where it should be sharp.");
        } else if (clicked) {
            const ImVec2 pointer = ImGui::GetIO().MousePos;
            const float x = std::clamp((pointer.x - at.x) / image.x, 0.0f, 1.0f);
            const float y = std::clamp((pointer.y - at.y) / image.y, 0.0f, 1.0f);
            if (auto focus = app::ptz_focus_at(*map, x, y)) moves.start_focus_glide(*camera, float(*focus));
            shot.ptz_focus_box[slot] = show::Quad{std::clamp(x - 0.0625f, 0.0f, 0.875f), std::clamp(y - 0.1f, 0.0f, 0.8f),
                                                      0.125f, 0.2f};
            shot.ptz_focus_oval[slot] = false;
            show_->mark_changed();
        }
        ImGui::SetCursorScreenPos(ImVec2(min.x, max.y));
        ImGui::Dummy(ImVec2(0, 0));
    }

    // The focus row: the map of this slot, its progress, and a finished map waiting for Save.
    if (!state->focus) return true;
    app::ui::text("Focus");
    ImGui::SameLine();
    const auto& run = moves.focus_maps().run();
    if (run && run->start.shot == shot.id) {
        if (app::ui::button(fmt::format("Stop ({}/{})", run->index, run->steps.size()), true,
                            "Stop mapping; the focus goes back as it was."))
            moves.stop_focus_map();
    } else {
        const char* label = map ? "Map focus ✓" : "Map focus";
        const char* hover =
            map ? "Mapped: a click on the picture, or a live move on Program, takes the focus from the map. Map again "
                  "after the view changes."
                : "About 10 s: the focus steps near to far and Korvane keeps the sharpest for each area of the picture; "
                  "then a click on the picture focuses there.";
        if (app::ui::button(label, !locked, hover)) {
            moves.editor = {shot.id, slot};
            moves.start_focus_map(shot.id, slot);
        }
    }
    const auto& pending = moves.pending_focus_map;
    if (pending && pending->shot == shot.id && pending->slot == slot) {
        ImGui::SameLine();
        if (app::ui::button("Save", true, "Keep the focus map with this view.")) {
            // The map is the camera's: every shot of the camera keeps it for the slot.
            const std::string device(unicode_text::trim(shot.source_ref));
            for (auto& layer : show_->layers)
                for (auto& other : layer.shots)
                    if (other.source_type == show::SourceType::Camera && unicode_text::trim(other.source_ref) == device)
                        other.ptz_focus_map[slot] = pending->map;
            show_->mark_changed();
            say(fmt::format("{}: kept as {}.", shot.name, app::ptz_preset_label(shot.ptz_names, slot)));
            moves.pending_focus_map.reset();
        }
    }
    return true;
}

void App::properties_source_body(app::Shot& shot) {
    const char* rest = ptz_section(shot) ? "The Source tab's other rows" : "The Source tab";
    app::note_not_available(rest);
    app::ui::weak_text(app::not_available_text(rest));
}

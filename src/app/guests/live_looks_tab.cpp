// The Live guest looks tab: the live stage editor on stills of the host and of the guest in focus
// (each refreshed about three times a second while the editor is drawn), the previews sized by
// what the editor's controls leave. A change is saved, and in Show applied to the stage shots,
// once the pointer is let go, so a drag is saved once.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/live_looks.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/library_port.h"
#include "app/show/show_model.h"

#include "app/desk_hooks/media_library_state.h"
#include "guests/stage.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace {

// The OBS input of the first stage shot of these kinds (for the host: any host's picture).
std::optional<std::string> stage_input(const app::ShowModel& show, bool host, const std::string& guest) {
    for (const auto& row : show.layers)
        for (const auto& shot : row.shots) {
            auto key = shot.stage_of ? guests::parse_stage_key(*shot.stage_of) : std::nullopt;
            if (!key || shot.input_name.empty()) continue;
            if (!guests::is_full_picture(*key) && !guests::is_pip_picture(*key)) continue;
            if (host ? guests::is_host_key(*key) : !guests::is_host_key(*key) && key->payload == guest) return shot.input_name;
        }
    return std::nullopt;
}

}  // namespace

void app::GuestDesk::live_guest_looks_tab(bool companion) {
    auto& life = room_life();
    const auto canvas_size = show().obs().canvas_size();
    const bool known = canvas_size.width > 0 && canvas_size.height > 0;
    app::StageEditorFrame frame;
    frame.mode = context_.mode() == app::AppMode::Build ? app::StageEditorMode::Build : app::StageEditorMode::Show;
    frame.canvas_w = known ? canvas_size.width : 1920.0f;
    frame.canvas_h = known ? canvas_size.height : 1080.0f;

    // The guest in focus: the featured one, else the first in the places.
    std::optional<std::string> guest = guest_room_.current_live_guest;
    if (!guest && !guest_room_.lineup.empty()) guest = guest_room_.lineup.front();
    if (guest)
        if (const auto* listed = app::listed_guest(settings(), *guest))
            frame.guest = app::SelectedStageGuest{*guest, listed->label};
    keep_input_still(life.guest_still, guest ? stage_input(show(), false, *guest) : std::nullopt);
    keep_input_still(life.host_still, stage_input(show(), true, {}));
    frame.guest_picture = life.guest_still.texture;
    frame.host_picture = life.host_still.texture;

    // The band pictures: the show's own lower-third picture, then the library's wide ones.
    std::optional<std::filesystem::path> lower_third;
    if (auto own = show().services().lower_third_picture_path(); !own.empty()) lower_third = frame.lower_third = own;
    std::vector<app::BandPictureFile> files;
    for (const auto& entry : library_.media_library().show.listing) {
        if (entry.kind != media::MediaKind::Picture) continue;
        const auto* info = library_.media_library().show.info.get(entry.path);
        app::BandPictureFile file{entry.path, entry.name, std::nullopt, std::nullopt};
        if (info && info->width > 0 && info->height > 0) file.width = info->width, file.height = info->height;
        files.push_back(std::move(file));
    }
    const auto bands = app::band_picture_choices(lower_third, files, settings().live_stage.graphic,
                                                 settings().live_stage.recent_graphics);
    frame.banners = &bands;

    // The previews take the width and what the controls leave of the height; the 9:16 preview
    // sits beside the canvas one when the canvas is wide.
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const float controls = life.stage_editor.controls_height > 0 ? life.stage_editor.controls_height : 220.0f;
    const float tall_share = companion && frame.canvas_w > frame.canvas_h ? 0.5625f * frame.canvas_h / frame.canvas_w : 0.0f;
    float width = (available.x - (tall_share > 0 ? 8.0f : 0.0f)) / (1.0f + tall_share);
    if (const float room = available.y - controls - 12; room > 60 && width * frame.canvas_h / frame.canvas_w > room)
        width = room * frame.canvas_w / frame.canvas_h;
    frame.canvas_preview_width = std::max(80.0f, std::floor(width));
    frame.tall_preview_width = std::floor(frame.canvas_preview_width * tall_share);

    bool changed = false, box_person = false;
    live_stage_editor(frame, changed, box_person);
    // While a look is shown, each change goes into it as well.
    if ((changed || box_person) && !settings().live_stage_look.empty())
        context_.keep_stage_in_shown_look();
    const bool held = ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseDown(ImGuiMouseButton_Right) ||
                      life.stage_editor.drag.part || life.stage_editor.drag_tall.part;
    apply_looks_change(changed, box_person, held, companion);
}

void app::GuestDesk::apply_looks_change(bool changed, bool rebuild, bool held, bool window_form) {
    auto& life = room_life();
    if (changed || rebuild) life.looks_pending_apply = true;
    if (rebuild) life.looks_rebuild_pending = true;
    if (held || !life.looks_pending_apply) return;
    life.looks_pending_apply = false;
    const bool rebuild_now = std::exchange(life.looks_rebuild_pending, false);
    if (window_form) context_.stage_into_shown_look();
    context_.save_settings();
    if (context_.mode() != app::AppMode::Show) return;
    if (rebuild_now) rebuild_guest_stages();
    else guest_name_banners();
    refresh_spotlight_guest();
}

void app::GuestDesk::refresh_spotlight_guest() {
    const auto& featured = guest_room_.current_live_guest;
    if (!featured) return;
    const auto state = guest_shot_state(*featured);
    if (state.in_preview || state.on_program) spotlight_guest(std::string(*featured));
}

void app::GuestDesk::live_guest_looks_window() {
    if (!room_life_ || !room_life_->looks_window_open || context_.mode() != app::AppMode::Build) return;
    ImGui::SetNextWindowSize(ImVec2(960, 720), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("👥 Live guest looks###live_guest_looks", &open, ImGuiWindowFlags_NoSavedSettings))
        live_guest_looks_tab(true);
    ImGui::End();
    if (!open) room_life_->looks_window_open = false;
}

void app::GuestDesk::open_live_guest_looks_window() { room_life().looks_window_open = true; }

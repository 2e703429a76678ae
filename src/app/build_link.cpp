// Build in the App: the desk behind the rows panel and the cue Build panel, wired to the App's
// status line, mode, side panel and settings; the windows that follow its state.
#include "app/app.h"

#include "app/build/build_area.h"
#include "app/ui/group_chooser.h"
#include "app/ui/rows_panel.h"
#include "app/widgets.h"

#include <imgui.h>

#include <algorithm>

namespace {

constexpr float rows_panel_width = 560;

}  // namespace

// Makes the desk on the first call and returns the same one after that. The hooks capture this
// App, so they may only be called while it lives.
app::BuildDesk& App::build() {
    if (!build_area_) {
        auto area = std::make_shared<app::BuildArea>();
        auto& hooks = area->hooks;
        hooks.status = [this](const std::string& text) { say(text); };
        hooks.current_mode = [this] { return mode_; };
        hooks.tab = [this] { return side_tab_; };
        hooks.set_tab = [this](app::SideTab tab) { side_tab_ = tab; };
        // A pointer into the live settings, so what is changed through it is what the save hook
        // then writes.
        hooks.templates = [this] { return &settings_.layout_templates; };
        hooks.save = [this] { save_settings(); };
        area->desk = std::make_unique<app::BuildDesk>(*show_, *staging_, hooks, audio_.get());
        // Stored only once the desk is built: if its constructor throws, build_area_ stays null
        // and the next call starts over.
        build_area_ = std::move(area);
    }
    return *build_area_->desk;
}

void App::draw_build_area() {
    auto& build = this->build();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // count() is asked first because operator[] would add an empty anchor. Without one, the panel
    // hangs from the top of the work area.
    const float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    const float bottom = viewport->WorkPos.y + viewport->WorkSize.y;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, top + 40));
    // A work area 1000 wide gives 550, while one of 1100 is held to 560. With top at 100 and
    // bottom at 1000 the height is 540, so the panel, starting 40 lower, ends at 680.
    ImGui::SetNextWindowSize(ImVec2(std::min(rows_panel_width, viewport->WorkSize.x * 0.55f), (bottom - top) * 0.6f));
    ImGui::Begin("##rows_panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    app::ui::rows_panel(build, {mode_ == app::AppMode::Build});
    ImGui::End();
    app::ui::group_chooser_window(build);
    app::ui::delete_layer_dialog(build);
    if (show_->guest_layout.apply_layout_open) {
        bool open = true;
        app::ui::note_window("📐 Apply Layout…");
        // Height 0 lets ImGui fit the window to its content; the size is set only as the window
        // appears, so it isn't forced on later frames.
        ImGui::SetNextWindowSize(ImVec2(420, 0), ImGuiCond_Appearing);
        if (ImGui::Begin("📐 Apply Layout…##apply_layout", &open, ImGuiWindowFlags_NoSavedSettings)) {
            // Gathered anew each frame the window is drawn: only layers that have a guest role and
            // at least one shot are offered.
            std::vector<app::ui::GuestRowChoice> guests;
            for (const auto& layer : show_->layers)
                if (layer.role && !layer.shots.empty())
                    if (const auto* guest = std::get_if<show::LayerRole::Guest>(&layer.role->value))
                        guests.push_back({guest->number, std::string(layer.name_text())});
            auto& layouts = show_->guest_layout;
            const auto answer = app::ui::apply_layout_window(layouts, guests);
            if (answer.apply && layouts.pending) {
                // Both choices are taken out of the state before the layout is applied, so one
                // press can't apply the same choice again next frame. The test above makes the
                // dereference valid.
                const auto index = *std::exchange(layouts.pending, std::nullopt);
                auto picked = std::exchange(layouts.picked_guests, {});
                show_->apply_guest_layout(app::guest_layouts()[index], picked);
                layouts.apply_layout_open = false;
            } else if (answer.cancel) {
                // Cancelling forgets the choice without touching the open flag; the window's own
                // close button, handled below, does both.
                layouts.pending.reset();
                layouts.picked_guests.clear();
            }
        }
        ImGui::End();
        if (!open) {
            show_->guest_layout.pending.reset();
            show_->guest_layout.picked_guests.clear();
            show_->guest_layout.apply_layout_open = false;
        }
    }
}

void App::draw_cue_build_panel() {
    // Also makes sure build_area_ exists, which the cue panel call below dereferences.
    auto& build = this->build();
    app::ui::CueBuildInputs inputs;
    inputs.build_mode = mode_ == app::AppMode::Build;
    inputs.private_obs_mode = true;
    const auto& sel = show_->selection;
    // A draft may name a row that is no longer there, so the row is checked against the layers
    // before it is used; otherwise the chooser keeps its defaults.
    if (show_->shot_draft && show_->shot_draft->row < show_->layers.size()) {
        const auto& layer = show_->layers[show_->shot_draft->row];
        inputs.chooser.layer_name = std::string(layer.name_text());
        inputs.chooser.audio_row = layer.audio;
        inputs.chooser.layer_auto_advances = layer.auto_advance;
        inputs.chooser.layer_default_placement = layer.default_placement;
        inputs.chooser.privacy = settings_.mask_private_info;
    }
    bool open_pip = false;
    app::ui::PropertiesBodies bodies;
    // The button only raises a flag, captured by reference, and the editor is set up after the
    // panel has finished drawing.
    bodies.look = [&](app::Shot&) {
        if (app::ui::button("📐 Place it…", true, "Its place, crop and mask in the picture, by hand")) open_pip = true;
    };
    app::ui::CueBuildReports reports;
    app::ui::cue_build_panel(build_area_->cue_panel, build, inputs, reports, bodies);
    // The panel only reports what was asked for; the draft is committed or dropped here, once
    // drawing has returned.
    if (reports.create) show_->commit_draft_shot();
    if (reports.discard) show_->shot_draft.reset();
    if (reports.open_crop || reports.open_trim) {
        const char* what = reports.open_crop ? "The crop editor" : "The trim editor";
        app::note_not_available(what);
        set_status(app::not_available_text(what), true);
    }
    // sel refers to the live selection, so a draft committed above is already taken into account.
    if (open_pip && sel.is_shot()) {
        const auto canvas = show_->obs().canvas_size();
        editors_.tab = app::PictureEditors::Tab::PiP;
        editors_.pip.view = app::PipTabView::PlaceCropMask;
        // Each side falls back by itself: a canvas of 0 by 720 is treated as 1920 by 720. When no
        // picture can be built, the editor keeps the one it had.
        if (auto picture = app::build_picture_items(*show_, canvas.width > 0 ? canvas.width : 1920.0f,
                                                    canvas.height > 0 ? canvas.height : 1080.0f, sel.row, sel.shot))
            editors_.pip.picture = std::move(*picture);
    }
}

// The side panel of the selected shot: its Properties, and the PiP tab where its box (and the
// boxes around it) are placed, cropped and masked by hand.
#include "app/app.h"
#include "app/guests/room_life.h"
#include "app/library/picture_work.h"
#include "app/library/trim_work.h"
#include "app/show/show_model.h"

#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/not_available.h"
#include "app/ui/arrangement_rows.h"
#include "app/ui/properties_panel.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/side_dock.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr float side_panel_width = 440;

// The names of the layout groups whose parts hold the shot, and whether the pinned one is among them.
std::pair<std::vector<std::string>, bool> groups_holding(const app::ShowModel& show, const app::ShotId& id) {
    std::pair<std::vector<std::string>, bool> out{{}, false};
    const auto holding = app::layout_shot::groups_holding_shots(show.layout_groups);
    const auto found = holding.find(id);
    if (found == holding.end()) return out;
    for (auto index : found->second) {
        const auto& group = show.layout_groups[index];
        out.first.push_back(group.name);
        if (show.pinned_group == group.id) out.second = true;
    }
    return out;
}

}  // namespace

void App::draw_picture_editors() {
    auto& show = *show_;
    {
        // "▯ Parts" beside the 9:16 monitor, opened by a right-click on its switch.
        auto& parts_open = monitors().portrait_parts_open;
        const auto canvas = show.obs().canvas_size();
        const auto anchor = frame_.anchors.find("portrait");
        if (parts_open && editors_.tall_monitor_open && canvas.width > canvas.height && anchor != frame_.anchors.end()) {
            const auto group = show.selected_group();
            const bool picked_counts = editors_.portrait.picked && group && editors_.portrait.picked->group == *group;
            const std::string title = picked_counts ? "▯ Parts 🔒" : "▯ Parts";
            bool open = true;
            app::ui::note_window(title);
            ImGui::SetNextWindowPos(ImVec2(anchor->second.first - 8, anchor->second.second + 8), ImGuiCond_Appearing,
                                    ImVec2(1, 0));
            ImGui::SetNextWindowSize(ImVec2(290, 0), ImGuiCond_Appearing);
            if (ImGui::Begin((title + "###portrait_parts_window").c_str(), &open, ImGuiWindowFlags_NoSavedSettings)) {
                const auto edit = app::ui::portrait_add_parts_checkbox(
                    app::selected_group_parts(show), picked_counts ? std::optional(editors_.portrait.picked->part) : std::nullopt,
                    show.new_parts_in_portrait);
                if (!edit.is_nothing() && app::edit_selected_parts(show, editors_.portrait.picked, edit)) {
                    settings_.new_parts_in_portrait = show.new_parts_in_portrait;
                    save_settings();
                }
            }
            ImGui::End();
            if (!open) parts_open = false;
        }
    }
    const auto& sel = show.selection;
    app::Shot* shot = nullptr;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    const bool cue_build_panel = mode_ == app::AppMode::Build;
    const bool has_editors = shot || editors_.pip.picture || cue_build_panel;
    // Build's strip holds the Library; Show's the Library, the guests and the rows (Show's own
    // rows list comes later). A tab the mode doesn't have gives way to the mode's own.
    if (cue_build_panel && (side_tab_ == app::SideTab::Guests || side_tab_ == app::SideTab::Build))
        side_tab_ = app::SideTab::Library;
    // The Trim tab is open in either mode while a clip is open in it.
    if (side_tab_ == app::SideTab::Trim && !(trim_ && trim_->open)) side_tab_ = app::SideTab::Library;
    // So is the Picture tab while a picture is staged in it.
    const bool picture_staged = picture_ && picture_->staged;
    if (side_tab_ == app::SideTab::Picture && !picture_staged) side_tab_ = app::SideTab::Library;
    const bool editor_tab = side_tab_ == app::SideTab::Trim || side_tab_ == app::SideTab::Picture;
    const bool audio_tab = side_tab_ == app::SideTab::Audio;
    // The Live guest looks tab is Show's while the live guests are up; Build has its window.
    const bool looks_tab = !cue_build_panel && live_guests_mode_on();
    if (side_tab_ == app::SideTab::Looks && !looks_tab) side_tab_ = app::SideTab::Library;
    if (!cue_build_panel && side_tab_ != app::SideTab::Library && side_tab_ != app::SideTab::Guests &&
        side_tab_ != app::SideTab::Looks &&
        side_tab_ != app::SideTab::Build && !editor_tab && !audio_tab) {
        side_tab_ = app::SideTab::Build;
        library_first_ = true;
    }
    const bool in_strip = !cue_build_panel || side_tab_ == app::SideTab::Library || editor_tab || audio_tab;
    const bool tab_shown = in_strip && (library_first_ || !has_editors);

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    // In Build the dock takes the right margin the Build layout leaves it.
    float width = side_panel_width;
    if (cue_build_panel && build_area_ && build_area_->right_margin > 0) width = build_area_->right_margin - 8;
    const float bottom = viewport->WorkPos.y + viewport->WorkSize.y;
    if (!dock_.compact_screen && bottom - top > 200) dock_.compact_screen = bottom - top < 1000;
    const bool floats = viewport->WorkSize.x < app::dock_floats_below;
    const auto dock = app::layout_side_dock(width, dock_.properties_share, has_editors, !tab_shown, audio_expanded_, floats);
    if (const auto line = app::dock_debug_line(dock, mock_monitors_ || audio_expanded_, dock_, std::chrono::steady_clock::now()))
        std::fprintf(stderr, "%s\n", line->c_str());
    if (floats) {
        // Over the window's lower right corner, as tall as the properties need.
        const float height = dock_.compact_screen.value_or(false) ? 419.0f : 594.0f;
        const float right = viewport->WorkPos.x + viewport->WorkSize.x - 8;
        const float floor = bottom - 8;
        const float roof = std::max(top, floor - height + 4);
        ImGui::SetNextWindowPos(ImVec2(right - width, roof));
        ImGui::SetNextWindowSize(ImVec2(width, floor - roof));
    } else {
        ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - width, top));
        ImGui::SetNextWindowSize(ImVec2(width, bottom - top));
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(floats ? "##dock_floating" : "##picture_editors", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();
    using Tab = app::PictureEditors::Tab;
    // The library pane holds the mode's own tabs, the properties pane the shot's editors; a
    // compact dock shows one pane with both rows of tabs.
    const auto side_tab_button = [&](const char* label, app::SideTab tab) {
        if (app::ui::selectable(dock.library && side_tab_ == tab ? fmt::format("[{}]##side_tab", label)
                                                                 : fmt::format("{}##side_tab", label))) {
            side_tab_ = tab;
            library_first_ = true;
        }
    };
    const auto library_tabs = [&] {
        side_tab_button("📚 Library", app::SideTab::Library);
        if (trim_ && trim_->open) {
            ImGui::SameLine();
            side_tab_button("✂ Trim", app::SideTab::Trim);
        }
        if (picture_staged) {
            ImGui::SameLine();
            side_tab_button("🖼 Picture", app::SideTab::Picture);
        }
        ImGui::SameLine();
        side_tab_button("🔊 Audio", app::SideTab::Audio);
        if (!cue_build_panel) {
            ImGui::SameLine();
            side_tab_button("📹 Guests", app::SideTab::Guests);
            ImGui::SameLine();
            side_tab_button("🔨 Build", app::SideTab::Build);
            if (looks_tab) {
                ImGui::SameLine();
                side_tab_button("👥 Live guest looks", app::SideTab::Looks);
            }
        } else {
            ImGui::SameLine();
            if (app::ui::selectable("👥 Live guest looks##looks_window", std::nullopt, false,
                                    "How Live guests look: the corner picture, its cut, the names' banner and fonts. "
                                    "Made here, picked in Show"))
                room_life().looks_window_open = true;
        }
    };
    const auto editor_tabs = [&] {
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::Properties ? "[⚙ Properties]##side_tab"
                                                                                    : "⚙ Properties##side_tab")) {
            editors_.tab = Tab::Properties;
            library_first_ = false;
        }
        ImGui::SameLine();
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::PiP ? "[PiP]##side_tab" : "PiP##side_tab")) {
            editors_.tab = Tab::PiP;
            library_first_ = false;
        }
    };
    app::DockBodies bodies;
    bodies.anchor = [this](const std::string& name, ImVec2 min, ImVec2 max) {
        note_anchor(name, {min.x, min.y, max.x, max.y});
    };
    bodies.library = [&] {
        library_tabs();
        if (dock.compact) {
            ImGui::SameLine();
            editor_tabs();
        }
        app::ui::separator(6);
        side_tab_body();
    };
    bodies.properties = [&] {
        if (dock.compact) {
            library_tabs();
            ImGui::SameLine();
        }
        editor_tabs();
        app::ui::separator(6);
        shot_editors_body();
    };
    bodies.audio = [this] { audio_out_tab(); };
    app::dock_frame("##side_dock", width, false, width, [&] { app::side_dock_body(dock_, dock, bodies); });
    ImGui::End();
}

// The library pane's body: the side tab that is chosen.
void App::side_tab_body() {
    switch (side_tab_) {
        case app::SideTab::Guests: guests_tab(); return;
        case app::SideTab::Build:
            if (build().state.build_floats) {
                app::ui::weak_text("Build is in its own window: Dock brings it back.");
            } else {
                ImGui::BeginChild("##side_rows", ImVec2(0, 0));
                rows_panel_body();
                ImGui::EndChild();
            }
            return;
        case app::SideTab::Feeds: app::ui::weak_text(app::not_available_text("📡 Feeds")); return;
        case app::SideTab::Audio: audio_out_tab(); return;
        case app::SideTab::Trim: trim_tab(); return;
        case app::SideTab::Picture: picture_tab(); return;
        case app::SideTab::Looks: live_guest_looks_tab(false); return;
        case app::SideTab::Library: library_tab(); return;
    }
}

// The properties pane's body: the selected shot's Properties or its PiP tab, the cue Build panel.
void App::shot_editors_body() {
    auto& show = *show_;
    const auto& sel = show.selection;
    app::Shot* shot = nullptr;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    const bool cue_build_panel = mode_ == app::AppMode::Build;
    using Tab = app::PictureEditors::Tab;
    const auto canvas = show.obs().canvas_size();
    const float canvas_w = canvas.width > 0 ? canvas.width : 1920.0f;
    const float canvas_h = canvas.height > 0 ? canvas.height : 1080.0f;
    if (editors_.tab == Tab::Properties && cue_build_panel) {
        draw_cue_build_panel();
    } else if (editors_.tab == Tab::Properties && shot) {
        auto [names, pinned_holds] = groups_holding(show, shot->id);
        app::ui::PropertiesFacts facts{std::move(names), pinned_holds, true};
        app::ui::PropertiesRequests requests;
        bool open_pip = false;
        app::ui::PropertiesBodies bodies;
        bodies.source = [&](app::Shot& source) { properties_source_body(source); };
        // Boxes outlined together with this one are arranged against it.
        auto& outlined = build().state.multi_selection;
        std::optional<app::ArrangeAction> arrange;
        bodies.look = [&](app::Shot&) {
            if (mode_ == app::AppMode::Build && !outlined.empty()) app::ui::arrangement_rows(outlined.size() + 1, arrange);
            if (app::ui::button("📐 Place it…", true, "Its place, crop and mask in the picture, by hand")) open_pip = true;
        };
        app::ui::shot_properties_panel(editors_.properties, *shot, facts, requests, bodies);
        if (arrange && arrange->kind >= 10 && arrange->kind < app::end_multi_selection) {
            app::note_not_available("Sharing a mask, a crop or name bands among outlined boxes");
            set_status(app::not_available_text("Sharing a mask, a crop or name bands among outlined boxes"), true);
        } else if (arrange) {
            app::arrange_selection(show, outlined, *arrange);
        }
        if (requests.own_copy) {
            app::note_not_available("A layout group's own copy of a shot");
            set_status(app::not_available_text("A layout group's own copy of a shot"), true);
        }
        if (open_pip) {
            editors_.tab = Tab::PiP;
            editors_.pip.view = app::PipTabView::PlaceCropMask;
            if (auto picture = app::build_picture_items(show, canvas_w, canvas_h, sel.row, sel.shot))
                editors_.pip.picture = std::move(*picture);
        }
    } else if (editors_.tab == Tab::PiP) {
        app::ui::PipTabInputs inputs;
        inputs.canvas_w = canvas_w;
        inputs.canvas_h = canvas_h;
        inputs.tall_monitor_open = editors_.tall_monitor_open;
        inputs.phone_areas = settings_.phone_app_areas;
        // The live tall picture is the side that is not on Program.
        if (const auto* handle = services_.obs->handle())
            inputs.live_portrait = portrait_monitor(handle->program_is_b() ? 0 : 1);
        if (show_file_.portrait_background) inputs.background = *show_file_.portrait_background;
        app::ui::PipTabResult result;
        app::ui::pip_tab(editors_.pip, editors_.portrait, show, inputs, now(), result);
        // The tall picture's colour, under the portrait place view (the layout card comes later).
        if (!(editors_.pip.view == app::PipTabView::PlaceCropMask && editors_.pip.picture))
            app::ui::portrait_background_row(show_file_.portrait_background, editors_.tall_monitor_open, canvas_w,
                                             canvas_h);
        if (result.settings_changed) {
            settings_.new_parts_in_portrait = show.new_parts_in_portrait;
            save_settings();
        }
        if (result.portrait_edit.place || result.portrait_edit.pan || result.portrait_edit.gap)
            app::note_not_available("Applying tall-picture edits");
        if (result.leave_for_library) {
            editors_.tab = Tab::Properties;
            side_tab_ = app::SideTab::Library;
        }
    }
}

// The side panel of the selected shot: its Properties, and the PiP tab where its box (and the
// boxes around it) are placed, cropped and masked by hand.
#include "app/app.h"

#include "app/build/build_desk.h"
#include "app/not_available.h"
#include "app/ui/arrangement_rows.h"
#include "app/ui/properties_panel.h"
#include "app/widgets.h"

#include <imgui.h>

namespace {

// In ImGui units, fixed whatever the window's width.
constexpr float side_panel_width = 440;

// The names of the layout groups whose parts hold the shot, and whether the pinned one is among them.
std::pair<std::vector<std::string>, bool> groups_holding(const app::ShowModel& show, const app::ShotId& id) {
    std::pair<std::vector<std::string>, bool> out{{}, false};
    // The lookup goes from a shot's id to the indexes of the groups that hold it; a shot in no
    // group leaves the names empty and the flag false.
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

// Draws the panel at the window's right edge and carries out what its tabs ask for. The tab bar
// comes first, then either the Library or the chosen editor.
void App::draw_picture_editors() {
    auto& show = *show_;
    const auto& sel = show.selection;
    app::Shot* shot = nullptr;
    // The selection is a pair of indexes that may point past the end, so both are checked before
    // use: with two layers, row 2 fails the second test and layers[2] is never read. The shot then
    // stays null.
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    const bool cue_build_panel = mode_ == app::AppMode::Build;
    // Build mode and a picture open in the PiP tab each keep the editors available without a
    // selected shot.
    const bool has_editors = shot || editors_.pip.picture || cue_build_panel;
    // Having the Library as the side tab isn't enough while there is something to edit: it is then
    // shown only if library_first_ is set, and otherwise the editors take the panel.
    const bool library_shown = side_tab_ == app::SideTab::Library && (library_first_ || !has_editors);
    if (!has_editors && side_tab_ != app::SideTab::Library) return;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The anchor is looked for before it is read, because reading a missing name would add an
    // empty entry; without it the panel starts at the top of the work area.
    const float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x - side_panel_width, top));
    // The height is the work area's bottom less the panel's top: a work area from 20 that is 1000
    // high, with the top at 60, gives 960.
    ImGui::SetNextWindowSize(ImVec2(side_panel_width, viewport->WorkPos.y + viewport->WorkSize.y - top));
    ImGui::Begin("##picture_editors", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    using Tab = app::PictureEditors::Tab;
    // The Library is the side panel's first tab; the shot's editors follow while a shot is selected.
    if (app::ui::selectable(library_shown ? "[📚 Library]##side_tab" : "📚 Library##side_tab")) {
        // library_shown was worked out before this click, so a move to or from the Library changes
        // the body in the next frame. A change between Properties and PiP already shows in this
        // one.
        side_tab_ = app::SideTab::Library;
        library_first_ = true;
    }
    if (has_editors) {
        ImGui::SameLine();
        if (app::ui::selectable(!library_shown && editors_.tab == Tab::Properties ? "[⚙ Properties]##side_tab"
                                                                                 : "⚙ Properties##side_tab")) {
            editors_.tab = Tab::Properties;
            // side_tab_ may still name the Library; clearing this flag is what brings the editors
            // forward.
            library_first_ = false;
        }
        ImGui::SameLine();
        if (app::ui::selectable(!library_shown && editors_.tab == Tab::PiP ? "[PiP]##side_tab" : "PiP##side_tab")) {
            editors_.tab = Tab::PiP;
            library_first_ = false;
        }
    }
    app::ui::separator(6);
    if (library_shown || !has_editors) {
        library_tab();
        // Begin has been called, so this early way out needs its own End.
        ImGui::End();
        return;
    }

    const auto canvas = show.obs().canvas_size();
    // Each side falls back by itself when the canvas reports no size, so the editors get a picture
    // with a width and a height to work in.
    const float canvas_w = canvas.width > 0 ? canvas.width : 1920.0f;
    const float canvas_h = canvas.height > 0 ? canvas.height : 1080.0f;
    // In Build mode this tab belongs to the cue's panel even when a shot is selected, so the order
    // of these branches matters.
    if (editors_.tab == Tab::Properties && cue_build_panel) {
        draw_cue_build_panel();
    } else if (editors_.tab == Tab::Properties && shot) {
        auto [names, pinned_holds] = groups_holding(show, shot->id);
        app::ui::PropertiesFacts facts{std::move(names), pinned_holds, true};
        app::ui::PropertiesRequests requests;
        // The panel's callbacks only set locals such as this one by reference. They are acted on
        // after the panel has returned, so the tab and its picture don't change in the middle of
        // drawing.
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
            // The picture is built from the current selection, at the same canvas size that the
            // PiP tab is given.
            if (auto picture = app::build_picture_items(show, canvas_w, canvas_h, sel.row, sel.shot))
                editors_.pip.picture = std::move(*picture);
        }
    } else if (editors_.tab == Tab::PiP) {
        app::ui::PipTabInputs inputs;
        inputs.canvas_w = canvas_w;
        inputs.canvas_h = canvas_h;
        inputs.tall_monitor_open = editors_.tall_monitor_open;
        inputs.phone_areas = settings_.phone_app_areas;
        app::ui::PipTabResult result;
        app::ui::pip_tab(editors_.pip, editors_.portrait, show, inputs, now(), result);
        if (result.settings_changed) {
            // The tab works on the show's own value; it is copied to the settings and saved only
            // when the tab reports a change, not every frame.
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
    ImGui::End();
}

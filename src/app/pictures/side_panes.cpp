// The side panel's two panes as the picture desk fills them: the chosen side tab's body, and the
// selected shot's editors (its Properties, its PiP tab, or the cue Build panel in Build).
#include "app/pictures/picture_desk.h"

#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/build_port.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/feeds_port.h"
#include "app/desk_hooks/guest_port.h"
#include "app/desk_hooks/library_port.h"
#include "app/ui/portrait_edit.h"
#include "app/show/edited_copies.h"
#include "app/ui/edit_commits.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/title_port.h"
#include "app/ui/properties_panel.h"
#include "app/ui/pip_tab.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"
#include "settings/app_settings.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

// What the Build tab's body says in Build, where the rows sit in the framed area instead.
constexpr const char* build_tab_in_build_mode =
    "Build is above, in Program's place. ▶ Show puts TAKE and Program back.";

// The names of the layout groups whose parts hold the shot, and whether the pinned one is among them.
std::pair<std::vector<std::string>, bool> groups_holding(const app::ShowModel& show, const app::ShotId& id) {
    std::pair<std::vector<std::string>, bool> out{{}, false};
    const auto holding = app::layout_shot::groups_holding_shots(show.layout_groups);
    const auto found = holding.find(id);
    if (found == holding.end()) return out;
    for (auto index : found->second) {
        const auto& group = show.layout_groups[index];
        out.first.push_back(group.name);
        if (show.pinned_group() == group.id) out.second = true;
    }
    return out;
}

}  // namespace

// The library pane's body: the side tab that is chosen.
void app::PictureDesk::side_tab_body() {
    switch (side_tab_) {
        case app::SideTab::Guests: guests_.guests_tab(); return;
        case app::SideTab::Build:
            if (context_.mode() == app::AppMode::Build) {
                app::ui::weak_text(build_tab_in_build_mode);
            } else if (hooks_->build().floats()) {
                app::ui::weak_text("Build is in its own window: Dock brings it back.");
            } else {
                ImGui::BeginChild("##side_rows", ImVec2(0, 0));
                hooks_->build().rows_panel_body();
                ImGui::EndChild();
            }
            return;
        case app::SideTab::Feeds: feeds_.feeds_tab(); return;
        case app::SideTab::Audio: audio_.audio_out_tab(); return;
        case app::SideTab::Trim: library_.trim_tab(); return;
        case app::SideTab::Picture: library_.picture_tab(); return;
        case app::SideTab::Looks: guests_.live_guest_looks_tab(false); return;
        case app::SideTab::Text: titles_.text_tab(); return;
        case app::SideTab::Slides: titles_.slides_tab(); return;
        case app::SideTab::Style: titles_.style_tab(); return;
        case app::SideTab::Library: library_.library_tab(); return;
    }
}

// The properties pane's body: the selected shot's Properties or its PiP tab, the cue Build panel.
void app::PictureDesk::shot_editors_body() {
    auto& show = show_;
    auto& editors = editors_;
    const auto& sel = show.selection();
    // The panel edits a copy of the selected shot, handed back to the show once it is drawn.
    std::optional<app::Shot> edited;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        edited = show.layers[sel.row].shots[sel.shot];
    const std::optional<app::Shot> copied = edited;
    app::Shot* shot = edited ? &*edited : nullptr;
    const bool cue_build_panel = context_.mode() == app::AppMode::Build;
    using Tab = app::PictureEditors::Tab;
    const auto canvas = show.obs().canvas_size();
    const float canvas_w = canvas.width > 0 ? canvas.width : 1920.0f;
    const float canvas_h = canvas.height > 0 ? canvas.height : 1080.0f;
    if (editors.tab == Tab::Properties && cue_build_panel) {
        hooks_->build().draw_cue_build_panel();
    } else if (editors.tab == Tab::Properties && shot) {
        auto [names, pinned_holds] = groups_holding(show, shot->id);
        app::ui::PropertiesFacts facts{std::move(names), pinned_holds, true};
        app::ui::PropertiesRequests requests;
        bool open_pip = false;
        app::ui::PropertiesBodies bodies;
        bodies.source = [&](app::Shot& source) { hooks_->build().properties_source_body(source); };
        bodies.look = [&](app::Shot&) {
            if (app::ui::button("📐 Place it…", true, "Its place, crop and mask in the picture, by hand")) open_pip = true;
        };
        hooks_->build().properties_tab_bodies(bodies);
        if (editors.commits_for != shot->id) {
            editors.commits = {};
            editors.commits_for = shot->id;
        }
        const app::Shot before = *shot;
        hooks_->build().forget_words_field();
        app::ui::shot_properties_panel(editors.properties, *shot, facts, requests, bodies);
        const unsigned words = hooks_->build().words_field();
        app::hand_back_shot(show, sel.row, sel.shot, *copied, *shot);
        // The same commit rule as Build's: once no pointer is held and no other field has the focus.
        if (app::ui::shot_changed_since_snapshot(*shot, before)) editors.commits.dirty = true;
        const ImGuiID active = ImGui::GetActiveID();
        const auto focus = active == 0                    ? app::EditFocus::None
                           : words != 0 && active == words ? app::EditFocus::Words
                                                           : app::EditFocus::OtherField;
        const auto step = app::edit_commit_step(editors.commits, *shot, focus,
                                                ImGui::IsMouseDown(0) || ImGui::IsMouseDown(1), context_.now());
        if (step.commit)
            hooks_->build().ask_edit_commit(sel.row, sel.shot, true, step.commit->stack_changed);
        if (step.repaint_after) hooks_->request_repaint_after(*step.repaint_after);
        if (requests.own_copy) app::give_part_own_copy(show, sel.row, sel.shot);
        if (open_pip) hooks_->build().ask_picture_items({sel.row, sel.shot});
    } else if (editors.tab == Tab::PiP) {
        app::ui::PipTabInputs inputs;
        inputs.canvas_w = canvas_w;
        inputs.canvas_h = canvas_h;
        inputs.tall_monitor_open = editors.tall_monitor_open;
        inputs.phone_areas = context_.settings().phone_app_areas;
        if (inputs.tall_monitor_open && canvas_w > canvas_h) inputs.tiles = tall_canvas_tiles(app::PictureMode::Build);
        // The live tall picture is the side that is not on Program.
        if (const auto* handle = context_.obs_control().handle())
            inputs.live_portrait = hooks_->portrait_monitor(handle->program_is_b() ? 0 : 1);
        if (show_files_.show_file().portrait_background) inputs.background = *show_files_.show_file().portrait_background;
        app::ui::PipTabResult result;
        app::ui::pip_tab(editors.pip, editors.portrait, show, inputs, context_.now(), result);
        // The tall picture's colour, under the portrait place view (the layout card comes later).
        if (!(editors.pip.view == app::PipTabView::PlaceCropMask && editors.pip.picture)) {
            auto background = show_files_.show_file().portrait_background;
            app::ui::portrait_background_row(background, editors.tall_monitor_open, canvas_w, canvas_h);
            if (background != show_files_.show_file().portrait_background) show_files_.set_portrait_background(background);
        }
        if (result.settings_changed) 
            context_.set_new_parts_in_portrait(show.new_parts_in_portrait());
        apply_portrait_edit(result.portrait_edit);
        if (result.open_picture && show.selection().is_shot())
            hooks_->build().ask_picture_items({show.selection().row, show.selection().shot});
        if (const auto& select = result.portrait_edit.select; select && select->row < show.layers.size()) {
            const auto& layer = show.layers[select->row];
            if (!layer.role && !layer.group) hooks_->build().select_staged_shot_in_row(select->row);
            else hooks_->build().select_shot_in_row(select->row);
            editors.tab = Tab::PiP;
        }
        if (result.leave_for_library) {
            editors.tab = Tab::Properties;
            side_tab_ = app::SideTab::Library;
        }
        // "🏷 Banner": the name band's backing and words, in its own Properties.
        if (const auto band = result.banner;
            band && band->first < show.layers.size() && band->second < show.layers[band->first].shots.size()) {
            hooks_->build().select_clicked_shot(band->first, band->second);
            editors.tab = Tab::Properties;
            hooks_->build().open_banner_editor();
        }
    }
}

// The side panel of the selected shot: its Properties, and the PiP tab where its box (and the
// boxes around it) are placed, cropped and masked by hand.
#include "app/app.h"
#include "app/titles/title_desk.h"
#include "app/audio/audio_desk.h"
#include "app/show/edited_copies.h"
#include "app/feeds/feeds_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/build/properties_tabs_link.h"
#include "app/build/row_selection.h"
#include "app/guests/room_life.h"
#include "app/library/library_desk.h"
#include "app/pictures/portrait_tiles.h"
#include "app/pictures/portrait_edit_apply.h"
#include "app/staging/staging_desk.h"
#include "app/library/picture_work.h"
#include "app/library/trim_work.h"
#include "app/show/show_model.h"
#include "app/titles/title_tabs.h"
#include "app/guests/guest_desk.h"

#include "app/build/build_area.h"
#include "app/build/build_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/parts_window_place.h"
#include "app/show/group_building.h"
#include "app/ui/cue_build_panel.h"
#include "app/ui/properties_panel.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/side_dock.h"
#include "app/cues/cue_desk.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstdio>
#include <utility>

namespace app {
namespace {

struct SideTabFacts {
    AppMode mode = AppMode::Show;
    bool tour_screens = false;  // a guided tour runs from a show without current screens
    bool live_stage = false;    // the live guest stage runs: Build is its "Live Build"
    bool trim_open = false;
    bool trim_video = false;
    bool picture_staged = false;
    bool text_open = false;    // the Text tab holds a copy
    bool slides_open = false;  // a slideshow's slides are being edited
    bool style_subject = false;  // the selection is a lower third
    // The 9:16 picture is shown with a canvas wider than high (Content is "📐 Content ▯" then).
    bool tall_shown = false;
    bool pip_boxes = false;  // the picture editor holds boxes
};

struct SideTabEntry {
    std::string label;
    SideTab tab = SideTab::Library;
    bool build_button = false;  // painted in Build's colour rather than a plain tab
    std::string hover;
};

// What the Build tab's body says in Build, where the rows sit in the framed area instead.
constexpr const char* build_tab_in_build_mode =
    "Build is above, in Program's place. ▶ Show puts TAKE and Program back.";

// The tab the panel shows under the mode's rules: Build has no Guests tab outside a tour, and
// the Trim and Prepare tabs close with their work.
SideTab side_tab_for_mode(SideTab tab, const SideTabFacts& facts) {
    if (facts.mode == AppMode::Build && !facts.tour_screens && tab == SideTab::Guests) return SideTab::Library;
    if (tab == SideTab::Trim && !facts.trim_open) return SideTab::Library;
    if (tab == SideTab::Picture && !facts.picture_staged) return SideTab::Library;
    // The Live guest looks tab is Show's while the live guests are up; Build has its window.
    if (tab == SideTab::Looks && !(facts.mode == AppMode::Show && facts.live_stage)) return SideTab::Library;
    if (tab == SideTab::Text && !facts.text_open) return SideTab::Library;
    if (tab == SideTab::Slides && !facts.slides_open) return SideTab::Library;
    return tab;
}

// Show's compact strip, taken up as Show begins (outside a tour on its own screens): the side
// panel opens on Feeds unless it shows Feeds, Guests or the mixer, or the live stage's Build or
// looks. What the operator opens in Show afterwards (the Library, a title's Text) stays open.
SideTab side_tab_entering_show(SideTab tab, const SideTabFacts& facts) {
    if (tab == SideTab::Feeds || tab == SideTab::Guests || tab == SideTab::Audio) return tab;
    if ((tab == SideTab::Build || tab == SideTab::Looks) && facts.live_stage) return tab;
    return SideTab::Feeds;
}

// The strip, left to right.
std::vector<SideTabEntry> side_tab_entries(const SideTabFacts& facts) {
    const bool show = facts.mode == AppMode::Show;
    std::vector<SideTabEntry> entries;
    entries.push_back({"📚 Library", SideTab::Library, false, ""});
    entries.push_back({"🎥 Feeds", SideTab::Feeds, false, ""});
    if (show || facts.tour_screens) entries.push_back({"📹 Guests", SideTab::Guests, false, ""});
    if (show) {
        if (facts.live_stage)
            entries.push_back({"🔨 Live Build", SideTab::Build, true,
                               "The live stage: the PiP's place and cut, the names and their look"});
        else
            entries.push_back({"🔨 Build", SideTab::Build, true, "The cue in Preview, to build: its picture and its audio"});
        if (facts.live_stage) entries.push_back({"👥 Live guest looks", SideTab::Looks, false, ""});
    }
    if (facts.text_open) entries.push_back({"🅰 Text", SideTab::Text, false, ""});
    if (facts.style_subject)
        entries.push_back({"🏷 Banner", SideTab::Style, false, "Its background, opacity, corners and words"});
    if (facts.slides_open) entries.push_back({"🖼 Slides", SideTab::Slides, false, ""});
    if (facts.picture_staged) entries.push_back({"🖼 Prepare", SideTab::Picture, false, ""});
    if (facts.trim_open) entries.push_back({facts.trim_video ? "🎬 Trim" : "🎵 Trim", SideTab::Trim, false, ""});
    entries.push_back({"🔊 Audio", SideTab::Audio, false, ""});
    return entries;
}

// The tour's Content entry, which opens the picture editor: none outside a tour on its own
// screens, nor while the editor holds no boxes unless the tall picture is shown.
std::optional<std::string> content_entry(const SideTabFacts& facts) {
    if (!facts.tour_screens || (!facts.pip_boxes && !facts.tall_shown)) return std::nullopt;
    return facts.tall_shown ? "📐 Content ▯" : "📐 Content";
}

// The Build button in its colour, filled while its tab is shown.
bool side_build_button(const SideTabEntry& entry, bool live_stage, bool selected) {
    const ImVec4 colour = live_stage ? ImVec4(249 / 255.0f, 226 / 255.0f, 175 / 255.0f, 1)
                                     : ImVec4(203 / 255.0f, 166 / 255.0f, 247 / 255.0f, 1);
    const ImVec4 faint(colour.x * 0.15f, colour.y * 0.15f, colour.z * 0.15f, 0.15f);
    ImGui::PushStyleColor(ImGuiCol_Button, selected ? colour : faint);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, selected ? colour : ImVec4(faint.x * 2, faint.y * 2, faint.z * 2, 0.3f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour);
    ImGui::PushStyleColor(ImGuiCol_Text, selected ? ImVec4(17 / 255.0f, 17 / 255.0f, 27 / 255.0f, 1) : colour);
    ImGui::PushStyleColor(ImGuiCol_Border, colour);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const std::string label = (selected ? "[" + entry.label + "]" : entry.label) + "##side_tab";
    const bool clicked = ui::button(label, true, entry.hover.c_str());
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(5);
    return clicked;
}

}  // namespace
}  // namespace app

namespace {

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
            const auto group = show.selected_group(app::focused_layout_group(show, staging().groups));
            const bool picked_counts = editors_.portrait.picked && group && editors_.portrait.picked->group == *group;
            const std::string title = picked_counts ? "▯ Parts 🔒" : "▯ Parts";
            bool open = true;
            app::ui::note_window(title);
            // Beside the 9:16 monitor, where the screen leaves room; placed as it opens, then the
            // operator's to move.
            std::optional<app::PartsArea> area;
            if (const auto& r = monitors().portrait_pane_rect) area = app::PartsArea{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
            const ImGuiViewport* screen = ImGui::GetMainViewport();
            const auto spot = app::parts_window_place(area, screen->WorkPos.x, screen->WorkPos.x + screen->WorkSize.x,
                                                      anchor->second.first, anchor->second.second);
            ImGui::SetNextWindowPos(ImVec2(spot.x, spot.y), ImGuiCond_Appearing);
            ImGui::SetNextWindowSize(ImVec2(app::parts_window_width, 0), ImGuiCond_Appearing);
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
    const app::Shot* shot = nullptr;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    const bool cue_build_panel = mode_ == app::AppMode::Build;
    const bool has_editors = shot || editors_.pip.picture || cue_build_panel;
    // The mode decides which tabs the strip offers (Build has no Guests tab, Show a Build
    // button); Trim and Prepare close with their work.
    app::SideTabFacts tab_facts;
    tab_facts.mode = mode_;
    tab_facts.tour_screens = cue_hooks_->tour_screens();
    tab_facts.live_stage = guest_desk().live_guests_mode_on();
    const auto* trim = library_desk().trim_work_if_made();
    const auto* picture = library_desk().picture_work_if_made();
    tab_facts.trim_open = trim && trim->open;
    tab_facts.trim_video = tab_facts.trim_open && trim->open->video;
    tab_facts.picture_staged = picture && picture->staged;
    const auto* titles = title_desk().titles_if_made();
    tab_facts.text_open = titles && titles->text.target;
    tab_facts.slides_open = titles && titles->slides.target;
    tab_facts.style_subject = app::style_subject(show).has_value() || side_tab_ == app::SideTab::Style;
    {
        const auto canvas = show.obs().canvas_size();
        tab_facts.tall_shown = editors_.tall_monitor_open && canvas.width > canvas.height;
        tab_facts.pip_boxes = editors_.pip.picture && !editors_.pip.picture->items.empty();
    }
    const bool entering_show = mode_ == app::AppMode::Show && dock_.drawn_in_build.value_or(false);
    dock_.drawn_in_build = mode_ == app::AppMode::Build;
    if (entering_show && !tab_facts.tour_screens) side_tab_ = app::side_tab_entering_show(side_tab_, tab_facts);
    side_tab_ = app::side_tab_for_mode(side_tab_, tab_facts);
    const bool tab_shown = library_first_ || !has_editors;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    // Docked in Show, the dock is the strip column of the column layout; in Build it is the side
    // column, in the right margin the Build layout leaves it.
    const auto columns = column_widths();
    const bool floats = side_dock_floats(columns);
    float width = app::side_panel_width;
    if (!cue_build_panel && !floats) width = columns.strip;
    if (cue_build_panel && build().area().right_margin > 0) width = build().area().right_margin - 8;
    const float bottom = viewport->WorkPos.y + viewport->WorkSize.y;
    if (!dock_.compact_screen && bottom - top > 200) dock_.compact_screen = bottom - top < 1000;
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
    const auto tab_label = [&](const std::string& label, bool shown) {
        return shown ? fmt::format("[{}]##side_tab", label) : fmt::format("{}##side_tab", label);
    };
    const auto side_tab_button = [&](const std::string& label, app::SideTab tab) {
        if (app::ui::selectable(tab_label(label, dock.library && side_tab_ == tab))) {
            side_tab_ = tab;
            library_first_ = true;
            // The Feeds tab lists OBS's cameras: asked for when none came yet.
            if (tab == app::SideTab::Feeds && !show_->camera_devices) obs_connection_desk().ask_device_lists();
        }
    };
    const auto library_tabs = [&] {
        // A narrow dock wraps its tabs onto a second row rather than cutting them off.
        bool first = true;
        for (const auto& entry : app::side_tab_entries(tab_facts)) {
            if (!std::exchange(first, false)) app::ui::same_line_if_fits(tab_label(entry.label, true));
            if (!entry.build_button) {
                side_tab_button(entry.label, entry.tab);
                continue;
            }
            if (app::side_build_button(entry, tab_facts.live_stage, dock.library && side_tab_ == entry.tab)) {
                // The rows panel docks in the side panel, on the cue in Preview (the live stage
                // keeps its own).
                build().state.build_floats = false;
                side_tab_ = app::SideTab::Build;
                library_first_ = true;
                if (!guest_desk().live_guests_mode_on()) {
                    cues_->build_cue = cues_->preview_cue();
                    if (cues_->build_cue) cues_->build_cue_picks = cues_->preview_picks();
                    else cues_->build_cue_picks.reset();
                }
            }
        }
        // A tour on its own screens reaches the picture editor from the strip.
        if (const auto content = app::content_entry(tab_facts)) {
            const bool shown = !library_first_ && editors_.tab == Tab::PiP;
            app::ui::same_line_if_fits(tab_label(*content, true));
            if (app::ui::selectable(tab_label(*content, dock.properties && shown))) {
                editors_.tab = Tab::PiP;
                library_first_ = false;
            }
        }
        // Build makes the live guests' look in a window of its own; Show picks it in its tab.
        if (cue_build_panel) {
            app::ui::same_line_if_fits("👥 Live guest looks");
            if (app::ui::selectable("👥 Live guest looks##looks_window", std::nullopt, false,
                                    "How Live guests look: the corner picture, its cut, the names' banner and fonts. "
                                    "Made here, picked in Show"))
                guest_desk().room_life().looks_window_open = true;
        }
    };
    const auto editor_tabs = [&] {
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::Properties ? "[⚙ Properties]##side_tab"
                                                                                    : "⚙ Properties##side_tab")) {
            editors_.tab = Tab::Properties;
            library_first_ = false;
        }
        app::ui::same_line_if_fits("[PiP]");
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::PiP ? "[PiP]##side_tab" : "PiP##side_tab")) {
            editors_.tab = Tab::PiP;
            library_first_ = false;
        }
    };
    app::DockBodies bodies;
    bodies.anchor = [this](const std::string& name, ImVec2 min, ImVec2 max) {
        tour_marks().note_anchor(name, {min.x, min.y, max.x, max.y});
    };
    bodies.library = [&] {
        library_tabs();
        if (dock.compact) {
            app::ui::same_line_if_fits("[⚙ Properties]");
            editor_tabs();
        }
        app::ui::separator(6);
        side_tab_body();
    };
    bodies.properties = [&] {
        if (dock.compact) {
            library_tabs();
            app::ui::same_line_if_fits("[⚙ Properties]");
        }
        editor_tabs();
        app::ui::separator(6);
        shot_editors_body();
    };
    bodies.audio = [this] { audio_desk().audio_out_tab(); };
    app::dock_frame("##side_dock", width, false, width, [&] { app::side_dock_body(dock_, dock, bodies); });
    ImGui::End();
}

// The library pane's body: the side tab that is chosen.
void App::side_tab_body() {
    switch (side_tab_) {
        case app::SideTab::Guests: guest_desk().guests_tab(); return;
        case app::SideTab::Build:
            if (mode_ == app::AppMode::Build) {
                app::ui::weak_text(app::build_tab_in_build_mode);
            } else if (build().state.build_floats) {
                app::ui::weak_text("Build is in its own window: Dock brings it back.");
            } else {
                ImGui::BeginChild("##side_rows", ImVec2(0, 0));
                build().rows_panel_body();
                ImGui::EndChild();
            }
            return;
        case app::SideTab::Feeds: feeds_desk().feeds_tab(); return;
        case app::SideTab::Audio: audio_desk().audio_out_tab(); return;
        case app::SideTab::Trim: library_desk().trim_tab(); return;
        case app::SideTab::Picture: library_desk().picture_tab(); return;
        case app::SideTab::Looks: guest_desk().live_guest_looks_tab(false); return;
        case app::SideTab::Text: title_desk().text_tab(); return;
        case app::SideTab::Slides: title_desk().slides_tab(); return;
        case app::SideTab::Style: title_desk().style_tab(); return;
        case app::SideTab::Library: library_desk().library_tab(); return;
    }
}

// The properties pane's body: the selected shot's Properties or its PiP tab, the cue Build panel.
void App::shot_editors_body() {
    auto& show = *show_;
    const auto& sel = show.selection;
    // The panel edits a copy of the selected shot, handed back to the show once it is drawn.
    std::optional<app::Shot> edited;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        edited = show.layers[sel.row].shots[sel.shot];
    const std::optional<app::Shot> copied = edited;
    app::Shot* shot = edited ? &*edited : nullptr;
    const bool cue_build_panel = mode_ == app::AppMode::Build;
    using Tab = app::PictureEditors::Tab;
    const auto canvas = show.obs().canvas_size();
    const float canvas_w = canvas.width > 0 ? canvas.width : 1920.0f;
    const float canvas_h = canvas.height > 0 ? canvas.height : 1080.0f;
    if (editors_.tab == Tab::Properties && cue_build_panel) {
        build().draw_cue_build_panel();
    } else if (editors_.tab == Tab::Properties && shot) {
        auto [names, pinned_holds] = groups_holding(show, shot->id);
        app::ui::PropertiesFacts facts{std::move(names), pinned_holds, true};
        app::ui::PropertiesRequests requests;
        bool open_pip = false;
        app::ui::PropertiesBodies bodies;
        bodies.source = [&](app::Shot& source) { build().properties_source_body(source); };
        bodies.look = [&](app::Shot&) {
            if (app::ui::button("📐 Place it…", true, "Its place, crop and mask in the picture, by hand")) open_pip = true;
        };
        app::properties_tab_bodies(build(), bodies);
        if (editors_.commits_for != shot->id) {
            editors_.commits = {};
            editors_.commits_for = shot->id;
        }
        const app::Shot before = *shot;
        auto& words = build().area().cue_panel.words_field;
        words = 0;
        app::ui::shot_properties_panel(editors_.properties, *shot, facts, requests, bodies);
        app::hand_back_shot(show, sel.row, sel.shot, *copied, *shot);
        // The same commit rule as Build's: once no pointer is held and no other field has the focus.
        if (app::ui::shot_changed_since_snapshot(*shot, before)) editors_.commits.dirty = true;
        const ImGuiID active = ImGui::GetActiveID();
        const auto focus = active == 0                    ? app::EditFocus::None
                           : words != 0 && active == words ? app::EditFocus::Words
                                                           : app::EditFocus::OtherField;
        const auto step = app::edit_commit_step(editors_.commits, *shot, focus,
                                                ImGui::IsMouseDown(0) || ImGui::IsMouseDown(1), now());
        if (step.commit)
            build().side_requests().edit_commit = app::SidePanelRequests::EditCommit{sel.row, sel.shot, true, step.commit->stack_changed};
        if (step.repaint_after) request_repaint_after(*step.repaint_after);
        if (requests.own_copy) app::give_part_own_copy(show, sel.row, sel.shot);
        if (open_pip) build().side_requests().picture_items = app::RowShot{sel.row, sel.shot};
    } else if (editors_.tab == Tab::PiP) {
        app::ui::PipTabInputs inputs;
        inputs.canvas_w = canvas_w;
        inputs.canvas_h = canvas_h;
        inputs.tall_monitor_open = editors_.tall_monitor_open;
        inputs.phone_areas = settings_.phone_app_areas;
        if (inputs.tall_monitor_open && canvas_w > canvas_h) inputs.tiles = tall_canvas_tiles(app::PictureMode::Build);
        // The live tall picture is the side that is not on Program.
        if (const auto* handle = services_.obs->handle())
            inputs.live_portrait = portrait_monitor(handle->program_is_b() ? 0 : 1);
        if (show_file_desk().show_file().portrait_background) inputs.background = *show_file_desk().show_file().portrait_background;
        app::ui::PipTabResult result;
        app::ui::pip_tab(editors_.pip, editors_.portrait, show, inputs, now(), result);
        // The tall picture's colour, under the portrait place view (the layout card comes later).
        if (!(editors_.pip.view == app::PipTabView::PlaceCropMask && editors_.pip.picture))
            app::ui::portrait_background_row(show_file_desk().show_file().portrait_background, editors_.tall_monitor_open, canvas_w,
                                             canvas_h);
        if (result.settings_changed) {
            settings_.new_parts_in_portrait = show.new_parts_in_portrait;
            save_settings();
        }
        apply_portrait_edit(result.portrait_edit);
        if (result.open_picture && show.selection.is_shot())
            build().side_requests().picture_items = app::RowShot{show.selection.row, show.selection.shot};
        if (const auto& select = result.portrait_edit.select; select && select->row < show.layers.size()) {
            const auto& layer = show.layers[select->row];
            if (!layer.role && !layer.group) app::select_staged_shot_in_row(build(), select->row);
            else app::select_shot_in_row(build(), select->row);
            editors_.tab = Tab::PiP;
        }
        if (result.leave_for_library) {
            editors_.tab = Tab::Properties;
            side_tab_ = app::SideTab::Library;
        }
        // "🏷 Banner": the name band's backing and words, in its own Properties.
        if (const auto band = result.banner;
            band && band->first < show.layers.size() && band->second < show.layers[band->first].shots.size()) {
            app::RowsPanelRequests select;
            select.select_shot = app::RowShot{band->first, band->second};
            build().carry_out(select);
            editors_.tab = Tab::Properties;
            build().area().banner_editor_open = true;
        }
    }
}

// The side panel: the strip of side tabs over the library pane, the selected shot's Properties
// and PiP tabs over the properties pane (their bodies the window's), and the "▯ Parts" window
// beside the 9:16 monitor.
#include "app/pictures/picture_desk.h"

#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_context.h"
#include "app/desk_hooks/guest_port.h"
#include "app/desk_hooks/library_port.h"
#include "app/desk_hooks/monitor_port.h"
#include "app/pictures/parts_window_place.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/pictures/side_dock.h"
#include "app/ui/tall_parts.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/style_draft.h"
#include "app/desk_hooks/title_port.h"
#include "app/ui/title_tabs.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/widgets.h"
#include "settings/app_settings.h"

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
    // The shot the side tabs work on takes its sound from a microphone or the system: the
    // Library has no file to give it.
    bool live_sound_target = false;
    bool entering_show = false;  // the first frame of Show after Build
    bool text_shown = false;     // the Text tab is the one shown
    // Show outside a tour on its own screens: the strip offers only what a running show needs.
    bool compact() const { return mode == AppMode::Show && !tour_screens; }
};

struct SideTabEntry {
    std::string label;
    SideTab tab = SideTab::Library;
    bool build_button = false;  // painted in Build's colour rather than a plain tab
    std::string hover;
};

// The tab the panel shows under the mode's rules: Build has no Guests tab outside a tour, Show's
// compact strip holds Feeds, Guests and the mixer (the live stage's Build and looks while it
// runs) and falls back on Feeds, and the Trim and Prepare tabs close with their work.
SideTab side_tab_for_mode(SideTab tab, const SideTabFacts& facts) {
    if (facts.compact()) {
        if (tab == SideTab::Feeds || tab == SideTab::Guests || tab == SideTab::Audio) return tab;
        if ((tab == SideTab::Build || tab == SideTab::Looks) && facts.live_stage) return tab;
        // A selected title's "Edit text…" opens its words here in Show too: they stay while the
        // tab holds them, though not when they come along from Build.
        if (tab == SideTab::Text && facts.text_open && !facts.entering_show) return tab;
        return SideTab::Feeds;
    }
    if (facts.mode == AppMode::Build && !facts.tour_screens && tab == SideTab::Guests) return SideTab::Library;
    if (tab == SideTab::Trim && !facts.trim_open) return SideTab::Library;
    if (tab == SideTab::Picture && !facts.picture_staged) return SideTab::Library;
    // The Live guest looks tab is Show's while the live guests are up; Build has its window.
    if (tab == SideTab::Looks && !(facts.mode == AppMode::Show && facts.live_stage)) return SideTab::Library;
    if (tab == SideTab::Text && !facts.text_open) return SideTab::Library;
    if (tab == SideTab::Slides && !facts.slides_open) return SideTab::Library;
    return tab;
}

// The strip, left to right.
std::vector<SideTabEntry> side_tab_entries(const SideTabFacts& facts) {
    const bool show = facts.mode == AppMode::Show;
    const bool compact = facts.compact();
    std::vector<SideTabEntry> entries;
    if (!compact) entries.push_back({"📚 Library", SideTab::Library, false, ""});
    entries.push_back({"🎥 Feeds", SideTab::Feeds, false, ""});
    if (show || facts.tour_screens) entries.push_back({"📹 Guests", SideTab::Guests, false, ""});
    if (show && (!compact || facts.live_stage)) {
        if (facts.live_stage)
            entries.push_back({"🔨 Live Build", SideTab::Build, true,
                               "The live stage: the PiP's place and cut, the names and their look"});
        else
            entries.push_back({"🔨 Build", SideTab::Build, true, "The cue in Preview, to build: its picture and its audio"});
    }
    if (show && facts.live_stage) entries.push_back({"👥 Live guest looks", SideTab::Looks, false, ""});
    if (facts.text_open && (!compact || facts.text_shown))
        entries.push_back({"🅰 Text", SideTab::Text, false, ""});
    if (!compact) {
        if (facts.style_subject)
            entries.push_back({"🏷 Banner", SideTab::Style, false, "Its background, opacity, corners and words"});
        if (facts.slides_open) entries.push_back({"🖼 Slides", SideTab::Slides, false, ""});
        if (facts.picture_staged) entries.push_back({"🖼 Prepare", SideTab::Picture, false, ""});
        if (facts.trim_open) entries.push_back({facts.trim_video ? "🎬 Trim" : "🎵 Trim", SideTab::Trim, false, ""});
    }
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

bool app::PictureDesk::side_dock_floats(const ColumnLayout& columns) const {
    // Build floats it when the side column has no room beside the rows; Show below a width of its own.
    if (context_.mode() == AppMode::Build) return !columns.side_docked;
    return ImGui::GetMainViewport()->WorkSize.x < dock_floats_below;
}

void app::PictureDesk::draw_picture_editors() {
    auto& show = show_;
    const auto mode = context_.mode();
    auto& side_tab = side_tab_;
    auto& library_first = library_first_;
    auto& dock_keep = dock_;
    {
        // "▯ Parts" beside the 9:16 monitor, opened by a right-click on its switch.
        const auto& monitors = hooks_->monitors();
        const bool parts_open = monitors.portrait_parts_open();
        const auto canvas = show.obs().canvas_size();
        const auto anchor = hooks_->anchor("portrait");
        if (parts_open && editors_.tall_monitor_open && canvas.width > canvas.height && anchor) {
            const auto group = show.selected_group(app::focused_layout_group(show, staging_.groups()));
            const bool picked_counts = editors_.portrait.picked && group && editors_.portrait.picked->group == *group;
            const std::string title = picked_counts ? "▯ Parts 🔒" : "▯ Parts";
            bool open = true;
            app::ui::note_window(title);
            // Beside the 9:16 monitor, where the screen leaves room; placed as it opens, then the
            // operator's to move.
            std::optional<app::PartsArea> area;
            if (const auto r = monitors.portrait_pane_rect()) area = app::PartsArea{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
            const ImGuiViewport* screen = ImGui::GetMainViewport();
            const auto spot = app::parts_window_place(area, screen->WorkPos.x, screen->WorkPos.x + screen->WorkSize.x,
                                                      anchor->first, anchor->second);
            ImGui::SetNextWindowPos(ImVec2(spot.x, spot.y), ImGuiCond_Appearing);
            ImGui::SetNextWindowSize(ImVec2(app::parts_window_width, 0), ImGuiCond_Appearing);
            if (ImGui::Begin((title + "###portrait_parts_window").c_str(), &open, ImGuiWindowFlags_NoSavedSettings)) {
                const auto edit = app::ui::portrait_add_parts_checkbox(
                    app::selected_group_parts(show, app::focused_layout_group(show, staging_.groups())), picked_counts ? std::optional(editors_.portrait.picked->part) : std::nullopt,
                    show.new_parts_in_portrait());
                if (!edit.is_nothing() && app::edit_selected_parts(show, editors_.portrait.picked, edit))
                    context_.set_new_parts_in_portrait(show.new_parts_in_portrait());
            }
            ImGui::End();
            if (!open) hooks_->set_portrait_parts_open(false);
        }
    }
    const auto& sel = show.selection();
    const app::Shot* shot = nullptr;
    if (sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size())
        shot = &show.layers[sel.row].shots[sel.shot];
    const bool cue_build_panel = mode == app::AppMode::Build;
    const bool has_editors = shot || editors_.pip.picture || cue_build_panel;
    // The mode decides which tabs the strip offers (Build has no Guests tab, Show a Build
    // button); Trim and Prepare close with their work.
    app::SideTabFacts tab_facts;
    tab_facts.mode = mode;
    tab_facts.tour_screens = hooks_->tour_screens();
    tab_facts.live_stage = guests_.live_guests_mode_on();
    const auto trim_video = library_.trim_clip_is_video();
    tab_facts.trim_open = trim_video.has_value();
    tab_facts.trim_video = trim_video.value_or(false);
    tab_facts.picture_staged = library_.picture_staged();
    const auto* titles = titles_.titles_if_made();
    tab_facts.text_open = titles && titles->text.target;
    tab_facts.slides_open = titles && titles->slides.target;
    tab_facts.style_subject = app::style_subject(show).has_value() || side_tab == app::SideTab::Style;
    {
        const auto canvas = show.obs().canvas_size();
        tab_facts.tall_shown = editors_.tall_monitor_open && canvas.width > canvas.height;
        tab_facts.pip_boxes = editors_.pip.picture && !editors_.pip.picture->items.empty();
    }
    {
        const app::Shot* target = show.shot_draft() ? &show.shot_draft()->shot : shot;
        tab_facts.live_sound_target = target && (target->audio_capture_mode == show::AudioCaptureMode::MicInput ||
                                                 target->audio_capture_mode == show::AudioCaptureMode::SystemAudio);
    }
    tab_facts.entering_show = mode == app::AppMode::Show && dock_keep.drawn_in_build.value_or(false);
    dock_keep.drawn_in_build = mode == app::AppMode::Build;
    side_tab = app::side_tab_for_mode(side_tab, tab_facts);
    tab_facts.text_shown = side_tab == app::SideTab::Text;
    const bool tab_shown = library_first || !has_editors;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const auto panel_bottom = hooks_->anchor("top_panel_bottom");
    const float top = panel_bottom ? panel_bottom->second : viewport->WorkPos.y;
    // Docked in Show, the dock is the strip column of the column layout; in Build it is the side
    // column, in the right margin the Build layout leaves it.
    const auto columns = column_widths();
    const bool floats = side_dock_floats(columns);
    float width = app::side_panel_width;
    if (!cue_build_panel && !floats) width = columns.strip;
    if (const float margin = hooks_->build_right_margin(); cue_build_panel && margin > 0) width = margin - 8;
    // The tour card keeps the window's foot, as the central panel leaves it: a column drawn over
    // it would cover its buttons once a click brought the column to the front.
    const auto card_top = hooks_->anchor("tour_card_top");
    const float bottom = card_top ? card_top->second : viewport->WorkPos.y + viewport->WorkSize.y;
    if (!dock_keep.compact_screen && bottom - top > 200) dock_keep.compact_screen = bottom - top < 1000;
    const auto dock = app::layout_side_dock(width, dock_keep.properties_share, has_editors, !tab_shown, hooks_->audio_expanded(), floats);
    if (const auto line = app::dock_debug_line(dock, hooks_->mock_monitors() || hooks_->audio_expanded(), dock_keep, std::chrono::steady_clock::now()))
        std::fprintf(stderr, "%s\n", line->c_str());
    if (floats) {
        // Over the window's lower right corner, as tall as the properties need.
        const float height = dock_keep.compact_screen.value_or(false) ? 419.0f : 594.0f;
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
        const bool shown = dock.library && side_tab == tab;
        if (tab == app::SideTab::Library && tab_facts.live_sound_target) {
            ImGui::BeginDisabled();
            app::ui::selectable(tab_label(label, shown));
            ImGui::EndDisabled();
            return;
        }
        if (app::ui::selectable(tab_label(label, shown))) {
            side_tab = tab;
            library_first = true;
            // The Feeds tab lists OBS's cameras: asked for when none came yet.
            if (tab == app::SideTab::Feeds && !show.camera_devices()) obs_connection_.ask_device_lists();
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
            if (app::side_build_button(entry, tab_facts.live_stage, dock.library && side_tab == entry.tab)) {
                // The rows panel docks in the side panel, on the cue in Preview (the live stage
                // keeps its own).
                hooks_->build().stop_floating();
                side_tab = app::SideTab::Build;
                library_first = true;
                if (!guests_.live_guests_mode_on()) cues_.build_on_preview_cue();
            }
        }
        // A tour on its own screens reaches the picture editor from the strip.
        if (const auto content = app::content_entry(tab_facts)) {
            const bool shown = !library_first && editors_.tab == Tab::PiP;
            app::ui::same_line_if_fits(tab_label(*content, true));
            if (app::ui::selectable(tab_label(*content, dock.properties && shown))) {
                editors_.tab = Tab::PiP;
                library_first = false;
            }
        }
        // Build makes the live guests' look in a window of its own; Show picks it in its tab.
        if (cue_build_panel) {
            app::ui::same_line_if_fits("👥 Live guest looks");
            if (app::ui::selectable("👥 Live guest looks##looks_window", std::nullopt, false,
                                    "How Live guests look: the corner picture, its cut, the names' banner and fonts. "
                                    "Made here, picked in Show"))
                guests_.open_live_guest_looks_window();
        }
    };
    const auto editor_tabs = [&] {
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::Properties ? "[⚙ Properties]##side_tab"
                                                                                    : "⚙ Properties##side_tab")) {
            editors_.tab = Tab::Properties;
            library_first = false;
        }
        app::ui::same_line_if_fits("[PiP]");
        if (app::ui::selectable(dock.properties && editors_.tab == Tab::PiP ? "[PiP]##side_tab" : "PiP##side_tab")) {
            editors_.tab = Tab::PiP;
            library_first = false;
        }
    };
    app::DockBodies bodies;
    bodies.anchor = [this](const std::string& name, ImVec2 min, ImVec2 max) {
        context_.tour_marks().note_anchor(name, {min.x, min.y, max.x, max.y});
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
    bodies.audio = [this] { audio_.audio_out_tab(); };
    app::dock_frame("##side_dock", width, false, width, [&] { app::side_dock_body(dock_keep, dock, bodies); });
    ImGui::End();
}


// The first row of the top panel: the five menus, the preflight light and the quality figure
// while connected, the Build/Show switch, the save button and, at the right edge, "Show OBS".
#include "app/desk_hooks/status_lights.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/tools_port.h"
#include "app/desk_hooks/staging_port.h"

#include "app/desk_hooks/stage_figures.h"
#include "app/desk_hooks/status_checks.h"
#include "app/texts.h"
#include "app/ui/menu_bar_rules.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

using colors::rgb;

// Expects the cursor to be on the bar's line already and leaves it there, so callers add no
// SameLine of their own afterwards. The two 3-pixel dummies are the gaps on either side of the
// line; the zero spacing keeps ImGui from adding more.
void bar_separator() {
    ImGui::Dummy(ImVec2(3, 0));
    ImGui::SameLine(0, 0);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0, 0);
    ImGui::Dummy(ImVec2(3, 0));
    ImGui::SameLine();
}

// A clickable coloured label of the bar; whether it was clicked.
bool bar_label(const app::BarLabel& label) {
    // The label is plain text, not a button, so the click and hover tests below read the last item
    // drawn. Another item drawn in between would take the clicks instead.
    app::ui::text(label.text, rgb(label.color), fonts::TextStyle::Body, label.hover.c_str());
    const bool clicked = ImGui::IsItemClicked() || app::ui::recorded_press(label.text);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return clicked;
}

// One segment of the Build/Show switch: the pencil or the triangle, then the label.
bool mode_segment(const char* label, bool build, bool current, ImVec2 min, const char* hover) {
    // Two segments fill mode_switch's 200 by 28 track: the first spans 2 to 100, the second 100 to
    // 198, which leaves a 2-pixel edge all round. A change of this size needs the track and both
    // offsets changed with it.
    const ImVec2 size(98, 24);
    ImGui::SetCursorScreenPos(min);
    // Both segments use the same "##segment" label; the pushed number keeps their ImGui ids apart.
    ImGui::PushID(build ? 1 : 0);
    bool clicked = ImGui::InvisibleButton("##segment", size);
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", hover);
    // The visible segment is painted by hand over an invisible button, so its label, hover text
    // and state are recorded explicitly. A recorded press under the same label then counts as a
    // click.
    app::ui::record_drawn_item({"button", label, true, hover, {}, current});
    if (app::ui::recorded_press(label)) clicked = true;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImVec4 text = rgb(0xa6adc8);
    if (current) {
        // The background goes into the draw list before the icon and the label, because later
        // shapes cover earlier ones. The current segment gets no hover colours, since the hover
        // branch is reached only when it isn't current.
        list->AddRectFilled(min, max, ImGui::GetColorU32(build ? rgb(0xcba6f7) : rgb(0x585b70)), 5);
        text = build ? rgb(0x11111b) : rgb(0xffffff);
    } else if (hovered) {
        list->AddRectFilled(min, max, ImGui::GetColorU32(rgb(0x313244)), 5);
        text = rgb(0xcdd6f4);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    const ImU32 col = ImGui::GetColorU32(text);
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    const float font_size = 14;
    const ImVec2 label_size = font->CalcTextSizeA(font_size, 1000, 0, label);
    // The icon is 11 wide with a gap of 6 before the label. A label 30 wide makes a group of 47,
    // which starts (98 - 47) / 2 = 25.5 from the segment's left edge, with the text 17 further on.
    const float group = 11 + 6 + label_size.x;
    const float left = min.x + (size.x - group) / 2;
    const float middle = min.y + size.y / 2;
    if (build) {
        list->AddLine(ImVec2(left + 1, middle + 4.5f), ImVec2(left + 7, middle - 1.5f), col, 1.6f);
        list->AddQuadFilled(ImVec2(left + 7, middle - 1.5f), ImVec2(left + 8.5f, middle - 4.5f),
                            ImVec2(left + 11, middle - 5), ImVec2(left + 10, middle - 2.5f), col);
    } else {
        list->AddTriangleFilled(ImVec2(left + 1, middle - 5), ImVec2(left + 1, middle + 5), ImVec2(left + 11, middle), col);
    }
    list->AddText(font, font_size, ImVec2(left + 17, middle - label_size.y / 2), col, label);
    return clicked;
}

}  // namespace

void app::MainWindowsDesk::menu_bar() {
    const ImVec2 row_min = ImGui::GetCursorScreenPos();
    // Measured before the bar's own padding is pushed, since the frame height is the font size
    // plus twice the vertical padding. A 14-pixel font with padding 3 gives 20 here, but would
    // give 14 after the push.
    const float row_height = ImGui::GetFrameHeight();
    const app::Area bar{row_min.x, row_min.y, row_min.x + ImGui::GetContentRegionAvail().x, row_min.y + row_height};
    // Two style variables and one colour stay pushed while the bar is drawn. They come off around
    // each menu's popup, so the menus keep the ordinary look, and go back on after it; the pops
    // near the end of the row balance the last push.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 0));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);

    // An open menu closes once the pointer wanders off it and the bar, or the window loses focus.
    static constexpr const char* menus[] = {"File", "Edit", "Monitors", "Tools", "Help"};
    bool close_menu = false;
    bool any_open = false;
    tools_.forget_tools_requests();
    // Popup names are hashed with the current ID stack, so this test, OpenPopup and BeginPopup
    // must all run at the same level of the same window to mean the same popup.
    for (const char* title : menus) any_open = any_open || ImGui::IsPopupOpen(fmt::format("{}_menu", title).c_str());
    if (any_open) {
        const ImGuiIO& io = ImGui::GetIO();
        std::optional<std::pair<float, float>> pointer;
        // ImGui reports an invalid position when it has no pointer, for instance outside the
        // window; the optional then stays empty, so no made-up coordinates are passed on.
        if (ImGui::IsMousePosValid(&io.MousePos)) pointer = std::pair{io.MousePos.x, io.MousePos.y};
        // The area tested is the one recorded when the menu was last drawn, as this frame's menu
        // comes further down. In the first frame of a menu there is none yet.
        if (!app::menu_stays_open(hooks_.window_focused(), pointer, bar, windows_.open_menu_area)) {
            close_menu = true;
            // The close itself happens in the loop below; another frame is asked for at once so
            // that the screen shows it without waiting for input.
            hooks_.request_repaint_after(std::chrono::milliseconds(0));
            if (!hooks_.window_focused()) windows_.open_menu_area.reset();
        }
    } else {
        windows_.open_menu_area.reset();
    }

    for (const char* title : menus) {
        const std::string popup = fmt::format("{}_menu", title);
        if (app::ui::button(fmt::format("{}##bar", title))) ImGui::OpenPopup(popup.c_str());
        // Taken straight after the button, while it is still the last item: the menu hangs from
        // its lower left corner.
        const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
        if (std::string_view(title) == "File") hooks_.note_anchor("file_menu");
        if (std::string_view(title) == "Tools") hooks_.note_anchor("tools_menu");
        if (std::string_view(title) == "Help") hooks_.note_anchor("help_menu");
        ImGui::SameLine();
        // Applies to the next window begun. For a closed menu BeginPopup returns false and drops
        // the position, so it doesn't leak to a later window.
        ImGui::SetNextWindowPos(below);
        ImGui::PopStyleVar(2);
        ImGui::PopStyleColor();
        if (ImGui::BeginPopup(popup.c_str())) {
            // CloseCurrentPopup works only on the popup being built, which is why the decision
            // made above waits in a flag until here. The menu's content is still drawn for this
            // last frame.
            if (close_menu) ImGui::CloseCurrentPopup();
            if (std::string_view(title) == "Monitors") monitors_menu();
            else if (std::string_view(title) == "File") file_menu();
            else if (std::string_view(title) == "Edit") hooks_.edit_menu();
            else if (std::string_view(title) == "Tools") tools_.tools_menu();
            else if (std::string_view(title) == "Help") help_menu();
            const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
            // Kept for the next frame's test of whether the pointer has left the menu.
            windows_.open_menu_area = app::Area{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
            ImGui::EndPopup();
        }
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 0));
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    }
    bar_separator();

    // Read once, so the preflight light, the guest room indicator and the save button agree within
    // a frame.
    const bool connected = ctx_.obs_control().is_connected();
    if (connected) {
        if (bar_label(app::preflight_light(app::bar_counts(hooks_.quick_status_checks())))) windows_.preflight_open = true;
        hooks_.note_anchor("preflight");
        ImGui::SameLine();
        // No figure while the readings give none (nothing streams or records, or no sample yet).
        const auto figures = app::recent_figure(hooks_.stream_watch().stage_figures);
        if (auto quality =
                app::quality_label(app::overall_figure(figures), figures.render, figures.encoder, figures.upload)) {
            if (bar_label(*quality)) windows_.stream_monitor_open = true;
            ImGui::SameLine();
        }
    }
    bar_separator();

    // The guest room indicator.
    if (connected) {
        const auto heard = hooks_.guest_room_heard();
        if (auto indicator =
                app::guest_room_indicator(heard.room_fresh, heard.waiting_fresh, heard.pages_in_obs, heard.past_settling)) {
            // The button only sets this flag; the request goes out after EndPopup, once the
            // popup's scope is closed.
            bool stop = false;
            if (bar_label(*indicator)) ImGui::OpenPopup("guest_room_menu");
            if (ImGui::BeginPopup("guest_room_menu")) {
                if (app::ui::button("⏹ Stop guest room##room_chip", true,
                                    "Closes the room and hangs up every guest still in it, waiting room too. Asks first "
                                    "if a guest is in Preview or on air.")) {
                    stop = true;
                    ImGui::CloseCurrentPopup();
                }
                ImGui::EndPopup();
            }
            ImGui::SameLine();
            bar_separator();
            if (stop) hooks_.request_stop_guest_room();
        }
    }

    mode_switch();
    ImGui::SameLine();

    // The unsaved changes are asked about only while connected, because the && stops at a false
    // left side. With none, no button and no gap are drawn.
    if (connected && show_files_.explain_unsaved_changes()) {
        if (app::ui::button("🎬 Save to show", true, "Writes your changes to the show file")) show_files_.save_show();
        hooks_.note_anchor("save_show");
        ImGui::SameLine();
    }
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();

    // The right edge: "🖥 Show OBS".
    float show_obs_width = ImGui::CalcTextSize(app::texts::show_obs).x + ImGui::GetStyle().FramePadding.x * 2;
    // Right-aligned, but never moved back over what the row already holds. With the content ending
    // at 1200 and a button 100 wide it starts at 1100; if the row has already reached 1150, it
    // stays at 1150. The width is worked out after the pops, with the ordinary padding.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - show_obs_width));
    obs_connection_.show_obs_button();
}

// The first dummy reserves the track's space, then the segments are placed over it by absolute
// position. A segment click is passed to the hooks even if that mode is already on, and Show
// counts as current in every mode other than Build.
void app::MainWindowsDesk::mode_switch() {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(200, 28));
    hooks_.note_anchor("build_switch");
    const ImVec2 end = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(min, ImVec2(min.x + 200, min.y + 28), ImGui::GetColorU32(rgb(0x11111b)), 7);
    list->AddRect(min, ImVec2(min.x + 200, min.y + 28), ImGui::GetColorU32(rgb(0x45475a)), 7);
    const bool build = ctx_.mode() == app::AppMode::Build;
    ImGui::PushID("mode_switch");
    const bool to_build =
        mode_segment("Build", true, build, ImVec2(min.x + 2, min.y + 2),
                     "Build the show one cue at a time: its picture and its audio, in Program's place beside Preview");
    const bool to_show =
        mode_segment("Show", false, !build, ImVec2(min.x + 100, min.y + 2), "Run the show: TAKE, Preview and Program");
    ImGui::PopID();
    // The segments have moved the cursor, so it is put at the track's right edge; the zero-width
    // dummy makes that edge the end of the last item, and the caller's SameLine continues from
    // there.
    ImGui::SetCursorScreenPos(ImVec2(min.x + 200, min.y));
    ImGui::Dummy(ImVec2(0, 28));
    (void)end;
    if (to_build) hooks_.set_build_mode(true);
    else if (to_show) hooks_.set_build_mode(false);
}

// Drawn inside the Monitors popup. Items that open a window raise a flag in windows_ and close the
// menu, while the checkboxes leave it open so that several can be changed in a row.
void app::MainWindowsDesk::monitors_menu() {
    hooks_.monitor_windows_controls();
    app::ui::separator(6);
    if (app::ui::button("🩺 Preflight Checklist…", true,
                        "At-a-glance Korvane + OBS pipeline health, plus a deeper audio signal test that runs a known "
                        "test tone through the real audio path — a sanity check before a show, not a simulation.")) {
        windows_.preflight_open = true;
        ImGui::CloseCurrentPopup();
    }
    app::ui::checkbox("🖥 Preview/Program monitors", windows_.monitors_shown,
                      "Phase 1 mock: placeholder boxes at the size a real docked monitor would get here, for judging "
                      "by screenshot.");
    if (windows_.monitors_shown) {
        bool side_by_side = hooks_.mock_monitors_side_by_side();
        if (app::ui::checkbox("     Side by side", side_by_side)) hooks_.set_mock_monitors_side_by_side(side_by_side);
        app::ui::checkbox("     Pin in place", windows_.mock_monitors_pinned);
        // A local copy, because the settings are changed through the context's setter, and only in
        // a frame where the box was toggled.
        bool phone_areas = ctx_.settings().phone_app_areas;
        if (app::ui::checkbox("     ▯ Phone apps' area", phone_areas,
                              "In the tall (▯) monitors: where Shorts, TikTok and Reels put their buttons and captions "
                              "over the picture. Never sent to air."))
            ctx_.set_phone_app_areas(phone_areas);
    }
    if (app::ui::button("🎞 OBS video…", true,
                        "OBS's output size and frame rate. A show that is open takes them as its own.")) {
        windows_.obs_video_open = true;
        // Asks OBS for its present values as the window opens. Without a handle the window still
        // opens, just without the refresh.
        if (auto* handle = ctx_.obs_control().handle()) handle->refresh_video_settings();
        ImGui::CloseCurrentPopup();
    }
    app::ui::separator(6);
    if (app::ui::button("🔧 Fix Scenes", true,
                        "Force Preview/Program back in sync if staged content isn't showing up on its own.")) {
        if (auto* handle = ctx_.obs_control().handle()) handle->fix_scenes();
        else ctx_.set_status("Not connected to OBS", true);
        ImGui::CloseCurrentPopup();
    }
    if (app::ui::button("🗑 Clear Residual Shots", true,
                        "Removes every shot-* input not currently tracked by this app, from both PGM-A and PGM-B, "
                        "regardless of whether it looks live in either scene right now. A fresh sweep each click — not "
                        "limited to whatever this session happened to notice at connect.")) {
        // While live the sweep also takes what is on air: it asks first.
        if (obs_connection_.obs_view().streaming || obs_connection_.obs_view().recording) windows_.confirm_clear_residual = true;
        else clear_residual_shots();
        // Closes the menu on both paths. The question isn't part of this popup:
        // draw_clear_residual_confirm draws it as its own window from the flag, so it outlasts the
        // menu.
        ImGui::CloseCurrentPopup();
    }
}

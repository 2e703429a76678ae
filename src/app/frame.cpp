// One frame of the main window, in its fixed order. Steps of subsystems this build does not
// have yet are named where they belong, so the order stays visible as they arrive.
#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/titles/title_desk.h"
#include "app/bulk_media/bulk_media_desk.h"
#include "app/library/library_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/tools/tools_desk.h"
#include "app/audio/audio_desk.h"
#include "app/library/media_library.h"
#include "app/ui/folder_pick.h"
#include "app/onboarding/onboarding.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/guests/guest_desk.h"

#include "app/build/build_area.h"
#include "app/cues/cue_desk.h"
#include "app/cues/cue_undo_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/deck/deck_desk.h"
#include "app/ui/popup_escape.h"
#include "app/drawn_items_export.h"
#include "app/library/media_library.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_layout.h"
#include "app/show_files/parked_room_prompt.h"
#include "app/texts.h"
#include "show_format/show_list_rows.h"
#include "app/going_live/on_air_banner.h"
#include "app/ui/text_fit.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "diagnostics/stream_key_scrub.h"
#include "obs/obs_handle.h"
#include "private_obs/discovery.h"
#include "settings/settings_file.h"
#include "ui/fonts.h"
#include "app/feeds/feeds_desk.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {
constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;

// Around every frame, however it ends: the drawn items go out where a test asked for them.
class FrameClose {
public:
    FrameClose() : exported_(app::ui::DrawnItemsExport::for_process()) {
        if (exported_) exported_->begin_frame();
    }
    ~FrameClose() {
        if (exported_) exported_->end_frame();
    }
    FrameClose(const FrameClose&) = delete;
    FrameClose& operator=(const FrameClose&) = delete;

private:
    app::ui::DrawnItemsExport* exported_;
};
}

void App::update() {
    const FrameClose frame_close;
    repaint_this_frame_.reset();
    app::ui::close_top_popup_on_escape();

    // 1. The tour anchors are this frame's only; the first-run ping once per machine and version.
    frame_.anchors.clear();
    onboarding_desk().clear_tour_anchors();
    // Panels drawn without the App record theirs through this frame.
    const app::ui::AnchorSink anchor_sink{
        [this](const std::string& id, app::AnchorRect rect) { tour_marks().note_anchor(id, rect); },
        [this](const std::string& id, app::AnchorRect rect) { tour_marks().note_anchor_clipped(id, rect); }};
    const app::ui::AnchorSinkScope anchors_of_this_frame(anchor_sink);
    diagnostics_desk().first_run_ping();
    // Pictures' headers read in this frame: a few, so a folder of new ones never stalls it.
    library_desk_->start_frame_header_budget();
    // 2–3. Tutorial run.
    onboarding_desk().tutorial_step();
    // 4. The open cue, once after a show opened with one. 5. Loudness results.
    cues_->reopen_open_cue();
    library_desk_->loudness_results();
    // 6. Focus: OBS's window is hidden again when Korvane comes to the front.
    focus_hook();
    // 7. Appearance: the theme is dark always; nothing reports a change here.
    // 8. The start-up switches' one-off connect.
    startup_switches();
    // 9. Environment refresh: not in this build.
    // 10. The guest invite window, while an invite is open.
    guest_desk().invite_window();
    // 11. Guest room prompts (below, after the close dialog).
    // 12. A TAKE waiting for the operator to confirm it without its unfilled parts.
    staging_->draw_pending_take();
    // 13–14. The Stream Deck keys window.
    if (deck_desk().deck().keys_window_open) deck_desk().deck_window();
    // 15. Quit rewiring.
    main_windows_desk().quit_rewiring();
    // 16. Close requests and the close dialog.
    main_windows_desk().close_requests();
    // A guest room another computer made waits for the operator's answer.
    app::draw_parked_room_prompt(show_file_desk());
    guest_desk().draw_guest_is_in();
    guest_desk().live_guest_looks_window();
    // 17. The Stream Health Report, then the crash notice.
    going_live_desk().stream_health_report_window();
    main_windows_desk().draw_quick_start_window();
    diagnostics_desk().draw_crash_notice();
    // 18. Update results.
    onboarding_desk().update_check_upkeep();
    // 19. Window title.
    update_window_title();
    // 20. The event pump. An attempt under way judges the show's shots as they are now.
    obs_connection_desk().note_show_inputs_now();
    pump_events();
    obs_connection_desk().say_hidden_obs_dialogs();
    // 21. Background results: the media library's listings and measurements, its loudness jobs
    // and the media viewer; the guest room upkeep; a deferred rescan; file drops; the pictures
    // decoded for previews, tables and posters.
    library_desk_->library_upkeep();
    bulk_media_desk_->bulk_import_upkeep();
    // The guest lists and the admits' results come from the guest service, not OBS: they are
    // taken in while the set-up screen shows too.
    guest_desk().guest_list_upkeep();
    guest_desk().green_room_upkeep();
    library_desk_->deferred_rescan();
    library_desk_->pending_pick_upkeep();
    library_desk_->file_drop_overlay();
    texture_upkeep();
    picture_desk().pip_textures_upkeep();
    main_windows_desk().folder_pick_upkeep();
    // 22. OBS readiness: the set-up screen ends the frame early.
    if (!obs_connection_desk().readiness_check()) {
        // The crash notice's report form works on the set-up screen too: its answer is shown.
        diagnostics_desk().bug_report_results();
        app::ui::govern_hover_texts(settings_.show_tooltips);
        frame_.repaint_after = repaint_this_frame_;
        return;
    }
    // 23. Recovery snapshot.
    services_.show_files->write_recovery_snapshot();
    // 24. Stream Deck events, and its faces at most once a second.
    deck_desk().deck_upkeep();
    // 25. The per-frame show upkeep; of it, this build has the watchdogs over OBS, staging's
    // timers, going live and the pictures of shots made or changed in OBS.
    obs_connection_desk().obs_watchdogs();
    onboarding_desk().permission_step();
    staging_->staging_upkeep();
    title_desk().send_scroll_commands();
    title_desk().slide_shows_upkeep();
    show_open_notices();
    audio_desk().audio_upkeep();
    going_live_desk().going_live_upkeep();
    picture_desk().portrait_upkeep();
    going_live_desk().iso_plan_upkeep();
    obs_connection_desk().media_polls_upkeep();
    going_live_desk().machine_load_upkeep();
    picture_desk().input_stills_upkeep();
    onboarding_desk().upload_test_upkeep();
    audio_desk().levels_watch();
    // The PTZ TAKE move; then the AI image results and the show media folder check.
    ptz_desk().ptz_upkeep();
    monitor_desk().monitor_source_pick();
    monitor_desk().reopen_projectors();
    title_desk().image_generation_results();
    title_desk().show_media_folder_check();
    guest_desk().refit_queued_guests();
    guest_desk().guest_ladder_upkeep();
    rundown_sheet_desk().rundown_sheet_upkeep();
    build().capture_upkeep();
    // The bug report, video tools download and internet reachability results.
    diagnostics_desk().bug_report_results();
    settings_window_desk().video_tools_results();
    going_live_desk().reachability_upkeep();
    obs_connection_desk().shot_stills_upkeep();
    guest_desk().sync_guest_sources();
    guest_desk().guest_boxes_upkeep();
    // 26. The top bar; Edit › Undo (its menu item or Ctrl+Z) is carried out once it is drawn.
    cue_undo_desk().decide_cue_undo();
    main_windows_desk().draw_top_panel();
    cue_undo_desk().carry_out_cue_undo();
    tools_desk().carry_out_tools_requests();
    // The tour card at the window's foot, its buttons applied at once.
    onboarding_desk().apply_tour_bar(onboarding_desk().tour_bar());
    // In Build the open cue follows what Preview holds.
    cues_->follow_preview_in_build();
    // 27–30. The Build area and the pop-up windows; the central panel holds the status line.
    build().begin_side_requests();
    draw_central_panel();
    build().draw_build_area();
    picture_desk().draw_picture_editors();
    // What the side panel asked while it drew, in its fixed order.
    build().carry_out_side_requests();
    // The monitor windows, each in a window of its own, in their fixed order.
    monitor_desk().draw_monitor_windows();
    audio_desk().draw_audio_windows();
    main_windows_desk().draw_main_windows();
    library_desk_->draw_trash_window();
    title_desk().words_window();
    onboarding_desk().preflight_window();
    going_live_desk().stream_monitor_window();
    // 31–32. The tour's driver: a step entered, Back's replay, its cue, voice and event, the move
    // on; then its ring over everything the frame drew.
    onboarding_desk().tour_frame();
    // "Show help" governs every hover text the frame drew.
    app::ui::govern_hover_texts(settings_.show_tooltips);
    // 33. Drawn again after 33 ms.
    request_repaint_after(33ms);
    frame_.repaint_after = repaint_this_frame_;
}

// The drawn items go out once their frame is on screen: a test that acts on them acts on what the
// operator sees.
void App::frame_shown() {
    if (auto* exported = app::ui::DrawnItemsExport::for_process()) exported->frame_shown();
}

void App::request_repaint_after(std::chrono::milliseconds delay) {
    if (!repaint_this_frame_ || delay < *repaint_this_frame_) repaint_this_frame_ = delay;
}

void App::focus_hook() {
    bool focused = host_ ? host_->focused() : true;
    // The desktop's file picker had the keyboard: it comes back to the window once it closes.
    if (app::picker_closed_since_asked() && !focused && host_) host_->take_focus();
    // A press on the window is the operator at it, whichever window the desktop gave the keyboard
    // last (a page's browser window that came up): it takes the focus, or a menu it opens would
    // close at once, the window being out of focus.
    const ImGuiIO& io = ImGui::GetIO();
    const bool pressed = io.MouseClicked[ImGuiMouseButton_Left] || io.MouseClicked[ImGuiMouseButton_Right];
    if (!focused && host_ && pressed && ImGui::IsMousePosValid(&io.MousePos)) {
        host_->take_focus();
        focused = true;
    }
    if (focused && !frame_.focused && settings_.private_obs) services_.obs->show_obs_window(false);
    frame_.focused = focused;
}

void App::startup_switches() {
    if (frame_.startup_switch_done) return;
    if (!mock_monitors_ && !audio_expanded_) return;
    frame_.startup_switch_done = true;
    obs_connection_desk().connect_obs();
}

std::string App::window_title() const {
    std::string name = show_file_desk().show_name().value_or(app::texts::untitled_show);
    // A show with views of its own says its shape: the active one first, the other when it has both.
    if (const auto& record = show_file_desk().show_file().record; record && record->views)
        name += " " + show_format::show_shape_glyph(record->views);
    return fmt::format("{} — Korvane {}", name, KORVANE_VERSION);
}

void App::update_window_title() {
    std::string title = window_title();
    if (title == frame_.last_title) return;
    frame_.last_title = title;
    if (host_) host_->set_title(title);
}

void App::set_status(std::string text, bool is_error) {
    // A stream key never reaches the status line, whoever wrote the text (OBS's errors included).
    app::push_status(status_, diagnostics::scrub_stream_keys(text), is_error, settings_.mask_private_info, now());
}

ImVec4 App::clear_color() {
    const float alpha = 180.0f / 255.0f;
    const float c = 12.0f / 255.0f * alpha;
    return ImVec4(c, c, c, alpha);
}

void App::pump_events() {
    for (auto& news : services_.obs->take_news()) apply_obs_news(news);
    staging_->pump_staging_events();
    settings_notices();
    going_live_desk().keyring_answers();
}

// What the settings file had to tell the operator (a file kept aside, a failed save).
void App::settings_notices() {
    for (auto& notice : settings_file_->take_notices()) set_status(std::move(notice.text), notice.is_error);
}

void App::draw_central_panel() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, top));
    // The tour card, while it shows, keeps the foot of the window.
    const float foot = frame_.anchors.count("tour_card_top") ? frame_.anchors["tour_card_top"].second
                                                               : viewport->WorkPos.y + viewport->WorkSize.y;
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, foot - top));
    ImGui::Begin("##central_panel", nullptr, panel_flags);
    ImVec2 strip = ImGui::GetCursorScreenPos();
    build().forget_dock();
    // The status line keeps its row at the bottom whatever the panels above take.
    // A long message takes up to three lines.
    const float status_row = std::clamp(status_row_height_, ImGui::GetFrameHeight(), 3 * ImGui::GetTextLineHeightWithSpacing());
    // The status bar on a line of its own under the message takes one more.
    const float status_bar_line = status_bar_below_ ? ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y : 0;
    const float status_height = status_row + status_bar_line + ImGui::GetStyle().ItemSpacing.y;
    const float bottom = strip.y + ImGui::GetContentRegionAvail().y - status_height;
    // The status row ends where the side panel begins.
    float status_right = strip.x + ImGui::GetContentRegionAvail().x;
    // The monitors flag: its checkbox, and a change of OBS's video while it runs.
    const bool monitors_shown = main_windows_desk().windows().monitors_shown;
    if (mode_ == app::AppMode::Build) {
        // Build: the monitors at the top left and the framed Build area for the rows under them;
        // Audio Out is a tab of the side dock.
        const ImVec2 room = ImGui::GetContentRegionAvail();
        const auto* handle = services_.obs->handle();
        const auto canvas = handle ? handle->canvas_size() : obs::CanvasSize{};
        // The run-of-show strip keeps its place under the Build area, above the status line.
        const float strip_h = cues_->rundown_panel_height();
        const float kept_below = std::max(0.0f, strip_h + 6 + status_height - 60);
        // The side panel's width, its docking and the monitors' room come from the column layout.
        const auto columns = picture_desk().column_widths();
        const app::BuildColumns build_columns{columns.side_docked ? columns.side : 0.0f, columns.centre_shown};
        const auto screen = app::build_screen(strip.x, strip.y, strip.x + room.x, strip.y + room.y,
                                              static_cast<float>(canvas.width), static_cast<float>(canvas.height),
                                              app::caption_height, kept_below, build_columns);
        const auto& m = screen.monitors;
        if (columns.centre_shown && monitors_shown) monitor_desk().monitor_area(m.x0, m.y0, m.x1, m.y1);
        const auto& f = screen.build_frame;
        // The gap before the side panel is the side column's edge: a drag sets its share.
        if (columns.side_docked) {
            const float drag = app::side_column_divider(ImVec2(f.x1 + 4, strip.y), ImVec2(f.x1 + 20, f.y1));
            if (drag != 0) picture_desk().drag_side_column(drag);
        }
        ImGui::GetWindowDrawList()->AddRect(ImVec2(f.x0, f.y0), ImVec2(f.x1, f.y1), IM_COL32(203, 166, 247, 255), 6, 0, 1);
        build().note_dock(screen.build_area, screen.right_margin);
        status_right = f.x1;
        ImGui::SetCursorScreenPos(ImVec2(strip.x, f.y1 + 6));
        ImGui::BeginChild("##rundown_row", ImVec2(f.x1 - strip.x, strip_h), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        guest_desk().run_of_show_panel();
        ImGui::EndChild();
    } else {
        // The show control bar at the left edge with the monitors beside it, left of the side
        // panel; the rundown's cue cards under both, down to the status line.
        const float monitors_h = std::max(160.0f, bottom - strip.y - 10 - cues_->rundown_panel_height());
        // The centre column's width, beside the docked side panel (the strip column); a tour's
        // Build screens dock no side column here, so the centre has that room too.
        float strip_right = strip.x + ImGui::GetContentRegionAvail().x;
        if (const auto columns = picture_desk().column_widths(); !picture_desk().side_dock_floats(columns))
            strip_right = std::min(strip_right, strip.x + columns.centre + (columns.side_docked ? columns.side + 8 : 0));
        status_right = strip_right;
        ImGui::BeginChild("##show_control_bar", ImVec2(app::show_control_width, monitors_h), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        going_live_desk().draw_show_controls();
        ImGui::EndChild();
        const float monitors_x = strip.x + app::show_control_width + 8;
        if (monitors_shown) monitor_desk().monitor_area(monitors_x, strip.y, strip_right, strip.y + monitors_h);
        ImGui::SetCursorScreenPos(ImVec2(strip.x, strip.y + monitors_h + 6));
        ImGui::BeginChild("##rundown_row", ImVec2(strip_right - strip.x, cues_->rundown_panel_height()), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
        guest_desk().run_of_show_panel();
        ImGui::EndChild();
    }
    ImGui::SetCursorScreenPos(ImVec2(strip.x, std::max(bottom, ImGui::GetCursorScreenPos().y)));
    // The on-air clocks and the newest status on the left; the indicators keep the right end while
    // they leave the message room to read, and go on a line under it where they don't (a narrow
    // window, or more of them, as a busy OBS's load reading makes).
    const float row_width = status_right - strip.x;
    status_bar_below_ = row_width - status_bar_width_ - 12 < app::status_message_ems * ImGui::GetFontSize();
    const float left_width = status_bar_below_ ? row_width : std::max(row_width - status_bar_width_ - 12, 0.0f);
    ImGui::BeginChild("##status_row", ImVec2(left_width, status_row), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
    if (going_live_desk().draw_on_air_banner()) ImGui::SameLine(0, 12);
    // The newest status message, or the mode's hint when nothing is being said.
    app::StatusMessageFacts message;
    app::join_error_burst(status_);
    message.entry = app::shown_status(status_, now());
    const auto& log_dir = onboarding_desk().onboarding().obs_log_dir;
    if (log_dir)
        message.log_folder =
            app::display_path(*log_dir, settings_.mask_private_info && !main_windows_desk().windows().paths_revealed, app::home_dir_text());
    message.leftover_shots = !obs_connection_desk().connection_run().residual_shots.empty();
    message.build_mode = mode_ == app::AppMode::Build;
    message.on_air = obs_connection_desk().obs_view().streaming || obs_connection_desk().obs_view().recording || obs_connection_desk().obs_view().portrait_live;
    if (show_->pending_pick()) message.placing = library_desk_->media_library().display_name(show_->pending_pick()->path);
    const auto clicks = app::draw_status_message(message);
    status_row_height_ = clicks.height;
    ImGui::EndChild();
    if (!status_bar_below_) ImGui::SameLine(0, 12);
    ImGui::BeginGroup();
    going_live_desk().status_bar();
    ImGui::EndGroup();
    status_bar_width_ = ImGui::GetItemRectSize().x;
    if (clicks.dismiss && !status_.history.empty()) status_.history.back().dismissed = true;
    if (clicks.cancel_placing) show_->drop_pending_pick();
    // OBS's log folder opens in the file manager (xdg-open with the absolute path, no shell).
    if (clicks.show_log && log_dir) private_obs::reveal_in_finder(*log_dir);
    if (clicks.show_history)
        if (const auto folder = diagnostics::log_dir()) private_obs::reveal_in_finder(*folder / "status_history.log");
    ImGui::End();
}

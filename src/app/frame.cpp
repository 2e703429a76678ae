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
#include "app/main_windows/folder_pick.h"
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
#include "app/main_windows/main_windows.h"
#include "app/main_windows/menu_items.h"
#include "app/main_windows/quick_start_window.h"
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
#include "obs/companion_config.h"
#include "obs/connection_task.h"
#include "obs/guest_sources.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/plugin_commands.h"
#include "obs/plugin_outputs.h"
#include "private_obs/discovery.h"
#include "settings/settings_file.h"
#include "ui/fonts.h"
#include "web_services/telemetry.h"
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
    onboarding_desk().edit_tour().anchors.clear();
    // Panels drawn without the App record theirs through this frame.
    const app::ui::AnchorSink anchor_sink{
        [this](const std::string& id, app::AnchorRect rect) { tour_marks().note_anchor(id, rect); },
        [this](const std::string& id, app::AnchorRect rect) { tour_marks().note_anchor_clipped(id, rect); }};
    const app::ui::AnchorSinkScope anchors_of_this_frame(anchor_sink);
    diagnostics_desk().first_run_ping();
    // Pictures' headers read in this frame: a few, so a folder of new ones never stalls it.
    library_desk_->media_library().start_frame_header_budget();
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
    quit_rewiring();
    // 16. Close requests and the close dialog.
    main_windows_desk().close_requests();
    // A guest room another computer made waits for the operator's answer.
    app::draw_parked_room_prompt(show_file_desk());
    guest_desk().draw_guest_is_in();
    guest_desk().live_guest_looks_window();
    // 17. The Stream Health Report, then the crash notice.
    going_live_desk().stream_health_report_window();
    if (app::quick_start_window(main_windows_desk().windows().quick_start_open))
        main_windows_desk().open_help_page("the User Manual", app::user_manual_address(settings_.maker_web_site));
    diagnostics_desk().draw_crash_notice();
    // 18. Update results.
    onboarding_desk().update_check_upkeep();
    // 19. Window title.
    update_window_title();
    // 20. The event pump. An attempt under way judges the show's shots as they are now.
    if (auto& obs = obs_connection_desk(); obs.obs_view().connecting)
        obs.obs_view().show_inputs_now->set(obs.show_input_names());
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

void App::request_repaint_after(std::chrono::milliseconds delay) {
    if (!repaint_this_frame_ || delay < *repaint_this_frame_) repaint_this_frame_ = delay;
}

void App::focus_hook() {
    bool focused = host_ ? host_->focused() : true;
    // The desktop's file picker had the keyboard: it comes back to the window once it closes.
    if (app::picker_closed_since_asked() && !focused && host_) host_->take_focus();
    if (focused && !frame_.focused && settings_.private_obs) services_.obs->show_obs_window(false);
    frame_.focused = focused;
}

void App::startup_switches() {
    if (frame_.startup_switch_done) return;
    if (!mock_monitors_ && !audio_expanded_) return;
    frame_.startup_switch_done = true;
    obs_connection_desk().connect_obs();
}

// No application menu holds a Quit item on Linux: Ctrl+Q and the window manager's close
// already arrive as a close request, so there is nothing to reroute.
void App::quit_rewiring() { main_windows_desk().close_state().quit_rewired = true; }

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

void App::apply_obs_news(app::ObsNews& news) {
    namespace on = app::obs_news;
    auto& desk = obs_connection_desk();
    auto& view = desk.obs_view();
    std::visit(
        [&](auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, on::Stage>) {
                view.phase = n.phase;
            } else if constexpr (std::is_same_v<T, on::Connected>) {
                // A mark failure of the last OBS is news again for this one.
                view.mark_retry.reset();
                view.mark_error_shown = false;
                if (auto* handle = services_.obs->handle(); handle && handle->launching_obs()->load())
                    staging_->take_state.mark_retake_armed = true;
                if (desk.obs_watch().restart.running()) {
                    desk.obs_watch().restart = {};
                    say("Korvane's OBS restarted.");
                }
                // What the last OBS reported doesn't carry over to this one; its feeds are asked
                // for anew, into rings of this connection's own.
                monitor_desk().monitors().new_obs();
                view.last_answer_at.reset();
                view.not_answering_since.reset();
                audio_desk_->level_reports() = {};
                going_live_desk().stream_watch().prev_output_skipped.reset();
                going_live_desk().stream_watch().prev_output_total.reset();
                going_live_desk().stream_watch().last_stats.reset();
                view.connected_once = true;
                desk.report_memory().browser_render_shown = 3;  // a new OBS: its render test is news
                desk.report_memory().plugin_missing = false;     // and whether it runs the plugin is asked anew
                view.connecting = false;
                view.phase = 4;
                view.connect_error.reset();
                view.auto_reconnect = false;
                view.reconnect_attempt = 0;
                view.reconnect_at.reset();
                diagnostics_desk().send_setup_milestone(telemetry::SetupMilestone::Connected);
                // OBS may have come up in front while it started: Korvane takes the focus back.
                if (std::exchange(view.was_active_at_connect, false) && host_) host_->take_focus();
                // OBS's own window stays out of sight.
                if (settings_.private_obs) services_.obs->show_obs_window(false);
                desk.ask_device_lists();
                desk.ask_obs_facts();
                monitor_desk().monitor_windows_after_connect();
                audio_desk().forget_global_filter_targets();
                // Lists and reports of the last OBS don't hold for this one; the audit waits for
                // the resync below to land.
                desk.obs_facts().capture_windows.reset();
                desk.obs_facts().capture_displays.reset();
                desk.media_reports() = {};
                desk.media_reports().audit_due_at = now() + std::chrono::seconds(5);
                desk.media_reports().drift_requested_at = now();
                if (auto* handle = services_.obs->handle()) {
                    // A destination test an earlier run left in OBS ends; the plugin reports
                    // whether its projectors stay on top.
                    if (!going_live_desk().going_live().destination_test)
                        handle->end_test_output({}, {std::string(obs::destination_test_scenes[0]),
                                                     std::string(obs::destination_test_scenes[1])}, true);
                    handle->tidy_scene_collection();
                    // The green room and the Live guests tiles wait in OBS before any guest comes.
                    obs::prepare_guest_pages(*handle);
                    obs::set_projectors_on_top(*handle, settings_.obs_projectors_always_on_top ? std::optional(true)
                                                                                               : std::nullopt);
                    obs::read_companion_config(*handle);
                }
                std::string said = "Connected to OBS — Studio Mode enabled." +
                                   app::leftover_shots_text(desk.connection_run().residual_shots.size()) + show_file_desk().recover_at_first_connection();
                desk.once_per_run_steps();
                say(std::move(said));
                // What went out before OBS was lost, and is off now, is said again last.
                going_live_desk().outputs_cut_after_connect();
                desk.resync_show_after_connect();
                // An audio self-test that the last connection cut short leaves nothing behind.
                onboarding_desk().self_test_after_connect();
                desk.sync_mark(false);
                // What an earlier run left in OBS: placeholders, and the render probe, which the
                // check against this OBS removes before it runs.
                if (auto* handle = services_.obs->handle()) {
                    handle->remove_placeholders();
                    // An open Preflight window takes this check as its own run.
                    onboarding_desk().onboarding().render_probe_started = true;
                    auto& kept = onboarding_desk().onboarding().check_facts;
                    kept.render_probe_running = true;
                    kept.render_probe_result.reset();
                    obs::clear_render_probe_then_check(*handle);
                }
                // Monitoring follows the stagings on the new OBS.
                staging_->sync_audio_monitoring();
                desk.refresh_channel_levels();
                // Recordings of this OBS go into the show's folder when the setting says so.
                title_desk().point_recordings_to_show_folder();
            } else if constexpr (std::is_same_v<T, on::ConnectFailed>) {
                view.connecting = false;
                view.phase = 4;
                view.connect_error = n.error;
                set_status(fmt::format("Connect failed: {}", n.error), true);
                if (n.held_back) {
                    // Automatic attempts would only be refused again; Connect to OBS starts it.
                    view.auto_reconnect = false;
                    view.reconnect_attempt = 0;
                    view.reconnect_at.reset();
                } else if (view.auto_reconnect) {
                    view.reconnect_at = now() + obs::reconnect_delay(static_cast<int>(view.reconnect_attempt) + 1);
                }
            } else if constexpr (std::is_same_v<T, on::ConnectionLost>) {
                // Its poller ended with the connection: what it said last no longer holds.
                going_live_desk().going_live().replay_buffer_running = false;
                desk.obs_facts().polled_outputs.clear();
                const bool told_cut = going_live_desk().note_outputs_at_connection_loss();
                if (desk.obs_watch().restart.running()) {
                    // The exit watch ends an OBS that hangs in its shutdown only once it has let go.
                    desk.obs_watch().restart.quit->connection_lost = true;
                    say("Korvane's OBS quit to restart; starting it again…");
                } else if (!told_cut) {
                    set_status("OBS connection lost.", true);
                }
                ptz_desk().camera_moves().forget_obs_state();
                staging_->forget_take_on_its_way();
                onboarding_desk().onboarding().check_facts = {};
                onboarding_desk().self_test_connection_lost();
                if (view.connected_once) {
                    view.auto_reconnect = true;
                    view.reconnect_attempt = 0;
                    view.reconnect_at = now() + 3s;
                }
            } else if constexpr (std::is_same_v<T, on::Status>) {
                set_status(n.text, n.is_error);
            } else if constexpr (std::is_same_v<T, on::Outputs>) {
                // The log tells afterwards what the exit step believed about OBS's outputs.
                if (n.streaming != view.streaming || n.recording != view.recording)
                    diagnostics::log(fmt::format("OBS {} and {}", n.streaming ? "streams" : "doesn't stream",
                                                 n.recording ? "records" : "doesn't record"));
                view.streaming = n.streaming;
                view.recording = n.recording;
            } else if constexpr (std::is_same_v<T, on::Event>) {
                if (!desk.take_resync_event(n.event)) apply_obs_event(n.event);
            }
        },
        news);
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
    auto& area = build().area();
    area.dock.reset();
    // The status line keeps its row at the bottom whatever the panels above take.
    const float status_height = ImGui::GetFrameHeightWithSpacing();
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
            if (drag != 0)
                picture_desk().side_dock().side_fraction = app::dragged_side_fraction(picture_desk().column_inputs(), drag);
        }
        ImGui::GetWindowDrawList()->AddRect(ImVec2(f.x0, f.y0), ImVec2(f.x1, f.y1), IM_COL32(203, 166, 247, 255), 6, 0, 1);
        area.dock = screen.build_area;
        area.right_margin = screen.right_margin;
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
    // The on-air clocks and the newest status on the left; the indicators keep the right end.
    const float left_width = std::max(status_right - strip.x - status_bar_width_ - 12, 0.0f);
    ImGui::BeginChild("##status_row", ImVec2(left_width, ImGui::GetFrameHeight()), false,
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
    ImGui::EndChild();
    ImGui::SameLine(0, 12);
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

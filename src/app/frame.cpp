// One frame of the main window, in its fixed order. Steps of subsystems this build does not
// have yet are named where they belong, so the order stays visible as they arrive.
#include "app/app.h"

#include "app/texts.h"
#include "app/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

using namespace std::chrono_literals;

namespace {
constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;
}

void App::update() {
    repaint_this_frame_.reset();

    // 1. The tour anchors are this frame's only.
    frame_.anchors.clear();
    // 2–5. Tutorial run, open cue re-opening, loudness results: not in this build.
    // 6. Focus: OBS's window is hidden again when Korvane comes to the front.
    focus_hook();
    // 7. Appearance: the theme is dark always; nothing reports a change here.
    // 8. The start-up switches' one-off connect.
    startup_switches();
    // 9–14. Environment refresh, guest windows, pending TAKE, Stream Deck keys: not in this build.
    // 15. Quit rewiring.
    quit_rewiring();
    // 16. Close requests and the close dialog.
    close_requests();
    // 17–18. Stream health report, crash notice, update results: not in this build.
    // 19. Window title.
    update_window_title();
    // 20. The event pump.
    pump_events();
    // 21. Background results: not in this build.
    // 22. OBS readiness: the set-up screen ends the frame early.
    if (!readiness_check()) {
        frame_.repaint_after = repaint_this_frame_;
        return;
    }
    // 23. Recovery snapshot.
    services_.show_files->write_recovery_snapshot();
    // 24–25. Stream Deck events and the per-frame show upkeep: not in this build.
    // 26. The top bar.
    draw_top_panel();
    // 27–32. The Build area, pop-up windows, tour: not in this build; the central panel holds
    // the status line until they come.
    draw_central_panel();
    // 33. Drawn again after 33 ms.
    request_repaint_after(33ms);
    frame_.repaint_after = repaint_this_frame_;
}

void App::request_repaint_after(std::chrono::milliseconds delay) {
    if (!repaint_this_frame_ || delay < *repaint_this_frame_) repaint_this_frame_ = delay;
}

void App::note_anchor(const std::string& name) {
    ImVec2 min = ImGui::GetItemRectMin();
    frame_.anchors[name] = {min.x, min.y};
}

void App::focus_hook() {
    bool focused = host_ ? host_->focused() : true;
    if (focused && !frame_.focused && settings_.private_obs) services_.obs->show_obs_window(false);
    frame_.focused = focused;
}

void App::startup_switches() {
    if (frame_.startup_switch_done) return;
    if (!mock_monitors_ && !audio_expanded_) return;
    frame_.startup_switch_done = true;
    connect_obs();
}

// No application menu holds a Quit item on Linux: Ctrl+Q and the window manager's close
// already arrive as a close request, so there is nothing to reroute.
void App::quit_rewiring() { close_.quit_rewired = true; }

std::string App::window_title() const {
    std::string name = show_name_.value_or(app::texts::untitled_show);
    return fmt::format("{} — Korvane {}", name, KORVANE_VERSION);
}

void App::update_window_title() {
    std::string title = window_title();
    if (title == frame_.last_title) return;
    frame_.last_title = title;
    if (host_) host_->set_title(title);
}

void App::set_status(std::string text, bool is_error) {
    app::push_status(status_, std::move(text), is_error, settings_.mask_private_info, now());
}

ImVec4 App::clear_color() {
    const float alpha = 180.0f / 255.0f;
    const float c = 12.0f / 255.0f * alpha;
    return ImVec4(c, c, c, alpha);
}

void App::pump_events() {
    for (auto& news : services_.obs->take_news()) {
        std::visit(
            [&](auto& n) {
                using T = std::decay_t<decltype(n)>;
                namespace on = app::obs_news;
                if constexpr (std::is_same_v<T, on::Stage>) {
                    obs_.phase = n.phase;
                } else if constexpr (std::is_same_v<T, on::Connected>) {
                    obs_.connecting = false;
                    obs_.reconnecting = false;
                    obs_.connected_once = true;
                    obs_.connect_error.reset();
                    say("Connected to OBS.");
                } else if constexpr (std::is_same_v<T, on::ConnectFailed>) {
                    obs_.connecting = false;
                    obs_.reconnecting = false;
                    obs_.connect_error = n.error;
                    set_status(n.error, true);
                } else if constexpr (std::is_same_v<T, on::ConnectionLost>) {
                    set_status("Lost the connection to OBS.", true);
                } else if constexpr (std::is_same_v<T, on::Reconnecting>) {
                    obs_.reconnecting = true;
                    obs_.reconnect_attempt = n.attempt;
                    say(fmt::format("Reconnecting to OBS… (attempt {})", n.attempt));
                } else if constexpr (std::is_same_v<T, on::Status>) {
                    set_status(n.text, n.is_error);
                } else if constexpr (std::is_same_v<T, on::Outputs>) {
                    obs_.streaming = n.streaming;
                    obs_.recording = n.recording;
                }
            },
            news);
    }
}

void App::connect_obs() {
    obs_.connecting = true;
    obs_.connect_error.reset();
    obs_.phase = 0;
    readiness_.finish_after_quit = false;
    services_.obs->connect({obs_.obs_host_text, obs_.obs_port_text, obs_.obs_password_text});
}

void App::draw_central_panel() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    float top = frame_.anchors.count("top_panel_bottom") ? frame_.anchors["top_panel_bottom"].second : viewport->WorkPos.y;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, top));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y - top));
    ImGui::Begin("##central_panel", nullptr, panel_flags);
    app::draw_status_line(status_, now());
    ImGui::End();
}

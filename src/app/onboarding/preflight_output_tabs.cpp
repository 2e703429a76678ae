// The tops of the Preflight Checklist's "📡 Streaming" and "⏺ Recording" tabs: the upload test
// with the two stream bitrate fields, and the restart of Korvane's OBS for new recording
// settings. The sections around them belong to parts of Korvane this build doesn't have yet.
#include "app/app.h"

#include "app/going_live/outside_hosts.h"
#include "app/going_live/upload_test.h"
#include "app/going_live/stream_health_state.h"
#include "app/not_available.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/widgets.h"
#include "base/time_stamp.h"
#include "obs/obs_handle.h"
#include "web_services/speed_test.h"

#include <fmt/format.h>
#include <imgui.h>

#include <thread>

namespace {

void rest_of_tab_not_available(app::PreflightTab tab) {
    const auto& button = app::preflight_tabs[static_cast<std::size_t>(tab)];
    const std::string what = fmt::format("The rest of the Preflight tab {}", button.text);
    app::note_not_available(what);
    ImGui::PushTextWrapPos(0.0f);
    app::ui::weak_text(app::not_available_text(what));
    ImGui::PopTextWrapPos();
}

}  // namespace

bool App::can_restart_obs() const {
    // Either report of OBS's outputs (the output poll's, the recording status's) counts.
    const bool live = obs_.streaming || obs_.recording || stream_watch_.recording_since.has_value() ||
                      obs_.portrait_live || live_.stream_active || live_.keeps_obs_live() || !live_.site_outputs.empty();
    return settings_.private_obs && services_.obs->is_connected() && !live;
}

void App::start_upload_test() {
    auto& test = health().upload;
    const auto endpoint = app::upload_test_endpoint(settings_, services_);
    if (endpoint.empty()) {
        test.error = "no speed test endpoint is set";
        say("Upload test failed: no speed test endpoint is set");
        return;
    }
    ++test.started;
    test.running = std::make_shared<Channel<korvane::Result<double>>>();
    test.error.reset();
    std::thread([sender = Sender<korvane::Result<double>>(test.running), endpoint] {
        sender.send(speed_test::measure_upload(endpoint));
    }).detach();
}

void App::upload_test_upkeep() {
    if (!health_ || !health_->upload.running) return;
    auto& test = health_->upload;
    auto result = test.running->try_recv();
    if (!result) {
        request_repaint_after(std::chrono::milliseconds(250));
        return;
    }
    test.running.reset();
    if (*result) {
        test.measurement = std::pair{**result, time_stamp::local_clock(time_stamp::Clock::now(), false)};
        test.error.reset();
    } else {
        test.error = result->error();
        say(fmt::format("Upload test failed: {}", result->error()));
    }
}

void App::preflight_streaming_tab() {
    auto& test = health().upload;
    const bool streaming = live_.stream_active || obs_.streaming;
    if (app::upload_test_button(test, streaming, std::string(speed_test::service_page))) {
        ++tour_.counted.upload_tests;
        start_upload_test();
    }
    note_anchor("test_upload");
    ImGui::SameLine();
    if (test.measurement)
        app::ui::text(fmt::format("Upload: {:.1f} Mbps (measured {})", test.measurement->first, test.measurement->second));
    else if (test.error)
        app::ui::text(fmt::format("Upload test failed: {}", *test.error), ImVec4(220 / 255.f, 90 / 255.f, 90 / 255.f, 1));
    else
        app::ui::weak_text("Not measured yet.");

    std::uint32_t wide = 0;
    if (onboarding_)
        if (const auto& read = onboarding_->check_facts.output_settings) wide = app::landscape_kbps(*read);
    auto* handle = services_.obs->handle();
    const bool connected = handle && services_.obs->is_connected();
    app::ui::text("Landscape stream");
    ImGui::SameLine(140);
    if (auto chosen = app::kbps_field("wide_kbps", wide, connected)) {
        handle->set_simple_output_parameter("VBitrate", std::to_string(*chosen));
        handle->refresh_output_settings();
        say(fmt::format("Landscape stream bitrate set to {} kbps.", *chosen));
    }
    app::ui::text("Portrait stream");
    ImGui::SameLine(140);
    if (auto chosen = app::kbps_field("tall_kbps", settings_.portrait_kbps)) {
        settings_.portrait_kbps = *chosen;
        save_settings();
        say(fmt::format("Portrait stream bitrate set to {} kbps.", *chosen));
    }
    app::ui::separator(6);
    rest_of_tab_not_available(app::PreflightTab::Streaming);
}

void App::preflight_recording_tab() {
    if (restart_button_shown()) restart_obs_button();
    app::ui::separator(6);
    rest_of_tab_not_available(app::PreflightTab::Recording);
}

// Only Korvane's own OBS in Simple output mode, and only while the profile's recording values
// differ from what the running OBS started with.
bool App::restart_button_shown() const {
    if (!settings_.private_obs || !onboarding_) return false;
    const auto& read = onboarding_->check_facts.recording_setup;
    if (!read || (!read->output_mode.empty() && read->output_mode != "Simple")) return false;
    return app::recording_settings_wait(watch_.started_with, read->rec_encoder, read->rec_quality);
}

void App::restart_obs_button() {
    const bool idle = watch_.restart.phase == app::RestartPhase::Idle;
    const bool enabled = idle && can_restart_obs();
    const char* hover = enabled ? "Korvane's OBS quits and starts again out of sight, in a few seconds, and reads the new "
                                  "settings. Preview and Program come back as they were; monitors opened in OBS close."
                                : "Not while streaming or recording: OBS would stop them.";
    if (app::ui::button(idle ? "Restart OBS now" : "Restarting OBS…", enabled, hover)) schedule_obs_restart(std::chrono::seconds(0));
}

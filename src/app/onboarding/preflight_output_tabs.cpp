// The Preflight Checklist's "📡 Streaming" tab (the stream health section with the upload test,
// then the stream destinations) and the Recording tab's restart of Korvane's OBS for new
// recording settings.
#include "app/app.h"

#include "app/going_live/outside_hosts.h"
#include "app/going_live/stream_health_list.h"
#include "app/going_live/upload_test.h"
#include "app/going_live/stream_health_state.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/widgets.h"
#include "base/time_stamp.h"
#include "obs/obs_handle.h"
#include "recording_settings/recording_summary.h"
#include "web_services/speed_test.h"

#include <fmt/format.h>
#include <imgui.h>

#include <thread>
#include <utility>

bool App::can_restart_obs() const {
    // Either report of OBS's outputs (the output poll's, the recording status's) counts.
    const bool live = obs_connection_desk().obs_view().streaming || obs_connection_desk().obs_view().recording || stream_watch_.recording_since.has_value() ||
                      obs_connection_desk().obs_view().portrait_live || live_.stream_active || live_.keeps_obs_live() || !live_.site_outputs.empty();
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
    // OBS's own stream service, read once per connection, for the destinations' summary.
    auto* handle = services_.obs->handle();
    const bool connected = handle && services_.obs->is_connected();
    if (!connected) live_.obs_stream_service_asked = false;
    else if (!live_.obs_stream_service && !std::exchange(live_.obs_stream_service_asked, true)) handle->read_stream_service();
    merge_destination_keys();
    fill_stream_key_cache();
    bool test_requested = false;
    const ImVec2 health_top = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    stream_health_section(test_requested);
    ImGui::EndGroup();
    const ImVec2 health_end = ImGui::GetItemRectMax();
    note_anchor_clipped("stream_health", {health_top.x, health_top.y, health_end.x, health_end.y});
    if (test_requested) {
        ++tour_.tally.uploads_tested;
        start_upload_test();
    }
    app::ui::separator(6);
    preflight_destinations();
}

void App::stream_health_section(bool& upload_test_requested) {
    const auto selected = app::selected_destinations(settings_.destinations, live_.show_destinations);
    const auto setup = stream_setup();
    app::StreamHealthFacts facts;
    facts.selected = selected;
    facts.cache = live_.stream_key_cache.value_or(app::KeyCache{});
    facts.ready = live_.ready_destinations;
    facts.streaming = streaming_now();
    facts.reconnecting = live_.stream_reconnecting;
    facts.bytes = stream_watch_.stream_bytes;
    facts.duration_secs = live_.stream_secs;
    facts.skipped_frames = stream_watch_.stream_skipped;
    facts.total_frames = stream_watch_.stream_total;
    facts.congestion = stream_watch_.congestion;
    facts.portrait_streaming = live_.portrait_streaming;
    facts.portrait = live_.portrait_output;
    facts.site_outputs = live_.site_outputs;
    facts.now = now();
    facts.video_kbps = setup.video_kbps;
    facts.portrait_kbps = settings_.portrait_kbps;

    app::StreamHealthListView view;
    view.needs = app::stream_needs(selected, setup.video_kbps, setup.audio_kbps, settings_.portrait_kbps);
    view.rows = app::stream_health_rows(facts);
    view.video_kbps = setup.video_kbps;
    if (onboarding_ && onboarding_->check_facts.output_settings) view.output_mode = onboarding_->check_facts.output_settings->mode;
    view.streaming = facts.streaming;
    view.portrait_kbps = settings_.portrait_kbps;
    view.portrait_streaming = live_.portrait_streaming;
    const auto answer = app::stream_health_list(view, health().upload, std::string(speed_test::service_page));
    note_anchor("test_upload", answer.test_button);
    upload_test_requested = upload_test_requested || answer.test_upload;
    if (answer.landscape_kbps) {
        if (auto* handle = services_.obs->handle()) handle->set_stream_bitrate(*answer.landscape_kbps);
        say(fmt::format("Landscape stream bitrate set to {} kbps.", *answer.landscape_kbps));
    }
    if (answer.portrait_kbps) {
        settings_.portrait_kbps = *answer.portrait_kbps;
        save_settings();
        say(fmt::format("Portrait stream bitrate set to {} kbps.", *answer.portrait_kbps));
    }
}

// Only Korvane's own OBS in Simple output mode, and only while the profile's recording values
// differ from what the running OBS started with.
bool App::restart_button_shown() const {
    if (!settings_.private_obs || !onboarding_) return false;
    const auto& read = onboarding_->check_facts.recording_setup;
    if (!read || !recording_settings::is_simple_output_mode(read->output_mode)) return false;
    return app::recording_settings_wait(obs_connection_desk().obs_watch().started_with, read->rec_encoder, read->rec_quality);
}

void App::restart_obs_button() {
    const bool idle = obs_connection_desk().obs_watch().restart.phase == app::RestartPhase::Idle;
    const bool enabled = idle && can_restart_obs();
    const char* hover = enabled ? "Korvane's OBS quits and starts again out of sight, in a few seconds, and reads the new "
                                  "settings. Preview and Program come back as they were; monitors opened in OBS close."
                                : "Not while streaming or recording: OBS would stop them.";
    if (app::ui::button(idle ? "Restart OBS now" : "Restarting OBS…", enabled, hover)) obs_connection_desk().schedule_obs_restart(std::chrono::seconds(0));
}

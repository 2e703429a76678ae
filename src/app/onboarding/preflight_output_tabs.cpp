// The Preflight Checklist's "📡 Streaming" tab (the stream health section with the upload test,
// then the stream destinations) and the Recording tab's restart of Korvane's OBS for new
// recording settings.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/obs_watch.h"
#include "app/desk_hooks/stream_watch.h"
#include "app/desk_hooks/going_live.h"
#include "app/desk_hooks/audio_port.h"

#include "app/onboarding/stream_health_list.h"
#include "app/onboarding/upload_test.h"
#include "app/desk_hooks/stream_health_state.h"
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

// Draws the streaming tab and runs two slower jobs from it: the upload test and the restart of
// Korvane's OBS. A click in the health list comes back as a flag to preflight_streaming_tab, which
// starts the test on a thread; upload_test_upkeep must then be called frame after frame to collect
// the result. Both ends share upload_test_, whose `running` channel is set only while a
// measurement is out. The restart button has two gates: one compares recording settings to decide
// whether it shows, the other refuses while any output is live.
bool app::OnboardingDesk::can_restart_obs() const {
    auto& obs_view = hooks_.obs_view();
    const auto& going_live = hooks_.going_live();
    // Either report of OBS's outputs (the output poll's, the recording status's) counts.
    const bool live = obs_view.streaming || obs_view.recording || hooks_.stream_watch().recording_since.has_value() ||
                      obs_view.portrait_live || going_live.stream_active || going_live.keeps_obs_live() || !going_live.site_outputs.empty();
    // All three must hold, so an OBS that isn't Korvane's own, or isn't connected, can't be
    // restarted even when nothing is live.
    return context_.settings().private_obs && context_.obs_control().is_connected() && !live;
}

void app::OnboardingDesk::start_upload_test() {
    auto& test = upload_test_;
    const auto endpoint = hooks_.upload_test_endpoint();
    // Leaving before `running` is set means the upkeep has nothing to poll; the error stays in the
    // test's state for the list to show.
    if (endpoint.empty()) {
        test.error = "no speed test endpoint is set";
        context_.say("Upload test failed: no speed test endpoint is set");
        return;
    }
    ++test.started;
    // Each test gets a channel of its own, so an answer meant for an earlier test can't be read as
    // this one's.
    test.running = std::make_shared<Channel<korvane::Result<double>>>();
    test.error.reset();
    // The upload would hold up drawing, so it runs detached. The thread takes the sender and its
    // own copy of the endpoint, and nothing of the desk, because nobody joins it.
    std::thread([sender = Sender<korvane::Result<double>>(test.running), endpoint] {
        sender.send(speed_test::measure_upload(endpoint));
    }).detach();
}

void app::OnboardingDesk::upload_test_upkeep() {
    auto& test = upload_test_;
    if (!test.running) return;
    auto result = test.running->try_recv();
    if (!result) {
        // try_recv doesn't wait. Without this request a window that gets no input might not draw
        // again, and the finished result would lie unread.
        hooks_.request_repaint_after(std::chrono::milliseconds(250));
        return;
    }
    // Clearing the channel ends the polling: the next call returns at the guard, so a result is
    // reported once.
    test.running.reset();
    // There are two layers here: `result` says whether an answer came, `*result` whether the
    // upload succeeded, and `**result` is the measured number. A failure sets only the error and
    // keeps the last good measurement.
    if (*result) {
        test.measurement = std::pair{**result, time_stamp::local_clock(time_stamp::Clock::now(), false)};
        test.error.reset();
    } else {
        test.error = result->error();
        context_.say(fmt::format("Upload test failed: {}", result->error()));
    }
}

void app::OnboardingDesk::preflight_streaming_tab() {
    // OBS's own stream service, read once per connection, for the destinations' summary.
    hooks_.read_obs_stream_service_once();
    // Both calls come before the health section, which reads stream_key_cache in this same frame.
    hooks_.merge_destination_keys();
    hooks_.fill_stream_key_cache();
    bool test_requested = false;
    // The top corner is taken before drawing and the bottom one after EndGroup, when ImGui treats
    // the whole group as the last item; together they make the anchor's rectangle.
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
    hooks_.preflight_destinations();
}

void app::OnboardingDesk::stream_health_section(bool& upload_test_requested) {
    const auto& going_live = hooks_.going_live();
    auto& stream_watch = hooks_.stream_watch();
    const auto selected = app::selected_destinations(context_.settings().destinations, going_live.show_destinations);
    const auto setup = hooks_.stream_setup();
    app::StreamHealthFacts facts;
    facts.selected = selected;
    // Before the cache is filled an empty one stands in, so the rows can still be worked out.
    facts.cache = going_live.stream_key_cache.value_or(app::KeyCache{});
    facts.ready = going_live.ready_destinations;
    facts.streaming = hooks_.streaming_now();
    facts.reconnecting = going_live.stream_reconnecting;
    facts.bytes = stream_watch.stream_bytes;
    facts.duration_secs = going_live.stream_secs;
    facts.skipped_frames = stream_watch.stream_skipped;
    facts.total_frames = stream_watch.stream_total;
    facts.congestion = stream_watch.congestion;
    facts.portrait_streaming = going_live.portrait_streaming;
    facts.portrait = going_live.portrait_output;
    facts.site_outputs = going_live.site_outputs;
    facts.now = context_.now();
    facts.video_kbps = setup.video_kbps;
    facts.portrait_kbps = context_.settings().portrait_kbps;

    app::StreamHealthListView view;
    view.needs = app::stream_needs(selected, setup.video_kbps, setup.audio_kbps, context_.settings().portrait_kbps);
    view.rows = app::stream_health_rows(facts);
    for (auto& row : view.rows)
        if (row.destination) row.icon = hooks_.site_icon(*row.destination);
    view.video_kbps = setup.video_kbps;
    // The mode stays at the view's default until OBS's output settings have been read.
    if (onboarding_ && onboarding_->check_facts.output_settings) view.output_mode = onboarding_->check_facts.output_settings->mode;
    view.streaming = facts.streaming;
    view.portrait_kbps = context_.settings().portrait_kbps;
    view.portrait_streaming = going_live.portrait_streaming;
    const auto answer = app::stream_health_list(view, upload_test_, std::string(speed_test::service_page));
    note_anchor("test_upload", answer.test_button);
    // The flag is only ever raised here, so a request the caller already holds isn't lost.
    upload_test_requested = upload_test_requested || answer.test_upload;
    if (answer.landscape_kbps) {
        if (auto* handle = context_.obs_control().handle()) handle->set_stream_bitrate(*answer.landscape_kbps);
        context_.say(fmt::format("Landscape stream bitrate set to {} kbps.", *answer.landscape_kbps));
    }
    // The landscape rate belongs to OBS and goes through its handle; the portrait rate is
    // Korvane's own setting, which the facts above read again on the next frame.
    if (answer.portrait_kbps) {
        context_.set_portrait_kbps(*answer.portrait_kbps);
        context_.say(fmt::format("Portrait stream bitrate set to {} kbps.", *answer.portrait_kbps));
    }
}

// Only Korvane's own OBS in Simple output mode, and only while the profile's recording values
// differ from what the running OBS started with.
bool app::OnboardingDesk::restart_button_shown() const {
    if (!context_.settings().private_obs || !onboarding_) return false;
    const auto& read = onboarding_->check_facts.recording_setup;
    if (!read || !recording_settings::is_simple_output_mode(read->output_mode)) return false;
    // started_with is what the running OBS began with, the other two are what its profile holds
    // now; a pick in the Recording tab can make them differ.
    return app::recording_settings_wait(hooks_.obs_watch().started_with, read->rec_encoder, read->rec_quality);
}

void app::OnboardingDesk::restart_obs_button() {
    // Any phase but Idle means a restart is under way: the label changes and the button is
    // disabled, so a second click can't schedule another.
    const bool idle = hooks_.obs_watch().restart.phase == app::RestartPhase::Idle;
    const bool enabled = idle && can_restart_obs();
    const char* hover = enabled ? "Korvane's OBS quits and starts again out of sight, in a few seconds, and reads the new "
                                  "settings. Preview and Program come back as they were; monitors opened in OBS close."
                                : "Not while streaming or recording: OBS would stop them.";
    if (app::ui::button(idle ? "Restart OBS now" : "Restarting OBS…", enabled, hover)) hooks_.schedule_obs_restart(std::chrono::seconds(0));
}

// The Preflight's audio self-test in the App: Run Test adds the "🔊 Audio Self-Test" layer with
// a "Test Tone" shot of the tone file, the frame steps the test once per frame while the window
// is open (staging the tone in Preview, never on Program), and the test removes its own layer
// again, found by its shot's identity: at its end, when the window closes, and after a lost
// connection once OBS is back. The "🔍 Preview Audio" tab draws it.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/desk_hooks/status_lights.h"
#include "app/controllers.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/level_reports.h"
#include "app/desk_hooks/audio_port.h"
#include "app/show/edited_copies.h"

#include "app/desk_hooks/monitor_port.h"
#include "ndi/ndi_receiver.h"
#include "app/onboarding/audio_self_test.h"
#include "app/onboarding/onboarding.h"
#include "app/show/row_queries.h"
#include "show_records/live/shot_names.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "library/test_tone.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

ImVec4 self_test_rgb(unsigned rgb) {
    return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
}

}  // namespace

void app::OnboardingDesk::start_audio_self_test() {
    auto& state = onboarding_state();
    if (!context_.obs_control().is_connected()) {
        context_.say(app::self_test_texts::not_connected);
        return;
    }
    if (state.self_test && state.self_test->running()) return;
    auto tone = library::make_test_tone(context_.settings().ffmpeg_path);
    if (!tone) {
        context_.say(fmt::format("Audio self-test: couldn't generate test tone: {}", tone.error()));
        return;
    }
    auto& model = show_;
    model.push_layer();
    const std::size_t row = model.layers.size() - 1;
    app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.name = app::self_test_texts::layer_name; });
    auto shot = app::Shot::make(app::self_test_texts::shot_name, show::SourceType::Audio, tone->string());
    shot.id = shot::fresh_id(model.all_shot_ids());
    shot.refresh_input_names();
    model.obs().create_shot(model.shot_for_obs(shot), std::nullopt);
    app::AudioSelfTest test;
    test.phase_started = context_.now();
    test.results = app::self_test_start_rows(hooks_.level_reports().companion_answered);
    test.test_layer = row;
    test.test_shot = shot.id;
    test.test_input = app::rows::sound_input(shot);
    model.add_shot(row, std::move(shot));
    model.mark_changed();
    diagnostics::log(fmt::format("Audio self-test started on layer {} with the input '{}'", row + 1, test.test_input));
    state.self_test = std::move(test);
}

std::string app::OnboardingDesk::audio_test_no_level_reason(const std::string& input_name) const {
    auto& levels = hooks_.level_reports();
    std::size_t others = 0;
    for (const auto& [name, db] : levels.input_levels)
        if (name != input_name && db > app::self_test_level_db) ++others;
    std::optional<std::uintmax_t> bytes;
    if (const auto tone = library::test_tone_path()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(*tone, ec);
        if (!ec) bytes = size;
    }
    return app::self_test_no_level_reason(levels.companion_answered, bytes, others);
}

void app::OnboardingDesk::audio_self_test_step() {
    auto& levels = hooks_.level_reports();
    if (!onboarding_ || !onboarding_->self_test) return;
    auto& test = *onboarding_->self_test;
    if (!test.running()) return;
    auto& model = show_;
    const auto at = model.find_shot(test.test_shot);
    app::SelfTestFacts facts;
    facts.now = context_.now();
    facts.shot_found = at.has_value();
    facts.created = at && model.layers[at->first].shots[at->second].item_a.has_value();
    facts.plugin_seen = levels.companion_answered;
    if (auto level = levels.input_levels.find(test.test_input); level != levels.input_levels.end())
        facts.input_level = level->second;
    if (const auto* receiver = hooks_.monitors().audio_receiver(app::MonitorBus::Preview)) {
        facts.ndi_receiver = receiver->has_source();
        if (facts.ndi_receiver) facts.ndi_level = receiver->audio_level(ndi::NdiReceiver::Clock::now());
    }
    std::optional<std::string> no_level;
    const auto action = app::advance_self_test(test, facts, [&] {
        no_level = audio_test_no_level_reason(test.test_input);
        return *no_level;
    });
    if (no_level) context_.say(fmt::format("No level in Preview — {}", *no_level));
    if (action == app::SelfTestAction::Stage && at) staging_.stage_shot(at->first, at->second);
    if (action == app::SelfTestAction::Cleanup) remove_self_test_layer(test);
    // The waiting phases are timed: the frame comes back for them without input.
    if (test.running()) hooks_.request_repaint_after(std::chrono::milliseconds(100));
}

void app::OnboardingDesk::remove_self_test_layer(const app::AudioSelfTest& test) {
    auto& model = show_;
    const auto at = model.find_shot(test.test_shot);
    // The operator removed the shot: nothing of theirs is touched.
    if (!at) return;
    const auto [row, index] = *at;
    if (model.layers[row].shots.size() == 1) {
        if (model.layers.size() > 1) {
            model.delete_layer(row);
        } else {
            model.empty_layer(row);
            model.set_layers({});
        }
    } else {
        // Shots the operator added to the test layer stay with it.
        model.remove_shot(row, index);
    }
    model.mark_changed();
    diagnostics::log("Audio self-test: its layer is removed");
}

void app::OnboardingDesk::end_audio_self_test() {
    if (!onboarding_) return;
    auto test = std::exchange(onboarding_->self_test, std::nullopt);
    if (test && test->running()) remove_self_test_layer(*test);
}

void app::OnboardingDesk::self_test_connection_lost() {
    if (!onboarding_ || !onboarding_->self_test || !onboarding_->self_test->running()) return;
    auto& state = *onboarding_;
    auto test = *std::exchange(state.self_test, std::nullopt);
    // OBS may keep the input through the outage: it is removed by name once OBS is back, and
    // the show no longer holds the layer, so the resync after connecting doesn't make it again.
    if (const auto* shot = show_.shot_by_id(test.test_shot)) {
        for (const auto* name : {&shot->input_name, &shot->background_input_name})
            if (!name->empty()) state.self_test_leftovers.push_back(*name);
    }
    remove_self_test_layer(test);
}

void app::OnboardingDesk::self_test_after_connect() {
    if (!onboarding_) return;
    for (auto& name : std::exchange(onboarding_->self_test_leftovers, {})) hooks_.queue_input_removal(std::move(name));
}

void app::OnboardingDesk::preview_audio_tab() {
    auto& state = onboarding_state();
    app::ui::text(app::self_test_texts::heading, std::nullopt, fonts::TextStyle::Heading);
    ImGui::PushTextWrapPos(0.0f);
    app::ui::text(app::self_test_texts::about);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 6));
    const bool running = state.self_test && state.self_test->running();
    if (app::ui::button(app::self_test_texts::run_test, !running)) start_audio_self_test();
    if (!state.self_test) return;
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushTextWrapPos(0.0f);
    const auto counts = app::status_light_row(state.self_test->results, false, {});
    ImGui::PopTextWrapPos();
    if (state.self_test->running()) return;
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::separator(6);
    const auto summary = app::self_test_summary(counts);
    app::ui::text(summary.text, self_test_rgb(summary.colour));
}

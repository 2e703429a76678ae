// The Preflight Checklist window: the tab row and the Quick Status tab (the verdict card, the
// permissions card with its "Allow all…" header and row buttons, the machine card). The other
// tabs are drawn by preflight_video_tab.cpp, preflight_audio_tab.cpp, preflight_output_tabs.cpp,
// preflight_recording_tab.cpp and audio_self_test_link.cpp (Preview Audio).
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/status_checks.h"
#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/show/show_structure.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/stream_health_state.h"
#include "app/onboarding/machine_load_row.h"
#include "app/onboarding/machine_menu.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/platform_wording.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/framed_box.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "obs/obs_device_lists.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/plugin_commands.h"
#include "stream_health/machine_window.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <thread>

namespace {

// The side panel's left edge as the last frame drew it; the work area's right edge without one.
float side_panel_left() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    float left = viewport->WorkPos.x + viewport->WorkSize.x;
    // A window that was never drawn is not found, and one drawn earlier but now closed is still
    // found, so WasActive is asked too. It tells of the last frame, whichever order this frame
    // draws its windows in. With both panels showing, the one further left counts.
    for (const char* name : {"##picture_editors", "##dock_floating"})
        if (const ImGuiWindow* panel = ImGui::FindWindowByName(name); panel && panel->WasActive)
            left = std::min(left, panel->Pos.x);
    return left;
}

// The side panel lies over the window's right part when it is in front: the window stands left
// of it, narrower where it must, so its close box is never under the panel.
void keep_clear_of_side_panel(float panel_left) {
    // Must be called between Begin and End, since it moves the current window. Only the position
    // changes here; the width comes from the size constraints preflight_window sets before Begin.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const float right = panel_left - 4;
    if (at.x + size.x <= right) return;
    // The window moves left only, and never past the work area's left edge. At x 700 and 540 wide
    // with the panel at 1100, the right limit is 1096, so it moves to 556.
    const float x = std::max(ImGui::GetMainViewport()->WorkPos.x, right - size.x);
    if (x < at.x) ImGui::SetWindowPos(ImVec2(x, at.y));
}

// Takes the colour as 0xRRGGBB: 0xa6adc8 splits into 166, 173 and 200, each divided by 255. The
// alpha is not part of the number.
ImVec4 preflight_rgb(unsigned rgb, float alpha = 1.0f) {
    return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
}

const ImVec4 preflight_muted = preflight_rgb(0xa6adc8);

// The small muted note over a card's rows.
void ui_note(const std::string& text) {
    app::ui::text(text, preflight_muted, fonts::TextStyle::Small);
    ImGui::Dummy(ImVec2(0, 2));
}

std::string_view summary_icon(int kind) {
    // The order is the meaning of icon_kind: 0 is the tick, 1 the warning, 2 the cross. A number
    // outside that range is clamped, so it can't read past the table.
    static constexpr std::string_view icons[] = {"✓", "⚠", "✗"};
    return icons[std::clamp(kind, 0, 2)];
}


// The Machine menu at the right of the verdict card: the busiest applications, and the stream
// history's count-again and forget.
void machine_menu_in_card(app::DeskContext& desk_context, app::OnboardingHooks& hooks, app::OnboardingState& state) {
    const auto& history = hooks.health().history;
    app::MachineMenuModel model{.busy = platform::busy_apps(state.busy_app_samples),
                                .left_out = history.set_aside_count(),
                                .history = history.sessions.size(),
                                .armed = state.forget_history_armed};
    const float width = ImGui::CalcTextSize("Machine ▾").x + ImGui::GetStyle().FramePadding.x * 2;
    // Pushes the button to the card's right edge by its measured width. The max keeps it from
    // moving back over the counts text when the card is too narrow.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width - 14));
    app::machine_menu_button(model);
    // The model is built anew in each frame, so the armed state has to be carried back or it would
    // be lost before the next click.
    state.forget_history_armed = model.armed;
    if (model.count_again) {
        if (auto counted = hooks.count_left_out_streams_again())
            desk_context.say(fmt::format("Counting {} left-out stream{} again.", *counted, *counted == 1 ? "" : "s"));
        else
            desk_context.set_status(fmt::format("Couldn't count those streams again: {}", counted.error()), true);
    }
    if (model.forget) {
        // Counted before the call, because `history` is a reference to the live record and may be
        // empty once it has been forgotten.
        const std::size_t held = history.sessions.size();
        if (auto forgotten = hooks.forget_stream_history())
            desk_context.say(fmt::format("Stream history forgotten ({} stream{}). Preflight starts comparing again from "
                                         "the next stream.",
                                         held, held == 1 ? "" : "s"));
        else
            desk_context.set_status(fmt::format("Couldn't forget stream history: {}", forgotten.error()), true);
    }
}

// The Quick Status tab; true while the permissions card shows (it is drawn again every 500 ms
// then, so that an answer given elsewhere shows without any input).
// The advice card: one button per change that would have helped the worst earlier stream, held
// back while an output runs on OBS's video. Answers the change clicked.
std::optional<app::VideoChoice> what_would_help_card(const std::vector<stream_health::Advice>& advice, bool blocking_output) {
    // Filled by a click and returned once the card is drawn; nothing is sent to OBS from in here.
    std::optional<app::VideoChoice> asked;
    app::ui::standard_box([&] {
        ui_note("WHAT WOULD HELP");
        if (blocking_output) {
            ImGui::PushTextWrapPos(0.0f);
            app::ui::weak_text("Stop the stream or recording to change these —                                                  "
                               "OBS will not resize while an output is running.",
                               fonts::TextStyle::Small);
            ImGui::PopTextWrapPos();
        }
        int index = 0;
        for (const auto& item : advice) {
            // The index gives each button an ID of its own, so two pieces of advice with the same
            // title don't answer each other's clicks.
            ImGui::PushID(index++);
            if (app::ui::button(item.title, !blocking_output)) {
                if (const auto* size = std::get_if<stream_health::SizeChange>(&item.change))
                    asked = app::OutputSizeChoice{size->width, size->height};
                else if (const auto* rate = std::get_if<stream_health::FrameRateChange>(&item.change))
                    asked = app::FrameRateChoice{rate->numerator, rate->denominator};
            }
            ImGui::SameLine();
            ImGui::PushTextWrapPos(0.0f);
            app::ui::text(item.detail, std::nullopt, fonts::TextStyle::Small);
            ImGui::PopTextWrapPos();
            ImGui::PopID();
        }
    });
    return asked;
}

// Draws the cards from top to bottom. Clicks on the permission and left-out buttons are held in
// locals and acted on once their card is finished, while a picked piece of advice goes out through
// advice_asked for the caller to apply. The result tells whether the permissions card was drawn,
// which the caller turns into a quicker repaint.
bool quick_status_tab(app::OnboardingDesk& desk, app::OnboardingState& state, app::DeskContext& desk_context,
                      app::OnboardingHooks& hooks, const std::vector<app::StatusCheck>& checks,
                      const app::MediaAnswers& media, obs::ObsHandle* handle, bool outputs_running,
                      std::optional<app::VideoChoice>& advice_asked) {
    const auto summary = app::check_summary(app::count_lights(checks));
    const ImVec4 colour = preflight_rgb(summary.colour);
    app::ui::framed_box(preflight_rgb(summary.colour, 26 / 255.0f), preflight_rgb(summary.colour, 90 / 255.0f), 5,
                   ImVec2(14, 7), [&] {
                       ImGui::PushFont(fonts::font(fonts::TextStyle::Heading));
                       // The icon is a string_view, and %s needs text that ends in a null, hence
                       // the std::string in between.
                       ImGui::TextColored(colour, "%s", std::string(summary_icon(summary.icon_kind)).c_str());
                       ImGui::PopFont();
                       ImGui::SameLine();
                       app::ui::text(summary.title, colour, fonts::TextStyle::Heading);
                       ImGui::SameLine();
                       app::ui::text(summary.counts, preflight_muted);
                       ImGui::SameLine();
                       machine_menu_in_card(desk_context, hooks, state);
                   });
    ImGui::Dummy(ImVec2(0, 8));

    const auto split = app::split_permission_rows(checks);
    bool permissions_shown = false;
    if (!split.permissions.empty()) {
        permissions_shown = true;
        app::PermissionRowContext context;
        context.network = app::local_network_state(true, state.network_check != nullptr,
                                                   state.network_check_result);
        context.camera = media.camera;
        context.microphone = media.microphone;
        // Worked out before the card is drawn, since the header needs the number of rows still to
        // ask. The same list fills the queue when "Allow all…" is clicked.
        const auto asks = app::allow_all_asks(split.permissions, context.network, context.camera, context.microphone);
        // Busy while rows are queued or one still waits for its answer. The second part matters
        // for the last row: the queue can be empty while its answer is still to come.
        const bool busy = !state.permission_queue.empty() || state.permission_waiting_for.has_value();
        bool allow_all = false;
        app::ui::standard_box([&] {
            allow_all = app::permissions_header(static_cast<int>(asks.size()), busy);
            app::status_light_row(split.permissions, true,
                                  [&](const app::StatusCheck& row) { app::permission_row_extras(context, row); });
        });
        ImGui::Dummy(ImVec2(0, 8));
        // Run after the card, so asking for a permission never happens between the card's begin
        // and end.
        if (context.clicked) desk.permission_button(context.clicked->first, context.clicked->second);
        if (allow_all) {
            diagnostics::log("Permissions: Allow all clicked");
            state.permission_queue.clear();
            // Nothing is asked here. The rows are queued in the order they are shown, each with
            // its button and kind, the same pair a click on a single row hands to
            // permission_button.
            for (const auto& ask : asks) state.permission_queue.emplace_back(ask.button, ask.kind);
        }
    }

    const auto& health = hooks.health();
    const auto setup = hooks.stream_setup();
    // Made once and used twice: for the buttons beside the machine rows, and for the advice card,
    // which is left out when there is no advice. A setup without a frame rate is flagged by the
    // third value.
    const auto extras = app::machine_load_extras(
        {health.history, setup, setup.fps > 0, health.load_window, health.load_judge.comparison,
         health.load_judge.samples_over, health.load_judge.sustained});
    // Holds the stream clicked until the card is drawn, so the history isn't changed while rows
    // made from it are still being gone through.
    std::optional<std::int64_t> set_aside;
    app::ui::standard_box([&] {
        ui_note("THIS MACHINE");
        app::status_light_row(split.machine, true, [&](const app::StatusCheck& row) {
            if (auto clicked = app::stream_settings_row_extras(row.title, extras)) set_aside = clicked;
        });
    });
    if (set_aside) {
        if (auto left_out = hooks.leave_stream_out(*set_aside))
            desk_context.say("Left that stream out of Preflight's comparisons. Machine ▾ can count it again.");
        else
            desk_context.set_status(fmt::format("Couldn't leave that stream out: {}", left_out.error()), true);
    }
    if (!extras.advice.empty()) {
        ImGui::Dummy(ImVec2(0, 8));
        advice_asked = what_would_help_card(extras.advice, outputs_running);
    }
    ImGui::Dummy(ImVec2(0, 8));
    app::ui::standard_box([&] {
        ui_note("SHOW STRUCTURE");
        ImGui::PushTextWrapPos(0.0f);
        for (const auto& line : app::show_structure_lines(desk.loaded_show_structure())) app::ui::text(line);
        ImGui::PopTextWrapPos();
    });
    ImGui::Dummy(ImVec2(0, 8));
    // The window is narrow: the long notes wrap instead of running out of sight.
    ImGui::PushTextWrapPos(0.0f);
    app::ui::weak_text("Always current. Every row reads existing state, except the browser-render test, which draws a "
                       "page in a temporary source and deletes it again.");
    ImGui::PopTextWrapPos();
    app::ui::separator(6);
    ImGui::Dummy(ImVec2(0, 4));
    // An empty value means the setting isn't known, which is different from off. The checkbox then
    // gives way to the note on what it needs.
    if (const auto on_top = state.check_facts.projectors_on_top) {
        // The checkbox works on a copy and shows what OBS last reported. A click sends the wish,
        // and the tick stays changed only once check_facts says so; without a handle the click
        // sends nothing.
        bool wanted = *on_top;
        if (ImGui::Checkbox("Keep OBS projectors always on top", &wanted) && handle)
            obs::set_projectors_on_top(*handle, wanted);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("The Preview and Program monitors stay above other windows. Korvane's own OBS only: your "
                              "own OBS keeps its settings. Takes effect for projectors opened after the change.");
    } else {
        ImGui::PushTextWrapPos(0.0f);
        app::ui::weak_text("Keep OBS projectors always on top — needs the Companion Plugin, and a live OBS connection.");
        ImGui::PopTextWrapPos();
    }
    return permissions_shown;
}

}  // namespace

namespace app {

bool permissions_header(int asking_rows, bool busy) {
    ui_note(platform_wording::permissions_header);
    // With no row or a single one to ask, the row's own button is enough, so only the note is
    // drawn and the answer is false.
    if (asking_rows < 2) return false;
    ImGui::SameLine();
    const float width = ImGui::CalcTextSize("Allow all…").x + ImGui::GetStyle().FramePadding.x * 2;
    // Right-aligned by the label's width, 12 short of the edge. The label measured above has to
    // stay the same as the button's, or the alignment drifts.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width - 12));
    return ui::button("Allow all…", !busy, busy ? nullptr : platform_wording::allow_all_hover);
}

// Called for each permission row while the card is drawn. It only records the click in the
// context; quick_status_tab passes it on to permission_button afterwards.
void permission_row_extras(PermissionRowContext& context, const StatusCheck& row) {
    // Every title but "Camera" gets the microphone's answer here, network rows included.
    // permission_action is given the title as well, to tell them apart.
    const auto media = row.title == "Camera" ? context.camera : context.microphone;
    const auto action = permission_action(row.title, context.network, media);
    // Has to come before PushID and Indent, which would otherwise be left without their
    // counterparts. A row with nothing to do shows no purpose text either.
    if (!action) return;
    ImGui::PushID(("permission" + row.title).c_str());
    ImGui::Indent(18);
    // The part after ## is not drawn but counts for the ID, so rows whose buttons read the same
    // stay apart.
    if (ui::button(action->label + "##" + row.title, true, action->tooltip.c_str()))
        context.clicked = std::pair{action->button, action->kind};
    if (auto purpose = permission_purpose(row.title)) {
        ImGui::SameLine();
        ui::text(std::string(*purpose), preflight_muted, fonts::TextStyle::Small);
    }
    ImGui::Unindent(18);
    ImGui::PopID();
}

}  // namespace app

void app::OnboardingDesk::take_busy_app_sample(platform::BusyAppSample sample) {
    // Newest at the back, oldest dropped from the front, so the list never grows past
    // kept_load_samples. preflight_window empties it while the window is closed.
    auto& busy = onboarding_state().busy_app_samples;
    busy.push_back(std::move(sample));
    while (busy.size() > stream_health::kept_load_samples) busy.pop_front();
}

// Only remembers the tab. It neither opens the window nor reads OBS's video afresh, as a click on
// the Video tab does.
void app::OnboardingDesk::turn_preflight_to(PreflightTab tab) { onboarding_state().preflight_tab = tab; }

// Has to be called in each frame, with the window closed too: the clean-up after closing is done
// in the closed branch, whoever closed it. When open, it starts the one-time probes, advances the
// audio self test, gathers the checks and then draws the chosen tab.
void app::OnboardingDesk::preflight_window() {
    auto& state = onboarding_state();
    if (!main_windows_.windows().preflight_open) {
        // The busy-application samples start afresh at each opening; a sample still under way
        // has nobody to go to.
        state.busy_app_samples.clear();
        hooks_.want_busy_apps(false);
        // A "forget" that was armed but not confirmed must not be waiting, one click from done, at
        // the next opening.
        state.forget_history_armed = false;
        state.plugin_devices_asked = false;
        // However the window closed (its close button, a tour step), its test ends with it.
        end_audio_self_test();
        return;
    }
    auto* handle = context_.obs_control().handle();
    const bool connected = context_.obs_control().is_connected();
    // The frame's machine-load samples carry the busiest applications while the window is open;
    // the first is taken at once.
    hooks_.want_busy_apps(true);
    // The browser render test runs once per opening of the window. A connection whose news the
    // event pump hasn't taken yet is left to it: its own check after connecting counts as this one.
    auto& kept = state.check_facts;
    if (!state.render_probe_started && !kept.render_probe_running && connected && !hooks_.obs_view().connecting && handle) {
        // The flags are set before the request goes out, so the next frame can't send a second
        // one. The old result is cleared too, or the row would show the last opening's answer
        // while the new test runs.
        state.render_probe_started = true;
        kept.render_probe_running = true;
        kept.render_probe_result.reset();
        obs::probe_browser_rendering(*handle);
    }
    // A microphone plugged in since connecting shows in the checks: the plugin lists them afresh.
    if (!state.plugin_devices_asked && connected && handle) {
        // Marked only once connected, so a window opened before OBS is there asks as soon as the
        // connection stands.
        state.plugin_devices_asked = true;
        obs::list_plugin_devices(*handle, obs::InputRole::Microphone);
    }
    // Asks for a redraw within a second even without input, so rows that depend on time keep
    // moving. The Quick Status tab shortens this to 500 ms while it shows permissions.
    hooks_.request_repaint_after(std::chrono::seconds(1));
    // Runs whichever tab is chosen, so a self test goes on while the operator looks at another
    // one. It comes before the checks are gathered.
    audio_self_test_step();
    const auto checks = quick_status_checks();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Leaves 120 of the work area's height free but never goes under 200: a work area 1080 high
    // gives 960.
    const float least_height = std::max(viewport->WorkSize.y - 120, 200.0f);
    const float panel_left = side_panel_left();
    // Fits the space left of the side panel, between 380 and 540. With the work area starting at
    // 0, a panel at 1100 gives 540 and one at 450 gives 446.
    const float width = std::clamp(panel_left - 4 - viewport->WorkPos.x, 380.0f, 540.0f);
    // The same width as least and greatest fixes it, while the height may grow with the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, least_height), ImVec2(width, FLT_MAX));
    // Centred only when it appears, so the operator can move it afterwards;
    // keep_clear_of_side_panel still corrects it in each frame.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool open = true;
    const std::string title = "🩺 Preflight Checklist";
    app::ui::note_window(title);
    if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize)) {
        keep_clear_of_side_panel(panel_left);
        // Read after the window was moved clear of the panel, so the anchor marks where it really
        // stands.
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        note_anchor("preflight_window", {at.x, at.y, at.x + size.x, at.y + size.y});
        for (std::size_t i = 0; i < app::preflight_tabs.size(); ++i) {
            const auto& tab = app::preflight_tabs[i];
            if (i) ImGui::SameLine();
            if (app::ui::selectable(tab.text, std::nullopt, state.preflight_tab == tab.tab)) {
                state.preflight_tab = tab.tab;
                // The Video tab reads OBS's video afresh each time it is chosen.
                if (tab.tab == app::PreflightTab::Video && handle && connected) handle->refresh_video_settings();
            }
            if (tab.tab == app::PreflightTab::Streaming) note_anchor("preflight_outputs");
        }
        app::ui::separator(6);
        ImGui::Dummy(ImVec2(0, 4));
        // A child window of its own, so a long tab scrolls while the tab row above stays in place.
        ImGui::BeginChild("##preflight_body");
        if (state.preflight_tab == app::PreflightTab::QuickStatus) {
            std::optional<app::VideoChoice> advice_asked;
            if (quick_status_tab(*this, state, context_, hooks_, checks, state.media_access.answers(context_.now()), handle,
                                 !show_files_.running_outputs().empty(), advice_asked))
                hooks_.request_repaint_after(std::chrono::milliseconds(500));
            // Sent after the whole tab is drawn, so the video change doesn't start in the middle
            // of the advice card.
            if (advice_asked) show_files_.ask_obs_for_video(*advice_asked);
        }
        else if (state.preflight_tab == app::PreflightTab::Streaming) {
            preflight_streaming_tab();
        } else if (state.preflight_tab == app::PreflightTab::Recording) {
            preflight_recording_tab(checks);
        } else if (state.preflight_tab == app::PreflightTab::PreviewAudio) {
            preview_audio_tab();
        } else if (state.preflight_tab == app::PreflightTab::Video) {
            preflight_video_tab();
        } else if (state.preflight_tab == app::PreflightTab::Audio) {
            preflight_audio_tab();
        }
        // EndChild, and End below, are called whatever their Begin answered; ImGui requires the
        // pair even for a collapsed or clipped window.
        ImGui::EndChild();
    }
    ImGui::End();
    // Only the window's own close button clears `open`. Resetting render_probe_started here lets
    // the browser test run again at the next opening; the samples and the armed "forget" are
    // cleared by the closed branch in the next frame.
    if (!open) {
        main_windows_.close_preflight();
        state.render_probe_started = false;
        state.plugin_devices_asked = false;
        end_audio_self_test();
    }
}

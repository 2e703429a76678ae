// The Settings window's Basic tab: the video tools, the switches that save at once, the media
// folder, recording into the library, the companion plugin and the monitor output.
#include "app/settings_window/settings_window_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"

#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/monitor_port.h"
#include "ndi/monitor_audio.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/settings_window/settings_texts.h"
#include "app/settings_window/video_tools.h"
#include "app/ui/pick_lists.h"
#include "app/ui/value_widgets.h"
#include "app/ui/trim_rows.h"
#include "app/ui/widgets.h"
#include "library/ffmpeg_tools.h"
#include "obs/obs_handle.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>


namespace t = app::texts::settings_window;

namespace {

using colors::rgb;

void section_break() {
    ImGui::Dummy(ImVec2(0, 15));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 10));
}

void wrapped(const std::string& line) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
    app::ui::text(line);
    ImGui::PopTextWrapPos();
}

}  // namespace

// Draws one of three states, tested in this order: tools found, no download under way, download
// under way. Found tools win even if a download is still recorded in the state.
void app::SettingsWindowDesk::video_tools_status() {
    const auto& settings = ctx_.settings();
    auto& state = settings_window_;
    if (library::tools_available(settings.ffmpeg_path)) {
        app::ui::text("✓", rgb(0xa6e3a1));
        ImGui::SameLine();
        app::ui::text(t::tools_ready);
    } else if (!state.ffmpeg_download) {
        app::ui::text("⚠", rgb(0xf9e2af));
        ImGui::SameLine();
        app::ui::text(t::tools_missing);
        ImGui::SameLine();
        // The button is offered only while state.ffmpeg_download is empty, so a second download
        // can't be started from here. Once it is set, the next frame takes the progress branch
        // instead.
        if (app::ui::button(t::download_tools)) app::start_video_tools_download(state);
    } else {
        app::ui::video_tools_progress();
    }
}

void app::SettingsWindowDesk::settings_basic_tab() {
    const auto& settings = ctx_.settings();
    auto& state = settings_window_;
    app::ui::text("Video tools (ffmpeg):", std::nullopt, fonts::TextStyle::Heading);
    video_tools_status();
    // The failure is drawn in addition to the status line, so the message and the download button
    // can be on screen together and the user can try again.
    if (state.ffmpeg_download_failure) app::video_tools_failure(ctx_, state, *state.ffmpeg_download_failure);
    wrapped(t::see_advanced);
    section_break();

    // The switches save at once; Cancel doesn't undo them.
    auto switch_box = [&](const char* label, app::SettingsSwitch which, bool on, const char* hover) {
        // The checkbox flips `on`, which is the lambda's own copy, so the value passed on below is
        // the new one. The lambda returns true only in the frame of the change.
        if (!app::ui::checkbox(label, on, hover)) return false;
        ctx_.set_settings_switch(which, on);
        return true;
    };
    switch_box("Show help", app::SettingsSwitch::ShowHelp, settings.show_tooltips, t::show_help_hover);
    // The returned flag makes shorten_paths run once for each change of this switch, whether it
    // was turned on or off.
    if (switch_box("Hide my email and paths on screen", app::SettingsSwitch::HidePrivateInfo, settings.mask_private_info,
                   t::hide_paths_hover))
        hooks_.shorten_paths();
    switch_box("Count this install (no name or email)", app::SettingsSwitch::CountInstall, settings.send_install_ping,
               t::count_install_hover);
    switch_box("Check for updates when Korvane starts", app::SettingsSwitch::CheckUpdatesAtLaunch,
               settings.check_updates_at_launch, t::check_updates_hover);
    section_break();

    app::ui::text("Media Library folder:", std::nullopt, fonts::TextStyle::Heading);
    wrapped(t::media_folder_line);
    media_folder_row();
    wrapped(t::media_folder_after);
    // Unlike the switches above, this box changes the pending copy and calls no setter on ctx_.
    app::ui::checkbox("Record into the Media Library", state.pending.use_media_library_for_recordings);
    wrapped(t::record_into_library_line);
    section_break();

    companion_plugin_status();
    section_break();
    monitor_output_choice();
}

// Reports the plugin's state on disk and in the running OBS, then its version, then offers an
// install or update when this build carries the plugin.
void app::SettingsWindowDesk::companion_plugin_status() {
    app::ui::text("Companion Plugin:", std::nullopt, fonts::TextStyle::Heading);
    const bool installed = hooks_.obs_view().companion_installed;
    // An update implies an installed plugin, so the tests below can treat "not installed" and
    // "outdated" as separate cases.
    const bool update = installed && hooks_.obs_view().companion_outdated;
    // On disk, yet the OBS Korvane talks to answered that it has no such plugin.
    const bool inactive = installed && hooks_.plugin_missing() && ctx_.obs_control().is_connected();
    // The order matters, since an inactive plugin is also an installed one and may be outdated as
    // well. In that case only the "Not active" warning shows here, while the update button below
    // still appears because it depends on `update` alone.
    if (inactive) {
        app::ui::text("⚠ Not active in OBS right now", rgb(0xf38ba8));
        wrapped(t::plugin_not_active_line);
    } else if (update) app::ui::text("⚠ Update available", rgb(0xf9e2af));
    else if (installed) app::ui::text("✓ Installed", rgb(0xa6e3a1));
    else app::ui::text("⚠ Not found", rgb(0xf9e2af));
    ImGui::Dummy(ImVec2(0, 4));
    auto& probe = hooks_.readiness_probe();
    if (!hooks_.obs_plugins_folder_trimmed().empty()) {
        const auto& version = hooks_.readiness().installed_plugin_version;
        const std::string carried = probe.carried_plugin_version();
        // An empty carried version leaves nothing to compare with, so the installed one is shown
        // by itself. With 1.2 installed and 1.3 carried, the next branch shows both; with 1.3 on
        // both sides, this one shows a single version.
        if (version && (carried.empty() || *version == carried)) app::ui::text(fmt::format("Version: {}", *version));
        else if (version) app::ui::text(fmt::format("Installed: {}   ·   This build expects: {}", *version, carried));
        else if (installed) app::ui::text("Version: unknown (predates version tracking)");
    }
    // An installed plugin that isn't outdated gets no button, even when OBS reports it as missing.
    if (probe.carries_plugin() && (!installed || update)) {
        ImGui::Dummy(ImVec2(0, 8));
        wrapped(t::plugin_replace_line);
        ImGui::Dummy(ImVec2(0, 6));
        if (app::ui::button(installed ? "Update plugin now" : "Install plugin now")) {
            hooks_.install_companion_plugin();
        }
        // The error sits inside this branch, so it is visible only as long as the install or
        // update button is.
        if (hooks_.readiness().plugin_install_error) {
            ImGui::Dummy(ImVec2(0, 4));
            app::ui::text(*hooks_.readiness().plugin_install_error, rgb(0xdc5a5a));
        }
    }
}

// Lets the user pick the monitor device, asks OBS for a fresh list when the combo is clicked, and
// ends with the state of the local monitor player if there is one.
void app::SettingsWindowDesk::monitor_output_choice() {
    app::ui::text("Monitor output:", std::nullopt, fonts::TextStyle::Heading);
    wrapped(t::monitor_output_line);
    const auto& settings = ctx_.settings();
    const auto& devices = hooks_.obs_facts().monitoring_devices;
    std::vector<app::ui::PickChoice> choices;
    // The name fills both fields of the choice, because the setting stores a device name and is
    // compared with the label below.
    for (const auto& device : devices) choices.push_back({device.name, device.name});
    if (auto clicked = app::ui::pick_combo(
            "##monitor_output", settings.monitor_speaker_device.value_or(t::whatever_obs_is_set_to),
            app::ui::monitor_output_entries(settings.monitor_speaker_device, choices, app::ui::MonitorListOwner::Settings),
            280)) {
        // The result has two optional layers. An empty outer one means the click applies nothing;
        // an empty inner one means no device of our own, leaving the choice to OBS; otherwise the
        // inner value is an index into `choices`.
        const auto device = app::ui::monitor_output_click(choices, app::ui::MonitorListOwner::Settings, *clicked);
        // Picking what is already set is left out: with "Speakers" stored and index 2 clicked,
        // choices[2].label being "Speakers" makes `same` true and nothing is applied.
        const bool same = device && (*device ? settings.monitor_speaker_device == choices[**device].label
                                             : !settings.monitor_speaker_device);
        if (device && !same) hooks_.apply_monitor_output(*device);
    }
    // Opening the list asks the plugin for the devices again.
    if (ImGui::IsItemClicked() && ctx_.obs_control().is_connected()) {
        hooks_.monitor_devices_asked(ctx_.now());
        // The empty option names no device to switch to. The handle is checked on its own, even
        // though the connection was tested just above.
        if (auto* handle = ctx_.obs_control().handle()) handle->set_monitoring_device(std::nullopt);
    }
    if (devices.empty()) wrapped(t::no_devices_yet);
    if (hooks_.obs_facts().monitoring_device_current)
        app::ui::text(fmt::format("OBS is monitoring through: {}", hooks_.obs_facts().monitoring_device_current->name));
    // The local monitor audio, once the monitors have started it.
    const auto* speaker = hooks_.monitors().monitor_speaker();
    // Everything after this point needs the player, so a line that should show without one belongs
    // above.
    if (!speaker) return;
    const auto& player = *speaker;
    const char* source = hooks_.audio().solo_monitor()[1] ? "the soloed layer" : "the Preview Out mix";
    // Playing is tested first, so an earlier error stays hidden while sound is running. With
    // neither sound nor an error, the player counts as still connecting.
    if (player.is_playing(std::chrono::steady_clock::now()))
        app::ui::text(fmt::format("✓ Live — playing {}.", source), rgb(0xa6e3a1));
    else if (auto error = player.last_error())
        app::ui::text(*error, rgb(0xf9e2af));
    else
        app::ui::text("Connecting…");
}

// The Preflight Checklist's "⏺ Recording" tab: OBS's recording folder, the separate file of each
// camera, and in Simple output mode what OBS records with, written to OBS's profile as picked,
// the restart of Korvane's OBS that makes it take them, and the one-line summary.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/stream_watch.h"
#include "app/desk_hooks/status_checks.h"
#include "app/desk_hooks/main_windows_port.h"

#include "settings/folder_setting.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"
#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"
#include "recording_settings/recording_summary.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Draws the recording settings and sends changes on to their owners: the folder through the main
// windows' picker, separate files to Korvane's settings, encoder and quality to OBS's profile. One
// `recording` flag, read at the start of the frame, locks them all. The encoder and quality
// pickers, the restart button and the summary are reached only when OBS's setup has been read and
// is in Simple output mode. A pick isn't stored here; the pickers keep showing the setup last read
// from OBS.
constexpr const char* separate_files_hover =
    "When OBS records, each camera on Program is also recorded to a file of its own beside OBS's, named after it: its "
    "picture, up to 1080p, and its sound alone, to put together in an editor. OBS's own recording is made as always. "
    "Each file adds to the disk, a busy camera's up to 20 GB an hour; after the first recording, Quick Status › Disk "
    "space says how long the disk lasts.\n\nNeeds a hardware video encoder: a Mac with Apple silicon or a PC with an "
    "NVIDIA card. Without one, each file takes one to three processor cores; if OBS starts falling behind, Korvane "
    "stops the separate files and the show goes on.";

// A picker of keys shown by their labels, 150 wide with its closed text cut to 140; answers the
// key picked when it differs from `current`.
std::optional<std::string> key_picker(const std::string& title, const std::vector<std::string>& keys,
                                      const std::string& current, std::string (*label)(std::string_view),
                                      const char* hover, const std::vector<const char*>& item_hovers = {}) {
    app::ui::text(title, std::nullopt, fonts::TextStyle::Body, hover);
    ImGui::SameLine(90);
    std::vector<std::string> labels;
    // If `current` isn't among the keys, the index stays at 0, but the closed box still shows the
    // label of `current`, not of the first key.
    int index = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        labels.push_back(label(keys[i]));
        if (keys[i] == current) index = static_cast<int>(i);
    }
    const std::string shown = app::elide_to_width(label(current), 140, app::measure_with(ImGui::GetFont()));
    // The title is already drawn to the left, so "##" hides it in the box and leaves it as the
    // ImGui id; two pickers in one window need different titles.
    if (!app::ui::combo("##" + title, shown, labels, index, 150, hover, item_hovers)) return std::nullopt;
    // Choosing the item already in use counts as no pick, which spares OBS a needless write. With
    // keys a, b, c and current b, the index starts at 1; choosing c gives index 2 and answers c,
    // choosing b answers none.
    if (keys[static_cast<std::size_t>(index)] == current) return std::nullopt;
    return keys[static_cast<std::size_t>(index)];
}

}  // namespace

// Either report is enough, so the settings stay locked while just one of the two sources says OBS
// is recording.
bool app::OnboardingDesk::recording_now() const { return hooks_.obs_view().recording || hooks_.stream_watch().recording_since.has_value(); }

void app::OnboardingDesk::recording_pickers(const obs::ui_event::RecordingSetup& setup, bool enabled) {
    auto* handle = context_.obs_control().handle();
    ImGui::BeginDisabled(!enabled);
    const auto encoders = recording_settings::recording_encoder_choices(setup.encoders, setup.rec_encoder);
    const auto encoder = key_picker("Encoder", encoders, setup.rec_encoder, recording_settings::encoder_label,
                                    recording_settings::encoder_choice_hover.data());
    const auto qualities = recording_settings::recording_quality_choices(setup.rec_quality);
    std::vector<const char*> explanations;
    // One explanation per quality, in the same order, as the combo matches them by position. Only
    // the pointer is kept, so each text must end in a null and outlive the picker call.
    for (const auto& key : qualities) explanations.push_back(recording_settings::quality_explanation(key).data());
    const auto quality =
        key_picker("Quality", qualities, setup.rec_quality, recording_settings::quality_label, nullptr, explanations);
    // This must come before the early return below: ImGui needs every BeginDisabled closed, or the
    // rest of the window would stay disabled.
    ImGui::EndDisabled();
    // OBS's profile is written and read back: the tab then shows what OBS has.
    if (!enabled || !handle) return;
    // The key goes to OBS, not the label shown. `setup` isn't touched, so the picker changes only
    // once the profile has been read back.
    if (encoder) handle->set_simple_output_parameter("RecEncoder", *encoder);
    if (quality) handle->set_simple_output_parameter("RecQuality", *quality);
}

void app::OnboardingDesk::preflight_recording_tab(const std::vector<app::StatusCheck>& checks) {
    const bool recording = recording_now();
    auto& state = onboarding_state();

    app::ui::text("Recording Directory", std::nullopt, fonts::TextStyle::Heading);
    ImGui::SameLine();
    // An open folder pick disables the button too, so a second one can't be started on top of it.
    if (app::ui::button("Change…", !recording && !main_windows_.place_pick_open(), recording ? "Editing disabled while recording." : nullptr))
        main_windows_.start_place_pick(app::FolderKind::RecordDirectory);
    const char* home = std::getenv("HOME");
    // A folder that is missing or empty shows as "(unknown)". The path is masked only while the
    // privacy setting is on and paths haven't been revealed. HOME may be unset, and a std::string
    // can't be built from a null pointer, hence the optional.
    const std::string folder =
        state.record_directory && !state.record_directory->empty()
            ? app::display_path(std::filesystem::path(*state.record_directory),
                                context_.settings().mask_private_info && !main_windows_.windows().paths_revealed,
                                home ? std::optional<std::string>(home) : std::nullopt)
            : std::string("(unknown)");
    app::ui::text(folder, std::nullopt, fonts::TextStyle::Body, folder.c_str());

    ImGui::Dummy(ImVec2(0, 6));
    ImGui::BeginDisabled(recording);
    // The checkbox edits this copy; the setting itself changes only through set_separate_files,
    // and only when the box was clicked.
    bool separate = context_.settings().separate_files;
    if (app::ui::checkbox("Separate file for each camera", separate, recording ? "Not while recording." : separate_files_hover) &&
        !recording) {
        context_.set_separate_files(separate);
    }
    ImGui::EndDisabled();

    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("Recording", std::nullopt, fonts::TextStyle::Heading);
    const auto& setup = state.check_facts.recording_setup;
    // Until OBS has been read there are no values to offer, so the tab ends here with the folder
    // and the separate files still usable.
    if (!setup) {
        app::ui::weak_text("Connect to OBS to see what it records with.");
        return;
    }
    if (!recording_settings::is_simple_output_mode(setup->output_mode)) {
        app::ui::text("Set in OBS's own Settings (Advanced output mode).");
        return;
    }
    recording_pickers(*setup, !recording);
    if (restart_button_shown()) restart_obs_button();
    std::vector<app::StatusCheck> summary;
    // The summary is the row the Quick Status checks already made, picked by its exact title; when
    // there is none, the gap above it is left out too.
    std::copy_if(checks.begin(), checks.end(), std::back_inserter(summary),
                 [](const app::StatusCheck& row) { return row.title == "Recording"; });
    if (!summary.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        status_light_row(summary, true, [](const app::StatusCheck&) {});
    }
}

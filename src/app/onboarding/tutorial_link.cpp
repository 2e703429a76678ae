// The window's side of a tutorial run: this frame's input written to the event log, the marker
// files, the run's own connect, the tour's start and the timed close; and a tour's start from its
// folder, copying its show and media into the operator's folders.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/onboarding/onboarding.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/onboarding/tour_copy.h"
#include "app/onboarding/welcome_tour.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/project_file.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cfloat>

using namespace std::chrono_literals;

namespace {

// Named keys by ImGui's key map; letters and digits by their own code, the rest by number.
std::string tutorial_key_name(int index) {
    static constexpr std::pair<ImGuiKey_, const char*> named[] = {
        {ImGuiKey_Tab, "Tab"},         {ImGuiKey_LeftArrow, "ArrowLeft"}, {ImGuiKey_RightArrow, "ArrowRight"},
        {ImGuiKey_UpArrow, "ArrowUp"}, {ImGuiKey_DownArrow, "ArrowDown"}, {ImGuiKey_PageUp, "PageUp"},
        {ImGuiKey_PageDown, "PageDown"}, {ImGuiKey_Home, "Home"},         {ImGuiKey_End, "End"},
        {ImGuiKey_Insert, "Insert"},   {ImGuiKey_Delete, "Delete"},       {ImGuiKey_Backspace, "Backspace"},
        {ImGuiKey_Space, "Space"},     {ImGuiKey_Enter, "Enter"},         {ImGuiKey_Escape, "Escape"},
        {ImGuiKey_KeyPadEnter, "Enter"},
    };
    const auto& io = ImGui::GetIO();
    for (const auto& [key, name] : named)
        if (io.KeyMap[key] == index) return name;
    if ((index >= 'A' && index <= 'Z') || (index >= '0' && index <= '9')) return std::string(1, static_cast<char>(index));
    return fmt::format("Key{}", index);
}

// This frame's key presses, repeats and releases and the primary button's, as ImGui saw them.
std::vector<app::TutorialInput> frame_input() {
    std::vector<app::TutorialInput> events;
    const auto& io = ImGui::GetIO();
    for (int key = 0; key < static_cast<int>(std::size(io.KeysDown)); ++key) {
        if (ImGui::IsKeyPressed(key, true)) events.push_back({app::TutorialInput::Kind::Key, tutorial_key_name(key), true});
        else if (ImGui::IsKeyReleased(key))
            events.push_back({app::TutorialInput::Kind::Key, tutorial_key_name(key), false});
    }
    if (io.MouseClicked[0])
        events.push_back({app::TutorialInput::Kind::Pointer, {}, true, io.MouseClickedPos[0].x, io.MouseClickedPos[0].y});
    if (io.MouseReleased[0]) events.push_back({app::TutorialInput::Kind::Pointer, {}, false, io.MousePos.x, io.MousePos.y});
    if (!ImGui::IsMousePosValid(&io.MousePos) && ImGui::IsMousePosValid(&io.MousePosPrev))
        events.push_back({app::TutorialInput::Kind::PointerGone});
    return events;
}

}  // namespace

void app::OnboardingDesk::tutorial_step() {
    if (!tutorial_) return;
    auto& run = *tutorial_;
    // Names and keys typed into a field stay out of the recording.
    app::record_tutorial_input(run, frame_input(), ImGui::GetIO().WantTextInput);
    app::tutorial_drop_markers(run);
    if (run.pending_drop) hooks_.drop_files({*std::exchange(run.pending_drop, std::nullopt)});

    const auto now = context_.now();
    const bool connected = context_.obs_control().is_connected();
    if (!connected && !hooks_.obs_view().connecting && (!run.last_connect || now - *run.last_connect >= 5s)) {
        run.last_connect = now;
        hooks_.connect_obs();
        return;
    }
    std::error_code error;
    if (!run.tour_started && connected && main_windows_.windows().start_screen_open &&
        std::filesystem::exists(run.rec_started, error)) {
        run.tour_started = true;
        app::write_event_now(run, {{"event", "open"}});
        start_tour(run.folder, run.folder / "show.json");
        return;
    }
    if (run.close_deadline && now >= *run.close_deadline) {
        run.close_deadline.reset();
        main_windows_.confirm_close();
        hooks_.request_close();
    }
}

void app::OnboardingDesk::start_tour(const std::filesystem::path& folder, const std::filesystem::path& file) {
    if (!context_.obs_control().is_connected()) return context_.say("Connect to OBS first, then start the tour.");
    // A show file: its name, and its document carries the tour.
    auto read = show_format::load(file);
    const auto trimmed = [](std::string_view text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        return first == std::string_view::npos ? std::string_view{} : text.substr(first);
    };
    if (!read || trimmed(read->name).empty())
        return context_.set_status(fmt::format("The tour's show {} couldn't be read.", file.string()), true);
    // A tour's copy never takes the place of a show the operator saved, nor leaves the Shows folder.
    if (!show_format::usable_show_name(read->name) || !show_format::is_tour_show(read->name))
        return context_.set_status(fmt::format("Couldn't set up the tour: \"{}\" isn't a tour's show name", read->name), true);
    const auto shows = show_format::shows_folder(context_.settings().bulk_media_folder);
    if (!shows) return context_.set_status("Couldn't find the Shows folder: set the media folder in Settings.", true);
    if (!context_.settings().media_folder || unicode_text::is_blank(*context_.settings().media_folder))
        return context_.set_status("Couldn't find the media folder: set it in Settings.", true);
    auto copied = app::copy_tour(folder, file, read->name, *shows, std::filesystem::path(*context_.settings().media_folder),
                                 tutorial_ && read->name.starts_with("Korvane Tutorial "));
    if (!copied) return context_.set_status(fmt::format("Couldn't set up the tour: {}", copied.error()), true);
    for (const auto& gone : copied->pruned)
        diagnostics::log("Tour: moved " + gone + " to the Trash: the tutorial doesn't carry it");
    std::vector<std::string> not_replaced;
    for (const auto& line : copied->lines) {
        if (line.kind != app::TourMediaLine::Kind::Kept) diagnostics::log("Tour: " + app::tour_media_line_text(line));
        if (line.kind == app::TourMediaLine::Kind::NotReplaced) not_replaced.push_back(line.file);
    }
    diagnostics::log(fmt::format("Tour: \"{}\" from {}", read->name, folder.string()));
    tour_.folder = folder;
    main_windows_.close_start_screen();
    main_windows_.close_preshow();
    hooks_.stop_running_guest_room();
    hooks_.open_show_or_ask(copied->show);
    // A file of the operator's that couldn't be kept aside stays as it is, and they hear of it.
    if (!not_replaced.empty())
        context_.say(fmt::format("Kept your own {} as it was: the tour's copy couldn't be put beside it.", not_replaced.front()));
}

void app::OnboardingDesk::start_welcome_tour() {
    const auto show = app::set_out_welcome_tour();
    if (!show) return context_.set_status(fmt::format("Couldn't set up the tour: {}", show.error()), true);
    start_tour(show->parent_path(), *show);
}

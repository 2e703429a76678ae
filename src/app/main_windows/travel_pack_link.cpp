// Travel packs from the File menu, the Help menu's sample show or the Start screen: the saved
// show packed into a file the save dialog names, a pack unpacked, the worker's progress window
// with Cancel, and its result on the status line.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/ui/folder_pick.h"
#include "app/main_windows/travel_pack_job.h"
#include "app/ui/window_frame.h"
#include "app/ui/widgets.h"
#include "base/build_info.h"
#include "base/unicode_text.h"
#include "platform/paths.h"
#include "private_obs/discovery.h"
#include "show_format/show_list.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

// Where the travel pack dialogs start: the Desktop, else the home folder.
std::optional<std::filesystem::path> desktop_or_home() {
    // With an error code passed in, is_directory returns false on a failure instead of throwing,
    // and the dialog falls back to the home folder.
    std::error_code ec;
    if (auto desktop = paths::desktop_dir(); desktop && std::filesystem::is_directory(*desktop, ec)) return desktop;
    return paths::home_dir();
}

}  // namespace

void app::MainWindowsDesk::open_sample_show() {
    // The show it unpacks is opened into OBS at once.
    if (!ctx_.obs_control().is_connected()) return ctx_.say("Connect to OBS first, then open the sample show.");
    const auto pack = private_obs::sample_show_path();
    if (!pack) {
        ctx_.set_status("This copy of Korvane has no sample show.", true);
        return;
    }
    // The checks on folders and on a running job are made there, and the show is opened later,
    // when travel_pack_upkeep receives the result.
    unpack_travel_pack(*pack);
}

void app::MainWindowsDesk::unpack_travel_pack(const std::filesystem::path& pack) {
    if (travel_job_) return;  // one travel pack at a time; the menu items wait for it
    const auto& media = ctx_.settings().media_folder;
    // A setting of spaces alone counts as no folder, because trimming it below would leave an
    // empty path.
    if (!media || unicode_text::is_blank(*media)) {
        ctx_.set_status("Set a Media Library folder first (Settings).", true);
        return;
    }
    const auto shows = show_format::shows_folder(ctx_.settings().bulk_media_folder);
    if (!shows) {
        ctx_.set_status("Couldn't find the Shows folder - set the bulk media folder in Settings.", true);
        return;
    }
    // The paths and the recording room are read from the settings now and handed over by value;
    // changing a setting during the job doesn't affect it.
    travel_job_ = std::make_shared<app::TravelPackJob>(app::start_unpack(
        pack, {*shows, std::string(unicode_text::trim(*media)), paths::app_cache_dir(),
               ctx_.settings().recording_room_bytes()}));
}

void app::MainWindowsDesk::unpack_travel_pack_dialog() {
    if (travel_job_ || travel_pick_ || pack_pick_) return;  // one travel dialog or job at a time
    travel_pick_ = std::make_shared<app::FolderPick>();
    // Returns without a path. The answer comes through the pick's channel, and travel_pack_upkeep
    // collects it; until then a set travel_pick_ keeps a second dialog from opening.
    app::start_open_file_pick(*travel_pick_, "Unpack a Travel Pack", desktop_or_home(), "Travel pack", "zip");
}

void app::MainWindowsDesk::pack_travel_dialog() {
    if (travel_job_ || travel_pick_ || pack_pick_) return;
    // Needs both a path the show was last saved to and a real name. "Untitled" counts as unnamed.
    if (!ctx_.settings().last_show_path || !show_files_.show_name() || show_files_.show_name()->empty() || *show_files_.show_name() == "Untitled") {
        ctx_.set_status("Save the show first - a travel pack is made from a saved show.", true);
        return;
    }
    const auto media = show_files_.show_media_folder();
    if (!media) {
        ctx_.set_status("Set a Media Library folder first (Settings).", true);
        return;
    }
    auto order = std::make_shared<app::PackOrder>();
    // The show is read into the order before the dialog opens, not when it is answered. Only the
    // destination is left for pack_pick_upkeep to fill in.
    order->record = show_files_.show_format_record(*show_files_.show_name());
    order->record.content = show_files_.project_file().to_value();
    order->media_folder = *media;
    order->cache_folder = paths::app_cache_dir();
    order->created_by = fmt::format("Korvane {}", build_info::version);
    pack_order_ = std::move(order);
    pack_pick_ = std::make_shared<app::FolderPick>();
    app::start_save_pick(*pack_pick_, "Pack Show for Travel", desktop_or_home(), fmt::format("{} travel pack.zip", *show_files_.show_name()),
                         "Travel pack", "zip");
}

// Call it only while pack_pick_ is set, as it is dereferenced unchecked. The answer has three
// layers: whether one has come, whether the dialog worked, and whether a path was chosen.
void app::MainWindowsDesk::pack_pick_upkeep() {
    auto answer = pack_pick_->answers->try_recv();
    if (!answer) return;
    // The pick and its order are cleared before the answer is looked at, so an early return below
    // can't leave a stale one that blocks the next dialog.
    pack_pick_.reset();
    auto order = std::exchange(pack_order_, nullptr);
    if (!*answer) {
        ctx_.set_status(fmt::format("The save dialog couldn't be shown: {}", answer->error()), true);
        return;
    }
    // A job may have begun while the dialog was open, since open_sample_show doesn't look at
    // pack_pick_. That job goes on and this order is dropped.
    if (!**answer || !order || travel_job_) return;  // cancelled
    order->destination = ***answer;
    // += adds to the file name without a path separator and keeps what is there: "Gala" becomes
    // "Gala.zip" and "Gala.v2" becomes "Gala.v2.zip".
    if (order->destination.extension() != ".zip") order->destination += ".zip";
    travel_job_ = std::make_shared<app::TravelPackJob>(app::start_pack(std::move(*order)));
}

void app::MainWindowsDesk::travel_pack_finished(app::TravelPackPacked packed) {
    if (!packed.result) {
        // A cancel passes false where a real failure passes true, because the user asked for it.
        ctx_.set_status(app::travel_pack_failure_text(packed.result.error()), !app::travel_pack_cancelled(packed.result.error()));
        return;
    }
    ctx_.say(app::packed_text(*packed.result, packed.destination));
    if (auto left_out = app::left_out_of_pack_text(*packed.result)) ctx_.set_status(std::move(*left_out), true);
    private_obs::reveal_in_finder(packed.destination);
}

// Collects dialog answers first, so a job started by one is drained and drawn in the same call. It
// draws with ImGui and therefore has to run inside a frame.
void app::MainWindowsDesk::travel_pack_upkeep() {
    if (travel_pick_) {
        if (auto answer = travel_pick_->answers->try_recv()) {
            travel_pick_.reset();
            if (!*answer) ctx_.set_status(fmt::format("Couldn't open a file picker: {}.", answer->error()), true);
            else if (**answer) unpack_travel_pack(***answer);
        }
    }
    if (pack_pick_) pack_pick_upkeep();
    if (!travel_job_) return;

    auto drained = app::drain_travel_pack(*travel_job_);
    if (drained.lost) {
        travel_job_.reset();
        ctx_.set_status("The travel pack stopped unexpectedly.", true);
        return;
    }
    if (drained.packed) {
        // drained already owns the result, so the job can be released before it is handled; the
        // same order is kept for an unpacked show, whose opening may lead on to other steps.
        travel_job_.reset();
        travel_pack_finished(std::move(*drained.packed));
        return;
    }
    if (drained.unpacked) {
        travel_job_.reset();
        auto& result = *drained.unpacked;
        if (!result) {
            ctx_.set_status(app::travel_pack_failure_text(result.error()), !app::travel_pack_cancelled(result.error()));
            return;
        }
        for (auto& line : app::unpacked_lines(*result)) ctx_.say(std::move(line));
        if (!result->missing.empty()) ctx_.set_status(app::missing_from_pack_text(result->missing.size()), true);
        // The list is read again so that it includes the show just unpacked, and the Start screen
        // is closed before that show is opened.
        windows_.listed_shows = show_files_.saved_shows();
        windows_.start_screen_open = false;
        open_show_or_ask(result->show_path);
        return;
    }

    // The progress window, 360 points wide in the middle of the main window, until the result comes.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of one half puts the window's own centre on that point, and ImGuiCond_Always keeps
    // it there when the main window is resized.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_Always);
    const auto title = fmt::format("{}##travel_pack", travel_job_->title);
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse)) {
        const auto& progress = travel_job_->progress;
        // The total is 0 until the first report arrives, which would make this 0/0; the bar stays
        // empty instead. At 3 of 12 files it is 0.25.
        const float filled =
            progress.total == 0 ? 0.0f : static_cast<float>(progress.done) / static_cast<float>(progress.total);
        const auto count = app::travel_pack_count_text(progress);
        ImGui::ProgressBar(filled, ImVec2(-1, 0), count.c_str());
        app::ui::weak_text(travel_job_->progress.text);
        // Only raises the flag the worker was given. The window stays until the worker answers,
        // and a pack that finishes anyway is handled as finished.
        if (app::ui::button("Cancel")) *travel_job_->cancel = true;
    }
    ImGui::End();
    // Without input the frame might not be drawn again, so a repaint is requested about ten times
    // a second to keep reading the channel.
    hooks_.request_repaint_after(std::chrono::milliseconds(100));
}

// Unpacking a travel pack from the File menu, the Help menu's sample show or the Start screen:
// the worker's progress window with Cancel, and its result on the status line.
#include "app/app.h"

#include "app/main_windows/folder_pick.h"
#include "app/main_windows/travel_pack_job.h"
#include "app/main_windows/window_frame.h"
#include "app/not_available.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "platform/paths.h"
#include "private_obs/discovery.h"
#include "show_format/show_list.h"

#include <fmt/format.h>
#include <imgui.h>

void App::open_sample_show() {
    const auto pack = private_obs::sample_show_path();
    if (!pack) {
        set_status("This copy of Korvane has no sample show.", true);
        return;
    }
    unpack_travel_pack(*pack);
}

void App::unpack_travel_pack(const std::filesystem::path& pack) {
    if (travel_job_) return;  // one travel pack at a time; the menu items wait for it
    const auto& media = settings_.media_folder;
    if (!media || unicode_text::is_blank(*media)) {
        set_status("Set a Media Library folder first (Settings).", true);
        return;
    }
    const auto shows = show_format::shows_folder(settings_.bulk_media_folder);
    if (!shows) {
        set_status("Couldn't find the Shows folder - set the bulk media folder in Settings.", true);
        return;
    }
    travel_job_ = std::make_shared<app::TravelPackJob>(app::start_unpack(
        pack, {*shows, std::string(unicode_text::trim(*media)), paths::app_cache_dir()}));
}

void App::unpack_travel_pack_dialog() {
    if (travel_job_ || travel_pick_) return;
    travel_pick_ = std::make_shared<app::FolderPick>();
    app::start_open_file_pick(*travel_pick_, "Unpack a Travel Pack");
}

void App::pack_travel_dialog() { set_status(app::not_available_text("Packing a show for travel"), true); }

void App::travel_pack_upkeep() {
    if (travel_pick_) {
        if (auto answer = travel_pick_->answers->try_recv()) {
            travel_pick_.reset();
            if (!*answer) set_status(fmt::format("Couldn't open a file picker: {}.", answer->error()), true);
            else if (**answer) unpack_travel_pack(***answer);
        }
    }
    if (!travel_job_) return;

    auto drained = app::drain_travel_pack(*travel_job_);
    if (drained.lost) {
        travel_job_.reset();
        set_status("The travel pack stopped unexpectedly.", true);
        return;
    }
    if (drained.unpacked) {
        travel_job_.reset();
        auto& result = *drained.unpacked;
        if (!result) {
            set_status(app::travel_pack_failure_text(result.error()), !app::travel_pack_cancelled(result.error()));
            return;
        }
        for (auto& line : app::unpacked_lines(*result)) say(std::move(line));
        if (!result->missing.empty()) set_status(app::missing_from_pack_text(result->missing.size()), true);
        windows_.listed_shows = saved_shows();
        windows_.start_screen_open = false;
        open_show_or_ask(result->show_path);
        return;
    }

    // The progress window, in the middle of the main window, until the result comes.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const auto title = fmt::format("{}##travel_pack", travel_job_->title);
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_AlwaysAutoResize)) {
        app::ui::text(app::travel_pack_count_text(travel_job_->progress));
        app::ui::weak_text(travel_job_->progress.text);
        if (app::ui::button("Cancel")) *travel_job_->cancel = true;
    }
    ImGui::End();
    request_repaint_after(std::chrono::milliseconds(100));
}

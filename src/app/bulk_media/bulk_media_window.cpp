// The "📦 Bulk Media" window in the frame: its entries rebuilt when the library's listings
// changed, the window drawn, and the actions its body queued carried out in order.
#include "app/bulk_media/bulk_media_desk.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/bulk_media/bulk_entries.h"
#include "app/bulk_media/bulk_media_state.h"
#include "app/bulk_media/bulk_window.h"
#include "app/desk_hooks/media_host.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/ui/widgets.h"
#include "bulk_media/copy_to_show.h"
#include "diagnostics/log.h"
#include "library/path_keys.h"
#include "media/media_kind.h"
#include "library/trash.h"
#include "private_obs/discovery.h"
#include "settings/app_settings.h"
#include "show_format/show_list.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

namespace bmw = bulk_media_window;

// What the window's actions work on.
struct BulkSurroundings {
    // References, not copies: a BulkSurroundings is built for one call of carry_out and must not
    // outlive the desk it points into.
    app::DeskContext& context;
    app::BulkMediaHooks& hooks;
    app::BulkMediaState& bulk;
};

// The order matters: the file is moved first, and forget_bulk_file runs only once that has
// succeeded. The outcome goes to the status line, and a success is also left as the window's
// notice.
void move_bulk_file_to_trash(const BulkSurroundings& desk, const std::filesystem::path& path) {
    // A string of its own, taken before the move, so both messages can still name the file
    // afterwards.
    const std::string name = path.filename().string();
    // Never a deletion: a file that can't go to the Trash stays, and nothing about it is forgotten.
    auto moved = library::move_to_trash(path);
    if (!moved) {
        desk.context.set_status(fmt::format("Couldn't move {} to the {}: {}", name, "Trash", moved.error()), true);
        return;
    }
    desk.hooks.forget_bulk_file(path);
    const std::string text = fmt::format("Moved {} to the {}", name, "Trash");
    desk.context.set_status(text, false);
    desk.bulk.notice = text;
}

// Runs one queued action by the type it holds. Each branch is chosen at compile time, and a type
// without a branch here is let through without doing anything, so a new action needs a branch of
// its own.
void carry_out(const BulkSurroundings& desk, bmw::BulkAction requested) {
    auto& bulk = desk.bulk;
    std::visit(
        [&](auto& act) {
            using T = std::decay_t<decltype(act)>;
            if constexpr (std::is_same_v<T, bmw::bulk_action::Player>) {
                desk.hooks.media_preview(act.request);
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::AddFiles>) {
                // The return leaves the lambda only, so the remaining actions of the frame are
                // still carried out.
                if (bulk.pick) return;  // one picker at a time
                // The pick has to exist before start_files_pick is handed a reference to it;
                // files_pick_upkeep later polls the same object for its answer.
                bulk.pick.emplace();
                app::start_files_pick(*bulk.pick, "Add to Bulk Media", "Media files", media::media_extensions());
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::Rename>) {
                diagnostics::log(fmt::format("Bulk Media: naming {} \"{}\"", act.path.string(), act.name));
                desk.hooks.rename_media(act.path, act.name);
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::SetPurpose>) {
                // The hook answers with a message only when saving failed; an empty answer means
                // there is nothing to report.
                if (auto unsaved = desk.hooks.set_bulk_purpose(act.path, act.purpose))
                    desk.context.set_status(fmt::format("Couldn't save the Purpose: {}", *unsaved), true);
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::CopyToShow>) {
                // An error and a notice can both come back from one copy, so both are passed on.
                // The rescan depends on the count alone: with 2 files copied and an error, the
                // library is still read again, and with 0 copied it is not.
                auto result = desk.hooks.copy_to_show(act.paths);
                if (result.error) desk.context.set_status(*result.error, true);
                bulk.notice = result.notice;
                if (result.copied > 0) desk.hooks.rescan_media_library();
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::RevealInFinder>) {
                private_obs::reveal_in_finder(act.path);
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::MoveToTrash>) {
                move_bulk_file_to_trash(desk, act.path);
            } else if constexpr (std::is_same_v<T, bmw::bulk_action::OpenShowsFolder>) {
                // Without a shows folder the action ends quietly, with no status message.
                if (auto folder = show_format::shows_folder(desk.context.settings().bulk_media_folder)) private_obs::reveal_in_finder(*folder);
            }
        },
        requested);
}

}  // namespace

namespace app {

// One frame of the window: take a picker's answer, bring the entries up to date, draw, then act.
// The body only queues actions, and they run after ImGui::End, so nothing they change can shift
// under a body that is still being drawn.
void BulkMediaDesk::draw_bulk_media_window() {
    if (!bulk_) return;
    auto& bulk = *bulk_;
    // Comes before the check for an open window, so files picked just before the window was closed
    // are still received.
    files_pick_upkeep();
    if (!bulk.open) return;
    refresh_bulk_entries(bulk.window, hooks_->media_library());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The upper limit is itself kept at 640 by 360 or more, so it can't fall below the lower one.
    // A screen 600 wide would give 584 and gets 640; one of 1920 by 1080 allows 1904 by 1040.
    ImGui::SetNextWindowSizeConstraints(ImVec2(640, 360), ImVec2(std::max(640.0f, screen.x - 16), std::max(360.0f, screen.y - 40)));
    // Applies only while ImGui has no remembered size for the window, so a size set by hand is
    // kept. A screen of 1920 by 1080 starts it at 1320 by 720.
    ImGui::SetNextWindowSize(ImVec2(std::min(screen.x - 40, 1320.0f), std::min(screen.y - 160, 720.0f)), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(screen.x / 2, screen.y / 2), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    bool open = true;
    std::vector<bmw::BulkAction> actions;
    if (ImGui::Begin("📦 Bulk Media", &open)) {
        app::ui::note_window("📦 Bulk Media");
        bulk_folder_row();
        if (!context_->settings().bulk_media_folder || context_->settings().bulk_media_folder->empty()) {
            app::ui::text("Choose a folder to keep your media in.");
        } else {
            app::ui::separator(6);
            auto host = bmw::bulk_host_of(hooks_->media_host(), *bulk_);
            actions = bmw::show(bulk.window, *host);
        }
    }
    // ImGui needs End for every Begin, also when Begin answered false for a collapsed window.
    ImGui::End();
    for (auto& action : actions) carry_out({*context_, *hooks_, bulk}, std::move(action));
    // Closing waits until the queued actions are done, as they still use the same state.
    if (!open) close_bulk_media();
}

// Draws the separate Preview window while preview_path is set, which a double click in the detail
// pane does. It doesn't look at whether the Bulk Media window is open, only at the path and the
// entries.
void BulkMediaDesk::draw_media_preview_window() {
    if (!bulk_) return;
    auto& w = bulk_->window;
    if (!w.preview_path) return;
    // A copy, because preview_path is reset below before drop_viewer_of needs the path.
    const std::filesystem::path path = *w.preview_path;
    const bmw::BulkEntry* listed = w.entry_of(path);
    bool open = listed != nullptr;  // a file that left the folder closes its window
    std::vector<bmw::BulkAction> actions;
    if (listed) {
        const bmw::BulkEntry entry = *listed;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        ImGui::SetNextWindowSize(ImVec2(std::min(screen.x - 80, 800.0f), std::min(screen.y - 120, 520.0f)),
                                 ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowPos(ImVec2(screen.x / 2, screen.y / 2), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
        if (ImGui::Begin("Preview", &open)) {
            app::ui::note_window("Preview");
            app::ui::text(entry.display_name);
            auto host = bmw::bulk_host_of(hooks_->media_host(), *bulk_);
            bmw::preview_body(w, entry, *host);
        }
        ImGui::End();
        // preview_body returns nothing and queues into the window's own list. Taking the list and
        // leaving an empty one behind keeps an action from being carried out twice.
        actions = std::exchange(w.actions, {});
    }
    for (auto& action : actions) carry_out({*context_, *hooks_, *bulk_}, std::move(action));
    if (!open) {
        w.preview_path.reset();
        w.player_scrub.reset();
        hooks_->drop_viewer_of(path);
    }
}

// Polls the running pick without waiting. Needs bulk_ to be set, which draw_bulk_media_window
// checks before it calls this.
void BulkMediaDesk::files_pick_upkeep() {
    auto& bulk = *bulk_;
    if (!bulk.pick) return;
    auto answer = bulk.pick->answers->try_recv();
    if (!answer) return;
    // The answer is already held in a local, so the pick can go; from here on AddFiles may start
    // another, whether this one failed or not.
    bulk.pick.reset();
    if (!*answer) {
        context_->set_status(fmt::format("Couldn't open a file picker: {}.", answer->error()), true);
        return;
    }
    start_bulk_import(**answer, std::nullopt);
}

}  // namespace app

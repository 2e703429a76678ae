// Bulk Media's desk: the import of dropped and picked files and the report it sends back,
// and the listing of the Bulk Media folder the window is built from.
#include "app/bulk_media/bulk_media_desk.h"

#include "app/bulk_media/bulk_media_state.h"
#include "app/desk_hooks/media_library_state.h"
#include "bulk_media/bulk_entry.h"
#include "diagnostics/log.h"
#include "library/path_keys.h"
#include "settings/app_settings.h"

#include <chrono>

namespace {

// An unset and an empty setting both come back as none, so callers have one case to test and never
// get an empty path.
std::optional<std::filesystem::path> bulk_folder_setting(const settings::AppSettings& settings) {
    if (!settings.bulk_media_folder || settings.bulk_media_folder->empty()) return std::nullopt;
    return std::filesystem::path(*settings.bulk_media_folder);
}

}  // namespace

namespace app {

// The hooks are owned, but the context is only pointed to and must outlive the desk.
BulkMediaDesk::BulkMediaDesk(DeskContext& context, std::unique_ptr<BulkMediaHooks> hooks)
    : context_(&context), hooks_(std::move(hooks)) {}

BulkMediaDesk::~BulkMediaDesk() = default;

// For methods that change the state. Those that only read or tidy up test bulk_ instead, so that
// they don't create it.
BulkMediaState& BulkMediaDesk::state() {
    if (!bulk_) bulk_ = std::make_shared<BulkMediaState>();
    return *bulk_;
}

const BulkMediaState& BulkMediaDesk::bulk_media() const {
    // One shared default state, so a const caller gets a valid reference before anything has been
    // made.
    static const BulkMediaState unused;
    return bulk_ ? *bulk_ : unused;
}

// A running import is left alone: its report is still collected by bulk_import_upkeep() with the
// window closed.
void BulkMediaDesk::close_bulk_media() {
    if (!bulk_) return;
    bulk_->open = false;
    bulk_->notice.reset();
}

std::optional<std::filesystem::path> BulkMediaDesk::drop_show_folder() const {
    if (bulk_ && bulk_->open) return std::nullopt;
    return hooks_->show_media_folder();
}

std::vector<std::filesystem::path> BulkMediaDesk::bulk_media_shown_files() const {
    std::vector<std::filesystem::path> shown;
    if (!bulk_) return shown;
    // The selection counts only while the window is open, but a previewed file counts either way.
    // A file that is both appears twice.
    if (bulk_->open && bulk_->window.selected) shown.push_back(*bulk_->window.selected);
    if (bulk_->window.preview_path) shown.push_back(*bulk_->window.preview_path);
    return shown;
}

void BulkMediaDesk::arrange_window(const std::string& search, const std::optional<bulk_media_window::BulkView>& view,
                                   const std::optional<bulk_media_window::TableSort>& sort) {
    auto& window = state().window;
    // The search is replaced even by an empty text, while the view and sort stay as they are when
    // none is given.
    window.filter.search = search;
    if (view) window.view = *view;
    if (sort) window.sort = *sort;
}

void BulkMediaDesk::open_bulk_media() {
    state().open = true;
    const auto folder = bulk_folder_setting(context_->settings());
    const auto& listed = hooks_->media_library().bulk_folder;
    // Two missing folders match and one missing folder doesn't. Only when both are present are the
    // paths compared, so neither dereference can meet an empty value.
    if (folder.has_value() != listed.has_value() || (folder && !library::same_path(*folder, *listed))) rescan_bulk_media();
}

void BulkMediaDesk::rescan_bulk_media() {
    hooks_->rescan_bulk(bulk_folder_setting(context_->settings()), context_->settings().ffmpeg_path);
    state().window.reset_working_state();
}

void BulkMediaDesk::start_bulk_import(const std::vector<std::filesystem::path>& sources,
                                      const std::optional<std::filesystem::path>& show_folder) {
    // Nothing is queued on refusal: an empty list is ignored silently, a missing folder is
    // reported as an error, and a running job as a plain message.
    if (sources.empty()) return;
    const auto folder = bulk_folder_setting(context_->settings());
    if (!folder) {
        context_->set_status("Choose a Bulk Media folder first.", true);
        return;
    }
    auto& bulk = state();
    if (bulk.import) {
        context_->set_status("Still adding the last files. Drop these again in a moment.", false);
        return;
    }
    bulk.import = bulk_import::start({*folder, sources, show_folder});
    // Files also meant for the show don't bring up the window.
    if (!show_folder) open_bulk_media();
}

void BulkMediaDesk::bulk_import_upkeep() {
    if (!bulk_) return;
    auto& bulk = *bulk_;
    // The window lists the folder the setting names now.
    if (bulk.open) {
        const auto folder = bulk_folder_setting(context_->settings());
        const auto& listed = hooks_->media_library().bulk_folder;
        if (folder.has_value() != listed.has_value() || (folder && !library::same_path(*folder, *listed)))
            rescan_bulk_media();
    }
    // Asks for another frame so that progress is noticed even when the operator does nothing.
    if (hooks_->media_library().bulk_busy()) hooks_->request_repaint_after(std::chrono::milliseconds(250));
    if (!bulk.import) return;
    auto report = bulk.import->try_recv();
    // No report yet means the job still runs, so the channel is kept and asked again within 100
    // ms.
    if (!report) {
        hooks_->request_repaint_after(std::chrono::milliseconds(100));
        return;
    }
    // Emptying this lets start_bulk_import() accept files again.
    bulk.import.reset();
    if (!report->copied.empty()) {
        // The day Korvane added each file, kept in Bulk Media's own measurements.
        if (const auto folder = bulk_folder_setting(context_->settings())) {
            // One date serves the whole batch, taken when the report arrives: an import begun
            // before midnight and finished after it gets the new day.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const auto today = bulk_media_window::local_date_text(
                static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
            (void)hooks_->date_bulk_files(*folder, report->copied, today);  // a failed save only loses the dates
        }
    }
    for (const auto& error : report->errors) diagnostics::log("Couldn't add to Bulk Media: " + error);
    const std::string summary = bulk_import::summary(*report);
    context_->set_status(summary, !report->errors.empty());
    // The notice lies outside the window's working state, so the reset done by the rescan below
    // doesn't wipe it.
    bulk.notice = summary;
    if (!report->copied.empty()) rescan_bulk_media();
    // The show's folder is listed again only when its count isn't zero, so an import into Bulk
    // Media alone leaves that listing as it is.
    if (report->show && report->show->first != 0) {
        hooks_->note_files_added(report->show->first);
        hooks_->rescan_media_library();
    }
}

}  // namespace app

// Bulk Media's desk in the App: what the desk asks of the media library's desk, the media viewer
// and the folder chooser of the other folder settings.
#include "app/app.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/bulk_media/bulk_media_desk.h"
#include "app/library/library_desk.h"
#include "app/desk_hooks/media_host.h"
#include "bulk_media/copy_to_show.h"

// Answers the Bulk Media desk by passing its calls to the App's library, show file, main window
// and settings window desks, or to the App itself. It keeps no state besides a reference to the
// App and looks the desk up at each call, so it must not outlive the App. Results and errors come
// back just as the answering desk gave them.
class AppBulkMediaHooks final : public app::BulkMediaHooks {
public:
    explicit AppBulkMediaHooks(App& app) : app_(app) {}
    // A reference to the library desk's own state, not a copy: a caller that must compare before
    // and after a rescan has to copy what it needs first.
    const app::MediaLibraryState& media_library() const override { return app_.library_desk().media_library(); }
    void rescan_media_library() override { app_.library_desk().rescan_media_library(); }
    // The ffmpeg choice is set before the scan starts; the other way round, the scan would begin
    // with the choice of an earlier call. An absent value is passed on too, so it replaces the
    // earlier one.
    void rescan_bulk(const std::optional<std::filesystem::path>& folder, const std::optional<std::string>& ffmpeg) override {
        app_.library_desk().use_ffmpeg(ffmpeg);
        app_.library_desk().rescan_bulk(folder);
    }
    void cancel_bulk_scan() override { app_.library_desk().cancel_bulk_scan(); }
    void forget_bulk_file(const std::filesystem::path& path) override { app_.library_desk().forget_bulk_file(path); }
    std::optional<std::string> set_bulk_purpose(const std::filesystem::path& path, const std::optional<std::string>& purpose) override {
        return app_.library_desk().set_bulk_purpose(path, purpose);
    }
    std::optional<std::string> date_bulk_files(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& paths,
                                               const std::string& date) override {
        return app_.library_desk().date_bulk_files(folder, paths, date);
    }
    bulk_media_window::CopyToShowResult copy_to_show(const std::vector<std::string>& paths) override {
        return app_.library_desk().copy_bulk_to_show(paths);
    }
    void note_files_added(std::uint64_t count) override { app_.library_desk().note_files_added(count); }
    std::optional<std::filesystem::path> show_media_folder() const override { return app_.show_file_desk().show_media_folder(); }
    void rename_media(const std::filesystem::path& path, const std::string& name) override {
        app_.library_desk().rename_media(path, name);
    }
    void media_preview(const media_viewer::ViewerAction& action) override { app_.library_desk().media_preview(action); }
    void drop_viewer_of(const std::filesystem::path& path) override { app_.library_desk().drop_viewer_of(path); }
    std::unique_ptr<app::MediaHost> media_host() override { return app_.library_desk().media_host(); }
    bool place_pick_open() const override { return app_.main_windows_desk().place_pick_open(); }
    void start_place_pick(app::FolderKind kind) override { app_.main_windows_desk().start_place_pick(kind); }
    void recent_places_menu(app::FolderKind kind) override { app_.settings_window_desk().recent_places_menu(kind); }
    // Read from the same desk that toggles it, so Bulk Media keeps no flag of its own that could
    // drift.
    bool paths_revealed() const override { return app_.main_windows_desk().windows().paths_revealed; }
    void toggle_paths_revealed() override { app_.main_windows_desk().toggle_paths_revealed(); }
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    App& app_;
};

// Dereferenced without a check, so the desk must exist before the first call.
app::BulkMediaDesk& App::bulk_media_desk() { return *bulk_media_desk_; }

// Each call makes a new object, owned by the caller.
std::unique_ptr<app::BulkMediaHooks> App::bulk_media_hooks() { return std::make_unique<AppBulkMediaHooks>(*this); }

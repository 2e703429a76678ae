#pragma once
// Bulk Media: the window's state for the run, its window and the actions it queued, the import
// of dropped and picked files (one job at a time) and its report, and the listing of the Bulk
// Media folder (made when first wanted, then kept current). The folder's listings live in the
// media library, and the Preview window plays through the media viewer: both it asks of
// BulkMediaHooks, with the folder chooser of its top row.
//
//     app::BulkMediaDesk bulk(context, std::move(hooks));
//     bulk.start_bulk_import(files, std::nullopt);
//     bulk.bulk_import_upkeep();  // each frame
#include "app/desk_context.h"
#include "app/desk_hooks/bulk_media_port.h"
#include "settings/folder_setting.h"
#include "media_viewer/viewer_action.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bulk_media_window {
enum class BulkView : std::uint8_t;
struct CopyToShowResult;
struct TableSort;
}

namespace app {

class MediaHost;
struct MediaLibraryState;
struct BulkMediaState;

class BulkMediaHooks {
public:
    virtual ~BulkMediaHooks() = default;
    // The media library: the Bulk Media folder's listing and the show's, and the show's rescan.
    virtual const MediaLibraryState& media_library() const = 0;
    virtual void rescan_media_library() = 0;
    // The Bulk Media folder listed again with this ffmpeg (none: cleared), or its listing ended.
    virtual void rescan_bulk(const std::optional<std::filesystem::path>& folder, const std::optional<std::string>& ffmpeg) = 0;
    virtual void cancel_bulk_scan() = 0;
    // A file gone to the Trash forgotten; a Purpose set and the day files were added noted (an
    // error: the information couldn't be saved); files copied into the show's media folder.
    virtual void forget_bulk_file(const std::filesystem::path& path) = 0;
    virtual std::optional<std::string> set_bulk_purpose(const std::filesystem::path& path,
                                                        const std::optional<std::string>& purpose) = 0;
    virtual std::optional<std::string> date_bulk_files(const std::filesystem::path& folder,
                                                       const std::vector<std::filesystem::path>& paths,
                                                       const std::string& date) = 0;
    virtual bulk_media_window::CopyToShowResult copy_to_show(const std::vector<std::string>& paths) = 0;
    // Files the operator added to the show's folder.
    virtual void note_files_added(std::uint64_t count) = 0;
    virtual std::optional<std::filesystem::path> show_media_folder() const = 0;
    virtual void rename_media(const std::filesystem::path& path, const std::string& name) = 0;
    // The media viewer: the Preview window's transport, and the viewer of a file whose window closed.
    virtual void media_preview(const media_viewer::ViewerAction& action) = 0;
    virtual void drop_viewer_of(const std::filesystem::path& path) = 0;
    // Pictures of files, the canvas and how paths are shown, for the window's panels.
    virtual std::unique_ptr<MediaHost> media_host() = 0;
    // The folder chooser the window's top row shares with the other folder settings, and whether
    // the operator asked for full paths.
    virtual bool place_pick_open() const = 0;
    virtual void start_place_pick(FolderKind kind) = 0;
    virtual void recent_places_menu(FolderKind kind) = 0;
    virtual bool paths_revealed() const = 0;
    virtual void toggle_paths_revealed() = 0;
    // Another frame within that delay, while a job runs.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
};

class BulkMediaDesk : public BulkMediaPort {
public:
    BulkMediaDesk(DeskContext& context, std::unique_ptr<BulkMediaHooks> hooks);
    ~BulkMediaDesk();

    // The window's state for the run (empty until first wanted).
    const BulkMediaState& bulk_media() const;
    const BulkMediaState* bulk_media_if_made() const { return bulk_.get(); }
    void open_bulk_media() override;
    // The window closed (its close button): its notice goes with it.
    void close_bulk_media();
    // Where a drop onto the window goes besides Bulk Media: the show's media folder, unless the
    // Bulk Media window is open.
    std::optional<std::filesystem::path> drop_show_folder() const override;
    std::vector<std::filesystem::path> bulk_media_shown_files() const override;
    // The window's search, view and column sort, as the developer tool asks for them.
    void arrange_window(const std::string& search, const std::optional<bulk_media_window::BulkView>& view,
                        const std::optional<bulk_media_window::TableSort>& sort);
    void rescan_bulk_media() override;
    void start_bulk_import(const std::vector<std::filesystem::path>& sources,
                           const std::optional<std::filesystem::path>& show_folder) override;
    void bulk_import_upkeep();
    void draw_bulk_media_window() override;
    void bulk_folder_row();  // folder_row.cpp
    // The media "Preview" window of a Bulk Media file, while one is asked for.
    void draw_media_preview_window() override;
    void files_pick_upkeep();

private:
    BulkMediaState& state();

    DeskContext* context_;
    std::unique_ptr<BulkMediaHooks> hooks_;
    std::shared_ptr<BulkMediaState> bulk_;  // made at first use
};

}  // namespace app

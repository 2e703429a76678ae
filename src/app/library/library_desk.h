#pragma once
// The media library in the window: the show's media folder listed and measured, the Library tab
// and what its panels ask for, the Trim and Picture tabs, the media viewer and the Trim tab's
// audition, posters, and files dropped onto the window. It works on the show model; what only the
// rest of the window knows (the side panel's tab, the title tabs, Build's selection, the picture
// editors, the audio levels, the folder and tour state) it asks of LibraryHooks.
//
//     app::LibraryDesk library(context, show, bulk, std::move(hooks));
//     library.rescan_media_library();
//     library.library_upkeep();  // each frame
#include "app/app_state.h"
#include "app/desk_context.h"
#include "app/desk_hooks/library_port.h"
#include "app/library/media_library.h"
#include "app/ui/tour_anchors.h"
#include "app/ui/picture_prepare.h"
#include "show_records/live/shot_id.h"
#include "library/library_action.h"
#include "media/media_kind.h"
#include "media_viewer/viewer_action.h"
#include "show_records/source_kinds.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bulk_media_window {
struct CopyToShowResult;
}
namespace media_viewer {
class AuditionPlayer;
class MediaViewer;
}  // namespace media_viewer

namespace app {

namespace ui {
struct FileFor;
struct FileTextPreview;
struct FileViewOutcome;
struct TrimRows;
}

class BuildPort;
class BulkMediaPort;
class FileLoudness;
class MediaHost;
class MediaImport;
class StagingPort;
class TextureCache;
class TextureHost;
struct BannerPictureEntry;
struct FileTarget;
struct PictureWork;
struct StagedPicture;
struct Shot;
struct TextTarget;
struct TitleTabs;
struct TrimOutcome;
struct TrimWork;

class LibraryHooks {
public:
    virtual ~LibraryHooks() = default;
    // Another frame within that delay, while something is on its way.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // Pictures of files, decoded off the frame.
    virtual TextureCache& textures() = 0;
    // OBS's canvas, none while OBS reports no size.
    virtual std::optional<std::pair<std::uint32_t, std::uint32_t>> obs_canvas() const = 0;
    // The side panel's tab: shown, opened in front of a selected shot's properties, or closed
    // back to the Library when it is the one shown.
    virtual SideTab side_tab() const = 0;
    virtual void show_side_tab(SideTab tab) = 0;
    virtual void open_side_tab(SideTab tab) = 0;
    virtual void close_side_tab(SideTab tab) = 0;
    // The show's own media folder inside the media folder; none before a show has one.
    virtual std::optional<std::filesystem::path> show_media_folder() const = 0;
    // Windows the Library opens: Settings, the video tools, AI image generation; whether the
    // operator asked for full paths; a guided tour's anchor on the last item drawn.
    virtual void open_settings_window() = 0;
    virtual void open_video_tools() = 0;
    virtual void open_generate_image() = 0;
    virtual bool paths_revealed() const = 0;
    virtual void note_anchor(const std::string& name) = 0;
    virtual void note_anchor(const std::string& name, AnchorRect rect) = 0;
    // The open show carries a guided tour's steps.
    virtual bool show_has_tour() const = 0;
    // A guided tour made for other screens keeps the selection as its steps expect it; a
    // tutorial run's hovering drop.
    virtual bool tour_keeps_selection() const = 0;
    virtual bool tutorial_hovering_drop() const = 0;
    // The title tabs (none before they are made) and the slide show the Library's pictures go into.
    virtual const TitleTabs* title_tabs() const = 0;
    // The picture goes into the Style tab's draft when the tab waits for one (false otherwise).
    virtual bool take_style_picture(const std::filesystem::path& picture) = 0;
    virtual std::optional<TextTarget> slide_show_target() const = 0;
    virtual void add_library_slides(const std::vector<std::filesystem::path>& paths) = 0;
    virtual void toggle_library_slide(const std::filesystem::path& path) = 0;
    // Build: its desk, the staged layout groups, and the Library file a box waits for, dropped.
    virtual BuildPort& build() = 0;
    virtual const StagingPort& staging() const = 0;
    virtual void drop_library_pick() = 0;
    // The PiP editor opened on its Crop tab for the shot at (row, index), in front of the
    // Library; false when its picture items couldn't be made.
    virtual bool crop_in_pip_editor(std::size_t row, std::size_t index) = 0;
    // The show's file sounds measured once each (made at first use; none before, to read), and
    // their level trims to OBS.
    virtual FileLoudness& file_loudness() = 0;
    virtual const FileLoudness* file_loudness_if_made() const = 0;
    virtual void send_owed_levels(const std::optional<ShotId>& updated) = 0;
    virtual void send_shot_level(const Shot& shot) = 0;
};

class LibraryDesk : public LibraryPort {
public:
    LibraryDesk(DeskContext& context, ShowModel& show, BulkMediaPort& bulk, std::unique_ptr<LibraryHooks> hooks);
    ~LibraryDesk();

    // The media panels' narrow view of the window (media_host.cpp).
    std::unique_ptr<MediaHost> media_host() override;

    // ---- the media library (library_link.cpp): the show's media folder listed and measured, and
    // what the Library's panels ask for, applied in order --------------------------------------
    // The whole library on the desk; its port hands out the state the rest of the window reads.
    const MediaLibrary& media_library() const override;
    void rescan_media_library() override;
    // The Library's rows from the show folder's listing, rebuilt only when their inputs (which
    // shot uses each file, the slideshow being edited) changed; true while a slideshow is edited.
    bool refresh_library_rows();
    // The posters' textures let go, while the context they were made in is current.
    void release_posters();
    // A recording or replay OBS saved into the show's media folder: listed now and again once
    // OBS has finished writing it.
    void rescan_saved_output();
    void library_item_actions(const library_table::LibraryAction& action) override;
    void library_upkeep();
    // Files measured for loudness take their level correction (at most once a second unless a
    // measurement arrived).
    void loudness_results();
    // The media library's rescan put off until its instant (after a recording was saved).
    void deferred_rescan();
    // A Library file picked for a box waits for the box; Escape drops it.
    void pending_pick_upkeep();
    // Files dropped onto the window go to Bulk Media's import.
    void on_files_dropped(std::vector<std::string> paths);
    // A file's poster texture for the Library's lists once it is made (asking starts it).
    std::optional<PictureTexture> poster_texture(const std::filesystem::path& file, media::MediaKind kind) override;
    void set_shot_media(std::size_t row, std::size_t shot, const std::string& path) override;
    void rename_media(const std::filesystem::path& path, const std::string& name);
    void move_to_trash(const std::vector<std::filesystem::path>& paths);

    // ---- the media library changed by the rest of the window (media_library_changes.cpp) ------
    // The Library's focus moved to this file (none: let go); a rename typed for the file it
    // leaves comes back to be carried out.
    std::optional<library_table::LibraryAction> focus_library_file(const std::optional<std::filesystem::path>& file);
    // The Library lists pictures only (AI image generation opened); a file just made for the show
    // listed among its own kind and focused.
    void list_only_pictures() override;
    void show_new_file(const std::filesystem::path& file) override;
    // The ffmpeg the listings measure with; the frame's budget of picture headers to read; the
    // show's folder listed anew at the next rescan (its name index changed).
    void use_ffmpeg(const std::optional<std::string>& path);
    void start_frame_header_budget();
    void forget_listed_show_folder();
    // Files the operator added to the show's folder (the guided tour waits for one).
    void note_files_added(std::uint64_t count) override;
    // A video or sound file's details read now, and whether it can be trimmed (none: it can, or
    // that is not known yet; its check starts).
    void read_media_details(const std::filesystem::path& file) override;
    std::optional<std::string> media_trim_reason(const std::filesystem::path& file, bool sound) override;
    // The Bulk Media folder listed again (none: cleared), or its running listing ended.
    void rescan_bulk(const std::optional<std::filesystem::path>& folder) override;
    void cancel_bulk_scan();
    // A Bulk Media file gone to the Trash forgotten; its Purpose set; the day files were added
    // to the folder noted (an error: the information couldn't be saved).
    void forget_bulk_file(const std::filesystem::path& file);
    std::optional<std::string> set_bulk_purpose(const std::filesystem::path& file, const std::optional<std::string>& purpose);
    std::optional<std::string> date_bulk_files(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files,
                                               const std::string& date) override;
    // Bulk Media files copied into the show's media folder, each counted as a file added.
    bulk_media_window::CopyToShowResult copy_bulk_to_show(const std::vector<std::string>& paths);
    // Build's view of the file picked in the Library, on the Library tab's own state: its focus,
    // a name being typed, the seek slider (library/file_view.h).
    ui::FileViewOutcome library_file_view(const ui::FileFor& target, float action_height,
                                          std::optional<std::filesystem::path>& pending_removal,
                                          std::vector<library_table::LibraryAction>& events, MediaHost* media,
                                          std::optional<ui::FileTextPreview>* text_preview) override;

    // ---- the Library tab and its Trash question (library_tab.cpp) ----------------------------
    void library_tab() override;
    void draw_trash_window();
    // The card over the window while files are dragged onto it (a tutorial run's drop too).
    void file_drop_overlay();
    // The show Library's banner-shaped pictures with their thumbnails (banner_pictures.cpp).
    std::vector<BannerPictureEntry> banner_pictures() override;

    // ---- files picked in the Library (use_file.cpp) -------------------------------------------
    // A file newly focused in the Library goes to the draft waiting for it, else to the shots
    // that take a picture straight away.
    void library_focus_changed(const std::filesystem::path& focused);
    // The Library's highlight follows the selected shot's file.
    void sync_library_highlight();
    // The selected shot of this type when a picked picture may go into it now.
    const Shot* shot_for_picked_picture(const std::filesystem::path& path, show::SourceType type);
    // A picture picked in the Library for the selected lower third (and the name bands selected
    // with it), or for the backing of the selected title; false: the first took nothing.
    bool use_file_in_selected_shot(const std::filesystem::path& path);
    void use_file_in_linked_shots(const std::filesystem::path& path);
    // The name bands (row, index) that go with the Build multi-selection, `leave_out` left out.
    std::vector<std::pair<std::size_t, std::size_t>> name_bands_of_selection(const ShotId& leave_out);
    // Why the shot at (row, index) can't take a file of this kind; none when it can.
    std::optional<std::string> why_shot_refuses(std::size_t row, std::size_t shot, media::MediaKind kind) const;

    // ---- the Trim tab (trim_tab.cpp): a clip opened for the trim target, the cut or points its
    // apply makes (a real cut runs on a thread and answers in the frame), and closing it ---------
    const TrimWork* trim_work_if_made() const { return trim_.get(); }
    // The tab's next opening and header go to this shot or the draft.
    void aim_trim_at(const FileTarget& target) override;
    // The open clip follows the show's media into the show's own folder (trim_tab.cpp).
    void trim_follows_into(const std::filesystem::path& old_folder, const std::filesystem::path& new_folder,
                           const std::filesystem::path& media_root);
    void load_trim_previews(const std::filesystem::path& clip, bool out_set, bool attach_on_failure, float in, float out) override;
    // The tab's header for a shot of the show: its OBS input's latest still written as a file and
    // shown (not for pictures and lower thirds), else its file, with its in and out points.
    void trim_header_shot(std::size_t row, std::size_t shot) override;
    void trim_panel_header(const std::filesystem::path& file, float in, std::optional<float> out, bool still_used) override;
    // The latest still of an OBS input written as "live-frame-….png" among the image composites;
    // its path, or none without a still or when the write failed.
    std::optional<std::filesystem::path> write_live_frame_still(const std::string& input);
    void trim_header_picture();  // the header's live picture, when it shows one
    void request_trim(float in, bool out_set, float out);
    void apply_trim_result(const TrimOutcome& outcome);
    void trim_intake();
    void close_trim();
    void trim_tab() override;
    std::optional<bool> trim_clip_is_video() const override;
    // What the Trim tab's rows asked, after they were drawn.
    void carry_out_trim_rows(const ui::TrimRows& rows);
    void drop_trim_thumbs();  // the strip's textures, while their GL context is current

    // ---- the Picture tab (picture_tab.cpp): a picture staged for the draft or the selected shot,
    // its apply (a prepared picture composed on a thread, answered in the frame), closing it ----
    const PictureWork* picture_work_if_made() const { return picture_.get(); }
    // The picture staged in the tab; none while the tab is closed.
    const StagedPicture* staged_picture() const;
    void open_picture_tab(const std::filesystem::path& picture);
    // The staged picture's region and fill, as the tab's crop editor sets them.
    void frame_staged_picture(const show::Crop& crop, const std::optional<show::FillMode>& fill);
    // A name typed for the staged picture, renamed to when the tab next draws.
    void queue_picture_rename(const std::string& typed);
    void apply_prepared_picture(const PrepareRequest& request);
    void picture_intake();
    void close_picture_tab();
    // The staged picture's texture once the cache has it; a picture the cache refused closes the tab.
    void picture_tab_texture();
    void crop_picture_instead();
    void picture_tab() override;
    bool picture_staged() const override;
    // Its "Name:" row, and the rename typed there, applied after the row is drawn.
    void picture_name_row(StagedPicture& staged);
    void apply_queued_picture_rename();

    // ---- the media viewer (viewer_link.cpp): the transport's gestures applied, its snapshot for
    // the panels, the sound outputs it can play to, and its tick while its file is in view ------
    void media_preview(const media_viewer::ViewerAction& action);
    std::optional<media_viewer::ViewerView> viewer_view() const;
    std::vector<std::string> viewer_output_names(bool refresh);
    const media_viewer::MediaViewer* media_viewer() const { return viewer_.get(); }
    // The viewer of a file whose window closed goes.
    void drop_viewer_of(const std::filesystem::path& path);
    void viewer_upkeep();
    // The Trim tab's audition of the stretch between its handles.
    void audition_toggle();
    void stop_audition();
    bool auditioning() const;

private:
    TrimWork& trim_work();
    PictureWork& picture_work();

    DeskContext* context_;
    ShowModel* show_;
    BulkMediaPort* bulk_;
    std::unique_ptr<LibraryHooks> hooks_;
    std::shared_ptr<MediaLibrary> library_;
    std::shared_ptr<TrimWork> trim_;
    std::shared_ptr<media_viewer::MediaViewer> viewer_;
    std::shared_ptr<media_viewer::AuditionPlayer> audition_;
    std::optional<std::vector<std::string>> viewer_outputs_;  // listed on first use and when asked
    std::shared_ptr<PictureWork> picture_;
    std::shared_ptr<MediaImport> media_import_;
    std::unique_ptr<TextureHost> trim_textures_;  // made by the first strip drawn
    std::map<std::size_t, PictureTexture> trim_thumbs_;  // by frame index of the open trim
};

}  // namespace app

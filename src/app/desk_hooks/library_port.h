#pragma once
// What other desks ask of the Library desk: the show's media folder and Bulk Media listed again,
// files the window made or added noted, a file's details and trim check, the Library's actions
// and a file put into a shot, the posters and banner pictures, Build's view of the picked file,
// the Trim tab aimed and opened, the Library, Picture and Trim tabs drawn; and the media
// library's state to read.
#include "app/desk_hooks/media_library_state.h"
#include "app/ui/picture_prepare.h"
#include "library/library_action.h"
#include "media/media_kind.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class MediaHost;
struct BannerPictureEntry;
struct FileTarget;

namespace ui {
struct FileFor;
struct FileTextPreview;
struct FileViewOutcome;
}  // namespace ui

class LibraryPort {
public:
    virtual ~LibraryPort() = default;

    // The media library: its state, the show's folder and Bulk Media listed again, the Library
    // narrowed to pictures, a file just made for the show focused, files the operator added
    // counted, and the day files were added to a Bulk Media folder noted (an error: not saved).
    virtual const MediaLibraryState& media_library() const = 0;
    virtual void rescan_media_library() = 0;
    virtual void rescan_bulk(const std::optional<std::filesystem::path>& folder) = 0;
    virtual void list_only_pictures() = 0;
    virtual void show_new_file(const std::filesystem::path& file) = 0;
    virtual void note_files_added(std::uint64_t count) = 0;
    virtual std::optional<std::string> date_bulk_files(const std::filesystem::path& folder,
                                                       const std::vector<std::filesystem::path>& files,
                                                       const std::string& date) = 0;

    // A file's details read now, and why it can't be trimmed (none: it can, or not known yet).
    virtual void read_media_details(const std::filesystem::path& file) = 0;
    virtual std::optional<std::string> media_trim_reason(const std::filesystem::path& file, bool sound) = 0;
    virtual void library_item_actions(const library_table::LibraryAction& action) = 0;
    virtual void set_shot_media(std::size_t row, std::size_t shot, const std::string& path) = 0;
    virtual std::optional<PictureTexture> poster_texture(const std::filesystem::path& file, media::MediaKind kind) = 0;
    virtual std::vector<BannerPictureEntry> banner_pictures() = 0;
    // The media panels' narrow view of the window, and Build's view of the file picked in the
    // Library.
    virtual std::unique_ptr<MediaHost> media_host() = 0;
    virtual ui::FileViewOutcome library_file_view(const ui::FileFor& target, float action_height,
                                                  std::optional<std::filesystem::path>& pending_removal,
                                                  std::vector<library_table::LibraryAction>& events, MediaHost* media,
                                                  std::optional<ui::FileTextPreview>* text_preview) = 0;

    // The Trim tab: aimed at a shot or the draft, its header and previews, and whether a clip is
    // open in it (none; else whether it is a video).
    virtual void aim_trim_at(const FileTarget& target) = 0;
    virtual void trim_header_shot(std::size_t row, std::size_t shot) = 0;
    virtual void trim_panel_header(const std::filesystem::path& file, float in, std::optional<float> out,
                                   bool still_used) = 0;
    virtual void load_trim_previews(const std::filesystem::path& clip, bool out_set, bool attach_on_failure, float in,
                                    float out) = 0;
    virtual std::optional<bool> trim_clip_is_video() const = 0;
    // A picture is staged in the Picture tab.
    virtual bool picture_staged() const = 0;

    // The side panel's Library, Picture and Trim tabs.
    virtual void library_tab() = 0;
    virtual void picture_tab() = 0;
    virtual void trim_tab() = 0;
};

}  // namespace app

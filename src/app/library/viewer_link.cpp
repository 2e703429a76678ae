// The media viewer on the library's desk: the transport's gestures applied on the main thread, the
// viewer kept while its file is the Library's focused file, and the Trim tab's audition beside it.
#include "app/library/library_desk.h"

#include "app/desk_hooks/bulk_media_port.h"
#include "app/library/media_library.h"
#include "app/library/trim_work.h"
#include "library/path_keys.h"
#include "media_viewer/audition.h"
#include "media_viewer/media_viewer.h"
#include "media_viewer/viewer_numbers.h"
#include "ndi/audio_output.h"
#include "settings/app_settings.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

namespace va = media_viewer::viewer_action;

}  // namespace

namespace app {

void LibraryDesk::media_preview(const media_viewer::ViewerAction& action) {
    auto open_viewer = [&](const media_viewer::MediaOpen& open) -> media_viewer::MediaViewer& {
        if (!viewer_ || !library::same_path(viewer_->path(), open.path))
            viewer_ = std::make_shared<media_viewer::MediaViewer>(open);
        return *viewer_;
    };
    std::visit(
        [&](const auto& act) {
            using A = std::decay_t<decltype(act)>;
            if constexpr (std::is_same_v<A, va::Play>) {
                stop_audition();
                media_viewer::viewer_gain().store(media_viewer::volume_gain(context_->settings().viewer_volume_db));
                open_viewer(act.open).play(context_->settings().viewer_output_name, context_->settings().ffmpeg_path);
            } else if constexpr (std::is_same_v<A, va::Pause>) {
                if (viewer_) viewer_->pause();
            } else if constexpr (std::is_same_v<A, va::Seek>) {
                open_viewer(act.open).seek(act.to, context_->settings().viewer_output_name, context_->settings().ffmpeg_path);
            } else if constexpr (std::is_same_v<A, va::SetOutput>) {
                context_->set_viewer_output(act.name);
                // The sound goes on at the same place on the new output.
                if (viewer_ && viewer_->playing()) {
                    viewer_->pause();
                    viewer_->play(context_->settings().viewer_output_name, context_->settings().ffmpeg_path);
                }
            } else if constexpr (std::is_same_v<A, va::SetVolume>) {
                media_viewer::viewer_gain().store(media_viewer::volume_gain(act.db));
                context_->set_viewer_volume(act.db, act.save);
            }
        },
        action);
}

std::optional<media_viewer::ViewerView> LibraryDesk::viewer_view() const {
    if (!viewer_) return std::nullopt;
    return media_viewer::view_of(*viewer_);
}

std::vector<std::string> LibraryDesk::viewer_output_names(bool refresh) {
    // Listing ALSA's devices costs a walk of its configuration: once, and again when asked.
    if (refresh || !viewer_outputs_) {
        viewer_outputs_.emplace();
        if (auto listed = ndi::audio_host()->devices())
            for (const auto& device : *listed)
                if (device->supports_output()) viewer_outputs_->push_back(device->name());
    }
    return *viewer_outputs_;
}

void LibraryDesk::drop_viewer_of(const std::filesystem::path& path) {
    if (viewer_ && library::same_path(viewer_->path(), path)) viewer_.reset();
}

void LibraryDesk::viewer_upkeep() {
    if (!viewer_) return;
    // The viewer stays while its file is the one the Library shows, the open Bulk Media window's
    // selected file or the Preview window's; anything else stops it.
    const auto& focused = library_->tab.focused;
    auto shows = [&](const std::optional<std::filesystem::path>& path) {
        return path && library::same_path(*path, viewer_->path());
    };
    const auto bulk_files = bulk_->bulk_media_shown_files();
    const bool bulk_shows = std::ranges::any_of(bulk_files, [&](const std::filesystem::path& path) { return shows(path); });
    if (!shows(focused) && !bulk_shows) {
        viewer_.reset();
        return;
    }
    if (viewer_->tick()) hooks_->request_repaint_after(std::chrono::milliseconds(10));
}

void LibraryDesk::stop_audition() {
    if (audition_) audition_->stop();
}

bool LibraryDesk::auditioning() const { return audition_ && audition_->playing(); }

void LibraryDesk::audition_toggle() {
    auto& work = trim_work();
    if (!audition_) audition_ = std::make_shared<media_viewer::AuditionPlayer>();
    // The clip playing stops; the clip of the Trim tab plays.
    if (auditioning() && (!work.open || audition_->has_file(work.open->clip))) return stop_audition();
    if (!work.open || work.open->waiting) return;
    const auto& open = *work.open;
    // The viewer and the audition never play over each other.
    if (viewer_) viewer_->pause();
    media_viewer::viewer_gain().store(media_viewer::volume_gain(context_->settings().viewer_volume_db));
    if (auto failed = audition_->toggle(open.clip, open.out_set ? open.out : open.length, context_->settings().ffmpeg_path, open.in,
                                        context_->settings().viewer_output_name))
        context_->say(fmt::format("Can't listen here: {}", *failed));
}

}  // namespace app

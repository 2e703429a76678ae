// The Trim tab: a video or sound file a shot plays, cut to the part the show needs, either by in
// and out points OBS honours or by a real cut ffmpeg makes in the background.
#include "app/library/library_desk.h"
#include "app/show/show_model.h"

#include "app/library/external_editor.h"
#include "app/library/media_library.h"
#include "app/library/trim_bar.h"
#include "app/library/trim_work.h"
#include "app/show/media_gathering.h"
#include "ui/texture_host.h"
#include "app/show/live_frame_files.h"
#include "app/ui/labels.h"
#include "app/ui/texture_cache.h"
#include "app/ui/trim_rows.h"
#include "app/ui/widgets.h"
#include "library/cache_folders.h"
#include "library/ffmpeg_jobs.h"
#include "library/ffmpeg_tools.h"
#include "library/path_keys.h"
#include "media_viewer/audition.h"
#include "settings/app_settings.h"

#include <fmt/format.h>
#include <imgui.h>

#include <thread>

namespace {

namespace fs = std::filesystem;

// The frame grab takes eight frames a second: a frame further than this from a time is not the
// time's frame, which is not decoded yet.
constexpr float frame_reach = 0.25f;

// Looks the target up afresh and answers null when the draft is gone or the indices are out of
// range. The pointer leads into the show's own data, so callers copy the shot before changing it
// and don't keep the pointer across a change to the show.
const app::Shot* trim_target_shot(const app::ShowModel& show, const app::FileTarget& target) {
    if (target.kind == app::FileTarget::Kind::Draft && show.shot_draft()) return &show.shot_draft()->shot;
    if (target.kind == app::FileTarget::Kind::Shot && target.row < show.layers.size() &&
        target.shot < show.layers[target.row].shots.size())
        return &show.layers[target.row].shots[target.shot];
    return nullptr;
}

bool same_target(const app::FileTarget& a, const app::FileTarget& b) {
    // Row and shot count only for a target of kind Shot; two Draft targets are the same whatever
    // their indices hold.
    return a.kind == b.kind && (a.kind != app::FileTarget::Kind::Shot || (a.row == b.row && a.shot == b.shot));
}

// The header's live picture: as wide as the tab allows up to 240 points, in its own shape.
constexpr float header_picture_width = 240;
constexpr std::uint32_t header_picture_texels = 480;

}  // namespace

namespace app {

// Made at first use. Methods that should do nothing when no trim was ever begun test trim_ itself
// instead of calling this.
app::TrimWork& LibraryDesk::trim_work() {
    if (!trim_) trim_ = std::make_shared<app::TrimWork>();
    return *trim_;
}

// Only the target changes here; the open clip stays. load_trim_previews reads the target to find
// the shot and to judge the header, so aim first and load after.
void LibraryDesk::aim_trim_at(const app::FileTarget& target) { trim_work().target = target; }

// An open Trim tab follows its clip into the show's folder, so what it cuts or points at is the
// show's own file: the copy made now, or one that was there already. It is never copied for it.
void LibraryDesk::trim_follows_into(const fs::path& old_folder, const fs::path& new_folder, const fs::path& media_root) {
    if (!trim_ || !trim_->open) return;
    const fs::path clip = trim_->open->clip;
    if (app::remainder_under(clip, new_folder)) return;
    // The part of the path below the old folder, or failing that below the media root, is put
    // under the new folder: "music/a.mp3" in the old one becomes "music/a.mp3" in the new one. A
    // clip under neither stays where it is.
    auto rest = app::remainder_under(clip, old_folder);
    if (!rest) rest = app::remainder_under(clip, media_root);
    if (!rest) return;
    const auto target = new_folder / *rest;
    std::error_code ec;
    // previewed_clip keeps the old path on purpose: a preview still on its way names that path,
    // and trim_intake matches by it.
    if (fs::is_regular_file(target, ec)) trim_->open->clip = target;
}

// Opens a clip in the tab in a waiting state and starts a background thread to read it. The answer
// comes back through work.previews, and trim_intake fills in the length, sound and frames. The in
// and out points asked for are only noted here, since they can't be limited before the length is
// known.
void LibraryDesk::load_trim_previews(const fs::path& clip, bool out_set, bool attach_on_failure, float in, float out) {
    auto& work = trim_work();
    auto& show = *show_;
    bool video = false;
    if (const app::Shot* shot = trim_target_shot(show, work.target)) {
        // A draft whose kind isn't chosen yet is opened as sound, whatever its source type says.
        const bool draft_without_kind =
            work.target.kind == app::FileTarget::Kind::Draft && show.shot_draft() && !show.shot_draft()->kind_chosen;
        const auto kind = shot->box_wants ? *shot->box_wants : shot->source_type;
        video = !draft_without_kind && kind == show::SourceType::Video;
    }
    // This comes before any state is replaced, so without the tools the clip already open stays as
    // it was.
    if (video && !library::tools_available(context_->settings().ffmpeg_path)) {
        context_->set_status("Video trim needs ffmpeg, which isn't installed yet.", false);
        hooks_->open_video_tools();
        return;
    }
    app::OpenTrim open;
    open.clip = clip;
    open.previewed_clip = clip;
    if (const app::Shot* shot = trim_target_shot(show, work.target)) open.source_file = shot->original_source_ref;
    open.video = video;
    open.attach_on_failure = attach_on_failure;
    open.asked_in = in;
    open.asked_out_set = out_set;
    open.asked_out = out;
    // The thumbnails are keyed by frame number alone, so those of the previous clip would
    // otherwise appear as this one's.
    drop_trim_thumbs();
    work.open = std::move(open);
    // A header made for this same target just before (what its input shows now) stays.
    if (work.header && !same_target(work.header->target, work.target)) work.header.reset();
    hooks_->open_side_tab(app::SideTab::Trim);
    // The thread holds copies and a sender, nothing of the desk itself, so it can go on after the
    // tab has closed or moved to another clip.
    std::thread([clip, video, ffmpeg = context_->settings().ffmpeg_path, previews = Sender<app::TrimPreview>(work.previews)] {
        app::TrimPreview preview;
        preview.clip = clip;
        if (video) {
            preview.grab = video_thumbnails::FrameGrab::spawn(clip.string(), ffmpeg);
            preview.ok = preview.grab != nullptr;
            if (preview.grab) preview.length = preview.grab->duration();
            const bool opened = preview.ok;
            previews.send(std::move(preview));
            // The failed preview has been sent already, and trim_intake reports it; there is no
            // point in reading the sound.
            if (!opened) return;
            // Its sound after, for the waveform and where it ends: the frames need not wait.
            app::TrimPreview sound;
            sound.clip = clip;
            sound.sound_only = true;
            // If the sound can't be read, nothing is sent: the video stays open without a
            // waveform.
            if (auto wave = library::analyse_audio(clip, ffmpeg)) {
                sound.ok = true;
                sound.peaks = std::move(wave->peaks);
                sound.sound_length = wave->seconds;
                previews.send(std::move(sound));
            }
            return;
        }
        if (auto wave = library::analyse_audio(clip, ffmpeg)) {
            preview.ok = true;
            preview.peaks = std::move(wave->peaks);
            // For a sound file both lengths are the same, so the track shows no mark where the
            // audio ends.
            preview.length = preview.sound_length = wave->seconds;
        }
        previews.send(std::move(preview));
    }).detach();
}

std::optional<fs::path> LibraryDesk::write_live_frame_still(const std::string& input) {
    auto file = app::write_live_frame(show_->input_stills(), input, library::image_composites_dir());
    // The file keeps its name from one still to the next: a picture made of an earlier one is
    // decoded again.
    if (file) hooks_->textures().reload(*file);
    return file;
}

// Aims the tab at a shot of the show and makes its header. Indices out of range change nothing.
void LibraryDesk::trim_header_shot(std::size_t row, std::size_t index) {
    auto& show = *show_;
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return;
    auto& work = trim_work();
    // Set before the header is made, because trim_panel_header stamps the header with the current
    // target.
    work.target = app::FileTarget::shot_at(row, index);
    const app::Shot& shot = show.layers[row].shots[index];
    const auto kind = shot.box_wants ? *shot.box_wants : shot.source_type;
    // A picture or a lower third shows its own file; anything else shows what OBS plays now.
    if (kind != show::SourceType::Image && kind != show::SourceType::LowerThird && !shot.input_name.empty())
        if (auto still = write_live_frame_still(shot.input_name))
            return trim_panel_header(*still, shot.time_in, shot.time_out, true);
    // Reached as well when no still could be written. The original file is preferred to a cut made
    // from it, and with still_used false trim_header_picture draws nothing.
    trim_panel_header(shot.original_source_ref.value_or(shot.source_ref), shot.time_in, shot.time_out, false);
}

void LibraryDesk::trim_panel_header(const fs::path& file, float in, std::optional<float> out, bool still_used) {
    auto& work = trim_work();
    work.header = app::TrimHeader{work.target, file, in, out, still_used};
}

void LibraryDesk::trim_header_picture() {
    const auto& work = trim_work();
    // A header made for another target is not drawn, so the picture never belongs to a different
    // shot than the one being trimmed.
    if (!work.header || !work.header->still_used || !same_target(work.header->target, work.target)) return;
    const auto texture = hooks_->textures().image_texture(work.header->file, header_picture_texels);
    app::ui::record_item({"picture", "live picture", texture.has_value(), work.header->file.string(), {}, false});
    // A texture without width or height would make the height below a division by zero or an empty
    // image. A 1920 by 1080 still at 240 points wide is drawn 135 high.
    if (!texture || texture->width == 0 || texture->height == 0) return;
    const float width = std::min(header_picture_width, ImGui::GetContentRegionAvail().x);
    ImGui::Image(reinterpret_cast<ImTextureID>(texture->texture),
                 ImVec2(width, width * static_cast<float>(texture->height) / static_cast<float>(texture->width)));
}

// Takes in what the background threads sent: previews first, then finished cuts. The threads only
// send messages; the open trim is changed here and in the desk's other methods, so it needs no
// lock of its own.
void LibraryDesk::trim_intake() {
    if (!trim_) return;
    auto& work = *trim_;
    while (auto preview = work.previews->try_recv()) {
        auto& open = work.open;
        // An answer for a clip that has since been closed or replaced is dropped.
        if (!open || !library::same_path(open->previewed_clip, preview->clip)) continue;
        if (preview->sound_only) {
            // The sound follows its video's first message, so by now the clip is no longer
            // waiting. If it is, the same clip was opened again and this sound belongs to the
            // earlier load.
            if (!open->waiting) open->peaks = std::move(preview->peaks), open->sound_length = preview->sound_length;
            continue;
        }
        // When one clip was loaded twice, the first answer fills it and the second is ignored,
        // which keeps the points the operator may have moved since.
        if (!open->waiting) continue;
        if (!preview->ok) {
            const bool attach = open->attach_on_failure;
            context_->set_status(fmt::format("Couldn't {} for trim preview: {}", open->video ? "open video preview" : "decode audio",
                                   open->clip.string()),
                       false);
            // Copied because close_trim destroys the open trim that holds it. The target outlives
            // the closing, so the attach below can still use it.
            const auto clip = open->clip;
            close_trim();
            if (attach) show_->attach_file_to_shot(work.target, clip.string());
            continue;
        }
        open->waiting = false;
        open->length = preview->length;
        open->sound_length = preview->sound_length;
        open->peaks = std::move(preview->peaks);
        open->grab = std::move(preview->grab);
        // The points asked for can now be limited by the real length. In a 6 s clip, in 8 and out
        // 3 both become 6: the out point is held between the in point and the end.
        open->in = std::clamp(open->asked_in, 0.0f, open->length);
        open->out_set = open->asked_out_set;
        open->out = open->asked_out_set ? std::clamp(open->asked_out, open->in, open->length) : open->length;
    }
    while (auto outcome = work.outcomes->try_recv()) {
        work.trimming = false;
        // The outcome carries the target it was asked for with, so work.target may have changed in
        // the meantime.
        apply_trim_result(*outcome);
    }
    // While a preview, a frame grab, a cut or an audition is under way, another frame is asked for
    // within 100 ms, so the channels are read even when the operator does nothing.
    if (work.open && (work.open->waiting || (work.open->grab && work.open->grab->running())) || work.trimming ||
        auditioning())
        hooks_->request_repaint_after(std::chrono::milliseconds(100));
}

// Textures are released before their ids are forgotten. If no texture host was ever made, there is
// nothing to release.
void LibraryDesk::drop_trim_thumbs() {
    if (trim_textures_)
        for (const auto& [at, texture] : trim_thumbs_) trim_textures_->release(texture.id);
    trim_thumbs_.clear();
}

std::optional<bool> LibraryDesk::trim_clip_is_video() const {
    if (!trim_ || !trim_->open) return std::nullopt;
    return trim_->open->video;
}

// Any reference to the open trim is dead after this. The target stays, and a cut in progress is
// not stopped: its outcome still arrives in trim_intake.
void LibraryDesk::close_trim() {
    auto& work = trim_work();
    work.open.reset();  // its frame grab stops with it
    work.header.reset();
    stop_audition();
    drop_trim_thumbs();
    hooks_->close_side_tab(app::SideTab::Trim);
}

void LibraryDesk::request_trim(float in, bool out_set, float out) {
    auto& work = trim_work();
    // One cut at a time, and none before the clip's length is known.
    if (!work.open || work.open->waiting || work.trimming) return;
    const auto& open = *work.open;
    app::TrimOutcome outcome;
    outcome.target = work.target;
    outcome.clip = open.clip;
    outcome.display_name = library_->display_name(open.clip);
    outcome.out_set = out_set;
    outcome.out = out;
    outcome.in = in;
    const app::Shot* shot = trim_target_shot(*show_, work.target);
    // Without a shot, or with points that need no cut, the result is applied at once on this
    // thread. If the shot is gone, that only closes the tab.
    if (!shot || !app::trim_needs_cut(in, out_set)) {
        apply_trim_result(outcome);
        return;
    }
    work.trimming = true;
    const float length = app::trim_cut_length(in, out_set, out, open.length);
    // The shot's id and the length are copied now, since the shot and the open trim may both be
    // gone when ffmpeg runs. The lambda is mutable so the outcome can be moved into the channel.
    std::thread([outcome, id = shot->id, length, ffmpeg = context_->settings().ffmpeg_path,
                 outcomes = Sender<app::TrimOutcome>(work.outcomes)]() mutable {
        auto cut = library::trim_video(outcome.clip, id, ffmpeg, outcome.in, length);
        if (cut) outcome.cut = *cut;
        else outcome.failed = true;
        outcomes.send(std::move(outcome));
    }).detach();
}

void LibraryDesk::apply_trim_result(const app::TrimOutcome& outcome) {
    if (outcome.failed) context_->set_status("ffmpeg trim failed, using metadata trim instead", false);
    auto& show = *show_;
    const bool draft = outcome.target.kind == app::FileTarget::Kind::Draft;
    if (const app::Shot* target = trim_target_shot(show, outcome.target)) {
        // The change is made on a copy and handed back through the show's update calls. A shot in
        // the show is also passed to apply_shot_change; a draft is only stored.
        app::Shot trimmed = *target;
        app::apply_trim_outcome(trimmed, outcome, draft);
        if (draft) show.update_draft_shot(trimmed);
        else show.update_shot(outcome.target.row, outcome.target.shot, trimmed);
        const app::Shot* shot = &trimmed;
        if (!draft) show.apply_shot_change(*shot, true);
        context_->say(fmt::format("{} now plays {} from {}{}", shot->name.empty() ? outcome.display_name : shot->name,
                        fs::path(shot->source_ref).filename().string(), app::format_time(shot->time_in),
                        shot->time_out ? " to " + app::format_time(*shot->time_out) : std::string()));
    }
    // The tab closes even when the target no longer exists.
    close_trim();
}

// Each frame fills a new TrimRows from the open trim, lets trim_bar draw and change it, and gives
// it to carry_out_trim_rows, which stores the points for the next frame.
void LibraryDesk::trim_tab() {
    auto& work = trim_work();
    if (!work.open) {
        app::ui::text("No audio staged for trim.");
        return;
    }
    auto& open = *work.open;
    if (open.waiting) {
        app::ui::trim_opening_row(library_->display_name(open.clip));
        trim_header_picture();
        return;
    }
    app::ui::text(fmt::format("✂ {}", library_->display_name(open.clip)), std::nullopt, fonts::TextStyle::Body,
                  open.clip.filename().string().c_str());
    trim_header_picture();
    ImGui::BeginChild("##trim_body", ImVec2(0, 0));
    app::ui::TrimRows rows;
    rows.trimming = work.trimming;
    rows.clip_path = open.clip.string();
    rows.audio = !open.video;
    rows.length = open.length;
    rows.in = open.in;
    rows.out_set = open.out_set;
    rows.out = open.out;
    rows.playing = auditioning();
    if (rows.playing) rows.playhead = static_cast<float>(audition_->position_seconds());
    if (open.source_file && !open.source_file->empty()) {
        rows.trimmed_before = true;
        rows.untrimmed_source = *open.source_file;
    }
    app::ui::TrimTrack track;
    track.sound_length = open.sound_length;
    // A view of the open trim's own levels, not a copy, so the open trim must stay in place until
    // trim_bar returns.
    track.levels = open.peaks;
    // An audition of some other file draws no play line here.
    track.auditioning = rows.playing && audition_ && audition_->has_file(open.clip);
    if (open.video && open.grab) {
        // Asks only for frames beyond those already held. Frames are only appended, so a frame's
        // index stays valid as the key of its texture.
        for (auto& frame : open.grab->frames_since(open.frames.size())) open.frames.emplace_back(frame.at, std::move(frame.picture));
        if (!trim_textures_) trim_textures_ = app::texture_host_for_this_thread();
        // Holds a reference to the open trim, so it may be called only during this frame's
        // trim_bar.
        track.frame_at = [this, &open](float at) -> ImTextureID {
            if (open.frames.empty() || !trim_textures_) return nullptr;
            std::size_t best = 0;
            for (std::size_t f = 1; f < open.frames.size(); ++f)
                if (std::abs(open.frames[f].first - at) < std::abs(open.frames[best].first - at)) best = f;
            // If the nearest frame is at 2.5 s and 3.0 s was asked for, the gap of 0.5 is beyond
            // reach, and the tile stays dark until a closer frame arrives.
            if (!(std::abs(open.frames[best].first - at) <= frame_reach)) return nullptr;
            auto found = trim_thumbs_.find(best);
            // A texture is made the first time its frame is shown and is then reused until
            // drop_trim_thumbs.
            if (found == trim_thumbs_.end()) {
                const auto& picture = open.frames[best].second;
                void* id = trim_textures_->create(fmt::format("video-trim-thumb-{}", open.frames[best].first),
                                                  picture.width, picture.height, picture.pixels.data());
                found = trim_thumbs_.emplace(best, app::PictureTexture{id, picture.width, picture.height}).first;
            }
            return static_cast<ImTextureID>(found->second.id);
        };
    }
    app::ui::trim_bar(rows, track);
    ImGui::EndChild();
    if (track.repaint) hooks_->request_repaint_after(std::chrono::milliseconds(0));
    // Comes last because it may close or replace the open trim, which the track's levels and frame
    // callback still point into.
    carry_out_trim_rows(rows);
}

void LibraryDesk::carry_out_trim_rows(const app::ui::TrimRows& rows) {
    auto& work = trim_work();
    if (!work.open) return;
    auto& open = *work.open;
    // The in point is limited first, because the out point's lower limit is the new in point.
    open.in = std::clamp(rows.in, 0.0f, open.length);
    open.out_set = rows.out_set;
    open.out = rows.out_set ? std::clamp(rows.out, open.in, open.length) : open.length;
    if (rows.play_toggle) audition_toggle();
    if (rows.open_editor) {
        if (auto opened = app::open_in_external_editor(open.clip); !opened)
            context_->set_status(app::external_editor_failure(opened.error()), false);
    }
    if (rows.restore) {
        const std::string original = *rows.restore;
        auto& show = *show_;
        if (const app::Shot* target = trim_target_shot(show, work.target)) {
            app::Shot shot = *target;
            // Going back to the original also clears both points and the note of the original, so
            // the shot counts as never trimmed.
            shot.source_ref = original;
            shot.time_in = 0;
            shot.time_out.reset();
            shot.original_source_ref.reset();
            if (work.target.kind == app::FileTarget::Kind::Shot) {
                show.update_shot(work.target.row, work.target.shot, shot);
                show.apply_shot_change(shot, true);
            } else {
                show.update_draft_shot(std::move(shot));
            }
        }
        // This replaces the open trim, so the reference above is dead from here on; hence the
        // return before apply and cancel are looked at.
        load_trim_previews(original, false, false, 0, 0);
        if (work.target.kind == app::FileTarget::Kind::Shot) trim_header_shot(work.target.row, work.target.shot);
        return;
    }
    // Apply wins if both are asked for in one frame. It uses the limited points stored above, not
    // the raw ones from the rows.
    if (rows.apply) request_trim(open.in, open.out_set, open.out);
    else if (rows.cancel) close_trim();
}

}  // namespace app

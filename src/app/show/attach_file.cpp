// Files reaching shots: a file chosen or dropped for a shot or for the draft, and the item picked
// in the Library for a box, placed where the operator clicks next.
#include "app/show/join_card_place.h"
#include "app/show/show_model.h"
#include "app/ui/labels.h"
#include "graphics/picture_size.h"

#include <algorithm>

namespace app {

namespace {

using media::MediaKind;
using show::SourceType;

// Both tests are needed: follow_media_kind can change source_type and leave image_mode as it was,
// so a Title or Video shot may still carry SolidColor.
bool is_solid_colour(const Shot& shot) {
    return shot.source_type == SourceType::Image && shot.image_mode == show::ImageMode::SolidColor;
}

// The draft's kind follows the file's media kind unless its kind already takes that file.
void follow_media_kind(ShotDraft& draft, MediaKind kind) {
    Shot& shot = draft.shot;
    const auto type = shot.source_type;
    switch (kind) {
        case MediaKind::Audio:
            // An Audio draft set to a live capture is switched to File as well, since a capture
            // has no place for a path.
            if (type != SourceType::Audio || shot.audio_capture_mode != show::AudioCaptureMode::File) {
                shot.source_type = SourceType::Audio;
                shot.audio_capture_mode = show::AudioCaptureMode::File;
            }
            break;
        case MediaKind::Picture:
            // Slide shows and lower thirds take pictures themselves, so they keep their kind; an
            // Image draft keeps its image mode too.
            if (type != SourceType::Image && type != SourceType::SlideShow && type != SourceType::LowerThird) {
                shot.source_type = SourceType::Image;
                shot.image_mode = show::ImageMode::File;
            }
            break;
        case MediaKind::Text:
            if (type != SourceType::Title && type != SourceType::ScrollText && type != SourceType::LowerThird)
                shot.source_type = SourceType::Title;
            break;
        case MediaKind::Video:
            shot.source_type = SourceType::Video;
            break;
    }
    draft.kind_chosen = true;
}

}  // namespace

std::string ShowServices::media_display_name(const std::string& path) { return name_from_file_stem(path); }

// False means that no shot was found or that the words went to the text tab. Otherwise the answer
// is that of follow_return_to_looks, even when a solid color took nothing, so it does not tell
// whether the file was attached.
bool ShowModel::attach_file_to_shot(FileTarget target, const std::string& path) {
    Shot* shot = nullptr;
    if (target.kind == FileTarget::Kind::Draft && shot_draft_) {
        shot = &shot_draft_->shot;
    } else if (target.kind == FileTarget::Kind::Shot && target.row < layers.size() &&
               target.shot < layers[target.row].shots.size()) {
        // The bounds are checked on the read-only layers first; edit_layers() is called only for a
        // shot that exists.
        shot = &edit_layers()[target.row].shots[target.shot];
    }
    if (!shot) return false;

    const auto kind = media::media_kind_of(path);
    if (kind == MediaKind::Text) {
        services_->load_words_into_text_tab(path);
        return false;
    }
    if (is_solid_colour(*shot)) {
        status("That shot is a solid color, so a picture has nothing to attach to. Switch it to Picture in "
               "Properties first.");
    } else {
        const auto name = services_->media_display_name(path);
        shot->source_ref = path;
        if (target.kind == FileTarget::Kind::Shot) {
            shot->name = name;  // the caller pushes the shot
        } else {
            // A name the draft already has is kept, while an existing shot is renamed after each
            // file it takes. A file of no known media kind makes the draft a Video.
            if (shot->name.empty()) shot->name = name;
            follow_media_kind(*shot_draft_, kind.value_or(MediaKind::Video));
        }
    }
    return services_->follow_return_to_looks();
}

// A target_kind of 1 means the existing shot at (row, index); any other value starts a new slot on
// the row and fills the draft.
void ShowModel::place_pending_pick(std::size_t row, std::uint8_t target_kind, std::size_t index) {
    if (!pending_pick_) return;
    // The pick is taken out before anything else runs, so one click uses it up, even a click on a
    // place that no longer exists.
    const PendingPick pick = std::move(*pending_pick_);
    pending_pick_.reset();
    services_->sync_library_selection(pick.path);

    if (target_kind == 1) {
        if (row >= layers.size() || index >= layers[row].shots.size()) return;
        if (layers[row].shots[index].box_label) {
            box_pick_pending_ = true;
            services_->assign_box_content(row, index, pick.path);
            box_pick_pending_ = false;  // a file the box refused leaves no pick behind
        } else
            services_->set_shot_media(row, index, pick.path);
        return;
    }

    services_->add_sound_or_badge_slot(row);
    // The kind has to be set here too: attach_file_to_shot returns early for words, before it
    // would reach the draft's kind.
    if (shot_draft_) follow_media_kind(*shot_draft_, pick.kind);
    attach_file_to_shot(FileTarget::draft(), pick.path);

    if (std::filesystem::path(pick.path).filename() != "Join card.png" || !shot_draft_) return;
    // When the picture's size can't be read, the draft keeps the placement it has.
    if (const auto size = picture_check::picture_size(pick.path))
        shot_draft_->shot.placement = join_card_placement(obs_->canvas_size(), *size);
}

}  // namespace app

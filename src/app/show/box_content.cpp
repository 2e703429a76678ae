/*
 * Decides what a shot in a layout may take and carries out the filling. box_content_refusal holds
 * the rules as texts for the operator, and assign_box_content uses them to explain why sound or
 * words were turned away. Shots made here follow one path: a fresh id, input names, creation in
 * OBS, then the move into the model, and last the change mark and a status line. Anything still
 * needed from a new shot is copied out before that move.
 */
#include "app/show/box_content.h"

#include "app/show/group_building.h"
#include "show_records/live/shot_names.h"
#include "app/ui/labels.h"
#include "base/saturating.h"
#include "base/unicode_text.h"
#include "show_records/box_math.h"

#include <algorithm>

namespace app {

std::optional<std::string> box_content_refusal(std::span<const Layer> layers, std::size_t row, std::size_t index,
                                               media::MediaKind kind) {
    using media::MediaKind;
    using K = show::SourceType;
    if (row >= layers.size() || index >= layers[row].shots.size()) return std::nullopt;
    const Shot& shot = layers[row].shots[index];
    // The order of the tests matters: a place kept for a camera or a guest refuses every file,
    // then a labelled box takes pictures and videos whatever its source type, and only other shots
    // are judged by their own kind.
    if (shot.box_wants) {
        if (*shot.box_wants == K::Camera) return "A camera's place: choose its camera in Properties.";
        return "A guest's place: a guest admitted in Show goes here.";
    }
    if (shot.box_label) {
        if (kind == MediaKind::Audio) return "A box is for a picture: sound goes in the cue's AUDIO.";
        if (kind == MediaKind::Text) return "Words go in a title: + ADD \u203a Title.";
        return std::nullopt;
    }
    switch (kind) {
        case MediaKind::Video:
            if (shot.source_type == K::Video) return std::nullopt;
            return "Only a video shot can take a video.";
        case MediaKind::Audio:
            if (shot.source_type != K::Audio) return "Only a sound shot can take a sound file.";
            if (shot.audio_capture_mode != show::AudioCaptureMode::File)
                return "A live input (mic or system sound), not a file.";
            return std::nullopt;
        case MediaKind::Picture:
            if (shot.source_type == K::Image) {
                if (shot.image_mode == show::ImageMode::SolidColor)
                    return "A solid colour has no picture. Switch it to Picture first.";
                // Slides held by an Image shot make it a slide show for this rule, whatever its
                // image mode.
                if (!shot.slideshow.slides.empty()) return "A slide show: add pictures in its Slides tab.";
                return std::nullopt;
            }
            if (shot.source_type == K::LowerThird) return std::nullopt;
            return "Only a picture shot can take a picture.";
        case MediaKind::Text:
            if (shot.source_type == K::Title || shot.source_type == K::ScrollText || shot.source_type == K::LowerThird)
                return std::nullopt;
            return "Only a title, scrolling text or a lower third can take words.";
    }
    return std::nullopt;
}

void assign_box_content(ShowModel& model, std::optional<ShotId> focused, std::size_t row, std::size_t index,
                        const std::filesystem::path& path) {
    if (!model.shot_id_at(row, index)) return;
    // A copy, because the steps below replace or remove the shot in the model while its id,
    // placement and label are still needed.
    const Shot old = model.layers[row].shots[index];
    const std::string box = old.box_label.value_or(std::string());
    const std::string display = model.services().media_display_name(path.string());
    const auto kind = media::media_kind_of(path);
    if (!kind) return;

    // Sound and words end here, and a file of no known kind ended above, so box_pick_done is
    // reached only after a picture or a video went in.
    if (*kind == media::MediaKind::Audio || *kind == media::MediaKind::Text) {
        if (auto refusal = box_content_refusal(model.layers, row, index, *kind)) model.services().set_status(*refusal, false);
        return;
    }
    if (*kind == media::MediaKind::Picture) {
        Shot shot = old;
        // Without its label the shot stops counting as an empty box, and box_content_refusal
        // judges it by its source type from then on.
        shot.box_label.reset();
        shot.name.clear();
        model.update_shot(row, index, std::move(shot));
        model.services().set_shot_media(row, index, path.string());
        model.count_part_refilled();  // a picture: the box's own shot now shows it
    } else {
        Shot video = Shot::make(model.unique_shot_name(display), show::SourceType::Video, path.string());
        // The old shot is still in the model while the ids are gathered, because it is removed
        // only after the video has taken over its place.
        const auto taken = model.all_shot_ids();
        video.id = shot::fresh_id(taken);
        video.placement = old.placement;
        video.custom_stack = old.custom_stack;
        video.custom_order = old.custom_order;
        video.refresh_input_names();
        model.obs().create_shot(model.shot_for_obs(video), std::nullopt);
        // The id is needed for the bands, the group parts and the selection after `video` has been
        // moved away.
        const auto id = video.id;
        model.point_bands_at(old.id, id);
        model.count_part_filled(video);
        model.add_shot(row, std::move(video));
        model.point_group_parts_at(old.id, id);
        // The old shot is looked up by id again, since adding the video may have changed
        // positions; `row` and `index` are not relied on here.
        if (auto at = model.find_shot(old.id)) model.remove_shot(at->first, at->second);
        model.mark_changed();
        // A pinned group is staged first of all; the focused one is staged only when no group is
        // pinned and no plain shot is selected.
        if (model.pinned_group())
            model.services().stage_layout_group(*model.pinned_group());
        else if (!plain_shot_selected(model) && focused)
            model.services().stage_layout_group(*focused);
        if (auto at = model.find_shot(id)) model.select_shot(at->first, at->second);
    }
    model.services().box_pick_done();
    model.services().set_status(box + " now shows " + display + ".", false);
}

// A shot has at most one band made this way: when some shot already names it in band_of, that band
// is selected and nothing is created.
void add_part_with_shot(ShowModel& model, std::size_t row, std::size_t index, const std::optional<BandLook>& look) {
    if (!model.shot_id_at(row, index)) return;
    // Copied before ensure_custom_layers, which may change the rows; from there on the code works
    // from the copy and never indexes by `row` and `index` again.
    const Shot person = model.layers[row].shots[index];
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        for (std::size_t i = 0; i < model.layers[r].shots.size(); ++i)
            if (model.layers[r].shots[i].band_of == person.id) {
                model.select_shot(r, i);
                return;
            }

    model.ensure_custom_layers();
    const auto target = model.first_unfilled_row_layer();
    if (!target) {
        model.services().set_status(
            "A group holds up to " + std::to_string(max_group_parts) + " parts of its own. Remove one first.", false);
        return;
    }

    const std::array<float, 4> band_box = look ? look->band : show::default_band_area;
    const auto rect = show::band_under(model.shot_visible_rect(person), band_box);
    const show::Placement placement = show::Placement::Custom{rect.x, rect.y, rect.w, rect.h};

    std::string words;
    if (person.box_label)
        words = *person.box_label;
    else if (person.source_type == show::SourceType::Video || person.source_type == show::SourceType::Image ||
             person.source_type == show::SourceType::SlideShow)
        words = "Name";
    else
        words = person.name;
    std::filesystem::path picture;
    // With an error code the check for the saved picture can't throw; a path that can't be read
    // just falls back to the standard lower third picture.
    std::error_code error;
    if (look && !look->picture.empty() && std::filesystem::exists(look->picture, error))
        picture = look->picture;
    else
        picture = model.services().lower_third_picture_path();

    Shot band = Shot::make(model.unique_shot_name(person.name + " name"), show::SourceType::LowerThird, picture.string());
    const auto taken = model.all_shot_ids();
    band.id = shot::fresh_id(taken);
    band.lower_third_text = words;
    band.placement = placement;
    band.refresh_input_names(placement);
    const float canvas_h = model.obs().canvas_size().height;
    // Half the band's height in pixels, held between 12 and 96: a band 0.1 high on a 1080 canvas
    // gets 54.
    band.title_style.font_size = saturating::round_clamped<std::uint32_t>(
        static_cast<double>(rect.h) * canvas_h * 0.5, 12, 96);
    band.band_of = person.id;
    band.banner_band = band_box;
    // A given look replaces the whole text style, including the font size worked out above, so
    // that size counts only without a look.
    if (look) band.title_style = look->style;
    if (look && look->banner) band.banner = *look->banner;

    model.obs().create_shot(model.shot_for_obs(band), std::nullopt);
    const auto id = band.id;
    model.add_shot(*target, std::move(band));
    model.set_group_part_shot(*target, id);
    model.stage_once_created(id);
    // Relies on add_shot having put the band last in its row.
    model.select_shot(*target, model.layers[*target].shots.size() - 1);
    model.mark_changed();
    model.services().set_status(person.name + "'s name: its words and look in Properties. It moves with it.", false);
}

// A missing row, or text that is blank once trimmed, adds nothing and gives no message.
void add_placeholder_title(ShowModel& model, std::size_t row, const std::string& text) {
    if (row >= model.layers.size()) return;
    const auto words = std::string(unicode_text::trim(text));
    if (words.empty()) return;
    Shot title = Shot::make(words, show::SourceType::Title, words);
    const auto taken = model.all_shot_ids();
    title.id = shot::fresh_id(taken);
    title.is_placeholder = true;
    // The row's default placement is set before refresh_input_names and the creation in OBS, so
    // both work with the final placement.
    if (model.layers[row].default_placement) title.placement = *model.layers[row].default_placement;
    title.refresh_input_names();
    model.obs().create_shot(model.shot_for_obs(title), std::nullopt);
    const auto name = title.name;
    model.count_title_added();
    model.add_shot(row, std::move(title));
    model.mark_changed();
    model.services().set_status(
        "Placeholder added to " + std::string(model.layers[row].name_text()) + ": " + name, false);
}

// Places waiting for a camera or a guest are left out, because no file can fill them.
bool is_empty_layout_box(const Shot& shot) { return shot.box_label && !shot.box_wants; }

}  // namespace app

/*
 * Makes live shots, turns them into their file form, finds them by identifier or position and
 * words their names for lists. Saving copies the settings part of a shot and then rewrites its
 * media paths through a Storer. find_shot and shot_at are inverses as long as the rows don't
 * change between the two calls, which is how identifiers and stored positions are exchanged.
 */
#include "show_records/live/layers.h"

#include "show_records/live/row_groups.h"
#include "show_records/live/shot_names.h"
#include "base/unicode_text.h"
#include "json/json.h"
#include "platform/paths.h"
#include "show_records/media_refs.h"

#include <fmt/format.h>

namespace app {

namespace {

std::string_view kind_label(show::SourceType type) {
    using show::SourceType;
    switch (type) {
        case SourceType::Video: return "Video";
        case SourceType::Image: return "Image/Color";
        case SourceType::Audio: return "Audio";
        case SourceType::Camera: return "Camera";
        case SourceType::ScreenCapture: return "Screen Capture";
        case SourceType::NdiSource: return "NDI Source";
        case SourceType::Title: return "Text/Title";
        case SourceType::ScrollText: return "Scrolling Text";
        case SourceType::SlideShow: return "Slide Show";
        case SourceType::LowerThird: return "Lower Third";
        case SourceType::BrowserSource: return "Guest / Web Page";
    }
    // Reached only by a value that matches none of the cases.
    return "Shot";
}

bool is_text_kind(show::SourceType type) {
    return type == show::SourceType::Title || type == show::SourceType::ScrollText ||
           type == show::SourceType::LowerThird;
}

}  // namespace


Shot Shot::make(std::string name, show::SourceType kind, std::string source_ref) {
    Shot shot;
    shot.name = std::move(name);
    shot.source_type = kind;
    shot.source_ref = std::move(source_ref);
    // A new shot's lower third hides never; the file form's own default applies to files only.
    shot.lower_third_hide_after_secs = 0.0f;
    shot.fill_mode = show::FillMode::SolidColor{{0, 0, 0}};
    // Both input names are built from the identifier and the name, so they come after the name is
    // set. They are plain copies: a later change of name does not reach them by itself.
    shot.input_name = shot::input_name(shot.id, shot.name);
    shot.background_input_name = shot::background_input_name(shot.id, shot.name);
    return shot;
}

show::ShotSpec Shot::to_spec(const std::optional<std::filesystem::path>& base) const {
    // Prepares a Storer for this one shot; when saving many, make one and pass it to the other
    // overload.
    return to_spec(show::media_refs::Storer(paths::app_cache_dir(), base));
}

show::ShotSpec Shot::to_spec(const show::media_refs::Storer& store) const {
    show::ShotSpec spec;
    // Assigns only the ShotSettings part, so the identifier, OBS items and other runtime fields
    // stay out of the file form.
    static_cast<show::ShotSettings&>(spec) = *this;
    // For other kinds source_ref may not be a path at all (a title keeps its words there), so it
    // stays as copied.
    if (show::media_refs::holds_media_file(source_type, audio_capture_mode)) spec.source_ref = store(source_ref);
    if (original_source_ref) spec.original_source_ref = store(*original_source_ref);
    // Rewrites the paths in the copy; the live shot keeps its own.
    for (auto& slide : spec.slideshow.slides) slide.path = store(slide.path);
    return spec;
}

std::optional<show::ShotRef> find_shot(std::span<const Layer> layers, const ShotId& id) {
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t index = 0; index < layers[row].shots.size(); ++index)
            if (layers[row].shots[index].id == id) return show::ShotRef{row, index};
    return std::nullopt;
}

// Checks both numbers, so a position from a file or from before an edit gives null when it lies
// outside the rows. The pointer goes into the row's own vector: adding or removing shots there can
// invalidate it, so don't keep it.
const Shot* shot_at(std::span<const Layer> layers, show::ShotRef ref) {
    if (ref.row >= layers.size()) return nullptr;
    const auto& shots = layers[ref.row].shots;
    if (ref.index >= shots.size()) return nullptr;
    return &shots[ref.index];
}

namespace {

// A text shot's own words, cut to 28 characters, when it has any.
std::optional<std::string> words_for_name(const Shot& shot) {
    if (!is_text_kind(shot.source_type)) return std::nullopt;
    // A lower third's words are its own field: its source is the band's picture.
    const auto text =
        unicode_text::trim(shot.source_type == show::SourceType::LowerThird ? shot.lower_third_text : shot.source_ref);
    if (text.empty()) return std::nullopt;
    // Counts and cuts by character, not by byte, so a multi-byte character is never split. Text of
    // exactly 28 characters is returned whole; 29 become the first 28 and an ellipsis.
    const auto chars = unicode_text::utf8_chars(text);
    if (chars.size() <= 28) return std::string(text);
    std::string cut;
    for (std::size_t i = 0; i < 28; ++i) cut += chars[i];
    return cut + "…";
}

}  // namespace

// `position` counts from 0, so an unnamed camera at position 2 is "Camera 3". A name of blanks
// only counts as no name.
std::string Shot::display_name(std::size_t position) const {
    if (!unicode_text::is_blank(name)) return name;
    if (auto words = words_for_name(*this)) return *words;
    return fmt::format("{} {}", kind_label(source_type), position + 1);
}

std::string Shot::display_name() const {
    if (!unicode_text::is_blank(name)) return name;
    if (auto words = words_for_name(*this)) return *words;
    return std::string(kind_label(source_type));
}

std::string Shot::geometry_key() const {
    return fmt::format("{}|{}|{}|{}|{}", json::to_compact(placement), json::to_compact(crop), json::to_compact(mask),
                       json::to_compact(mask_fit), opacity);
}

// The match is exact, including case. The "Overlays" group is not one of the four and gives false.
bool Layer::is_special_show_layer() const {
    if (!group) return false;
    const std::string& g = *group;
    return g == row_groups::show_title || g == row_groups::show_custom || g == row_groups::show_background ||
           g == row_groups::show_lower_third;
}

}  // namespace app

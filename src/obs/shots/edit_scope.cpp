/*
 * Classifies an edit by elimination: what the narrow edits cover is copied from the sent shot onto
 * a copy of the edited one, and a difference still left calls for the whole push.
 */
#include "obs/shots/edit_scope.h"

namespace obs {
namespace {

using show::SourceType;

// Must list the same fields as same_look, as copy_words must match same_words: one copied but not
// compared would change with no flag set.
void copy_look(const ObsShot& from, ObsShot& to) {
    to.placement = from.placement;
    to.crop = from.crop;
    to.crop_fractions = from.crop_fractions;
    to.zoom = from.zoom;
    to.screen_zoom = from.screen_zoom;
}

bool same_look(const ObsShot& a, const ObsShot& b) {
    return a.placement == b.placement && a.crop == b.crop && a.crop_fractions == b.crop_fractions && a.zoom == b.zoom &&
           a.screen_zoom == b.screen_zoom;
}

bool has_words(SourceType type) { return type == SourceType::Title || type == SourceType::LowerThird; }

void copy_words(const ObsShot& from, ObsShot& to) {
    to.title_style = from.title_style;
    to.source_ref = from.source_ref;  // a title's text; a lower third's band picture
    to.lower_third_text = from.lower_third_text;
}

bool same_words(const ObsShot& a, const ObsShot& b) {
    return a.title_style == b.title_style && a.source_ref == b.source_ref && a.lower_third_text == b.lower_third_text;
}

}  // namespace

EditScope edit_scope(const ObsShot& sent, const ObsShot& now) {
    ObsShot rest = now;
    rest.item_a = sent.item_a;
    rest.item_b = sent.item_b;
    rest.second_item_a = sent.second_item_a;
    rest.second_item_b = sent.second_item_b;
    copy_look(sent, rest);
    // Only a title or lower third that keeps its type can have a words edit; for a video, a new
    // source_ref stays in the comparison and makes the edit everything.
    const bool words_kind = has_words(now.source_type) && sent.source_type == now.source_type;
    if (words_kind) copy_words(sent, rest);
    if (!(rest == sent)) return {true, true, true};
    return {false, !same_look(sent, now), words_kind && !same_words(sent, now)};
}

}  // namespace obs

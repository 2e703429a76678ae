/*
 * Edits a copy of one shot's slideshow and puts it back into the show model only through
 * `apply_slideshow_edit`. `open_slides_editor` fills the copy, `apply_slide_actions` and
 * `toggle_slide` change it, and `slides_changed` compares it with the shot. The target is looked
 * up again through `slide_target_shot` on each use, because its row or place can be gone by then.
 * Edits that can shorten the pass bring the preview position back inside it.
 */
#include "app/ui/slide_editor.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app {

std::vector<show::SlideShow> named_slide_shows(const ShowModel& model) {
    std::vector<show::SlideShow> named;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            if (shot.source_type != show::SourceType::SlideShow || unicode_text::trim(shot.slideshow.name).empty()) continue;
            // Trimming only decides whether a name is empty; duplicates are compared exactly. The
            // first shot in layer order supplies the slides for its name, while "Intro" and
            // "intro" both stay.
            if (std::none_of(named.begin(), named.end(), [&](const show::SlideShow& s) { return s.name == shot.slideshow.name; }))
                named.push_back(shot.slideshow);
        }
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values,
    // which plain `char` bytes outside ASCII can have.
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // Stable, so names that differ only in case keep their layer order.
    std::stable_sort(named.begin(), named.end(),
                     [&](const show::SlideShow& a, const show::SlideShow& b) { return lower(a.name) < lower(b.name); });
    return named;
}

// The pointer leads into the model, so it must not be held across a change to the layers or the
// draft.
const Shot* slide_target_shot(const ShowModel& model, const SlideTarget& target) {
    if (target.kind == SlideTarget::Kind::Draft) return model.shot_draft() ? &model.shot_draft()->shot : nullptr;
    if (target.row >= model.layers.size() || target.shot >= model.layers[target.row].shots.size()) return nullptr;
    return &model.layers[target.row].shots[target.shot];
}

void open_slides_editor(SlideEditor& editor, ShowModel& model, const SlideTarget& target) {
    const Shot* shot = slide_target_shot(model, target);
    // A gone shot leaves the editor as it was, with its earlier target and copy.
    if (!shot) return;
    editor.target = target;
    editor.working = shot->slideshow;
    editor.position = 0;
}

bool slides_changed(const SlideEditor& editor, ShowModel& model) {
    if (!editor.target) return false;
    const Shot* shot = slide_target_shot(model, *editor.target);
    // A gone shot in a layer counts as unchanged; only a gone draft counts as changed.
    if (!shot) return editor.target->kind == SlideTarget::Kind::Draft;
    return !(shot->slideshow == editor.working);
}

bool slides_live(const SlideEditor& editor, const ShowModel& model, bool tour_loaded, bool tour_current_screens) {
    if (!editor.target) return false;
    if (tour_loaded && !tour_current_screens) return false;
    if (editor.target->kind == SlideTarget::Kind::Draft) return true;
    const auto& t = *editor.target;
    if (t.row >= model.layers.size() || t.shot >= model.layers[t.row].shots.size()) return true;
    return !model.program().holds(model.layers[t.row].shots[t.shot].id);
}

void apply_slide_actions(SlideEditor& editor, const SlideActions& actions) {
    auto& slides = editor.working;
    if (actions.move) {
        move_slide(slides, actions.move->first, actions.move->second);
        // The preview follows the moved slide to its new start.
        editor.position = start_of_slide(slides, std::min(actions.move->second, slides.slides.size()));
    }
    // An index past the end is ignored. The removal runs after the move, so it refers to the list
    // as the move left it.
    if (actions.remove && *actions.remove < slides.slides.size()) {
        slides.slides.erase(slides.slides.begin() + static_cast<std::ptrdiff_t>(*actions.remove));
        editor.position = std::min(editor.position, pass_secs(slides));
    }
    if (actions.select) editor.position = start_of_slide(slides, std::min(*actions.select, slides.slides.size()));
    // Must come before the clamp, because `std::clamp` hands NaN back unchanged.
    if (!std::isfinite(editor.position)) editor.position = 0;
    editor.position = std::clamp(editor.position, 0.0f, pass_secs(slides));
}

bool toggle_slide(SlideEditor& editor, const std::string& path, float secs) {
    auto& list = editor.working.slides;
    // A slide is recognised by its path alone. If the path is listed twice, only the first entry
    // goes.
    const auto found = std::find_if(list.begin(), list.end(), [&](const show::Slide& s) { return s.path == path; });
    if (found != list.end()) {
        list.erase(found);
        editor.position = std::clamp(editor.position, 0.0f, pass_secs(editor.working));
        return false;
    }
    list.push_back({path, secs});
    return true;
}

void apply_slideshow_edit(ShowModel& model, const show::SlideShow& slides, const SlideTarget& target,
                          const std::function<void(const ShotId&)>& forget_running) {
    const Shot* shot = slide_target_shot(model, target);
    if (!shot) return;
    // A copy, so the shot keeps its other settings and the pointer isn't needed once the model is
    // updated.
    Shot edited = *shot;
    edited.slideshow = slides;
    edited.source_ref = slides.slides.empty() ? std::string() : slides.slides.front().path;
    // A draft ends here: no running state is forgotten and nothing is pushed.
    if (target.kind == SlideTarget::Kind::Draft) {
        model.update_draft_shot(std::move(edited));
        return;
    }
    model.update_shot(target.row, target.shot, edited);
    if (forget_running) forget_running(edited.id);
    // The push is only for an edit that `route_on_air_edit` didn't take. Both come after the model
    // holds the new shot.
    if (!model.route_on_air_edit(edited)) model.push_shot(edited);
}

}  // namespace app

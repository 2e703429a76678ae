/*
 * Enforces the size limits of a show document once it is in memory. The name cutters all go
 * through cut_text and add up how many names they shortened, while too_many_shots only counts and
 * leaves the document alone.
 */
#include "show_records/text_limits.h"

#include "base/unicode_text.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

namespace show {

bool cut_text(std::string& text, std::size_t longest) {
    if (text.size() <= longest) return false;
    // The head can be shorter than `longest`, since a character straddling the limit is dropped
    // whole.
    text.resize(unicode_text::head(text, longest).size());
    return true;
}

namespace {

std::size_t cut_name(std::string& name) { return cut_text(name, longest_name) ? 1 : 0; }
// An absent name counts as 0; a present one goes to the overload above.
std::size_t cut_name(std::optional<std::string>& name) { return name ? cut_name(*name) : 0; }

std::size_t cut_shot_names(ShotSpec& shot) {
    std::size_t cut = cut_name(shot.name) + cut_name(shot.box_label) + cut_name(shot.slideshow.name);
    for (auto& view : shot.ptz_names) cut += cut_name(view);
    return cut;
}

// Shared by the document's own cues and those of each rundown.
std::size_t cut_cue_names(std::vector<CueSpec>& cues) {
    std::size_t cut = 0;
    for (auto& cue : cues) cut += cut_name(cue.name);
    return cut;
}

}  // namespace

std::size_t cut_long_names(ProjectFile& document) {
    std::size_t cut = 0;
    for (auto& layer : document.layers) {
        cut += cut_name(layer.name);
        for (auto& shot : layer.shots) cut += cut_shot_names(shot);
    }
    for (auto& group : document.layout_shots) cut += cut_name(group.name);
    cut += cut_cue_names(document.cues);
    for (auto& rundown : document.cue_lists) cut += cut_name(rundown.name) + cut_cue_names(rundown.cues);
    return cut;
}

std::optional<std::string> too_many_shots(const ProjectFile& document) {
    std::size_t shots = 0;
    for (const auto& layer : document.layers) shots += layer.shots.size();
    // Exactly `most_shots` still opens; one more is refused.
    if (shots <= most_shots) return std::nullopt;
    return fmt::format("it holds {} shots, and a show holds at most {}", shots, most_shots);
}

std::string texts_cut_note(std::string_view where) {
    // Shifting by 20 turns bytes into whole megabytes: 1048576 gives 1.
    return fmt::format("Texts in {} that were too long were cut: names to {} bytes, other texts to {} MB.", where,
                       longest_name, longest_text >> 20);
}

}  // namespace show

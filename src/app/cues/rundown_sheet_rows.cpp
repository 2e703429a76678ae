#include "app/cues/rundown_sheet_rows.h"

#include "app/show/box_content.h"
#include "app/show/group_staging.h"
#include "base/unicode_text.h"

#include <algorithm>

namespace app {

namespace {

bool is_sound(const Layer& layer, const Shot& shot) {
    return layer.audio || shot.source_type == show::SourceType::Audio;
}

// A sound line is "Mic" for a camera with its microphone paired or a microphone capture.
const char* sound_label(const Shot& shot) {
    const bool mic = (shot.source_type == show::SourceType::Camera && shot.mic_device) ||
                     (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::MicInput);
    return mic ? "Mic" : "Sound";
}

// A name band and its backing picture print as the caption of the person they follow.
bool is_band(const ShowModel& model, std::size_t row, const Shot& shot) {
    if (shot.band_of) return true;
    const auto played = model.layer_layout_part(row);
    return played && played->name_band;
}

// Titles and lower thirds are named on the sheet by the words they show.
std::string sheet_name(const Shot& shot, std::size_t index) {
    using K = show::SourceType;
    if (shot.source_type == K::Title || shot.source_type == K::LowerThird) {
        const auto words = unicode_text::trim(shot.source_type == K::LowerThird ? shot.lower_third_text : shot.source_ref);
        if (!words.empty()) return std::string(words);
    }
    return shot.display_name(index);
}

}  // namespace

SheetCueRows sheet_cue_rows(const ShowModel& model, const Cue& cue) {
    struct Line {
        rundown_sheet::SheetRow row;
        std::size_t layer = 0;
        bool sound = false;
    };
    std::vector<Line> lines;
    // One line per shot, placed at `layer` among the cue's lines: a picture says what its box is
    // and what it holds, as the layout card's tile does, or what it still waits for.
    const auto add_shot = [&](std::size_t row, std::size_t index, std::size_t layer) {
        const Layer& held = model.layers[row];
        const Shot& shot = held.shots[index];
        if (held.badge || is_band(model, row, shot)) return;
        if (is_sound(held, shot)) {
            lines.push_back({{sound_label(shot), shot.display_name(index), shot.is_placeholder}, layer, true});
            return;
        }
        const auto caption = part_caption(model, shot, sheet_name(shot, index));
        const bool unfilled = caption.placeholder || is_empty_layout_box(shot) || shot.is_placeholder;
        lines.push_back({{caption.title, caption.detail, unfilled}, layer, false});
    };
    for (const auto& pick : cue.picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            if (const auto at = model.find_shot(pick.id)) add_shot(at->first, at->second, at->first);
        } else if (const LayoutGroup* group = model.group_by_id(pick.id)) {
            // Live guests are put up live: the sheet has nothing of theirs to list.
            if (model.layer_tag(group->layer) == "Live") continue;
            for (const auto& part : layout_group_picks(model, *group)) {
                if (!part.shot) continue;
                if (const auto at = model.find_shot(*part.shot)) add_shot(at->first, at->second, group->layer);
            }
        }
    }
    // A song that runs on from this cue plays too.
    for (const auto& run : cue.runs) {
        const auto at = model.find_shot(run.shot);
        if (!at) continue;
        const Shot& shot = model.layers[at->first].shots[at->second];
        lines.push_back({{sound_label(shot), shot.display_name(at->second), shot.is_placeholder}, at->first, true});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.layer < b.layer; });
    SheetCueRows rows;
    for (auto& line : lines) (line.sound ? rows.sounds : rows.pictures).push_back(std::move(line.row));
    return rows;
}

}  // namespace app

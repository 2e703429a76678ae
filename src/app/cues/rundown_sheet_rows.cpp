#include "app/cues/rundown_sheet_rows.h"

#include "app/pictures/properties_tabs.h"

#include <algorithm>

namespace app {

namespace {

bool is_sound(const Layer& layer, const Shot& shot) {
    return layer.audio || shot.source_type == show::SourceType::Audio;
}

}  // namespace

SheetCueRows sheet_cue_rows(const ShowModel& model, const Cue& cue) {
    struct Line {
        rundown_sheet::SheetRow row;
        std::size_t layer = 0;
        bool sound = false;
    };
    std::vector<Line> lines;
    for (const auto& pick : cue.picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            const auto at = model.find_shot(pick.id);
            if (!at) continue;
            const Layer& layer = model.layers[at->first];
            const Shot& shot = layer.shots[at->second];
            const bool sound = is_sound(layer, shot);
            lines.push_back({{sound ? "Sound" : source_type_label(shot.source_type), shot.display_name(at->second),
                              shot.is_placeholder},
                             at->first, sound});
        } else if (const LayoutGroup* group = model.group_by_id(pick.id)) {
            lines.push_back({{"Group", group->name, false}, group->layer, false});
        }
    }
    // A song that runs on from this cue plays too.
    for (const auto& run : cue.runs) {
        const auto at = model.find_shot(run.shot);
        if (!at) continue;
        const Shot& shot = model.layers[at->first].shots[at->second];
        lines.push_back({{"Sound", shot.display_name(at->second), shot.is_placeholder}, at->first, true});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.layer < b.layer; });
    SheetCueRows rows;
    for (auto& line : lines) (line.sound ? rows.sounds : rows.pictures).push_back(std::move(line.row));
    return rows;
}

}  // namespace app

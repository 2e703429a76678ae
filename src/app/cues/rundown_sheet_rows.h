#pragma once
// A cue's lines on the rundown sheet: what it puts up, a layout group part by part (each box's
// kind or label and what it holds, with its name band's words) and what it plays; a box that
// still waits for its camera, guest or content is marked unfilled.
#include "app/show/rundown.h"
#include "app/show/show_model.h"
#include "rundown_sheet/sheet_types.h"

#include <vector>

namespace app {

struct SheetCueRows {
    std::vector<rundown_sheet::SheetRow> pictures;
    std::vector<rundown_sheet::SheetRow> sounds;
};

SheetCueRows sheet_cue_rows(const ShowModel& model, const Cue& cue);

}  // namespace app

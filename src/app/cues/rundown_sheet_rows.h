#pragma once
// A cue's lines on the rundown sheet: what it puts up (one line per picture row, named by the
// shot's kind) and what it plays; a placeholder still to be filled is marked unfilled.
#include "app/cues/rundown.h"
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

#pragma once
// The shot's tool chips in Build: reload a guest's web page, open the input's filters in OBS,
// delete the shot. It draws and records; the panel carries out what was asked.
#include "show_records/live/shot_id.h"
#include "show_records/source_kinds.h"

#include <optional>
#include <string>

namespace app::ui {

// At most one of them per frame.
struct ShotToolsAsk {
    std::optional<std::string> reload;        // the input whose page loads again
    std::optional<std::string> open_filters;  // the input whose filters OBS opens
    std::optional<ShotId> remove;             // the shot to delete
};

// "🔄 Reload" (only a web page acts), "🎚 Filters", a chip's gap, then "🗑 Delete"; each chip
// `chip_width` wide.
ShotToolsAsk shot_tools_row(show::SourceType kind, const std::string& input_name, const ShotId& shot, float chip_width);

}  // namespace app::ui

#pragma once
// The rows header: the layout picker, the 9:16 warning, "🗺 Structure", "+ Add Layer ▾", the
// "Hide ▾" menu of rows in play, and the closing strip (float or dock, save). Drawing only
// records requests; the rows panel carries them out.
#include "app/build/rows_header_requests.h"
#include "app/build/rows_requests.h"

#include <optional>
#include <string>

namespace app::ui {

struct RowsHeaderInputs {
    bool landscape = true;  // OBS's canvas at least as wide as tall
    bool build_mode = true;
    bool build_floats = false;
    bool unsaved = false;
    std::optional<std::string> show_name;
    std::optional<std::string> saved_at;  // "%H:%M" of the last save
};

// `layout_row_hidden` is the "Parts" checkbox's own flag, changed as it is ticked.
void rows_header(const BuildDesk& build, const RowsHeaderInputs& inputs, bool& layout_row_hidden,
                 RowsHeaderRequests& header, RowsPanelRequests& strip);

}  // namespace app::ui

#pragma once
// The laid-out sheet as a PDF document: US Letter pages, the carried Inter embedded, the cue
// stills passed through as the JPEG OBS made.
#include "base/result.h"
#include "rundown_sheet/sheet_types.h"

#include <filesystem>
#include <cstddef>
#include <string>

namespace rundown_sheet {

struct Rendered {
    std::string pdf;
    std::size_t pages = 0;
};

// The document's bytes, or "The sheet's font: {}" / "The sheet could not be written: {}".
korvane::Result<Rendered> render_pdf(const SheetInput& input);

// Renders and saves in one go: the file is written beside the target and renamed over it, so a
// failure leaves the old sheet as it was. The number of pages, else the text the status line
// shows ("The rundown sheet could not be saved: {}" when the file could not be written).
korvane::Result<std::size_t> write_sheet(const SheetInput& input, const std::filesystem::path& path);

}  // namespace rundown_sheet

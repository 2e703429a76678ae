#pragma once
// The laid-out sheet as a PDF document: US Letter pages, the faces it prints in embedded (the
// carried Inter, and the Noto faces of what Inter lacks), the cue stills passed through as the
// JPEG OBS made.
#include "base/result.h"
#include "rundown_sheet/sheet_types.h"

#include <filesystem>
#include <cstddef>
#include <string>

namespace rundown_sheet {

struct Rendered {
    std::string pdf;
    std::size_t pages = 0;
    std::size_t dropped_characters = 0;  // no face prints them: left off the sheet
};

struct Written {
    std::size_t pages = 0;
    std::size_t dropped_characters = 0;
};

// The document's bytes, or "The sheet's font: {}" / "The sheet could not be written: {}".
korvane::Result<Rendered> render_pdf(const SheetInput& input);

// Renders and saves in one go: the file is written beside the target and renamed over it, so a
// failure leaves the old sheet as it was. The number of pages and of characters left off, else
// the text the status line shows ("The rundown sheet could not be saved: {}" when the file could
// not be written).
korvane::Result<Written> write_sheet(const SheetInput& input, const std::filesystem::path& path);

}  // namespace rundown_sheet

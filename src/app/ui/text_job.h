#pragma once
// A text laid out for drawing: wrapped at a width in one font and colour, and, where the caller
// allows only so many rows, ended with "…" on the last of them. Tiles use it to fit a name in
// two rows under a picture.
#include "app/ui/text_fit.h"

#include <imgui.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace app {

struct TextJob {
    std::string text;
    ImFont* font = nullptr;  // none: the current font
    float size = 0.0f;       // 0: the font's own size
    ImU32 colour = IM_COL32_WHITE;
    float wrap_width = 0.0f;
    // Any number of rows unless the caller sets fewer.
    std::size_t max_rows = std::numeric_limits<std::size_t>::max();
};

// The whole text in the font and colour, wrapped at the width, with "…" where the rows run out.
TextJob elided_text_job(std::string text, ImFont* font, float size, ImU32 colour, float width);

// The job's rows: words wrapped at the width (a word wider than the width breaks between
// characters, "\n" always breaks); past `max_rows`, the last kept row ends with "…", cut so it fits.
std::vector<std::string> text_job_rows(const TextJob& job, const TextMeasure& measure);

// Draws the rows from `at` down; answers the size they take.
ImVec2 draw_text_job(ImDrawList& draw, ImVec2 at, const TextJob& job);

}  // namespace app

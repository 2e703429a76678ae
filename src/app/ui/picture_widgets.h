#pragma once
// Small widgets the Build panels share: a picture tile that can be clicked, the strip between
// tiles where a dragged shot lands, a label shortened to its space, and a shot's opacity row.
#include "app/ui/picture_prepare.h"

#include <imgui.h>

#include <optional>
#include <string>

namespace app::ui {

bool picture_tile_button(const std::optional<PictureTexture>& texture, bool selected, const std::string& hover,
                         float width, float height);

// Whether the pointer lies on the strip (edges included); never while the strip is not enabled.
bool pointer_over_strip(bool enabled, const std::optional<ImVec2>& pointer, ImVec2 min, ImVec2 max);
bool drop_strip(bool enabled, const std::optional<ImVec2>& pointer, float width);

// The text wrapped at `width` in at most `max_rows` rows; the last row ends with "…" when the
// text had to be shortened.
struct FittedText {
    std::string text;
    bool shortened = false;
};
FittedText fit_text(ImFont* font, float font_size, const std::string& text, float width, int max_rows);
void fitted_label(const std::string& text);

void opacity_row(float& opacity);

}  // namespace app::ui

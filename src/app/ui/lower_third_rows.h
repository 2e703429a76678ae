#pragma once
// The rows a lower third's look is shaped with: the Style tab draws them over its draft, the
// lower-third section of a shot's Properties over the shot itself, so both read alike.
#include "app/ui/banner_editors.h"
#include "show_records/banner_look.h"

#include <optional>
#include <string>
#include <vector>

namespace app {
struct Shot;
}

namespace app::ui {

// "Background:" Colour · Graphic · None, and with Colour its colour button. What follows a
// Graphic backing (a Choose… button or the picture's name) is the caller's.
void lower_third_background_choices(show::BannerLook& look);
// "Opacity:" with its percentage, then "Corners:" with its word; both only with a backing.
void lower_third_look_sliders(show::BannerLook& look);
// "Words:" and a one-line field, as wide as there is room for but at most 320.
void lower_third_words_row(const char* id, std::string& words);
// "Words: {}" with a lower third's words, where its look is edited away from its words field.
void words_line(const std::string& words);

// A lower third's section of its Properties: each change is the shot's at once (no draft, no
// Apply). A picture clicked in the strip is handed back in `pick`; the words field's ImGui id
// in `words_field`, so the Build panel commits typing as it does for the other words fields.
void lower_third_section(Shot& shot, const std::vector<BannerPictureEntry>& pictures, std::optional<std::string>& pick,
                         unsigned& words_field);

}  // namespace app::ui

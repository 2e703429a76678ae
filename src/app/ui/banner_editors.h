#pragma once
// The small editors a title's banner and words share wherever they are edited: the backing
// choice (none, a colour or a picture) with its opacity and corners, the strip of the show's
// banner-shaped pictures and the font rows of a title style.
// Each changes only what it is handed, or hands a choice back; none talks to OBS.
#include "app/ui/still_texture.h"
#include "show_records/banner_look.h"
#include "show_records/text_style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

namespace app {

enum class BackingChoice : std::uint8_t { Unchanged, NewPicture, NewColour, RemoveBacking };

// "Backing:" None · Colour · Picture, then the picture's name or a colour button. A change of
// an existing look is made in place; what needs the caller is handed back.
BackingChoice backing_choice_row(std::optional<show::BannerLook>& look, const std::string& picture_name);
// "Opacity:" with its percentage and "Corners:", both 80 wide.
void backing_sliders_row(show::BannerLook& look);

struct BannerPictureEntry {
    std::optional<StillTexture> thumbnail;  // none while it loads
    std::string path;
    std::string display_name;
};
// A thumbnail's height in the strip: 120 wide, held to 12 … 34 (a zero width counts as 1).
float banner_thumbnail_height(std::uint32_t width, std::uint32_t height);
// The strip; a click on a picture other than the selected one writes its path into `pick`.
void banner_picture_strip(const std::vector<BannerPictureEntry>& pictures, const std::optional<std::string>& selected,
                          std::optional<std::string>& pick);

// The font rows: face (the nine menu fonts, or Custom… with its name field), size and colour;
// then the centre box (when a label is given), Bold and Italic; then the unknown-font note.
void font_face_row(show::TitleStyle& style);
void font_style_row(const std::optional<std::string>& centre_label, show::TitleStyle& style);
void font_picker(show::TitleStyle& style, const std::optional<std::string>& centre_label);

}  // namespace app

#pragma once
// The PiP editor's state for the part being edited, and the two steps that keep its box and its
// crop consistent: refitting the box to the shape of the picture's kept part, and cutting the
// crop to a shape (the box then becomes square in the frame's proportions).
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace app {

using PixelSize = std::pair<std::uint32_t, std::uint32_t>;

struct PipPart {
    show::NormRect box;                          // the part's box, fractions of the canvas
    show::CropFraction crop;                     // the crop window, fractions of the source
    std::optional<show::CropFraction> saved_crop;  // the crop as it was when the edit began
    std::optional<PixelSize> picture_size;       // the size stored for the part (its source)
    std::optional<PixelSize> texture_size;       // the loaded picture, when there is one
};

struct PipEditorState {
    std::optional<PipPart> editing;  // the part being edited
    bool crop_window = false;        // its crop window is active
    bool keep_aspect = false;
    bool crop_locked = false;
};

// While a part is edited with its crop window active: the box refitted to the kept part's shape
// (scaled to fit in the old box, around its centre), stored in the state; the box's position is
// returned. Otherwise the box unchanged.
std::pair<float, float> pip_picture_size(PipEditorState& editor, float canvas_w, float canvas_h);

// While a part is edited with its aspect kept and its crop not locked: the crop (remembered the
// first time) cut to `aspect`, and the box squared to its shorter side around its centre. The
// box's position is returned (unchanged when nothing applies).
std::pair<float, float> pip_fit_crop(PipEditorState& editor, float aspect);

}  // namespace app

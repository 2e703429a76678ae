#pragma once
// The prepare panel of the Picture tab: the shape warning, the fill row, the crop editor (the
// source picture with its kept region, dragged by four corners or moved whole, Reset, Keep
// aspect and Zoom) beside the result preview, and the buttons that ask for the prepared
// picture; and the fit row under a shot's crop note.
#include "app/ui/picture_prepare.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace app::ui {

// Where the crop editor drew the picture this frame, for replaying pointer drags.
struct CropEditorView {
    float x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle on screen
    float scale_x = 0, scale_y = 0;    // points per source pixel
    bool handles = false;              // false while the source size is unknown
};

// Where on screen a drag of a handle ("lt", "rt", "lb", "rb") or of the kept region ("body")
// starts; none for another name.
std::optional<std::pair<float, float>> crop_drag_point(const CropEditorView& view, const show::Crop& crop,
                                                       std::string_view handle);

// The fit advice (media::picture_fit_text) when the source's shape differs from the frame's by
// more than 2 %; none while either size is unknown.
std::optional<std::string> shape_warning(SourceSize source, float frame_w, float frame_h);

void picture_fit_panel(PrepareState& state, float frame_w, float frame_h, CropEditorView* view = nullptr);
void fill_mode_row(show::FillMode& fill);
CropEditorView crop_editor(PrepareState& state, float frame_w, float frame_h);
void reset_crop_row(show::Crop& crop, SourceSize source);
void crop_zoom_row(show::Crop& crop, SourceSize source, const AspectLock& lock);

// The buttons; `picture_file` is whether the target is an image or lower third (or there is
// no target), which makes a prepared picture instead of OBS's own crop.
PrepareAnswers prepare_buttons(bool picture_file, const PrepareState& state);
PrepareAnswers prepare_button_bar(bool picture_file, const PrepareState& state);

// "Crop to frame shape" and "Clear crop" for a shot's pixel crop.
void crop_fit_row(show::Crop& crop, SourceSize source, float frame_w, float frame_h);
// The crop fitted to the frame's shape (what "Crop to frame shape" does); the crop unchanged
// while the source size is unknown.
show::Crop crop_to_frame_shape(const show::Crop& crop, SourceSize source, float frame_w, float frame_h);

}  // namespace app::ui

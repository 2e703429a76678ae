#pragma once
// What the Live guest looks tab hands the live stage editor each frame, and the editor's state
// between frames: the drags on its two previews, the part last grabbed, its band textures and
// the height its controls took.
#include "app/guests/stage_editor_rules.h"
#include "app/guests/stage_name_images.h"
#include "app/ui/still_texture.h"
#include "guests/stage_pointer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BandPictureChoices;

enum class StageEditorMode : std::uint8_t { Build, Show };

struct SelectedStageGuest {
    std::string stream_id;
    std::string name;
};

struct StageEditorFrame {
    StageEditorMode mode = StageEditorMode::Build;
    float canvas_preview_width = 0;
    float tall_preview_width = 0;  // 0: no 9:16 preview
    float canvas_w = 1920;         // OBS's canvas, 1920 × 1080 while it has none
    float canvas_h = 1080;
    std::optional<StillTexture> host_picture;
    std::optional<StillTexture> guest_picture;
    std::optional<SelectedStageGuest> guest;
    const BandPictureChoices* banners = nullptr;
    std::filesystem::path lower_third;  // the show's lower-third picture, empty for none
};

enum class StagePicked : std::uint8_t { None, Box, Band };

struct StageEditorState {
    guests::StageDrag drag;       // on the canvas-shaped preview
    guests::StageDrag drag_tall;  // on the 9:16 preview
    StagePicked picked = StagePicked::None;
    StageNameImages names;
    float controls_height = 0;
};

}  // namespace app

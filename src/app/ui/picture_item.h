#pragma once
// One box of the Build picture that the PiP and box editors work on: what it stands for, its
// picture, where it sits, its crop, shape and opacity, and how its picture fits the box.
#include "app/ui/picture_prepare.h"
#include "show_records/live/shot_id.h"
#include "show_records/geometry.h"
#include "show_records/source_kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace app {

// What an item stands for: a whole layer, one shot of a layer, or the draft shot.
struct ItemTarget {
    enum class Tag : std::uint8_t { WholeLayer, OneShot, Draft };
    Tag tag = Tag::WholeLayer;
    std::size_t layer = 0;
    std::size_t shot = 0;
    bool operator==(const ItemTarget&) const = default;
};

// The scale a picture drawn at its own size was recorded with, for the texture of that size.
struct TextureScale {
    float scale = 1;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The source as the builder knows it: its image file, its kind, and whether the picture fills its
// box (set unless a picture or slide show has a fill mode other than Crop to Fill).
struct ItemSource {
    std::string image_path;
    show::SourceType kind = show::SourceType::Video;
    bool fills = true;
};

// The shot's look the item starts from.
struct ItemLook {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> source_size;
    float opacity = 1;
    show::Crop crop;
    std::optional<ShotId> shot_id;
};

struct PictureItem {
    bool keeps_placement = false;
    std::optional<TextureScale> texture_scale;
    ItemTarget target;
    std::optional<PictureTexture> texture;
    std::string name;
    std::optional<std::string> image_path;
    std::optional<float> fixed_aspect;
    show::CropFraction crop;
    show::NormRect start_rect;
    show::Crop pixel_crop;
    show::NormRect band_rect{0, 0.8f, 1, 0.2f};
    bool band_rect_changed = false;
    bool fitted = false;  // its box was fitted once its picture's size was known
    std::optional<std::pair<std::uint32_t, std::uint32_t>> source_size;
    std::optional<ShotId> follows_person;
    show::NormRect rect;
    float opacity = 1;
    show::MaskFit mask_fit;
    std::optional<ShotId> shot_id;
    bool is_shot = false;
    bool can_mask = false;
    bool place_locked = false;
    bool slideshow = false;
    bool own_size = false;
    bool fills_frame = false;
    // 0: not fitted into its box; 1: fitted, and the box keeps a shape of its own; 2: fitted,
    // and the box has no shape of its own.
    std::uint8_t fits_box = 0;
    show::MaskShape mask_shape = show::MaskShape::None;

    static PictureItem make(std::optional<PictureTexture> texture, ItemTarget target, std::string name,
                            const show::Placement& placement, float canvas_w, float canvas_h, const ItemSource& source,
                            const ItemLook& look);
};

}  // namespace app

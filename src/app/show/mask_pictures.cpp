/*
 * Finds the pixel size of a shot's source, works out the crop at that size and has the mask files
 * made from both. The shape and the outline go through the same steps in the same order, so the
 * two are cut for the same geometry. Size and crop depend on the model's known source sizes and
 * the OBS canvas, so the files asked for can differ once those change.
 */
#include "app/show/mask_pictures.h"

#include "base/saturating.h"
#include "base/text_lines.h"
#include "graphics/shape_png.h"
#include "show_records/box_math.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace app {
namespace {

// An image file's width and height from its header (the format told from its contents).
std::optional<std::pair<std::uint32_t, std::uint32_t>> image_header_size(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // The pointer closes the file on each return below; a null pointer never reaches fclose.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // stbi_info reads the size without decoding the pixels. Sizes of zero or less are refused
    // before the cast to unsigned.
    if (!stbi_info_from_file(file.get(), &w, &h, &channels) || w <= 0 || h <= 0) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

std::uint32_t canvas_side(float value) {
    // NaN needs its own test because std::max(NaN, 1.0f) returns NaN. A side of 0.5 becomes 1, and
    // 1920 stays 1920.
    return saturating::cast<std::uint32_t>(std::isnan(value) ? 1.0f : std::max(value, 1.0f));
}

std::string path_text(const std::filesystem::path& path) { return text_lines::lossy_utf8(path.string()); }

}  // namespace

bool takes_mask(const Shot& shot) {
    switch (shot.source_type) {
        case show::SourceType::Video:
        case show::SourceType::Camera:
        case show::SourceType::NdiSource:
        case show::SourceType::ScrollText:
        case show::SourceType::BrowserSource: return true;
        case show::SourceType::Image: return shot.image_mode != show::ImageMode::SolidColor;
        default: return false;
    }
}

std::pair<std::uint32_t, std::uint32_t> mask_source_size(const ShowModel& model, const Shot& shot) {
    if (auto known = model.known_source_sizes().find(shot.id); known != model.known_source_sizes().end())
        return known->second;
    // A picture whose header can't be read falls through to the canvas size, so the caller gets a
    // size in any case.
    if (shot.source_type == show::SourceType::Image)
        if (auto size = image_header_size(shot.source_ref)) return *size;
    const auto canvas = model.obs().canvas_size();
    return {canvas_side(canvas.width), canvas_side(canvas.height)};
}

show::Crop effective_crop(const ShowModel& model, const Shot& shot, std::uint32_t source_w, std::uint32_t source_h) {
    const auto canvas = model.obs().canvas_size();
    show::CropInputs inputs;
    inputs.kind = shot.source_type;
    // Of the fill mode, only whether it is None reaches the calculation.
    inputs.fill_mode_none = std::holds_alternative<show::FillMode::None>(shot.fill_mode.value);
    inputs.crop = shot.crop;
    inputs.placement = shot.placement;
    return show::effective_crop(inputs, canvas.width, canvas.height, source_w, source_h);
}

std::optional<std::string> shot_mask_image(const ShowModel& model, const Shot& shot) {
    if (!takes_mask(shot) || shot.mask == show::MaskShape::None) return std::nullopt;
    const auto [w, h] = mask_source_size(model, shot);
    // The crop is in source pixels, so it has to be worked out from the same w and h that the
    // shape is drawn at.
    const auto file = mask::shape_png(shot.mask, w, h, effective_crop(model, shot, w, h), shot.mask_fit);
    if (!file) return std::nullopt;
    return path_text(*file);
}

std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const ShowModel& model, const Shot& shot) {
    if (!takes_mask(shot) || shot.mask == show::MaskShape::None) return std::nullopt;
    const auto [w, h] = mask_source_size(model, shot);
    const auto line = mask::line_png(shot.mask, w, h, effective_crop(model, shot, w, h), shot.mask_fit);
    if (!line) return std::nullopt;
    // OBS multiplies the picture by the first and adds the second.
    return std::pair{path_text(line->first), path_text(line->second)};
}

}  // namespace app

/*
 * Works out a picture's place in a box as a list of flat or textured layers, then paints that list
 * into the current ImGui window. The layer list is computed from its inputs alone, in coordinates
 * that start at the box's corner; painting adds the screen position. Both the filling and the
 * fitted layers turn their crop into texture coordinates the same way.
 */
#include "app/ui/result_preview.h"

#include "app/ui/layout_diagram.h"
#include "app/ui/picture_texts.h"
#include "app/ui/widgets.h"
#include "show_records/box_math.h"

#include <algorithm>

namespace app {

namespace {

// Where the picture goes while its texture is not there yet.
constexpr ImU32 picture_pending = IM_COL32(48, 48, 48, 255);

struct UvRect {
    ImVec2 uv0, uv1;
};

// Divides by the picture's size, so neither may be 0. With 192 pixels cut from each side of a 1920
// wide picture, u runs from 0.1 to 0.9.
UvRect crop_uv(const show::Crop& crop, float w, float h) {
    return {{crop.left / w, crop.top / h}, {1 - crop.right / w, 1 - crop.bottom / h}};
}

// The crop grown on the long axis so that what is left has the box's shape, as OBS crops a
// picture that fills its box.
show::Crop crop_to_box(const show::Crop& crop, const ResultPreviewInput& input, float box_w, float box_h) {
    const show::CropInputs fill_box{show::SourceType::Video, true, crop, show::Placement{show::Placement::Fullscreen{}}};
    return show::effective_crop(fill_box, box_w, box_h, input.source_w, input.source_h);
}

// The cropped picture fitted inside the box, its shape kept, centred.
PreviewLayer letterboxed(const ResultPreviewInput& input, float box_w, float box_h) {
    const float w = static_cast<float>(input.source_w), h = static_cast<float>(input.source_h);
    // At least one pixel is kept, so a crop as large as the picture can't make the scale divide by
    // zero.
    const float cropped_w = std::max(w - input.crop.left - input.crop.right, 1.0f);
    const float cropped_h = std::max(h - input.crop.top - input.crop.bottom, 1.0f);
    // The smaller ratio lets both sides fit. An uncropped 1440 × 1080 picture in a 320 × 180 box
    // is scaled by 1/6 to 240 × 180 and starts 40 from the left.
    const float scale = std::min(box_w / cropped_w, box_h / cropped_h);
    const ImVec2 size(cropped_w * scale, cropped_h * scale);
    const ImVec2 min((box_w - size.x) / 2, (box_h - size.y) / 2);
    const auto uv = crop_uv(input.crop, w, h);
    return {min, ImVec2(min.x + size.x, min.y + size.y), true, uv.uv0, uv.uv1, IM_COL32_WHITE};
}

}  // namespace

std::vector<PreviewLayer> result_preview_layers(const ResultPreviewInput& input, float box_w, float box_h) {
    const ImVec2 box(box_w, box_h);
    std::vector<PreviewLayer> layers{{ImVec2(0, 0), box}};
    // A picture of unknown size leaves only the black box, and the divisions further down are
    // never reached.
    if (input.source_w == 0 || input.source_h == 0) return layers;
    const float w = static_cast<float>(input.source_w), h = static_cast<float>(input.source_h);
    if (std::holds_alternative<show::FillMode::None>(input.fill.value)) {
        const auto uv = crop_uv(crop_to_box(input.crop, input, box_w, box_h), w, h);
        layers.push_back({ImVec2(0, 0), box, true, uv.uv0, uv.uv1, IM_COL32_WHITE});
    } else if (const auto* solid = std::get_if<show::FillMode::SolidColor>(&input.fill.value)) {
        layers.push_back({ImVec2(0, 0), box, false, {}, {}, IM_COL32(solid->color[0], solid->color[1], solid->color[2], 255)});
        layers.push_back(letterboxed(input, box_w, box_h));
    } else {
        // The backdrop starts from an empty crop, so it also shows parts that the fitted picture
        // on top has cut away.
        const auto uv = crop_uv(crop_to_box(show::Crop{}, input, box_w, box_h), w, h);
        layers.push_back({ImVec2(0, 0), box, true, uv.uv0, uv.uv1, IM_COL32(140, 140, 140, 255)});
        layers.push_back(letterboxed(input, box_w, box_h));
    }
    return layers;
}

void result_preview(const ResultPreviewInput& input, float canvas_w, float canvas_h) {
    ui::text(texts::picture::result_preview);
    const ImVec2 size = result_preview_size(ImGui::GetContentRegionAvail().x, canvas_w, canvas_h);
    // Read before the Dummy, which reserves the space and moves the cursor on; painting through
    // the draw list moves nothing.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(size);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const auto& layer : result_preview_layers(input, size.x, size.y)) {
        const ImVec2 min(at.x + layer.min.x, at.y + layer.min.y), max(at.x + layer.max.x, at.y + layer.max.y);
        if (!layer.textured) draw->AddRectFilled(min, max, layer.colour);
        else if (input.texture) draw->AddImage(input.texture, min, max, layer.uv0, layer.uv1, layer.colour);
        else draw->AddRectFilled(min, max, picture_pending);
    }
}

}  // namespace app

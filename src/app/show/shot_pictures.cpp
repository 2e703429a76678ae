#include "app/show/shot_pictures.h"

#include "show_records/box_math.h"

#include <algorithm>

namespace app {

void InputStills::set(const std::string& input, obs::StillPicture picture) {
    auto& held = stills_[input];
    // Most stills of a round are what the last one was: keeping the picture spares every texture
    // made of it an upload.
    if (held && held->width == picture.width && held->height == picture.height && held->rgba == picture.rgba) return;
    held = std::make_shared<const obs::StillPicture>(std::move(picture));
}

InputStills::Picture InputStills::find(const std::string& input) const {
    auto it = stills_.find(input);
    return it == stills_.end() ? nullptr : it->second;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> InputStills::size_of(const std::string& input) const {
    auto picture = find(input);
    if (!picture) return std::nullopt;
    return std::pair{picture->width, picture->height};
}

namespace {

// A picture of w × h frame pixels placed on the box's anchor point by its anchor edges (centred
// on an axis without one), as fractions of the frame.
ShotPicture placed_on_anchor(const show::PlacedBox& box, float w, float h, float frame_w, float frame_h) {
    const float left = box.anchor.left ? box.x : box.anchor.right ? box.x - w : box.x - w / 2;
    const float top = box.anchor.top ? box.y : box.anchor.bottom ? box.y - h : box.y - h / 2;
    ShotPicture picture;
    picture.left = left / frame_w;
    picture.top = top / frame_h;
    picture.right = (left + w) / frame_w;
    picture.bottom = (top + h) / frame_h;
    return picture;
}

// The whole placed box as fractions of the frame.
ShotPicture filling(const show::PlacedBox& box, float frame_w, float frame_h) {
    return placed_on_anchor(box, box.w, box.h, frame_w, frame_h);
}

ShotPicture with_still(ShotPicture picture, const std::string& input, InputStills::Picture still) {
    picture.input_name = input;
    picture.texture = std::move(still);
    return picture;
}

}  // namespace

std::vector<ShotPicture> shot_generated_images(const InputStills& stills, const Shot& shot, float frame_w,
                                               float frame_h) {
    std::vector<ShotPicture> pictures;
    const float fw = frame_w;
    const float fh = frame_h;

    if (shot.source_type == show::SourceType::LowerThird) {
        const auto box = show::anchored_box(shot.placement, fw, fh);
        if (auto backing = stills.find(shot.background_input_name))
            pictures.push_back(with_still(filling(box, fw, fh), shot.background_input_name, backing));
        // The text band keeps its own pixel size, centred on the box.
        if (auto band = stills.find(shot.input_name)) {
            const float cx = show::box_left(box) + box.w / 2;
            const float cy = show::box_top(box) + box.h / 2;
            const float w = static_cast<float>(band->width);
            const float h = static_cast<float>(band->height);
            ShotPicture picture;
            picture.left = (cx - w / 2) / fw;
            picture.top = (cy - h / 2) / fh;
            picture.right = picture.left + w / fw;
            picture.bottom = picture.top + h / fh;
            pictures.push_back(with_still(picture, shot.input_name, band));
        }
        return pictures;
    }

    auto still = stills.find(shot.input_name);
    if (!still) return pictures;
    if (shot.source_type == show::SourceType::Title || shot.source_type == show::SourceType::Audio) {
        // Rendered words are never enlarged: at most the box's width, their aspect kept.
        const auto box = show::centred_box(shot.placement, fw, fh);
        const float tw = static_cast<float>(still->width);
        const float th = static_cast<float>(still->height);
        const float scale = (box.w > 0 && tw > 0) ? std::min(box.w / tw, 1.0f) : 1.0f;
        pictures.push_back(with_still(placed_on_anchor(box, tw * scale, th * scale, fw, fh), shot.input_name, still));
        return pictures;
    }
    pictures.push_back(with_still(filling(show::anchored_box(shot.placement, fw, fh), fw, fh), shot.input_name, still));
    return pictures;
}

}  // namespace app

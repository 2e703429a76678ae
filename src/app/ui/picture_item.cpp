/*
 * Builds one editor box from a shot's placement, source and look. The placement is turned into a
 * rectangle in canvas fractions, the crop is kept both as fractions and in pixels, and the
 * source's kind decides which picture is carried and how it fits the box. Fields not set here keep
 * the defaults of PictureItem.
 */
#include "app/ui/picture_item.h"

#include <algorithm>
#include <filesystem>

namespace app {
namespace {

bool has_image_file(show::SourceType kind) {
    return kind == show::SourceType::Image || kind == show::SourceType::SlideShow ||
           kind == show::SourceType::LowerThird;
}

}  // namespace

PictureItem PictureItem::make(std::optional<PictureTexture> texture, ItemTarget target, std::string name,
                              const show::Placement& placement, float canvas_w, float canvas_h,
                              const ItemSource& source, const ItemLook& look) {
    PictureItem item;
    item.target = target;
    item.name = std::move(name);
    item.rect = show::normalised_rect(placement, canvas_w, canvas_h);
    // Both rectangles start out equal; rect has to be set first.
    item.start_rect = item.rect;
    // Fractions need the source's size. Without it, or when the conversion gives nothing,
    // item.crop keeps its default while pixel_crop still holds the crop as given.
    if (look.source_size)
        if (auto fraction = show::CropFraction::from_pixels(look.crop, look.source_size->first, look.source_size->second))
            item.crop = *fraction;
    item.pixel_crop = look.crop;
    item.source_size = look.source_size;
    // A join card keeps its own shape (the name as written, in any folder).
    if (std::filesystem::path(source.image_path).filename() == "Join card.png")
        item.fixed_aspect = item.rect.w / std::max(item.rect.h, 0.0001f);
    const bool file_kind = has_image_file(source.kind);
    // A kind that lives in an image file gets no texture while its path is empty, so the one
    // passed in isn't shown for it. Other kinds, such as Video, keep it whatever the path.
    if (!(file_kind && source.image_path.empty())) item.texture = texture;
    if (file_kind && !source.image_path.empty()) item.image_path = source.image_path;
    // A draft counts as a shot too.
    item.is_shot = target.tag != ItemTarget::Tag::WholeLayer;
    item.slideshow = source.kind == show::SourceType::SlideShow;
    item.own_size = source.kind == show::SourceType::Title;
    const bool unfitted = source.kind == show::SourceType::Audio || source.kind == show::SourceType::Title ||
                          source.kind == show::SourceType::LowerThird;
    // Sound, titles and lower thirds are 0 even when source.fills is set, since `unfitted` is
    // asked first.
    item.fits_box = unfitted ? 0 : (source.fills ? 2 : 1);
    item.opacity = look.opacity;
    item.shot_id = look.shot_id;
    return item;
}

}  // namespace app

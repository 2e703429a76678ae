/*
 * Renders a lower third's band as a picture at its pixel size on the canvas and puts it on the
 * copy of the shot meant for OBS. When the band follows a person whose picture is masked, the
 * person's mask is first restated in the band's own coordinates and passed along with the drawing.
 * A band that can't be made falls back to the backing picture. Separately, the title desk can ask
 * for the show's default lower-third picture, which is drawn pixel by pixel and written to the
 * media folder the first time it is needed.
 */
#include "app/desk_hooks/library_port.h"
#include "app/titles/lower_third_band.h"

#include "app/titles/title_desk.h"
#include "app/desk_hooks/show_file_port.h"
#include "diagnostics/log.h"
#include "graphics/png_file.h"

#include "graphics/banner.h"
#include "graphics/shape_png.h"
#include "show_records/geometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>
#include <limits>

namespace app {
namespace {

// Rounds to the nearest pixel and clamps, since casting an out-of-range double to an integer is
// undefined. 215.6 gives 216, 0.4 and -3 give 0, and 1e12 gives 4294967295. The negated comparison
// also turns NaN into 0, which the caller treats as no band.
std::uint32_t band_side_pixels(double v) {
    const double rounded = std::round(v);
    if (!(rounded >= 0)) return 0;
    if (rounded > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

// The person's picture kinds a band can be cut against.
bool masks_a_picture(const Shot& person) {
    using K = show::SourceType;
    switch (person.source_type) {
        case K::Video:
        case K::Camera:
        case K::NdiSource:
        case K::ScrollText:
        case K::BrowserSource: return true;
        // An image counts when it is shown from a file; its other modes leave the band whole.
        case K::Image: return person.image_mode == show::ImageMode::File;
        default: return false;
    }
}

// Null means the band is drawn uncut: it is a backing, follows nobody, follows itself, or the
// person is gone, unmasked or of a kind that can't be cut against. The first shot with the id
// settles it. The pointer leads into the model's layers, so use it before they change.
const Shot* linked_person(const ShowModel& model, const Shot& band) {
    if (band.backing || !band.band_of || *band.band_of == band.id) return nullptr;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.id == *band.band_of)
                return masks_a_picture(shot) && shot.mask != show::MaskShape::None ? &shot : nullptr;
    return nullptr;
}

// The cut of the band by the person's mask, in the band's own pixels.
std::optional<banner::BandMask> person_cut(const Shot& band, const Shot& person, float canvas_w, float canvas_h) {
    const auto box = show::normalised_rect(person.placement, canvas_w, canvas_h);
    const auto own = show::normalised_rect(band.placement, canvas_w, canvas_h);
    // The person's width and height are divisors below. Written as negations, the checks catch NaN
    // as well as zero.
    if (!(box.w > 0) || !(box.h > 0)) return std::nullopt;
    // The band's box as fractions of the person's box. With the person at x 0.5 and width 0.25, a
    // band at x 0.55 and width 0.1 gets x 0.2 and width 0.4. Values below 0 or above 1 mean the
    // band reaches past the person.
    const show::NormRect inside{(own.x - box.x) / box.w, (own.y - box.y) / box.h, own.w / box.w, own.h / box.h};
    const float box_w = box.w * canvas_w;
    const float box_h = box.h * canvas_h;
    const auto shape = person.mask;
    const auto fit = person.mask_fit;
    // The text spells out the placement, fit, shape and box size that the renderer after it
    // captures. An input added to the renderer belongs in the text too, or two different cuts
    // could carry the same text.
    return banner::BandMask{
        fmt::format("{},{},{},{}|{},{},{},{},{},{},{},{},{}|{}|{}x{}", inside.x, inside.y, inside.w, inside.h, fit.size,
                    fit.x, fit.y, fit.corner, fit.rotation, fit.stroke, fit.stroke_color[0], fit.stroke_color[1],
                    fit.stroke_color[2], static_cast<int>(shape), box_w, box_h),
        [shape, fit, inside, box_w, box_h](std::uint32_t w, std::uint32_t h) {
            // Everything used here was captured by value, so the renderer doesn't depend on the
            // person's shot still being there.
            return mask::render_alpha(shape, inside, fit, w, h, box_w, box_h);
        }};
}

}  // namespace

void render_lower_third(ShowModel& model, const Shot& shot, Shot& ready) {
    if (shot.source_type != show::SourceType::LowerThird) return;
    const auto canvas = model.obs().canvas_size();
    // Each side is at least 1, so a canvas with no size yet doesn't bring zeros into the box sums.
    const float cw = std::max(canvas.width, 1.0f);
    const float ch = std::max(canvas.height, 1.0f);
    const auto box = show::anchored_box(shot.placement, cw, ch);
    const auto w = band_side_pixels(box.w);
    const auto h = band_side_pixels(box.h);
    std::optional<std::string> band;
    if (w >= 1 && h >= 1) {
        std::optional<banner::BandMask> cut;
        if (const Shot* person = linked_person(model, shot)) cut = person_cut(shot, *person, cw, ch);
        band = banner::band_png(shot.banner, shot.source_ref, w, h, cut);
    }
    if (band) {
        ready.generated_image = *band;
        // The picture already has the band's exact size, so a crop kept from the shot would cut
        // into it a second time.
        ready.crop = {};
        return;
    }
    // Reached when the band rounds to zero pixels on a side or the drawing gave nothing. The crop
    // stays here, because this picture isn't made to the band's size.
    if (auto backing = banner::backing_png(shot.banner, shot.source_ref)) ready.generated_image = *backing;
}

namespace {

// The built-in "Lower third.png": 1920 × 216, the show's standard band look (24, 24, 37 at 70%)
// with corners of a fifth of its height, edges smoothed over one pixel.
std::vector<std::uint8_t> built_in_lower_third(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    const double radius = 0.2 * height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Distance outside the rounded rectangle, from the centre of the pixel.
            const double px = x + 0.5, py = y + 0.5;
            // The nearest point of the rectangle inset by the radius; its distance from the pixel,
            // less the radius, is how far outside the shape the pixel lies. Clamping needs the
            // width to be at least 0.4 of the height. At 1920 × 216 the radius is 43.2: pixel (0,
            // 0) is about 17.2 outside and stays clear, while the left edge at mid-height is 0.5
            // inside and fully covered.
            const double cx = std::clamp(px, radius, width - radius), cy = std::clamp(py, radius, height - radius);
            const double outside = std::hypot(px - cx, py - cy) - radius;
            const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
            auto* p = &rgba[(std::size_t{y} * width + x) * 4];
            p[0] = 24, p[1] = 24, p[2] = 37;
            p[3] = static_cast<std::uint8_t>(std::lround(cover * 0.7 * 255));
        }
    return rgba;
}

}  // namespace

// An empty path means there is no media folder or the picture couldn't be written. A file already
// under this name is returned untouched, so a picture the user put there is kept.
std::filesystem::path TitleDesk::lower_third_picture_path() {
    namespace fs = std::filesystem;
    const auto folder = show_files_.show_media_folder();
    if (!folder) return {};
    auto file = *folder / "Guest lower third.png";
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file;
    fs::create_directories(*folder, ec);
    constexpr std::uint32_t width = 1920, height = 216;
    if (!png_file::write_rgba(file, width, height, built_in_lower_third(width, height))) {
        diagnostics::log(fmt::format("couldn't write the show's lower-third picture into {}", folder->string()));
        return {};
    }
    // Needed just after a new file is written, so that the library learns of it.
    library_.rescan_media_library();
    return file;
}

}  // namespace app

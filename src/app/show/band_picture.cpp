/*
 * Draws a box's plate at the box's own pixel size on the canvas, with the look and the words fixed
 * here apart from the label.
 */
#include "app/show/band_picture.h"

#include "base/saturating.h"
#include "graphics/banner.h"

#include <algorithm>

namespace app {

std::string band_picture(const ShowModel& model, const std::optional<std::string>& label, float width, float height) {
    const auto canvas = model.obs().canvas_size();
    // A very small or zero width still gives 16 pixels, so the banner is never asked for an empty
    // picture.
    const auto w = std::max<std::uint32_t>(saturating::round<std::uint32_t>(canvas.width * width), 16);
    const auto h = std::max<std::uint32_t>(saturating::round<std::uint32_t>(canvas.height * height), 16);
    show::BannerLook look;
    look.bg = show::BannerBg::Color;
    look.color = {49, 50, 68};
    look.opacity = 0.8f;
    look.corners = 0.0f;
    banner::Words words;
    words.text = label ? "+ " + *label : std::string();
    words.face.clear();
    // The size shrinks as the plate grows taller, within limits: 270 pixels give about 0.24, 1080
    // would give 0.06 and are held at 0.08, and 100 would give 0.64 and are held at 0.4.
    words.size = std::clamp(64.0f / static_cast<float>(h), 0.08f, 0.4f);
    words.bold = true;
    words.italic = false;
    words.center = true;
    words.color = {205, 214, 244};
    return banner::banner_png(look, words, "", w, h).value_or(std::string());
}

}  // namespace app

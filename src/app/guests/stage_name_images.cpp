/*
 * Draws name bands into textures and hands the same texture back while nothing that shapes the
 * band has changed. A call first turns the look, words, size, backing path and mask into one text
 * key; a hit ends there. A miss decodes the backing picture if the look wants one, draws the band,
 * cuts its alpha to the mask and uploads it. Textures belong to the host passed in, so clear needs
 * that same host.
 */
#include "app/guests/stage_name_images.h"

#include "library/still_pictures.h"
#include "graphics/shape_png.h"
#include "json/json.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// Text and face go in as JSON strings, so a bar or quote inside a name stays within its own quotes
// and can't pass for the next field.
std::string words_key(const banner::Words& w) {
    return fmt::format("{}|{}|{}|{}|{},{},{}|{}|{}", json::to_compact(w.text), json::to_compact(w.face), w.bold,
                       w.italic, w.color[0], w.color[1], w.color[2], w.center, w.size);
}

std::string mask_key(const std::optional<StageBandMask>& mask) {
    if (!mask) return "none";
    return fmt::format("{}x{}|{},{},{},{}|{}|{}", mask->frame_w, mask->frame_h, mask->band.x, mask->band.y,
                       mask->band.w, mask->band.h, json::to_compact(mask->shape), json::to_compact(mask->fit));
}

}  // namespace

// Only the textures go; the decoded backing stays, so redrawing a band over the same picture needs
// no second decode.
void StageNameImages::clear(TextureHost& host) {
    for (auto& [key, texture] : textures_) host.release(texture.id);
    textures_.clear();
}

std::optional<StillTexture> StageNameImages::render(TextureHost& host, const settings::LiveStage& stage,
                                                    const std::filesystem::path& lower_third, const std::string& name,
                                                    std::uint32_t width, std::uint32_t height,
                                                    const std::optional<StageBandMask>& mask) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    show::BannerLook look = stage.look;
    // Set on the copy before the key is built, so masked bands whose looks differ only in corners
    // share one texture.
    if (mask) look.corners = 0;  // the mask shapes the band instead
    const std::string picture = !stage.graphic.empty() ? stage.graphic : lower_third.string();
    const banner::Words words{name, stage.face, stage.bold, stage.italic, stage.color, stage.center, stage.words_size};
    const std::string key = json::to_compact(look) + words_key(words) + std::to_string(width) + "x" +
                            std::to_string(height) + json::to_compact(picture) + mask_key(mask);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;

    const banner::RgbaPicture* backing = nullptr;
    if (look.bg == show::BannerBg::Graphic && !picture.empty()) {
        // One decoded backing is held, known by its path; bands of different names or sizes reuse
        // it until another path is asked for.
        if (!picture_ || picture_->first != picture) {
            auto decoded = still_pictures::decode_file(picture);
            if (!decoded) return std::nullopt;
            picture_.emplace(picture, banner::RgbaPicture{decoded->width, decoded->height, std::move(decoded->pixels)});
        }
        backing = &picture_->second;
    }
    auto image = banner::draw_text_band(look, words, backing, width, height);
    if (mask) {
        const auto coverage = mask::render_alpha(mask->shape, mask->band, mask->fit, image.width, image.height,
                                                 mask->frame_w, mask->frame_h);
        // Coverage scales only the alpha: 200 under coverage 128 becomes 200 * 128 / 255 = 100. A
        // coverage of another size than the image leaves the band uncut.
        if (coverage.size() == std::size_t(image.width) * image.height)
            for (std::size_t i = 0; i < coverage.size(); ++i)
                image.rgba[i * 4 + 3] = static_cast<std::uint8_t>(image.rgba[i * 4 + 3] * coverage[i] / 255);
    }
    void* made = host.create("stage-name-" + key, image.width, image.height, image.rgba.data());
    if (!made) return std::nullopt;
    // Emptied before the new entry goes in, so the texture just made is not released with the rest
    // and becomes the only one held.
    if (textures_.size() >= stage_name_cache_limit) clear(host);
    const StillTexture texture{made, image.width, image.height};
    textures_.emplace(key, texture);
    return texture;
}

}  // namespace app

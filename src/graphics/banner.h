#pragma once
// Band pictures: a band look (BannerLook) and words drawn into an 8-bit RGBA picture, and the
// PNG files OBS image sources show, kept in "generated_banners" of Korvane's data folder and
// named after a hash of everything that shapes them, so an unchanged request reuses its file.
#include "show_records/banner_look.h"
#include "show_records/color.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace banner {

// The words on a band (never saved).
struct Words {
    std::string text;    // leading and trailing white space is ignored
    std::string face;    // font family; the renderer's own face when none is found
    bool bold = false;
    bool italic = false;
    show::Rgb color{255, 255, 255};
    bool center = true;
    float size = 0.52f;  // text height as a share of the band's height, used as 0.1..0.95
};

struct RgbaPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// A cut for the band: its key (part of the file's name) and the coverage (0..255) it gives for
// a picture of a given size.
struct BandMask {
    std::string key;
    std::function<std::vector<std::uint8_t>(std::uint32_t width, std::uint32_t height)> render;
};

// The band at width × height (0 counts as 1): the plate (a colour, the backing picture cut to
// cover, or nothing), rounded corners, then the words fitted into the band. Never fails.
RgbaPicture draw_text_band(const show::BannerLook& look, const Words& words, const RgbaPicture* backing,
                           std::uint32_t width, std::uint32_t height);

// The band as a file; none when it can't be written. `picture` names the backing picture of a
// Graphic look (may be empty).
std::optional<std::string> banner_png(const show::BannerLook& look, const Words& words, const std::string& picture,
                                      std::uint32_t width, std::uint32_t height,
                                      const std::optional<BandMask>& mask = std::nullopt);
std::optional<std::string> banner_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                         const Words& words, const std::string& picture, std::uint32_t width,
                                         std::uint32_t height, const std::optional<BandMask>& mask = std::nullopt);

// The band's plate without words (a lower third's plate), as "band_{hash}.png".
std::optional<std::string> band_png(const show::BannerLook& look, const std::string& picture, std::uint32_t width,
                                    std::uint32_t height, const std::optional<BandMask>& mask = std::nullopt);
std::optional<std::string> band_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                       const std::string& picture, std::uint32_t width, std::uint32_t height,
                                       const std::optional<BandMask>& mask = std::nullopt);

// The backing of a look: a colour plate ("color_…"), a transparent one for None, or for a
// Graphic a copy of the picture faded to the look's opacity ("faded_{hash}_{alpha}.png"); none
// for a Graphic that needs no fading or whose picture can't be read.
std::optional<std::string> backing_png(const show::BannerLook& look, const std::string& picture);
std::optional<std::string> backing_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                          const std::string& picture);

// A 16 × 16 picture of one colour, "color_{rrggbb}_{aa}.png".
std::optional<std::string> color_png(const show::Rgb& rgb, std::uint8_t alpha);
std::optional<std::string> color_png_in(const std::filesystem::path& folder, const show::Rgb& rgb,
                                        std::uint8_t alpha);

// The part of a source (x, y, width, height in its pixels) that covers a target of another
// shape: the wider side cut evenly on both ends.
struct SourceRect {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SourceRect&) const = default;
};
SourceRect cover_crop(std::uint32_t source_w, std::uint32_t source_h, std::uint32_t target_w, std::uint32_t target_h);

// Source-over of one colour at `coverage` onto an unpremultiplied RGBA pixel.
void blend_glyph(std::uint8_t* pixel, const show::Rgb& color, float coverage);

// One line of the words at `pixel_size`, centred on `center_x` with its baseline at `baseline`,
// blended in the words' colour; pixels outside the picture are dropped.
void draw_line_centered(RgbaPicture& picture, const Words& words, float pixel_size, float center_x, float baseline);
// Whether the words' face, or the renderer's own stand-in, can be drawn at all.
bool has_face(const Words& words);

// The width the words take at `pixel_size` in the face the band would use (advances and
// kerning, not ink); 0 without a face.
float text_width(const Words& words, float pixel_size);

}  // namespace banner

/*
 * Turns one source picture into a finished canvas and saves it as a PNG. compose_picture decodes
 * the file, hands the pixels to compose_canvas and writes what comes back, returning an error at
 * the first step that fails. compose_canvas makes the picture opaque and crops it, then either
 * covers the box with it or lays it whole over a colour or a blurred copy of itself.
 */
#include "library/picture_composite.h"

#include "graphics/png_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace library {

namespace {

using still_pictures::Rgba;

// The crop clamped so that at least one pixel stays on each side.
Rgba crop_out(const Rgba& p, const show::Crop& crop) {
    // The start stops at the last pixel: a left crop of 200 on a width of 100 gives x = 99,
    // leaving one column.
    const std::uint32_t x = std::min(p.width == 0 ? 0 : p.width - 1, crop.left);
    const std::uint32_t y = std::min(p.height == 0 ? 0 : p.height - 1, crop.top);
    auto kept = [](std::uint32_t total, std::uint32_t from, std::uint32_t cut) -> std::uint32_t {
        const std::uint32_t room = total - from;
        // An empty side must leave here, because std::clamp needs its lower bound 1 to be no
        // greater than room.
        if (room == 0) return 0;
        // Signed 64-bit, so a cut larger than the room goes negative and clamps to 1 instead of
        // wrapping.
        const std::int64_t want = std::int64_t(room) - cut;
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(want, 1, room));
    };
    return still_pictures::cut(p, x, y, kept(p.width, x, crop.right), kept(p.height, y, crop.bottom));
}

void fit_into(Rgba& canvas, const Rgba& picture) {
    if (picture.empty()) {
        still_pictures::draw_over(canvas, still_pictures::filled(canvas.width, canvas.height, 0, 0, 0), 0, 0);
        return;
    }
    // The smaller ratio keeps the whole picture visible: 1000×1000 in 1920×1080 gives 1.08, so
    // 1080×1080 at x = 420, y = 0.
    const float s = std::min(float(canvas.width) / float(picture.width), float(canvas.height) / float(picture.height));
    const auto sw = std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.width * s)));
    const auto sh = std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.height * s)));
    const auto x = canvas.width > sw ? (canvas.width - sw) / 2 : 0;
    const auto y = canvas.height > sh ? (canvas.height - sh) / 2 : 0;
    still_pictures::draw_over(canvas, still_pictures::resize(picture, sw, sh), x, y);
}

}  // namespace

Rgba compose_canvas(Rgba source, const show::Crop& crop, const show::FillMode& fill, std::uint32_t width,
                    std::uint32_t height) {
    // An alpha channel is dropped, not blended.
    still_pictures::make_opaque(source);
    const Rgba cropped = crop_out(source, crop);
    width = std::max<std::uint32_t>(width, 1), height = std::max<std::uint32_t>(height, 1);
    // Without a fill the picture itself covers the box and loses its overhang, so no background is
    // needed.
    if (std::holds_alternative<show::FillMode::None>(fill.value)) return still_pictures::cover_resize(cropped, width, height);
    Rgba canvas;
    if (const auto* solid = std::get_if<show::FillMode::SolidColor>(&fill.value)) {
        canvas = still_pictures::filled(width, height, solid->color[0], solid->color[1], solid->color[2]);
    } else {
        // The blur works on the box-sized background, so its cost follows the box, not the source.
        canvas = still_pictures::cover_resize(cropped, width, height);
        // Sigma is 4% of the shorter side, 43.2 for 1920×1080, and stays at 2 for sides under 50.
        still_pictures::blur(canvas, std::max(0.04f * float(std::min(width, height)), 2.0f));
    }
    fit_into(canvas, cropped);
    return canvas;
}

korvane::Result<void> compose_picture(const std::filesystem::path& source, const show::Crop& crop,
                                      const show::FillMode& fill, std::uint32_t width, std::uint32_t height,
                                      const std::filesystem::path& output) {
    auto decoded = still_pictures::decode(source);
    if (!decoded.picture) return korvane::fail(fmt::format("compile: decode error: {}", decoded.error));
    const Rgba canvas = compose_canvas(std::move(*decoded.picture), crop, fill, width, height);
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    if (ec) return korvane::fail(fmt::format("compile: file error: {}", ec.message()));
    if (!png_file::write_rgba(output, canvas.width, canvas.height, canvas.pixels))
        return korvane::fail(fmt::format("compile: file error: couldn't write {}", output.string()));
    return {};
}

}  // namespace library

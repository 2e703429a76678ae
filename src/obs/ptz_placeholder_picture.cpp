/*
 * Turns a camera still into a dimmed, captioned frame and saves it as a PNG.
 * write_placeholder_picture settles the folder, deletes earlier files of the same id, then has
 * render_placeholder_picture make the pixels. That takes the cropped still from still_part, or a
 * plain dark fill when there is none, and draw_band blends the caption over either. Pixels travel
 * as tightly packed RGBA rows, so renderer and writer must agree on width and height.
 */
#include "obs/ptz_placeholder_picture.h"

#include "obs/still_decoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cairo.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ptz {
namespace {

using Rgba = std::vector<std::uint8_t>;

// Zero and below give 0, because casting a negative number to unsigned would turn it into a huge
// size.
std::uint32_t rounded(double v) { return v <= 0 ? 0u : static_cast<std::uint32_t>(std::lround(v)); }

// Bilinear (triangle) resampling of an RGBA region to out_w × out_h.
Rgba resize(const Rgba& src, std::uint32_t src_w, std::uint32_t x0, std::uint32_t y0, std::uint32_t cw,
            std::uint32_t ch, std::uint32_t out_w, std::uint32_t out_h) {
    Rgba out(std::size_t(out_w) * out_h * 4);
    for (std::uint32_t y = 0; y < out_h; ++y) {
        // Maps pixel centres, not corners: shrinking 4 rows to 2 puts output row 0 at 0.5 * 4 / 2
        // - 0.5 = 0.5, an even blend of source rows 0 and 1. The clamp holds the edges inside the
        // region. ch and cw must be at least 1, or the unsigned ch - 1 wraps.
        double sy = std::clamp((y + 0.5) * ch / out_h - 0.5, 0.0, double(ch - 1));
        auto ya = static_cast<std::uint32_t>(sy);
        // The last row pairs with itself, so the blend doesn't read below the region.
        auto yb = std::min(ya + 1, ch - 1);
        double fy = sy - ya;
        for (std::uint32_t x = 0; x < out_w; ++x) {
            double sx = std::clamp((x + 0.5) * cw / out_w - 0.5, 0.0, double(cw - 1));
            auto xa = static_cast<std::uint32_t>(sx);
            auto xb = std::min(xa + 1, cw - 1);
            double fx = sx - xa;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](std::uint32_t px, std::uint32_t py) {
                    // Rows are src_w pixels apart, not cw, because the region lies inside the
                    // wider picture.
                    return double(src[((std::size_t(y0) + py) * src_w + x0 + px) * 4 + c]);
                };
                double top = at(xa, ya) * (1 - fx) + at(xb, ya) * fx;
                double bottom = at(xa, yb) * (1 - fx) + at(xb, yb) * fx;
                out[(std::size_t(y) * out_w + x) * 4 + c] = static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

std::optional<Rgba> still_part(const PlaceholderRequest& request, std::uint32_t width, std::uint32_t height) {
    if (!request.still) return std::nullopt;
    auto picture = obs::decode_still_rgba(*request.still);
    if (!picture || picture->width == 0 || picture->height == 0) return std::nullopt;
    const double w = picture->width, h = picture->height;
    // NaN becomes 0, since clamp would let it through. The 0.49 cap keeps opposite sides from
    // meeting: 0.6 on both left and right becomes 0.49 each and leaves 2% of the width.
    auto frac = [](float f) { return std::clamp(std::isnan(f) ? 0.0 : double(f), 0.0, 0.49); };
    double left = frac(request.crop[0]), right = frac(request.crop[1]), top = frac(request.crop[2]),
           bottom = frac(request.crop[3]);
    std::uint32_t x0 = std::min(rounded(left * w), picture->width);
    std::uint32_t y0 = std::min(rounded(top * h), picture->height);
    std::uint32_t cw = std::max(1u, rounded((1 - left - right) * w));
    std::uint32_t ch = std::max(1u, rounded((1 - top - bottom) * h));
    // Start and size are rounded separately and can overrun together. With w = 6 and left = 0.25,
    // x0 is 1.5 rounded to 2 and cw is 4.5 rounded to 5, which ends at 7; this trims cw to 4.
    cw = std::min(cw, picture->width - x0);
    ch = std::min(ch, picture->height - y0);
    if (cw == 0 || ch == 0) return std::nullopt;
    // Cut to the picture's aspect, centred.
    const double r = double(width) / height;
    // Only the side that is too long is cut, so the picture isn't stretched. For 1280 × 720, a
    // 1440 × 1080 region keeps its width, nh becomes 810 and y0 moves down by 135.
    if (double(cw) / ch > r) {
        auto nw = std::clamp(rounded(ch * r), 1u, cw);
        x0 += (cw - nw) / 2;
        cw = nw;
    } else {
        auto nh = std::clamp(rounded(cw / r), 1u, ch);
        y0 += (ch - nh) / 2;
        ch = nh;
    }
    auto out = resize(picture->rgba, picture->width, x0, y0, cw, ch, width, height);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        // The luma is taken before any channel is overwritten, so all three mix with the same
        // grey. White drops to 153, and pure red (255, 0, 0) becomes (78, 32, 32). Alpha stays as
        // decoded.
        double luma = 0.299 * out[i] + 0.587 * out[i + 1] + 0.114 * out[i + 2];
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(0.6 * (0.7 * luma + 0.3 * out[i + c])), 0L, 255L));
    }
    return out;
}

// The caption band over the picture (cairo works in premultiplied BGRA).
void draw_band(Rgba& pixels, std::uint32_t width, std::uint32_t height, const std::string& caption) {
    const int band_w = std::max(1, int(4 * width / 5));
    // The 24-pixel floor can make the band taller than a tiny picture: at height 10, top is -7,
    // and the bounds check in the copy loop drops the rows outside.
    const int band_h = std::max(24, int(height / 8));
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, band_w, band_h);
    auto* cr = cairo_create(surface);
    const double radius = std::min(band_h / 2.0, band_w / 2.0);
    cairo_new_sub_path(cr);
    // Two half circles make the round ends; cairo joins the arcs with the straight edges.
    cairo_arc(cr, band_w - radius, radius, radius, -M_PI / 2, M_PI / 2);
    cairo_arc(cr, radius, band_h - radius, radius, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 17 / 255.0, 17 / 255.0, 27 / 255.0, 0.8);
    cairo_fill(cr);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 0.52 * band_h);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, caption.c_str(), &extents);
    // The bearings are the offset from the text origin to its inked box. Taking them off centres
    // the visible letters rather than the origin.
    cairo_move_to(cr, (band_w - extents.width) / 2 - extents.x_bearing, (band_h - extents.height) / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 205 / 255.0, 214 / 255.0, 244 / 255.0);
    cairo_show_text(cr, caption.c_str());
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    const auto* band = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int left = (int(width) - band_w) / 2, top = (int(height) - band_h) / 2;
    for (int y = 0; y < band_h; ++y) {
        for (int x = 0; x < band_w; ++x) {
            int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= int(width) || py >= int(height)) continue;
            const auto* s = band + y * stride + x * 4;  // B, G, R, A premultiplied
            const double a = s[3] / 255.0;
            auto* d = &pixels[(std::size_t(py) * width + px) * 4];
            // The band's colour already carries its alpha, so only the picture is scaled, by 1 -
            // a. 2 - c swaps BGR to RGB. Where the band is about 14 at alpha 204, a picture value
            // of 153 gives 14 + 153 * 0.2, or 45.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::lround(s[2 - c] + d[c] * (1 - a)));
            d[3] = static_cast<std::uint8_t>(std::lround(s[3] + d[3] * (1 - a)));
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Two digits per byte give a fixed 32 characters, so one id's prefix can't match the file of
// another id.
std::string hex_of(const std::array<std::uint8_t, 16>& id) {
    std::string text;
    for (auto b : id) text += fmt::format("{:02x}", b);
    return text;
}

}  // namespace

std::vector<std::uint8_t> render_placeholder_picture(const PlaceholderRequest& request) {
    const std::uint32_t width = std::max(1u, request.width), height = std::max(1u, request.height);
    auto pixels = still_part(request, width, height);
    if (!pixels) {
        pixels = Rgba(std::size_t(width) * height * 4);
        for (std::size_t i = 0; i < pixels->size(); i += 4) {
            (*pixels)[i] = 49;
            (*pixels)[i + 1] = 50;
            (*pixels)[i + 2] = 68;
            (*pixels)[i + 3] = 255;
        }
    }
    draw_band(*pixels, width, height, request.caption);
    // The move is explicit because returning *pixels would copy the whole buffer out of the
    // optional.
    return std::move(*pixels);
}

std::optional<std::string> write_placeholder_picture(const PlaceholderRequest& request,
                                                     std::optional<std::filesystem::path> folder) {
    namespace fs = std::filesystem;
    if (!folder) {
        auto data = paths::data_dir();
        if (!data) return std::nullopt;
        folder = *data / "ptz_placeholders";
    }
    if (!files::make_private_dirs(*folder)) return std::nullopt;
    const auto prefix = hex_of(request.id);
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception. A failed delete is ignored and doesn't stop the new picture.
    for (const auto& entry : fs::directory_iterator(*folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), error);
    }
    auto picture = render_placeholder_picture(request);
    // Must repeat the renderer's floor of 1, as the PNG writer reads width * height * 4 bytes from
    // the buffer.
    const std::uint32_t width = std::max(1u, request.width), height = std::max(1u, request.height);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The time in the name gives a new picture a new path, unless two fall in the same
    // millisecond.
    auto file = *folder / fmt::format("{}-{}.png", prefix, std::max<long long>(0, ms.count()));
    if (!stbi_write_png(file.c_str(), int(width), int(height), 4, picture.data(), int(width * 4))) return std::nullopt;
    return file.string();
}

}  // namespace ptz

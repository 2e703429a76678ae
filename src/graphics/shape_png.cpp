/*
 * Draws mask shapes as PNG files from signed distances. mask_geometry turns the source size and
 * crop into a picture size and a key, place_shape sets the shape on the cropped area, and
 * shape_distance tells how far a pixel's centre lies from the edge, negative inside, which becomes
 * alpha or colour. The file functions return a picture whose name already exists without drawing
 * it, so whatever changes the pixels has to show in the name. render_alpha draws the same shapes
 * into memory for a part of a frame.
 */
#include "graphics/shape_png.h"

#include "base/saturating.h"
#include "graphics/png_file.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace mask {
namespace {

// NaN becomes the lower bound, where std::clamp would pass it on; infinities go to the nearer
// bound.
float clamp_mask_number(float value, float lo, float hi) { return std::isnan(value) ? lo : std::clamp(value, lo, hi); }

// A soft edge one pixel wide: a distance of -0.5 or less is opaque, 0.25 gives 0.25 * 255, rounded
// to 64, and 0.5 or more is clear.
std::uint8_t coverage_byte(float d) { return saturating::round<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f); }

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A share written as thousandths, at least four digits: 0.16 is "0160".
std::string thousandths(float value) {
    return fmt::format("{:04}", saturating::round<std::uint32_t>(clamp_mask_number(value, 0.0f, 2.0f) * 1000.0f));
}

std::string rotation_tenths(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270, written "2700". The final remainder
    // catches rounding up to a full turn: 359.97 gives 3600 and then "0000".
    float r = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0.0f;
    if (r < 0) r += 360.0f;
    return fmt::format("{:04}", saturating::round<std::uint32_t>(r * 10.0f) % 3600u);
}

// The reference rectangle of a source's mask in output pixels.
struct Reference {
    float left, top, width, height;
};

Reference output_reference(const SourceMask& m) {
    const float w = static_cast<float>(m.width), h = static_cast<float>(m.height);
    const float x0 = clamp_mask_number(m.x0, 0, 1) * w, y0 = clamp_mask_number(m.y0, 0, 1) * h;
    const float x1 = clamp_mask_number(m.x1, 0, 1) * w, y1 = clamp_mask_number(m.y1, 0, 1) * h;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<std::filesystem::path> masks_folder() {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "generated_masks";
}

bool file_exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

// These words go into file names, so changing one leaves the pictures stored under the old name
// unused.
std::string_view shape_file_name(show::MaskShape shape) {
    switch (shape) {
        case show::MaskShape::None: return "none";
        case show::MaskShape::Rounded: return "rounded";
        case show::MaskShape::Pill: return "pill";
        case show::MaskShape::Ellipse: return "ellipse";
        case show::MaskShape::Circle: return "circle";
        case show::MaskShape::Heart: return "heart";
    }
    return "none";
}

MaskGeometry place_shape(show::MaskShape shape, const show::MaskFit& fit, float left, float top, float width,
                         float height) {
    MaskGeometry g;
    g.shape = shape;
    const float size = clamp_mask_number(fit.size, 0.02f, 1.0f);
    // The offsets are shares of the rectangle, measured from its centre. On 200 by 100 with size
    // 0.8 and x 0.1 the centre lies 120 from the left, the half extents are 80 and 40, and r is
    // 40.
    g.cx = left + width * (0.5f + fit.x);
    g.cy = top + height * (0.5f + fit.y);
    g.hx = std::max(size * width / 2, 0.5f);
    g.hy = std::max(size * height / 2, 0.5f);
    g.r = std::min(g.hx, g.hy);
    g.k = clamp_mask_number(fit.corner, 0.0f, 1.0f);
    // A circle looks the same at any angle and None has no edge, so neither needs a rotation.
    if (shape != show::MaskShape::None && shape != show::MaskShape::Circle && std::isfinite(fit.rotation)) {
        const float theta = fit.rotation * std::numbers::pi_v<float> / 180.0f;
        g.cos = std::cos(theta);
        g.sin = std::sin(theta);
    }
    return g;
}

float shape_distance(const MaskGeometry& g, float px, float py) {
    const float dx = px - g.cx, dy = py - g.cy;
    // The point is turned back by the shape's angle instead of turning the shape, so the cases
    // below can treat it as upright and centred on 0.
    const float u = dx * g.cos + dy * g.sin;
    const float v = -dx * g.sin + dy * g.cos;
    switch (g.shape) {
        case show::MaskShape::None: return -1.0f;
        case show::MaskShape::Circle: return std::sqrt(u * u + v * v) - g.r;
        case show::MaskShape::Rounded:
        case show::MaskShape::Pill: {
            // A pill's corners use the whole shorter half extent, a rounded rectangle's the share
            // k of it: r = 40 and k = 0.25 give a radius of 10.
            const float rc = g.shape == show::MaskShape::Pill ? g.r : g.r * g.k;
            // Distance to the rectangle shrunk by rc, less rc. Outside, ox and oy measure it;
            // inside they are 0 and the larger negative side counts. With half extents 80 and 40
            // and rc = 10, the centre has qx = -70 and qy = -30, giving -30 - 10 = -40, the way to
            // the nearest side.
            const float qx = std::abs(u) - g.hx + rc, qy = std::abs(v) - g.hy + rc;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rc;
        }
        case show::MaskShape::Ellipse: {
            const float a = std::max(g.hx, 0.5f), b = std::max(g.hy, 0.5f);
            // The ellipse equation's value divided by the length of its gradient, an approximation
            // that is good near the edge: with a = 80, a point 1 pixel outside on the long axis
            // gives about 0.994. At the centre the gradient vanishes, so the shorter half axis
            // stands in.
            const float gx = 2 * u / (a * a), gy = 2 * v / (b * b);
            const float gl = std::sqrt(gx * gx + gy * gy);
            if (gl < 0.000001f) return -std::min(a, b);
            return ((u / a) * (u / a) + (v / b) * (v / b) - 1.0f) / gl;
        }
        case show::MaskShape::Heart: {
            // The heart is worked out in units where a lobe is a circle of radius 0.35355338
            // around (0.25, 0.75). Its width is then 2 * (0.25 + 0.35355338) = 1.2071068, which is
            // fitted to 2 * r.
            const float s = std::max(2 * g.r / 1.2071068f, 0.001f);
            const float x = std::abs(u) / s;
            // Flips the axis so that y grows upwards from the tip at 0; 0.5517767 is half the
            // heart's height, which centres it.
            const float y = 0.5517767f - v / s;
            // Above the line x + y = 1 the lobe's circle is the edge. Below it, the nearest point
            // is either the notch at (0, 1) or (m, m) on the slanted side y = x, and y >= x is the
            // inside. abs(u) mirrors this for the left half.
            if (x + y > 1.0f) return s * (std::hypot(x - 0.25f, y - 0.75f) - 0.35355338f);
            const float m = std::max(x + y, 0.0f) / 2;
            const float d = s * std::sqrt(std::min(x * x + (y - 1) * (y - 1), (x - m) * (x - m) + (y - m) * (y - m)));
            return y >= x ? -d : d;
        }
    }
    return -1.0f;
}

std::vector<HeartPoint> heart_arc_points(float centre_x, float start, float end, float radius, float scale) {
    std::vector<HeartPoint> points;
    // 25 points, both ends included. The constants are those of the heart in shape_distance and
    // have to match them; the points are relative to the heart's centre, with y growing downwards.
    for (int i = 0; i <= 24; ++i) {
        const float angle = start + (end - start) * static_cast<float>(i) / 24.0f;
        points.push_back({scale * (centre_x + radius * std::cos(angle)),
                          scale * (0.5517767f - (0.75f + radius * std::sin(angle)))});
    }
    return points;
}

SourceMask mask_geometry(std::uint32_t source_w, std::uint32_t source_h, const show::Crop& crop,
                         const show::MaskFit& fit) {
    SourceMask m;
    const double sw = std::max<std::uint32_t>(source_w, 1), sh = std::max<std::uint32_t>(source_h, 1);
    m.x0 = static_cast<float>(crop.left / sw);
    m.y0 = static_cast<float>(crop.top / sh);
    m.x1 = static_cast<float>(1.0 - crop.right / sw);
    m.y1 = static_cast<float>(1.0 - crop.bottom / sh);
    // The height follows the clamped width: 3840 by 2160 becomes 1920 by 1080, and 32 by 32
    // becomes 64 by 64. A very flat source still gets one row.
    m.width = std::clamp<std::uint32_t>(source_w, 64, 1920);
    m.height = std::max<std::uint32_t>(saturating::round<std::uint32_t>(sh * m.width / sw), 1);
    // The offsets are shifted by 1 so that negative ones fit the digits: a centred shape has
    // "1000". The stroke isn't part of the key; line_png_in adds it to its names itself.
    m.key = fmt::format("{}-{}-{}-{}-{}-{}-{}-{}-r{}", thousandths(m.x0), thousandths(m.y0), thousandths(m.x1),
                        thousandths(m.y1), thousandths(fit.size), thousandths(fit.x + 1), thousandths(fit.y + 1),
                        thousandths(fit.corner), rotation_tenths(fit.rotation));
    return m;
}

std::vector<std::uint8_t> render_alpha(show::MaskShape shape, const show::NormRect& rect, const show::MaskFit& fit,
                                       std::uint32_t width, std::uint32_t height, float frame_w, float frame_h) {
    const std::uint32_t w = std::max<std::uint32_t>(width, 1), h = std::max<std::uint32_t>(height, 1);
    // std::max would return a NaN given as its first argument, so that is tested first.
    const float fw = std::isnan(frame_w) ? 1.0f : std::max(frame_w, 1.0f);
    const float fh = std::isnan(frame_h) ? 1.0f : std::max(frame_h, 1.0f);
    const auto g = place_shape(shape, fit, 0, 0, fw, fh);
    // Added to each distance, this pulls the edge inwards by the line's width: a stroke of 0.02 on
    // 1920 by 1080 takes off 21.6.
    const float inset = clamp_mask_number(fit.stroke, 0.0f, 0.2f) * std::min(fw, fh);
    std::vector<std::uint8_t> alpha(std::size_t(w) * h);
    for (std::uint32_t j = 0; j < h; ++j) {
        // Takes the pixel's centre through `rect`, which is in shares of the frame, so the
        // distance is in the frame's units and not in output pixels.
        const float py = ((j + 0.5f) / h * rect.h + rect.y) * fh;
        for (std::uint32_t i = 0; i < w; ++i) {
            const float px = ((i + 0.5f) / w * rect.w + rect.x) * fw;
            alpha[std::size_t(j) * w + i] = coverage_byte(shape_distance(g, px, py) + inset);
        }
    }
    return alpha;
}

std::optional<std::filesystem::path> shape_png_in(const std::filesystem::path& folder, show::MaskShape shape,
                                                  std::uint32_t source_w, std::uint32_t source_h,
                                                  const show::Crop& crop, const show::MaskFit& fit) {
    if (shape == show::MaskShape::None || source_w == 0 || source_h == 0) return std::nullopt;
    const auto m = mask_geometry(source_w, source_h, crop, fit);
    const auto file =
        folder / lower(fmt::format("shape_{}_{}x{}_{}.png", shape_file_name(shape), m.width, m.height, m.key));
    if (file_exists(file)) return file;
    if (!files::make_private_dirs(folder)) return std::nullopt;
    const auto ref = output_reference(m);
    const auto g = place_shape(shape, fit, ref.left, ref.top, ref.width, ref.height);
    // White throughout; the loop only writes the alpha byte.
    std::vector<std::uint8_t> rgba(std::size_t(m.width) * m.height * 4, 255);
    for (std::uint32_t j = 0; j < m.height; ++j)
        for (std::uint32_t i = 0; i < m.width; ++i)
            rgba[(std::size_t(j) * m.width + i) * 4 + 3] = coverage_byte(shape_distance(g, i + 0.5f, j + 0.5f));
    if (!png_file::write_rgba(file, m.width, m.height, rgba)) return std::nullopt;
    return file;
}

std::optional<LinePictures> line_png_in(const std::filesystem::path& folder, show::MaskShape shape,
                                        std::uint32_t source_w, std::uint32_t source_h, const show::Crop& crop,
                                        const show::MaskFit& fit) {
    if (shape == show::MaskShape::None || source_w == 0 || source_h == 0) return std::nullopt;
    const auto m = mask_geometry(source_w, source_h, crop, fit);
    const auto ref = output_reference(m);
    const float line = clamp_mask_number(fit.stroke, 0.0f, 0.2f);
    const float s = line * std::min(ref.width, ref.height);
    // Written as a negation so that NaN is turned away as well as a line thinner than half a
    // pixel.
    if (!(s >= 0.5f)) return std::nullopt;
    const auto base = lower(fmt::format("{}_{}x{}_{}_w{:04}", shape_file_name(shape), m.width, m.height, m.key,
                                        saturating::round<std::uint32_t>(10000.0f * line)));
    const auto& c = fit.stroke_color;
    // The under picture doesn't depend on the colour, so lines that differ only in colour share
    // it.
    LinePictures pictures{folder / fmt::format("line_under_{}.png", base),
                       folder / fmt::format("line_over_{}_{:02x}{:02x}{:02x}.png", base, c[0], c[1], c[2])};
    if (file_exists(pictures.first) && file_exists(pictures.second)) return pictures;
    if (!files::make_private_dirs(folder)) return std::nullopt;
    const auto g = place_shape(shape, fit, ref.left, ref.top, ref.width, ref.height);
    std::vector<std::uint8_t> under(std::size_t(m.width) * m.height * 4, 255);
    std::vector<std::uint8_t> over(under.size(), 255);
    for (std::uint32_t j = 0; j < m.height; ++j) {
        for (std::uint32_t i = 0; i < m.width; ++i) {
            // 0 deep inside the shape, 1 on the line and everywhere beyond. With s = 10 it rises
            // from 0 at a distance of -10.5 to 1 at -9.5.
            const float a = std::clamp(shape_distance(g, i + 0.5f, j + 0.5f) + s + 0.5f, 0.0f, 1.0f);
            const std::size_t at = (std::size_t(j) * m.width + i) * 4;
            // `under` holds 1 - a as grey and `over` the colour times a, so a picture multiplied
            // by the first with the second added is blended into the line's colour by a.
            const auto grey = saturating::round<std::uint8_t>((1 - a) * 255.0f);
            under[at] = under[at + 1] = under[at + 2] = grey;
            over[at] = saturating::round<std::uint8_t>(a * c[0]);
            over[at + 1] = saturating::round<std::uint8_t>(a * c[1]);
            over[at + 2] = saturating::round<std::uint8_t>(a * c[2]);
        }
    }
    if (!png_file::write_rgba(pictures.first, m.width, m.height, under)) return std::nullopt;
    // If this write fails the under picture stays behind, but the check above wants both files, so
    // the next call draws them again.
    if (!png_file::write_rgba(pictures.second, m.width, m.height, over)) return std::nullopt;
    return pictures;
}

std::optional<std::filesystem::path> shape_png(show::MaskShape shape, std::uint32_t source_w, std::uint32_t source_h,
                                               const show::Crop& crop, const show::MaskFit& fit) {
    auto folder = masks_folder();
    if (!folder) return std::nullopt;
    return shape_png_in(*folder, shape, source_w, source_h, crop, fit);
}

std::optional<LinePictures> line_png(show::MaskShape shape, std::uint32_t source_w, std::uint32_t source_h,
                                     const show::Crop& crop, const show::MaskFit& fit) {
    auto folder = masks_folder();
    if (!folder) return std::nullopt;
    return line_png_in(*folder, shape, source_w, source_h, crop, fit);
}

}  // namespace mask

#pragma once
// Picture geometry records: where a picture sits in a frame (Placement, Corner), how much of its
// source is cut away (Crop, CropFraction), the mask that shapes it (MaskShape, MaskFit) and what
// fills the frame around a crop (FillMode); with the layout arithmetic the editors and the
// picture builders share (anchored_box, normalised_rect).
#include "json/json.h"
#include "show_records/color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace show {

enum class Corner : std::uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// The label the placement editor shows for a corner.
std::string_view label(Corner corner);

struct Placement {
    struct Fullscreen {
        bool operator==(const Fullscreen&) const = default;
    };
    // A box of the frame's shape in one corner.
    struct Corner {
        show::Corner corner = show::Corner::TopLeft;
        float size_pct = 0;                       // share of the frame's width (and height)
        std::array<float, 2> inset{20.0f, 20.0f};  // frame pixels from the corner's edges
        bool operator==(const Corner&) const = default;
    };
    struct LowerThird {
        bool operator==(const LowerThird&) const = default;
    };
    // A box placed by hand, in fractions of the frame.
    struct Custom {
        float x_pct = 0;
        float y_pct = 0;
        float w_pct = 0;
        float h_pct = 0;
        bool operator==(const Custom&) const = default;
    };

    std::variant<Fullscreen, Corner, LowerThird, Custom> value;

    Placement() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    Placement(V&& v) : value(std::forward<V>(v)) {}
    bool operator==(const Placement&) const = default;
};

// The frame edges a box's anchor point lies on (neither of a pair: centred on that axis).
struct BoxAnchor {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool operator==(const BoxAnchor&) const = default;
};

struct PlacedBox {
    float x = 0;  // anchor point
    float y = 0;
    float w = 0;  // size
    float h = 0;
    BoxAnchor anchor;
    bool crop_to_fill = false;
    bool operator==(const PlacedBox&) const = default;
};

// A rectangle in fractions of the frame.
struct NormRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool operator==(const NormRect&) const = default;
};

// Where a placement puts its box in a frame of width w and height h. Never fails.
PlacedBox anchored_box(const Placement& placement, float w, float h);
// The placement's box as fractions of the frame; a Custom placement's four numbers unchanged.
NormRect normalised_rect(const Placement& placement, float w, float h);

// Source pixels cut away at each edge before the picture is scaled into its box.
struct Crop {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    bool operator==(const Crop&) const = default;
};

// A crop as fractions of the source, the form the editors work in.
struct CropFraction {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    // The normal form (show/crop_fit.h) times the source's width or height, each side rounded
    // (halves away from zero) and held to u32; sides of an empty dimension are 0.
    Crop to_pixels(std::uint32_t source_width, std::uint32_t source_height) const;
    // Each side over the width or height, capped at 1, each pair reduced to at most 0.95; none
    // for a source whose width or height is 0.
    static std::optional<CropFraction> from_pixels(const Crop& crop, std::uint32_t source_width,
                                                   std::uint32_t source_height);
    bool operator==(const CropFraction&) const = default;
};

enum class MaskShape : std::uint8_t { None, Rounded, Pill, Ellipse, Circle, Heart };

// How the mask sits on the picture, and its border. Defaulted as a whole.
struct MaskFit {
    float size = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float corner = 0.16f;
    float rotation = 0.0f;
    float stroke = 0.0f;
    Rgb stroke_color{255, 255, 255};

    // The field a key names (0 size … 6 stroke_color), or none for a key to skip.
    static std::optional<std::size_t> identify_field(std::string_view key);
    bool operator==(const MaskFit&) const = default;
};

// What fills the frame where a cropped picture does not have the frame's shape.
struct FillMode {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct SolidColor {
        Rgb color{0, 0, 0};
        bool operator==(const SolidColor&) const = default;
    };
    struct BlurredCopy {
        bool operator==(const BlurredCopy&) const = default;
    };

    std::variant<None, SolidColor, BlurredCopy> value;

    FillMode() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    FillMode(V&& v) : value(std::forward<V>(v)) {}
    bool operator==(const FillMode&) const = default;
};

// The label the picture crop panel shows for a fill mode.
std::string_view label(const FillMode& mode);

// Readable one-line forms, compared to notice that a shot's geometry changed.
std::string describe(const Placement& placement);
std::string describe(const Crop& crop);
std::string describe(const MaskFit& fit);

}  // namespace show

template <>
struct json::Enum<show::Corner> {
    static constexpr std::array<std::string_view, 4> names{"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
};

template <>
struct json::Record<show::Placement::Corner> {
    static constexpr std::string_view name = "Placement::Corner";
    static constexpr bool struct_variant = true;
    static auto fields() {
        using C = show::Placement::Corner;
        return json::fields(json::field("corner", &C::corner), json::field("size_pct", &C::size_pct),
                            json::field("inset", &C::inset, std::array<float, 2>{20.0f, 20.0f}));
    }
};

template <>
struct json::Record<show::Placement::Custom> {
    static constexpr std::string_view name = "Placement::Custom";
    static constexpr bool struct_variant = true;
    static auto fields() {
        using C = show::Placement::Custom;
        return json::fields(json::field("x_pct", &C::x_pct), json::field("y_pct", &C::y_pct),
                            json::field("w_pct", &C::w_pct), json::field("h_pct", &C::h_pct));
    }
};

template <>
struct json::Variants<show::Placement> {
    static constexpr std::string_view name = "Placement";
    static auto alternatives() {
        return std::make_tuple(json::unit("Fullscreen"), json::struct_variant("Corner"), json::unit("LowerThird"),
                               json::struct_variant("Custom"));
    }
};

template <>
struct json::Record<show::Crop> {
    static constexpr std::string_view name = "Crop";
    static auto fields() {
        using C = show::Crop;
        return json::fields(json::field("left", &C::left), json::field("right", &C::right),
                            json::field("top", &C::top), json::field("bottom", &C::bottom));
    }
};

template <>
struct json::Enum<show::MaskShape> {
    static constexpr std::array<std::string_view, 6> names{"None", "Rounded", "Pill", "Ellipse", "Circle", "Heart"};
};

template <>
struct json::Record<show::MaskFit> {
    static constexpr std::string_view name = "MaskFit";
    static show::MaskFit record_default() { return {}; }
    static auto fields() {
        using M = show::MaskFit;
        return json::fields(json::field("size", &M::size), json::field("x", &M::x), json::field("y", &M::y),
                            json::field("corner", &M::corner), json::field("rotation", &M::rotation),
                            json::field("stroke", &M::stroke), json::field("stroke_color", &M::stroke_color));
    }
};

template <>
struct json::Variants<show::FillMode> {
    static constexpr std::string_view name = "FillMode";
    static auto alternatives() {
        return std::make_tuple(json::unit("None"), json::newtype("SolidColor", &show::FillMode::SolidColor::color),
                               json::unit("BlurredCopy"));
    }
};

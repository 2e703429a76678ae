#pragma once
// The look of a band behind words (a lower third's banner, a saved name band).
#include "json/json.h"
#include "show_records/color.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace show {

enum class BannerBg : std::uint8_t { Graphic, Color, None };

// Defaulted as a whole: every missing key takes the default look's value.
struct BannerLook {
    BannerBg bg = BannerBg::Graphic;
    Rgb color{88, 70, 140};
    float opacity = 1.0f;  // 0 transparent .. 1 opaque (the renderers clamp)
    float corners = 0.14f;  // corner radius as a share of the band's height (the renderers clamp)
    bool operator==(const BannerLook&) const = default;
};

}  // namespace show

template <>
struct json::Enum<show::BannerBg> {
    static constexpr std::array<std::string_view, 3> names{"Graphic", "Color", "None"};
};

template <>
struct json::Record<show::BannerLook> {
    static constexpr std::string_view name = "BannerLook";
    static show::BannerLook record_default() { return {}; }
    static auto fields() {
        using B = show::BannerLook;
        return json::fields(json::field("bg", &B::bg), json::field("color", &B::color),
                            json::field("opacity", &B::opacity), json::field("corners", &B::corners));
    }
};

#pragma once
// How the words of a scrolling-text shot roll.
#include "json/json.h"
#include "show_records/color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace show {

enum class ScrollStart : std::uint8_t { Top, Middle, Foot };

// Defaulted as a whole: every missing key takes the default's value.
struct ScrollSettings {
    float speed = 20.0f;
    bool looping = false;
    Rgb backdrop{0, 0, 0};
    float backdrop_opacity = 0.0f;
    float band_lines = 0.0f;  // under 0.5: no band, the words use the whole frame
    float band_at = 1.0f;     // 0 top of the frame .. 1 its foot
    ScrollStart start = ScrollStart::Top;
    bool show_chords = true;
    Rgb chord_color{249, 226, 175};

    // The field a key names (0 speed … 8 chord_color), or none for a key to skip.
    static std::optional<std::size_t> identify_field(std::string_view key);
    // One line naming every member and its value; differs whenever a member differs.
    std::string description() const;
    bool operator==(const ScrollSettings&) const = default;
};

}  // namespace show

template <>
struct json::Enum<show::ScrollStart> {
    static constexpr std::array<std::string_view, 3> names{"Top", "Middle", "Foot"};
};

template <>
struct json::Record<show::ScrollSettings> {
    static constexpr std::string_view name = "ScrollSettings";
    static show::ScrollSettings record_default() { return {}; }
    static auto fields() {
        using S = show::ScrollSettings;
        return json::fields(json::field("speed", &S::speed), json::field("looping", &S::looping),
                            json::field("backdrop", &S::backdrop),
                            json::field("backdrop_opacity", &S::backdrop_opacity),
                            json::field("band_lines", &S::band_lines), json::field("band_at", &S::band_at),
                            json::field("start", &S::start), json::field("show_chords", &S::show_chords),
                            json::field("chord_color", &S::chord_color));
    }
};

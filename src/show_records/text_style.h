#pragma once
// How words look on screen: a shot's title style with its layout preset, and the size of
// scrolling words of their own in the 9:16 picture.
#include "json/json.h"
#include "show_records/color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace show {

enum class TextPreset : std::uint8_t { Title, Paragraph };

struct TitleStyle {
    TextPreset preset = TextPreset::Title;
    std::uint64_t wrap = 70;  // percent of the frame's width a line may fill
    std::string face = "Arial";
    std::uint32_t font_size = 64;
    bool center = true;
    Rgb color{255, 255, 255};
    bool bold = false;
    bool italic = false;

    // The style a shot without "title_style" gets (a style read without "wrap" gets 100).
    static TitleStyle default_style() { return {}; }
    static std::string default_face() { return "Arial"; }
    // The field a key names (0 preset … 7 italic), or none for a key to skip.
    static std::optional<std::size_t> identify_field(std::string_view key);
    // One line naming every member and its value; differs whenever a member differs.
    std::string description() const;
    bool operator==(const TitleStyle&) const = default;
};

struct TallWords {
    std::uint32_t font_size = 0;  // in pixels of the 9:16 picture (1080 across)
    std::uint32_t width = 0;      // percent of the 9:16 picture's width
    bool operator==(const TallWords&) const = default;
};

}  // namespace show

template <>
struct json::Enum<show::TextPreset> {
    static constexpr std::array<std::string_view, 2> names{"Title", "Paragraph"};
};

template <>
struct json::Record<show::TitleStyle> {
    static constexpr std::string_view name = "TitleStyle";
    static auto fields() {
        using T = show::TitleStyle;
        return json::fields(json::field("preset", &T::preset, show::TextPreset::Title),
                            json::field("wrap", &T::wrap, 100), json::field("face", &T::face, T::default_face()),
                            json::field("font_size", &T::font_size), json::field("center", &T::center),
                            json::field("color", &T::color, show::Rgb{255, 255, 255}),
                            json::field("bold", &T::bold, false), json::field("italic", &T::italic, false));
    }
};

template <>
struct json::Record<show::TallWords> {
    static constexpr std::string_view name = "TallWords";
    static auto fields() {
        using T = show::TallWords;
        return json::fields(json::field("font_size", &T::font_size), json::field("width", &T::width));
    }
};

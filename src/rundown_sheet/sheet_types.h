#pragma once
// What a rundown sheet is made of: the input the App hands over (the show, the rundown's cues,
// their rows and stills) and the positioned elements the layout makes of it, page by page.
// Coordinates are PDF points on a 612 × 792 page, y growing downwards; a text's y is its baseline.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rundown_sheet {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb ink{28, 28, 34};
inline constexpr Rgb grey{110, 110, 120};
inline constexpr Rgb rule_grey{200, 200, 208};
inline constexpr Rgb placeholder_fill{238, 238, 242};
inline constexpr Rgb amber{176, 104, 0};
inline constexpr Rgb notes_blue{120, 150, 220};

inline constexpr double page_width = 612;
inline constexpr double page_height = 792;

// One line of what a cue puts up or plays: "Video" / the shot's name; amber while unfilled.
struct SheetRow {
    std::string label;
    std::string detail;
    bool unfilled = false;
};

// A still as OBS gave it: JPEG bytes and the picture's size in pixels.
struct SheetPicture {
    std::vector<std::uint8_t> jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SheetCue {
    std::string title;  // empty when the cue has only its default name
    std::vector<SheetRow> picture_rows;
    std::vector<SheetRow> sound_rows;
    std::string notes;
    std::optional<SheetPicture> picture;
    std::optional<SheetPicture> portrait_picture;
    bool has_length = false;
    std::uint32_t planned_secs = 0;
    std::uint64_t number = 1;
    bool live_guests = false;  // put up live: no picture to print
};

struct SheetInput {
    std::string show_title;
    std::string rundown_name;
    std::string date_text;
    std::vector<SheetCue> cues;
    float canvas_width = 1920;
    float canvas_height = 1080;
};

struct Text {
    std::string text;
    double x = 0, y = 0, size = 0;
    bool bold = false;
    Rgb colour;
};
struct Picture {
    double x = 0, y = 0, width = 0, height = 0;
    std::size_t cue = 0;
    bool portrait = false;
};
struct Box {
    std::optional<Rgb> fill;
    std::optional<Rgb> outline;
    double x = 0, y = 0, width = 0, height = 0;
};
struct Rule {
    double y = 0, x1 = 0, x2 = 0;
};

using SheetElement = std::variant<Text, Picture, Box, Rule>;
using Page = std::vector<SheetElement>;

}  // namespace rundown_sheet

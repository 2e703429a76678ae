#pragma once
// Small widgets and formatters many panels share: the framed card of a channel strip, the
// pulsing button of running outputs, the dimming behind modal dialogs, the pill label, the
// number formats of drag fields, the key-value row of details grids and the docked panel frame.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

using Rgb8 = std::array<std::uint8_t, 3>;

// A channel strip's state as its card's border shows it.
enum class CardState : std::uint8_t { Off = 0, On = 1, None = 2 };
Rgb8 state_card_border(CardState state, bool highlighted);

// The card around one channel strip: fill 30,30,30, a 1.5 px border in `border`, 4 px inside,
// its content `content_width` wide (80 for a strip). `body` gets the strip's two control sizes
// (36 and 20; 22 and 16 when compact). Cards in a row line up at `min_height` (border included).
// The whole card is one item: the next one can go beside it.
void level_card(const std::string& id, Rgb8 border, bool compact, const std::function<void(float, float)>& body,
                float min_height = 0, float content_width = 80);

// How far into its pulse a pulsing button is at `seconds` (0 to 1, a period of 2.4 s).
float pulse_amount(double seconds);
// A 150 × 34 button whose fill and outline darken and lighten with the pulse.
bool pulsing_button(const std::string& label, Rgb8 fill, Rgb8 stroke, const char* hover = nullptr);

// A small rounded label centred over the upper middle of `min`..`max` (the boxes of the Build
// picture).
void pill_label(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& text, ImU32 fill);

// The number formats of drag fields, rounded to whole numbers: "05", "7", "25%".
std::string two_digit_whole(double value);
std::string whole_number(double value);
std::string percent_text(double value);

// One key and value row of a two-column details grid (inside BeginTable with two columns); the
// value in `colour` when given.
void info_row(const std::string& key, const std::string& value, std::optional<ImVec4> colour = std::nullopt);

// Where a docked panel goes across the free room starting at `room_left`: from its left edge
// for a panel docked at the left; ending at the docking area's right edge otherwise, no wider
// than that area (its width when `dock_width` is not a number).
std::pair<float, float> dock_span(float room_left, float dock_width, bool docks_left, float area_width);
// A docked panel (fill 24,24,37, outline 60,60,60, radius 6) with `body` drawn 8 px inside.
void dock_frame(const std::string& id, float dock_width, bool docks_left, float area_width,
                const std::function<void()>& body);

}  // namespace app

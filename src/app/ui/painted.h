#pragma once
// Small drawings many panels share: status icons drawn with strokes (no font glyph needed), a
// button in the look of a three-state chip, the accent colour of a layer row, and the part of a
// still that fills a picture area.
#include "show_records/source_kinds.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <utility>

namespace app {

enum class IconKind { Check = 0, Warning = 1, Cross = 2, Ring = 3 };

// Takes a square of `side` from the layout and draws the icon in it.
void paint_icon(IconKind kind, ImVec4 color, float side);

// A button "{first} {second}", `width` wide and 26 high, in the look of `state`: 0 usable,
// 1 not usable now, 2 not usable at all. Answers whether it was clicked.
bool state_chip_button(const std::string& first, const std::string& second, float width, int state, bool emphasis,
                       const char* tooltip);

// The accent colour of a layer row, from its role and its OBS group.
ImVec4 layer_accent(const std::optional<show::LayerRole>& role, const std::optional<std::string>& group);

// The texture coordinates of a still's middle cut to fill an area of `area_ratio` (width over
// height) without distortion.
std::pair<ImVec2, ImVec2> cover_uv(float area_ratio, float still_ratio);

// A colour given premultiplied by its alpha, as ImGui's straight-alpha colour (each channel
// divided by the alpha, held to 255).
ImU32 premultiplied_colour(int r, int g, int b, int a);

// The empty Build panel's picture in the area: two rows of four tiles (one green, one pink) and
// the product word under them, scaled to at most 170 points across half the area's width.
void paint_empty_build(ImDrawList* draw, ImVec2 min, ImVec2 size);

}  // namespace app

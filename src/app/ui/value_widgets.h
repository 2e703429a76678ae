#pragma once
// Value widgets of the Build panels (drag fields, sliders, check boxes, drop-down lists, colour
// buttons, collapsible sections), each noted with the frame's recorder with what it shows, and
// able to take a typed value from it: how tests and korvane-dev drive a panel without a screen.
#include "app/ui/widgets.h"
#include "show_records/color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::ui {

// A drag field over lo..hi showing `format` (printf style, one float); answers whether the
// value changed. A value typed through the recorder is held to lo..hi.
bool drag_float(const std::string& label, float& value, float speed, float lo, float hi, const char* format,
                const char* hover = nullptr, float width = 0);
// A drag field over whole pixels.
bool drag_pixels(const std::string& label, std::uint32_t& value, float speed, const char* hover = nullptr,
                 float width = 0);
bool slider_float(const std::string& label, float& value, float lo, float hi, const char* format,
                  const char* hover = nullptr, float width = 0);
bool checkbox(const std::string& label, bool& value, const char* hover = nullptr);
// Greyed and not changed while not `enabled`; its hover text shows either way.
bool checkbox(const std::string& label, bool& value, bool enabled, const char* hover);
// A selectable label shown chosen when `selected`; answers whether it was clicked.
bool choice(const std::string& label, bool selected, const char* hover = nullptr);
// A drop-down list under `id` showing options[index]; answers whether another was chosen. An
// option may have a hover text of its own (by position; null or missing: none).
// A drop-down whose list `body` draws while it is open; the position the recorder types, if any.
std::optional<int> combo_with_body(const std::string& id, const std::string& shown, float width, const char* hover,
                                   const std::function<void()>& body);
bool combo(const std::string& id, const std::string& shown, const std::vector<std::string>& options, int& index,
           float width, const char* hover = nullptr, const std::vector<const char*>& option_hovers = {});
// An sRGB colour button; answers whether the colour changed. Its picker has a "Hex" field that
// takes "#RRGGBB" as typed or pasted.
bool color_button(const std::string& id, show::Rgb& color, const char* hover = nullptr);
// "#RRGGBB" or "RRGGBB" (either case, spaces around): the colour; none for anything else.
std::optional<show::Rgb> hex_colour(std::string_view text);
std::string hex_text(const show::Rgb& color);
// A collapsible section (shut at first); answers whether it is open.
bool section(const std::string& title, const std::string& id);
void label(const std::string& text, const char* hover = nullptr);
void same_line(float spacing = -1);

// The percentage field of the mask and box editors: "{name} {v×100}%" over min..max × 100,
// 0.5 per point; a change stores the shown whole number / 100 held to min..max.
bool percent_slider(const std::string& name, const char* hover, float& value, float min, float max);

}  // namespace app::ui

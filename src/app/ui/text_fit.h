#pragma once
// Texts fitted to a width, cue-number labels and paths as the window shows them.
#include "base/unicode_text.h"

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Measures a text's width in the style the caller draws it in.
using TextMeasure = std::function<float(std::string_view)>;
// The width of a text in an ImGui font at its own size.
TextMeasure measure_with(ImFont* font);

// The text split into Unicode scalar values (each as its UTF-8 bytes); invalid bytes stand alone.
using unicode_text::utf8_chars;

// The text cut at its end with "…" so that it fits (no tail kept, no white space trimmed).
std::string elide_to_width(std::string_view text, float width, const TextMeasure& measure);
// The text cut in the middle so that it fits: a short last word (1–8 characters) or the last
// four characters are kept after the "…".
std::string elide_middle_to_width(std::string_view text, float width, const TextMeasure& measure);

// "" for none, "Cue 4" for one, "Cues 3, 7, 12" for several.
std::string cue_numbers_label(const std::vector<std::uint64_t>& numbers);

// The path as the window shows it: "~/rest" inside the home folder when masking applies.
std::string display_path(const std::filesystem::path& path, bool mask, const std::optional<std::string>& home);

}  // namespace app

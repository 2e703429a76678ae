#pragma once
// Text on the sheet, measured with the faces it prints in (the carried Inter, and Debian's Noto
// faces for what Inter lacks; each one used is embedded in the PDF), so what the layout fits on a
// line is what prints on it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rundown_sheet {

// The advance width of the text in points at `size`.
double text_width(std::string_view text, double size);
// The text, or its longest leading run that fits with "…" after it.
std::string fit_text(std::string_view text, double size, double max_width);
// The text as lines no wider than `max_width` (over-long words are cut); blank lines between
// paragraphs stay, leading and trailing ones go.
std::vector<std::string> wrap_text(std::string_view text, double size, double max_width);
// Tabs become spaces; characters no face has a glyph for are dropped, and counted into
// `dropped` when given.
std::string font_safe_text(std::string_view text, std::size_t* dropped = nullptr);
// "2:05" below an hour, "1:02:05" from an hour on.
std::string duration_text(std::uint64_t seconds);

}  // namespace rundown_sheet

#pragma once
// Help › Quick Start Guide: Korvane's first steps, carried in the program, so the guide reads the
// same with or without the internet. The window shows the carried text and offers the online
// User Manual for more.
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* quick_start_title = "🚀 Quick Start Guide";
inline constexpr const char* online_manual_button = "📖 User Manual (online)";

// The guide's text as carried: "# " starts a heading, "- " a point, a blank line ends a paragraph.
std::string_view carried_quick_start();

struct GuideLine {
    enum class Kind { Heading, Point, Paragraph };
    Kind kind = Kind::Paragraph;
    std::string text;
    bool operator==(const GuideLine&) const = default;
};
// The guide's lines; the lines of one paragraph are joined with spaces.
std::vector<GuideLine> guide_lines(std::string_view text);

// Draws the window while `open`; true when the operator asked for the online User Manual.
bool quick_start_window(bool& open);

}  // namespace app

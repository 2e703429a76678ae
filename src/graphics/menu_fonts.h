#pragma once
// The faces titles may safely use (nine fonts that ship on both macOS and Windows, so a show
// looks the same on another machine) and where a face's file lives on this machine. Pure
// functions of their arguments and the file system: nothing is cached or written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// The nine menu fonts in menu order.
const std::vector<std::string_view>& menu_fonts();
// Whether the face (white space around it and ASCII case ignored) is a menu font.
bool is_menu_font(std::string_view face);
// Nothing for a menu font; otherwise the warning shown beside a face picker.
std::optional<std::string> unknown_font_note(std::string_view face);

// The folders searched, in order, each with its subfolders: /usr/share/fonts,
// /usr/local/share/fonts, ~/.local/share/fonts and ~/.fonts (the last two only with a home).
std::vector<std::filesystem::path> font_folders();
// Tests search folders of their own; an empty list returns to the default.
void set_font_folders_for_tests(std::vector<std::filesystem::path> folders);

// The file of a menu font in this style: the face's own names and its Windows file stems, each
// with "ttf", "ttc", "otf" and "TTF", folder by folder. None for other faces or when absent.
std::optional<std::filesystem::path> font_file(std::string_view face, bool bold, bool italic);
// The metric-compatible Liberation file that stands in when a menu font is not installed (for
// Arial, Times New Roman and Courier New); none for the other faces.
std::optional<std::filesystem::path> stand_in_file(std::string_view face, bool bold, bool italic);

}  // namespace fonts

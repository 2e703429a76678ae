#pragma once
// The baked font atlas kept on disk between starts: building it from the font files is a good
// part of the wait before the window's first frame, reading it back is not. A kept atlas serves
// only the same build inputs (`key`: the font files with their sizes and times, the glyph
// ranges, the sizes); anything else, or a damaged file, is ignored and the atlas built anew.
#include <imgui.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace font_atlas_cache {

// Which of the atlas's fonts each text style draws with (-1: the default font).
using StyleFonts = std::array<int, 5>;

// The atlas's contents as bytes, with the key they were built for; empty when the atlas holds
// something this cache does not keep (it is then simply built each time).
std::string bake(const ImFontAtlas& atlas, const std::string& key, const StyleFonts& styles);

// Makes the atlas (cleared first) what the bytes hold, when they are whole and were baked for
// this key; the atlas is left untouched otherwise.
bool restore(ImFontAtlas& atlas, std::string_view bytes, const std::string& key, StyleFonts& styles);

// The file in the cache folder.
std::filesystem::path default_file();

// The atlas baked when the program was built, shipped beside it (share/korvane/ next to the
// program's bin/, or the build tree's): a first start on a fresh home reads it instead of
// building the atlas, when the fonts found are those it was baked from. None when there is none.
std::optional<std::filesystem::path> shipped_file();

}  // namespace font_atlas_cache

#pragma once
// The font set installed at start: a proportional text face with a symbol and emoji face
// merged in as fallback, loaded once per text style size.
#include <imgui.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fonts {

enum class TextStyle { Small, Body, Button, Heading, Monospace };

// Point sizes of the text styles. Monospace uses the proportional face, like the others.
float style_size(TextStyle style);

// Builds every text style's font into the current ImGui context's atlas. Missing font files
// fall back to ImGui's built-in face, so the program still starts. The atlas baked at an earlier
// start is taken from the cache file instead when it was built from the same fonts, else the
// one shipped with the program when it was; a fresh build is kept in the cache file for the next
// start (none: always built, nothing kept). Without arguments: the cache folder's file and the
// shipped atlas.
void install_font_definitions();
void install_font_definitions(const std::optional<std::filesystem::path>& cache_file,
                              const std::optional<std::filesystem::path>& shipped_file = std::nullopt);

// The font of a text style (the default font before install_font_definitions ran).
ImFont* font(TextStyle style);

// The Text tab's preview face, "korvane-text-preview": a font file's bytes, added to the font
// set (with the symbol and emoji faces behind it) when the set is next built anew. The set may
// change only between frames: the frame loop calls apply_queued_preview_face before NewFrame and,
// when it answers true, makes the renderer's font texture again.
void queue_preview_face(std::string key, std::vector<unsigned char> bytes);
bool apply_queued_preview_face();
// The installed preview face and the key it was queued with; none (and "") before one is.
ImFont* preview_face();
const std::string& preview_face_key();

// The glyph ranges loaded: Latin, punctuation, arrows, symbols, dingbats and emoji.
const ImWchar* glyph_ranges();

}  // namespace fonts

// Painting a file's picture (or its kind's symbol) into a rectangle, and one line of text cut
// with "…": what the table, the tiles and the detail pane share.
#include "app/bulk_media/bulk_window.h"

#include "app/ui/media_table.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace bulk_media_window {

// Fits the whole picture into the rectangle without cropping or stretching and centres it. Without
// a usable texture the symbol of the file's kind is drawn in its place.
void paint_media_thumb(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::optional<app::CachedTexture>& texture,
                       media::MediaKind kind) {
    const float w = max.x - min.x, h = max.y - min.y;
    // Both sizes are divisors below, so a texture with a zero side falls through to the symbol.
    if (texture && texture->texture && texture->width > 0 && texture->height > 0) {
        float sx = w / static_cast<float>(texture->width), sy = h / static_cast<float>(texture->height);
        if (std::isnan(sx)) sx = sy;
        if (std::isnan(sy)) sy = sx;
        // The smaller scale wins, so neither side overflows. A 1920×1080 picture in a 44×26 cell
        // has scales of about 0.0229 and 0.0241, is drawn 44 by 24.75, and gets about 0.6 of
        // margin above and below.
        const float s = std::min(sx, sy);
        const float tw = texture->width * s, th = texture->height * s;
        const ImVec2 at(min.x + (w - tw) / 2, min.y + (h - th) / 2);
        draw->AddImage(reinterpret_cast<ImTextureID>(texture->texture), at, ImVec2(at.x + tw, at.y + th));
        return;
    }
    const char* symbol = kind_emoji(kind);
    // Half the height within limits: a 26 high table cell gives 13, while a box 400 high stops at
    // 40.
    const float size = std::clamp(h / 2, 12.0f, 40.0f);
    ImFont* font = ImGui::GetFont();
    const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, symbol);
    draw->AddText(font, size, ImVec2(min.x + (w - text.x) / 2, min.y + (h - text.y) / 2),
                  ImGui::GetColorU32(ImGuiCol_TextDisabled), symbol);
}

void paint_cell_text(ImDrawList* draw, const std::string& text, float size, ImU32 colour, ImVec2 at, float max_width) {
    if (text.empty()) return;
    ImFont* font = ImGui::GetFont();
    std::string shown = text;
    // Text that fits is drawn as it is; only a wider one goes through the loop, which measures it
    // again with the "…" included.
    if (font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str()).x > max_width) {
        // Cut anywhere, also inside a word, and end with "…".
        while (!shown.empty() && font->CalcTextSizeA(size, FLT_MAX, 0, (shown + "…").c_str()).x > max_width) {
            shown.pop_back();
            while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        }
        // When not even one character fits, the loop ends on an empty string and the "…" stands
        // alone.
        shown += "…";
    }
    draw->AddText(font, size, at, colour, shown.c_str());
}

}  // namespace bulk_media_window

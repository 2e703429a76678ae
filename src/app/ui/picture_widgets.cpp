/*
 * Draws the small ImGui pieces of the picture panels: a picture tile, a drop strip, a label cut to
 * its space and the opacity slider. Each call draws at the current cursor and reports the same
 * frame's hover or click, and nothing is remembered here between frames. Tiles and labels are also
 * passed to record_drawn_item with their text. fitted_label relies on fit_text, which measures
 * with the font and size the label is then drawn in.
 */
#include "app/ui/picture_widgets.h"

#include "app/ui/mask_controls.h"
#include "app/ui/picture_texts.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/value_widgets.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

// The byte length of `text` without its last UTF-8 character.
std::size_t without_last_char(const std::string& text, std::size_t length) {
    // `length` must not exceed text.size(), since the last byte before it is read.
    if (length == 0) return 0;
    // Steps back over continuation bytes (10xxxxxx) to the character's first byte. "aé" is 3
    // bytes: from length 3 it goes past index 2 to index 1, leaving "a".
    std::size_t at = length - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

bool picture_tile_button(const std::optional<PictureTexture>& texture, bool selected, const std::string& hover,
                         float width, float height) {
    // Read before the button is placed, because that moves the cursor on.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + height);
    // ImGui doesn't accept an invisible button of size zero, hence the floor of 1. The id is the
    // same for each tile, so several in one window need an id scope around each call.
    ImGui::InvisibleButton("##picture_tile", ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)));
    const bool hovered = ImGui::IsItemHovered();
    // True on the press itself, whereas the button's own return value, ignored here, would come on
    // release.
    bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    record_drawn_item({"tile", hover, true, hover, {}, selected});
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (texture && texture->id) {
        const auto uv = cover_window(width, height, static_cast<float>(texture->width),
                                     static_cast<float>(texture->height));
        draw->AddImage(texture->id, min, max, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1));
    } else {
        draw->AddRectFilled(min, max, IM_COL32(50, 50, 50, 255), 3);
    }
    if (selected) draw->AddRect(min, max, IM_COL32(249, 226, 175, 255), 3, 0, 2);
    else draw->AddRect(min, max, hovered ? IM_COL32(200, 200, 200, 255) : IM_COL32(70, 70, 70, 255), 3, 0, 1);
    // Passed through "%s" so that a percent sign in the text is shown as it is.
    if (hovered && !hover.empty()) ImGui::SetTooltip("%s", hover.c_str());
    if (recorded_press(hover)) clicked = true;
    return clicked;
}

// The edges count as inside, and without a pointer the answer is false.
bool pointer_over_strip(bool enabled, const std::optional<ImVec2>& pointer, ImVec2 min, ImVec2 max) {
    return enabled && pointer && pointer->x >= min.x && pointer->x <= max.x && pointer->y >= min.y &&
           pointer->y <= max.y;
}

bool drop_strip(bool enabled, const std::optional<ImVec2>& pointer, float width) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + 15);
    // The height is taken up even when the strip is disabled, so the layout doesn't jump when a
    // drag begins.
    ImGui::Dummy(ImVec2(width, 15));
    const bool over = pointer_over_strip(enabled, pointer, min, max);
    if (enabled && pointer)
        ImGui::GetWindowDrawList()->AddRectFilled(min, max, over ? IM_COL32(0, 200, 0, 80) : IM_COL32(255, 255, 255, 40),
                                                  2);
    return over;
}

FittedText fit_text(ImFont* font, float font_size, const std::string& text, float width, int max_rows) {
    // At least one row, so text that doesn't fit always reaches the shortening branch.
    max_rows = std::max(max_rows, 1);
    FittedText out;
    const char* at = text.c_str();
    const char* end = at + text.size();
    const float wrap = std::max(width, 1.0f);
    for (int row = 0; row < max_rows && at < end; ++row) {
        // The wrap call takes a scale relative to the font's own size, not a size in pixels.
        const char* cut = font->CalcWordWrapPositionA(font_size / font->FontSize, at, end, wrap);
        if (cut == at) {  // a character wider than the space still takes a row
            // Moves at least one whole character on; without it the loop would use up its rows
            // without advancing.
            cut = at + 1;
            while (cut < end && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80) ++cut;
        }
        if (row == max_rows - 1 && cut < end) {
            // Starts from all the remaining text, not from `cut`, so the last row may end inside a
            // word. Whole characters are dropped until the row and its ellipsis fit; at worst the
            // ellipsis stands alone.
            std::string last(at, end);
            std::size_t length = last.size();
            while (length > 0 &&
                   font->CalcTextSizeA(font_size, FLT_MAX, 0, (last.substr(0, length) + "…").c_str()).x > wrap)
                length = without_last_char(last, length);
            out.text += last.substr(0, length) + "…";
            out.shortened = true;
            return out;
        }
        out.text.append(at, cut);
        at = cut;
        while (at < end && (*at == ' ' || *at == '\n')) ++at;
        // Added only when text remains after the skipped spaces, so trailing blanks don't make an
        // empty row.
        if (at < end) out.text += '\n';
    }
    return out;
}

void fitted_label(const std::string& text) {
    ImFont* font = fonts::font(fonts::TextStyle::Small);
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float row = font->FontSize;
    // Whole rows only: a height of 50 with rows of 16 gives 3. Too little height still gives one.
    const int rows = std::max(static_cast<int>(std::floor(avail.y / row)), 1);
    const auto fitted = fit_text(font, font->FontSize, text, avail.x, rows);
    ImGui::PushFont(font);
    ImGui::TextUnformatted(fitted.text.c_str());
    record_drawn_item({"text", fitted.text, true, fitted.shortened ? text : "", {}, false});
    ImGui::PopFont();
    // Asked after PopFont, so the tooltip is drawn in the surrounding font; the item asked about
    // is still the text.
    if (fitted.shortened && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text.c_str());
}

void opacity_row(float& opacity) {
    label(app::texts::picture::opacity);
    same_line();
    // Shown as a percentage; the slider's format takes a literal "%" doubled.
    std::string shown = app::percent_text(opacity);
    // Puts a second percent sign before the last character, so "80%" becomes "80%%". This relies
    // on percent_text ending its text with the sign.
    shown.insert(shown.size() - 1, "%");
    slider_float("##opacity", opacity, 0.0f, 1.0f, shown.c_str(), nullptr, 80);
}

}  // namespace app::ui

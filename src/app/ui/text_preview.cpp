/*
 * Draws one label for a read result, as an error, the words or a note for blank text; the font
 * style is chosen first because the scale depends on it.
 */
#include "app/ui/text_preview.h"

#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

namespace bulk_media_window {

void text_preview_body(const korvane::Result<std::string>& preview) {
    constexpr float text_size = 11.0f;
    const auto style = preview && !unicode_text::is_blank(*preview) ? fonts::TextStyle::Monospace : fonts::TextStyle::Small;
    // The scale brings either style to 11: a style of size 22 would get 0.5.
    ImGui::SetWindowFontScale(text_size / fonts::style_size(style));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 10);
    if (!preview)
        app::ui::text(fmt::format("⚠ {}", preview.error()), ImVec4(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1), style);
    else if (!unicode_text::is_blank(*preview))
        app::ui::text(*preview, ImVec4(220 / 255.0f, 220 / 255.0f, 220 / 255.0f, 1), style);
    else
        app::ui::weak_text("(no words in it)", style);
    ImGui::PopTextWrapPos();
    // The scale belongs to the window and would stay for whatever is drawn next in it.
    ImGui::SetWindowFontScale(1.0f);
}

}  // namespace bulk_media_window

/*
 * Rows of controls for a title's backing and words, drawn straight onto the records they are
 * handed. Edits to an existing record happen in place, while creating or removing a backing and
 * picking a picture go back to the caller as a choice or a path. font_picker strings the font rows
 * together and adds the note on an unknown font; the other rows are placed by the caller.
 */
#include "app/ui/banner_editors.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "graphics/menu_fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

BackingChoice backing_choice_row(std::optional<show::BannerLook>& look, const std::string& picture_name) {
    using show::BannerBg;
    ui::label("Backing:", "A panel behind the words, which fits them and moves with them");
    ui::same_line();
    BackingChoice choice = BackingChoice::Unchanged;
    // The look is still there after this: the caller has to drop it when it gets RemoveBacking.
    // Pressing None with no look returns Unchanged.
    if (ui::choice("None##backing", !look) && look) choice = BackingChoice::RemoveBacking;
    ui::same_line();
    if (ui::choice("Colour##backing", look && look->bg == BannerBg::Color)) {
        // Switching kind on an existing look touches `bg` alone, so its colour, opacity and
        // corners survive, and Unchanged is returned although the look was edited. With no look
        // there is nothing to edit, so the caller has to make one.
        if (look) look->bg = BannerBg::Color;
        else choice = BackingChoice::NewColour;
    }
    ui::same_line();
    if (ui::choice("Picture##backing", look && look->bg == BannerBg::Graphic)) {
        if (look) look->bg = BannerBg::Graphic;
        else choice = BackingChoice::NewPicture;
    }
    // Reads `bg` after the buttons, so a switch made in this frame shows its new detail at once. A
    // look about to be removed shows none.
    if (look && choice == BackingChoice::Unchanged) {
        if (look->bg == BannerBg::Graphic) {
            ui::same_line();
            ui::label(picture_name.empty() ? "pick one below" : picture_name,
                      "Click a picture below, or any picture in the Library: the backing takes it");
        } else if (look->bg == BannerBg::Color) {
            ui::same_line();
            ui::color_button("backing_colour", look->color);
        }
    }
    return choice;
}

void backing_sliders_row(show::BannerLook& look) {
    ui::label("Opacity:");
    ui::same_line();
    ui::slider_float("##backing_opacity", look.opacity, 0, 1, "", nullptr, 80);
    ui::same_line();
    // Rounded, not cut off: an opacity of 0.456 reads 46%, where a plain cast would give 45%.
    ui::label(fmt::format("{}%", static_cast<int>(std::lround(look.opacity * 100))));
    ui::same_line();
    ui::label("Corners:");
    ui::same_line();
    ui::slider_float("##backing_corners", look.corners, 0, 0.5f, "%.2f", nullptr, 80);
}

float banner_thumbnail_height(std::uint32_t width, std::uint32_t height) {
    const float w = static_cast<float>(std::max<std::uint32_t>(width, 1));
    // 1200 × 200 gives 20; 1920 × 1080 would give 67.5 and is held to 34; 2400 × 100 would give 5
    // and is raised to 12.
    return std::clamp(static_cast<float>(height) * 120 / w, 12.0f, 34.0f);
}

void banner_picture_strip(const std::vector<BannerPictureEntry>& pictures, const std::optional<std::string>& selected,
                          std::optional<std::string>& pick) {
    if (pictures.empty()) {
        ui::label("No banner-shaped picture in this show's Library: drop one on Korvane.");
        return;
    }
    ImGui::BeginChild("banner_pictures", ImVec2(0, 46), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& entry = pictures[i];
        if (i > 0) ImGui::SameLine();
        const float h = entry.thumbnail ? banner_thumbnail_height(entry.thumbnail->width, entry.thumbnail->height) : 24;
        // Taken before the button moves the cursor on: the picture and its outline are drawn over
        // this same rectangle.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // The buttons share one name, so the index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        bool clicked = ImGui::InvisibleButton("banner_picture", ImVec2(120, h));
        const bool hovered = ImGui::IsItemHovered();
        const bool is_selected = selected && *selected == entry.path;
        ui::record_item({.kind = "picture", .label = entry.display_name, .hover = entry.path, .selected = is_selected});
        // recorded_press stands first so that it runs even when the mouse has already clicked; the
        // other way round, || would skip it.
        clicked = ui::recorded_press(entry.display_name) || clicked;
        auto* draw = ImGui::GetWindowDrawList();
        const ImVec2 end{at.x + 120, at.y + h};
        if (entry.thumbnail && entry.thumbnail->id)
            draw->AddImageRounded(reinterpret_cast<ImTextureID>(entry.thumbnail->id), at, end, ImVec2(0, 0), ImVec2(1, 1),
                                  IM_COL32_WHITE, 3);
        else
            draw->AddRectFilled(at, end, IM_COL32(50, 50, 50, 255), 3);
        if (is_selected) draw->AddRect(at, end, IM_COL32(90, 170, 255, 255), 3, 0, 2);
        else draw->AddRect(at, end, hovered ? IM_COL32(200, 200, 200, 255) : IM_COL32(70, 70, 70, 255), 3, 0, 1);
        if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            // Passed through "%s" because a file's name may hold a percent sign, which ImGui would
            // read as a format.
            ImGui::SetTooltip("%s", entry.display_name.c_str());
        }
        if (clicked && !is_selected) pick = entry.path;
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void font_face_row(show::TitleStyle& style) {
    ui::label("Font:");
    ui::same_line();
    const bool blank = unicode_text::is_blank(style.face);
    // Worked out before the combo is drawn, so a face picked there shows or hides the name field
    // from the next frame on.
    const bool menu_font = fonts::is_menu_font(style.face);
    ui::record_item({.kind = "combo", .label = "title_font_face", .value = blank ? "(none)" : style.face});
    ImGui::SetNextItemWidth(130);
    if (ImGui::BeginCombo("##title_font_face", blank ? "(none)" : style.face.c_str())) {
        for (const auto face : fonts::menu_fonts()) {
            const std::string name(face);
            if (ImGui::Selectable(name.c_str(), style.face == name)) style.face = name;
        }
        ImGui::Separator();
        // Choosing Custom… replaces the face only when it was a menu font. With a typed name
        // already in place the choice does nothing, so the name isn't lost.
        if (ImGui::Selectable("Custom…", !menu_font) && menu_font) style.face = "Custom";
        ImGui::EndCombo();
    }
    if (!menu_font) {
        ui::same_line();
        ui::text_field("font name", style.face, 110, "font name");
    }
    ui::same_line();
    ui::label("Size:");
    ui::same_line();
    float size = static_cast<float>(style.font_size);
    // Clamped before the cast, since a negative float has no defined conversion to an unsigned
    // size. 47.6 is stored as 48.
    if (ui::drag_float("##title_font_size", size, 0.25f, 8, 400, "%.0f", nullptr, 60))
        style.font_size = static_cast<std::uint32_t>(std::lround(std::clamp(size, 8.0f, 400.0f)));
    ui::same_line();
    ui::label("Color:");
    ui::same_line();
    ui::color_button("title_font_colour", style.color);
}

void font_style_row(const std::optional<std::string>& centre_label, show::TitleStyle& style) {
    if (centre_label) {
        // The label picks the hover text by its exact wording, so changing "Center lines" at the
        // caller without changing it here would bring up the banner's hover instead.
        const char* hover = *centre_label == "Center lines"
                                ? "Each line centred under the one above, or all lined up on the left. Where the title "
                                  "sits is its Placement's."
                                : "The words in the middle of the banner, or from its left";
        ui::checkbox(*centre_label, style.center, hover);
        ui::same_line();
    }
    ui::checkbox("Bold", style.bold);
    ui::same_line();
    ui::checkbox("Italic", style.italic);
}

void font_picker(show::TitleStyle& style, const std::optional<std::string>& centre_label) {
    font_face_row(style);
    font_style_row(centre_label, style);
    // Asked after the rows, so the note judges the face as it stands after this frame's edit.
    if (const auto note = fonts::unknown_font_note(style.face)) {
        ImGui::PushTextWrapPos(0);
        ui::weak_text(*note, fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
    }
}

}  // namespace app

/*
 * Draws the rows that edit a banner look, and composes them into the section that works straight
 * on a shot. Each row writes through the reference it is given, so a later row in the same frame
 * already sees an earlier row's change. The look rows use fixed control ids, so a caller drawing
 * them twice in one window needs its own ImGui id scope around each.
 */
#include "app/ui/lower_third_rows.h"

#include "app/show/show_model.h"
#include "app/ui/style_draft.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace app::ui {

void lower_third_background_choices(show::BannerLook& look) {
    using B = show::BannerBg;
    label("Background:");
    same_line();
    if (choice("Colour##lower_third_bg", look.bg == B::Color)) look.bg = B::Color;
    same_line();
    if (choice("Graphic##lower_third_bg", look.bg == B::Graphic)) look.bg = B::Graphic;
    same_line();
    if (choice("None##lower_third_bg", look.bg == B::None)) look.bg = B::None;
    // Read after the choices, so the colour button comes and goes in the frame of the click.
    if (look.bg == B::Color) {
        same_line();
        color_button("##lower_third_colour", look.color);
    }
}

void lower_third_look_sliders(show::BannerLook& look) {
    ImGui::BeginDisabled(look.bg == show::BannerBg::None);
    label("Opacity:");
    same_line();
    slider_float("##lower_third_opacity", look.opacity, 0, 1, "", nullptr, 160);
    same_line();
    // The clamp affects just the text: 0.456 shows as 46%, 1.3 as 100%.
    label(fmt::format("{}%", std::lround(std::clamp(look.opacity, 0.0f, 1.0f) * 100)));
    label("Corners:");
    same_line();
    slider_float("##lower_third_corners", look.corners, 0, 0.5f, "", nullptr, 160);
    same_line();
    label(corners_word(look.corners));
    ImGui::EndDisabled();
}

void lower_third_words_row(const char* id, std::string& words) {
    label("Words:");
    same_line();
    text_field(id, words, std::min(ImGui::GetContentRegionAvail().x, 320.0f));
}

void words_line(const std::string& words) { label(fmt::format("Words: {}", words)); }

void lower_third_section(Shot& shot, const std::vector<BannerPictureEntry>& pictures, std::optional<std::string>& pick,
                         unsigned& words_field) {
    ImGui::PushID("lower_third_section");
    ImGui::Dummy(ImVec2(0, 4));
    lower_third_background_choices(shot.banner);
    if (shot.banner.bg == show::BannerBg::Graphic) {
        const std::filesystem::path picture(shot.source_ref);
        same_line();
        // The stem is the file name without folder and extension, so "art/blue.png" shows as
        // "blue".
        label(shot.source_ref.empty() ? "pick one below" : picture.stem().string(),
              "Click a picture below, or any picture in the Library: it changes at once");
        std::optional<std::string> selected;
        if (!shot.source_ref.empty()) selected = shot.source_ref;
        banner_picture_strip(pictures, selected, pick);
    }
    lower_third_look_sliders(shot.banner);
    ImGui::Dummy(ImVec2(0, 4));
    lower_third_words_row("##lower_third_words", shot.lower_third_text);
    // Must directly follow the words row: ImGui reports the id of the last item drawn, and the
    // font picker below would replace it.
    words_field = ImGui::GetItemID();
    font_picker(shot.title_style, std::string("Centred"));
    ImGui::PopID();
}

}  // namespace app::ui

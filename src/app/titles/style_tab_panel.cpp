/*
 * Draws the lower third's band and, beneath it, the rows that edit it. Both work on the same
 * draft: the band reads it and the rows are handed it to change, so an edit made in a row shows in
 * the band on the next frame. Buttons only raise flags in the ask, which the caller acts on after
 * the call. Flags are never lowered here, so each call needs a fresh ask.
 */
#include "app/titles/style_tab_panel.h"

#include "app/ui/banner_editors.h"
#include "app/ui/lower_third_rows.h"
#include "app/ui/mask_controls.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

namespace app::ui {
namespace {

void band_preview(const LowerThirdDraft& draft, const StyleTabFacts& facts) {
    const auto size = style_preview_size(facts.placement, facts.canvas_w, facts.canvas_h, ImGui::GetContentRegionAvail().x);
    const float w = size.width, h = size.height;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + w, min.y + h);
    // The layout item is at least 1 by 1 even when the band's size comes out as zero; the drawing
    // below keeps the true size.
    ImGui::Dummy(ImVec2(std::max(w, 1.0f), std::max(h, 1.0f)));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float middle = min.y + h / 2;
    // The lighter upper half and darker lower half stay visible through a translucent backing, so
    // the look can be judged on both at once.
    draw->AddRectFilled(min, ImVec2(max.x, middle), IM_COL32(70, 70, 70, 255));
    draw->AddRectFilled(ImVec2(min.x, middle), max, IM_COL32(30, 30, 30, 255));
    const float radius = style_corner_radius(draft.look, h);
    const auto alpha = style_alpha(draft.look);
    switch (draft.look.bg) {
        case show::BannerBg::Graphic:
            if (facts.texture && facts.texture->id) {
                // The image spans the whole band whatever its own shape; the UV window decides
                // which part of it shows. Until a texture has arrived, the two halves stay bare
                // behind the words.
                const auto uv = cover_window(w, h, static_cast<float>(facts.texture->width),
                                             static_cast<float>(facts.texture->height));
                draw->AddImage(facts.texture->id, min, max, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1),
                               IM_COL32(255, 255, 255, alpha));
            }
            break;
        case show::BannerBg::Color: {
            const auto& c = draft.look.color;
            draw->AddRectFilled(min, max, IM_COL32(c[0], c[1], c[2], alpha), radius);
            break;
        }
        case show::BannerBg::None: break;
    }
    ImFont* font = ImGui::GetFont();
    // The words scale with the band: at a height of 60 they are 25.2 high and, when not centred,
    // start 24 in from the left. Below a height of about 24 the floor of 10 takes over. Their
    // alpha is fixed at 255, so the look's opacity changes the backing alone.
    const float points = std::max(0.42f * h, 10.0f);
    const auto& colour = draft.style.color;
    const ImVec2 text = font->CalcTextSizeA(points, FLT_MAX, 0, draft.words.c_str());
    const float x = draft.style.center ? (min.x + max.x) / 2 - text.x / 2 : min.x + 0.4f * h;
    // Words wider than the band are cut at its edges: at both ends when centred, otherwise at the
    // right. Passing true intersects with the clip already in force, so nothing is drawn outside
    // the surrounding panel.
    draw->PushClipRect(min, max, true);
    draw->AddText(font, points, ImVec2(x, middle - text.y / 2), IM_COL32(colour[0], colour[1], colour[2], 255),
                  draft.words.c_str());
    draw->PopClipRect();
    ImGui::Dummy(ImVec2(0, 8));
}

// With a picture backing: "Choose…" asks the Library for one, and the picture shown is named.
void background_row(LowerThirdDraft& draft, const StyleTabFacts& facts, StyleTabAsk& ask) {
    // Runs before the test below, so choosing a picture backing brings up its button in the same
    // frame.
    lower_third_background_choices(draft.look);
    if (draft.look.bg != show::BannerBg::Graphic) return;
    same_line();
    if (button("Choose…##style_choose", true, "Pick a picture in the Library. It shows here; Apply puts it on."))
        ask.choose = true;
    same_line();
    const std::string name = facts.picture.empty() ? "none chosen" : std::filesystem::path(facts.picture).filename().string();
    label(name, facts.picture.empty() ? nullptr : facts.picture.c_str());
}

}  // namespace

void style_tab_panel(LowerThirdDraft& draft, const StyleTabFacts& facts, StyleTabAsk& ask) {
    // Keeps this tab's widget ids apart from equal ones elsewhere. The matching pop must be
    // reached on every path, so an early return would need its own.
    ImGui::PushID("style_tab");
    band_preview(draft, facts);
    background_row(draft, facts, ask);
    lower_third_look_sliders(draft.look);
    separator(6);
    lower_third_words_row("Words:", draft.words);
    font_picker(draft.style, std::string("Centred"));
    separator(6);
    if (button("✓ Apply##style_apply", true, "This lower third takes it. On air, it changes now.")) ask.apply = true;
    same_line();
    if (button("✖ Cancel##style_cancel", true, "Back to how it is")) ask.cancel = true;
    ImGui::PopID();
}

}  // namespace app::ui

/*
 * Two fixed tables describe the built-in layouts as boxes with a position and size in fractions of
 * the picture, measured from the top left. Lookups go by exact name, through the general table
 * first and then the game table one. A chosen layout gets its PiP boxes from main_plus_pips_parts,
 * and layout_choice_for_preset turns the result into boxes with a job, a mask and a name setting.
 * The tables are built on first use and not changed afterwards, so spans and pointers into them
 * stay valid while the program runs.
 */
#include "app/show/layout_presets.h"

#include <fmt/format.h>

#include <vector>

namespace app::layout_shot {

namespace {

using settings::BoxJob;
constexpr float third = 1.0f / 3.0f;
constexpr float two_thirds = 2.0f / 3.0f;

// The last number of an entry is how many PiPs it has; they aren't listed among its boxes. "Main +
// 2 PiPs" lists one box here and ends up with three.
const std::vector<BuiltInLayout>& general_table() {
    static const std::vector<BuiltInLayout> table{
        {"Full screen", {{"Main", 0, 0, 1, 1}}, "", 0},
        {"Main + PiP", {{"Main", 0, 0, 1, 1}}, "", 1},
        {"Main + 2 PiPs", {{"Main", 0, 0, 1, 1}}, "", 2},
        {"Main + 3 PiPs", {{"Main", 0, 0, 1, 1}}, "", 3},
        {"Side by side", {{"Left", 0, 0, 0.5f, 1}, {"Right", 0.5f, 0, 0.5f, 1}}, "", 0},
        {"Stacked", {{"Top", 0, 0, 1, 0.5f}, {"Bottom", 0, 0.5f, 1, 0.5f}}, "", 0},
        {"Main + side", {{"Main", 0.02f, 0.17f, 0.64f, 0.64f}, {"Side", 0.68f, 0.17f, 0.3f, 0.64f}}, "", 0},
        {"Three across", {{"1", 0, 0, third, 1}, {"2", third, 0, third, 1}, {"3", two_thirds, 0, third, 1}}, "", 0},
        {"2×2 grid",
         {{"1", 0, 0, 0.5f, 0.5f}, {"2", 0.5f, 0, 0.5f, 0.5f}, {"3", 0, 0.5f, 0.5f, 0.5f}, {"4", 0.5f, 0.5f, 0.5f, 0.5f}},
         "",
         0},
    };
    return table;
}

// The two layouts built from this differ only in the last box. Side boxes span 0.015 to 0.24 and
// 0.76 to 0.985, which leaves the map 0.255 to 0.745 with gaps of 0.015. Rows start 0.325 apart: a
// height of 0.3 plus a gap of 0.025.
std::vector<BuiltInBox> table_boxes(std::string_view last, BoxJob last_job) {
    return {{"Background", 0, 0, 1, 1, BoxJob::Any},
            {"Map", 0.255f, 0.025f, 0.49f, 0.95f, BoxJob::Any},
            {"GM", 0.015f, 0.025f, 0.225f, 0.3f, BoxJob::Camera},
            {"Player 1", 0.015f, 0.35f, 0.225f, 0.3f, BoxJob::Guest},
            {"Player 2", 0.015f, 0.675f, 0.225f, 0.3f, BoxJob::Guest},
            {"Player 3", 0.76f, 0.025f, 0.225f, 0.3f, BoxJob::Guest},
            {"Player 4", 0.76f, 0.35f, 0.225f, 0.3f, BoxJob::Guest},
            {last, 0.76f, 0.675f, 0.225f, 0.3f, last_job}};
}

const std::vector<BuiltInLayout>& ttrpg_table() {
    // Four boxes fill each side: 4 × 0.21875 plus five gaps of 0.025 is 1. The right column starts
    // at 1 − 0.015 − 0.1640625 = 0.8209375. Change one of these and the written-out positions
    // below have to follow.
    constexpr float side = 0.1640625f, tall = 0.21875f, right = 0.8209375f;
    static const std::vector<BuiltInLayout> table{
        {"Table · 4", table_boxes("Chat", BoxJob::Any),
         "The map in the middle; the GM's camera and four players down the sides, rounded and named. A guest "
         "invited by name goes into the next free Player box when they join. All of it adjustable.",
         0},
        {"Table · 5", table_boxes("Player 5", BoxJob::Guest),
         "The map in the middle; the GM's camera and five players down the sides, rounded and named. A guest "
         "invited by name goes into the next free Player box when they join. + ADD for a chat box.",
         0},
        {"Table · 6",
         {{"Background", 0, 0, 1, 1, BoxJob::Any},
          {"Map", 0.1940625f, 0.025f, 0.611875f, 0.95f, BoxJob::Any},
          {"GM", 0.015f, 0.025f, side, tall, BoxJob::Camera},
          {"Player 1", 0.015f, 0.26875f, side, tall, BoxJob::Guest},
          {"Player 2", 0.015f, 0.5125f, side, tall, BoxJob::Guest},
          {"Player 3", 0.015f, 0.75625f, side, tall, BoxJob::Guest},
          {"Player 4", right, 0.025f, side, tall, BoxJob::Guest},
          {"Player 5", right, 0.26875f, side, tall, BoxJob::Guest},
          {"Player 6", right, 0.5125f, side, tall, BoxJob::Guest},
          {"Chat", right, 0.75625f, side, tall, BoxJob::Any}},
         "The map in the middle; the GM's camera and six players down the sides, rounded and named. A guest "
         "invited by name goes into the next free Player box when they join. All of it adjustable.",
         0},
        {"Spotlight",
         {{"Background", 0, 0, 1, 1, BoxJob::Any},
          {"Spotlight", 0.015f, 0.025f, 0.64f, 0.95f, BoxJob::Guest},
          {"Map", 0.67f, 0.025f, 0.315f, 0.46f, BoxJob::Any},
          {"GM", 0.67f, 0.515f, 0.315f, 0.46f, BoxJob::Camera}},
         "One player featured, large, with the map and the GM beside them: a cue for a big moment, then back to "
         "the table. Pick who is featured on the Spotlight box's tile.",
         0},
    };
    return table;
}

}  // namespace

std::span<const BuiltInLayout> general_layouts() { return general_table(); }
std::span<const BuiltInLayout> ttrpg_layouts() { return ttrpg_table(); }

const BuiltInLayout* built_in_layout(std::string_view name) {
    for (auto set : {general_layouts(), ttrpg_layouts()})
        for (const auto& layout : set)
            if (layout.name == name) return &layout;
    return nullptr;
}

// Puts the layout's own boxes first and the PiPs after them, an order layout_choice_for_preset
// relies on. A step of 0.26 leaves 0.02 between PiPs 0.24 wide: the third lands at y 0.55 down the
// right side, or at x 0.21 across the top.
std::vector<PartBox> main_plus_pips_parts(const BuiltInLayout& layout, bool pips_across_top) {
    std::vector<PartBox> out;
    for (const auto& box : layout.boxes) out.push_back({std::string(box.name), box.x, box.y, box.w, box.h});
    for (int i = 1; i <= layout.pips; ++i) {
        const float step = 0.26f * static_cast<float>(i - 1);
        const float x = pips_across_top ? 0.73f - step : 0.73f;
        const float y = pips_across_top ? 0.03f : 0.03f + step;
        out.push_back({fmt::format("PiP {}", i), x, y, 0.24f, 0.24f});
    }
    return out;
}

LayoutChoice layout_choice_for_preset(const BuiltInLayout& layout, bool pips_across_top) {
    LayoutChoice choice;
    choice.name = std::string(layout.name);
    const auto parts = main_plus_pips_parts(layout, pips_across_top);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        settings::SavedBox box;
        box.label = parts[i].name;
        box.rect = {parts[i].x, parts[i].y, parts[i].w, parts[i].h};
        // Indices past the layout's own boxes are PiPs, which have no entry in the table to take a
        // job from.
        box.job = i < layout.boxes.size() ? layout.boxes[i].job : BoxJob::Any;
        box.stack = show::CustomStack::InFrontOfPeople;
        // Any set job, camera or guest, means a person, so the box is rounded and named; maps,
        // chats and PiPs stay unmasked and unnamed.
        const bool person = box.job != BoxJob::Any;
        box.mask = person ? show::MaskShape::Rounded : show::MaskShape::None;
        box.named = person;
        choice.boxes.push_back(std::move(box));
    }
    return choice;
}

// Built-in layouts are asked first. If the layout or the box isn't found there, the saved layouts
// are searched under the same names.
std::optional<settings::Rect> layout_box_rect(std::string_view layout, std::string_view box,
                                              const std::vector<settings::SavedLayout>& saved) {
    if (const auto* built_in = built_in_layout(layout))
        for (const auto& b : built_in->boxes)
            if (b.name == box) return settings::Rect{b.x, b.y, b.w, b.h};
    return settings::box_rect_in_saved_layouts(saved, layout, box);
}

}  // namespace app::layout_shot

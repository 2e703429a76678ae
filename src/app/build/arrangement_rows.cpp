/*
 * Draws the arrangement buttons from a fixed table and turns a click into an ArrangeAction in
 * `request`. Nothing in the show changes here, and without a click the request keeps what it held.
 * The header row comes first for parts and bands alike, and for bands the drawing ends after it.
 */
#include "app/build/arrangement_rows.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <array>
#include <string>

namespace app::ui {

namespace {

struct ArrangeButton {
    const char* label;
    const char* hover;
    // An action written with its kind alone has the value 0; the two size buttons are the ones
    // that give a step.
    ArrangeAction action;
};

struct ArrangeRow {
    const char* title;
    std::array<ArrangeButton, 3> buttons;
    // How many of the three buttons are filled in. Drawing stops there, since an empty entry has a
    // null label; a button added to a row needs this raised too.
    std::size_t count;
};

// The rows stand in screen order, not in order of kind. The number in each action must match
// BoxArrangement for 0 to 9 and the list at ArrangeAction above that, since arrange_selection goes
// by the number alone; renumbering there means changing it here.
const std::array<ArrangeRow, 6> arrange_rows{{
    {"Line up:",
     {{{"Left", "Their left edges on this one's", {2}},
       {"Centres", "Their centres under this one's", {3}},
       {"Right", "Their right edges on this one's", {4}}}},
     3},
    {"",
     {{{"Top", "Their tops level with this one's", {5}},
       {"Middles", "Their middles level with this one's", {6}},
       {"Bottom", "Their bottoms level with this one's", {7}}}},
     3},
    {"Space evenly:",
     {{{"Down", "Equal gaps top to bottom; the top and bottom ones stay (three or more)", {8}},
       {"Across", "Equal gaps left to right; the outer ones stay (three or more)", {9}},
       {}}},
     2},
    {"Same as this:",
     {{{"Size", "Each takes this one's size, around its own centre", {1}},
       {"Mask", "Each takes this one's mask: its shape, corners and border", {10}},
       {"Crop", "Each takes this one's crop, as a share of its own picture", {11}}}},
     3},
    {"Names:",
     {{{"+ Names",
        "A name band along the bottom of each that has none; a guest's says their name, and one invited for a box "
        "says it when they join",
        {12}},
       {"Their bands",
        "Their name bands selected instead, this one's here: a change to its look (opacity, colour, corners, font) "
        "goes to them all",
        {13}},
       {}}},
     2},
    {"All sizes:",
     {{{"−", "Each smaller, around its own centre", {0, -0.05f}},
       {"+", "Each bigger, around its own centre", {0, 0.05f}},
       {}}},
     2},
}};

}  // namespace

void part_label_row(const std::string& label, ImVec4 colour, const char* hover, std::optional<ArrangeAction>& request) {
    text(label, colour, fonts::TextStyle::Body, hover);
    ImGui::SameLine();
    // Ends the multi-selection through the same request as the arrangements, so a caller needs no
    // second path for it.
    if (button("✕##arrange", true, "This part alone again")) request = ArrangeAction{end_multi_selection};
}

void arrangement_rows(std::size_t selected, std::optional<ArrangeAction>& request, bool bands) {
    const ImVec4 lavender(0xb4 / 255.0f, 0xbe / 255.0f, 0xfe / 255.0f, 1.0f);
    if (bands)
        part_label_row(fmt::format("▣ {} bands selected", selected), lavender,
                       "This band and the ones outlined: a change to its look below goes to them all, each keeping its "
                       "words. Shift-click a band to add or take one out. Esc, or a plain click, ends it.",
                       request);
    else
        part_label_row(fmt::format("▣ {} parts selected", selected), lavender,
                       "This part and the ones outlined. Shift-click a tile or a box to add or take one out; drag this "
                       "one on Preview and they all move. Esc, or a plain click, ends it.",
                       request);
    // Outlined bands share the look below; there is nothing to line up.
    if (bands) {
        // Bands leave before the table, so the ✕ in the header is the one request they can make
        // here.
        separator(6);
        return;
    }
    for (const auto& row : arrange_rows) {
        label(row.title);
        for (std::size_t i = 0; i < row.count; ++i) {
            const auto& entry = row.buttons[i];
            ImGui::SameLine();
            // ImGui does not show what follows ##, but the whole string makes the button's id. The
            // suffix is the same throughout, so the labels must differ from one another. A later
            // button's click would overwrite an earlier one's request.
            if (button(fmt::format("{}##arrange", entry.label), true, entry.hover)) request = entry.action;
        }
    }
    separator(6);
}

}  // namespace app::ui

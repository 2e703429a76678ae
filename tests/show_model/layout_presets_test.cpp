// The built-in layouts as the boxes they hand over: PiP rows and columns, which boxes are
// rounded and named, and finding a box's rectangle again by its layout's name.
#include "app/show/layout_presets.h"

#include <gtest/gtest.h>

namespace {

using namespace app::layout_shot;

// Pass the name of a built-in layout. The expectation names a wrong one in the output but does not
// stop the test before the pointer is used.
const BuiltInLayout& layout(std::string_view name) {
    const auto* found = built_in_layout(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(LayoutPresets, PipBoxesRunAlongTheTopOrDownTheRight) {
    struct Case {
        bool top;
        std::array<std::array<float, 2>, 3> corners;
    };
    // A PiP is 0.24 wide with a margin of 0.03, so the first one starts at 1 - 0.24 - 0.03 = 0.73.
    // Each next one moves by 0.24 plus a gap of 0.02: to the left along the top (0.47, 0.21), or
    // down the right side (0.29, 0.55).
    for (const auto& c : {Case{true, {{{0.73f, 0.03f}, {0.47f, 0.03f}, {0.21f, 0.03f}}}},
                          Case{false, {{{0.73f, 0.03f}, {0.73f, 0.29f}, {0.73f, 0.55f}}}}}) {
        const auto parts = main_plus_pips_parts(layout("Main + 3 PiPs"), c.top);
        // Main comes first, so PiP i is at i + 1; a wrong count must stop here before the loop
        // indexes the parts.
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0].name, "Main");
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& pip = parts[i + 1];
            EXPECT_EQ(pip.name, "PiP " + std::to_string(i + 1));
            EXPECT_NEAR(pip.x, c.corners[i][0], 1e-5) << c.top << i;
            EXPECT_NEAR(pip.y, c.corners[i][1], 1e-5) << c.top << i;
            EXPECT_FLOAT_EQ(pip.w, 0.24f);
            EXPECT_FLOAT_EQ(pip.h, 0.24f);
        }
    }
    // A layout without PiPs gives its main box alone.
    EXPECT_EQ(main_plus_pips_parts(layout("Full screen"), true).size(), 1u);
}

TEST(LayoutPresets, PeopleBoxesAreRoundedAndNamedTheRestPlain) {
    struct Case {
        std::string_view layout;
        std::string_view box;
        bool person;
    };
    // A name and a rounded mask go together: boxes for people have both, while the chat, the map
    // and the plain boxes have neither.
    for (const auto& c : {Case{"Table · 4", "Chat", false}, Case{"Table · 4", "Map", false},
                          Case{"Table · 4", "GM", true}, Case{"Table · 5", "Player 5", true},
                          Case{"Table · 6", "Player 6", true}, Case{"Spotlight", "Spotlight", true},
                          Case{"Main + PiP", "PiP 1", false}, Case{"Side by side", "Left", false}}) {
        const auto choice = layout_choice_for_preset(layout(c.layout), false);
        EXPECT_EQ(choice.name, c.layout);
        const auto box = std::find_if(choice.boxes.begin(), choice.boxes.end(),
                                      [&](const settings::SavedBox& b) { return b.label == c.box; });
        // Stops the test when no box has the label, since the iterator is dereferenced next.
        ASSERT_NE(box, choice.boxes.end()) << c.box;
        EXPECT_EQ(box->named, c.person) << c.layout << " " << c.box;
        EXPECT_EQ(box->mask, c.person ? show::MaskShape::Rounded : show::MaskShape::None) << c.box;
        EXPECT_EQ(box->stack, show::CustomStack::InFrontOfPeople);
        EXPECT_FALSE(box->band.has_value());
    }
    std::vector<std::size_t> sizes;
    for (const auto& l : ttrpg_layouts()) sizes.push_back(l.boxes.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 8, 10, 4}));
}

TEST(LayoutPresets, BoxRectFallsBackToTheSavedLayoutOfTheSameName) {
    settings::SavedLayout mine{"Side by side", {}};
    settings::SavedBox extra;
    extra.label = "Logo";
    extra.rect = {0.8f, 0.05f, 0.15f, 0.1f};
    // The saved layout shares a built-in one's name but holds just the extra box, so "Right" below
    // can come only from the built-in layout and "Logo" only from this one.
    mine.boxes.push_back(extra);
    const std::vector<settings::SavedLayout> saved{mine};
    EXPECT_EQ(layout_box_rect("Side by side", "Right", saved), (settings::Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(layout_box_rect("Side by side", "Logo", saved), extra.rect);
    EXPECT_FALSE(layout_box_rect("Main + PiP", "PiP 1", saved)) << "PiP boxes are not the layout's own";
    EXPECT_FALSE(layout_box_rect("Nope", "Main", saved));
}

}  // namespace

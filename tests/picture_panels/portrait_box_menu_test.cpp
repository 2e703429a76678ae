// The tall picture's box menu: which items a box offers, when each can be used, and what a
// choice asks of the box.
#include "app/ui/portrait_editor.h"
#include "panel_frames.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using picture_panels_test::PanelFrames;

// Draws the box menu and the row of place buttons over a hand-made tile, presses labels, and reads
// what was asked for from a PortraitEdit. Place, gap and pan are separate optional requests there,
// empty until a choice sets them. This helper makes a tile of a picture kind, with corners as
// fractions of the tall frame and a fresh shot id by which a request can be matched to it. Tests
// then change single fields to reach the other states.
app::PictureTile picture_box(app::Point2 min, app::Point2 max, show::GapFill gap) {
    app::PictureTile tile;
    tile.min = min;
    tile.max = max;
    tile.gap = gap;
    tile.fills_box = gap == show::GapFill::Fill;  // a picture kind
    tile.target.tag = app::PortraitTarget::Tag::Shot;
    tile.target.shot = app::ShotId::new_v4();
    return tile;
}

// The tile and the edit outlive a frame, so a test can change the tile between frames, and a
// request stays in the edit until it is overwritten or cleared.
struct MenuRig {
    app::PictureTile tile;
    app::PortraitEdit edit;
    PanelFrames frames{[this] {
        // Asked for in every frame, because choosing a menu item closes an ImGui popup and the
        // next frame must find the menu open again.
        ImGui::OpenPopup("box menu");
        if (ImGui::BeginPopup("box menu")) {
            app::portrait_box_menu(tile, edit);
            // ImGui wants EndPopup only after a BeginPopup that returned true, hence its place
            // inside the condition.
            ImGui::EndPopup();
        }
    }};
};

TEST(PortraitBoxMenu, FillTheScreenCoversTheFrameAndFillsItUnlessItAlreadyDoes) {
    struct Case {
        const char* what;
        app::Point2 min, max;
        show::GapFill gap;
        bool enabled;
    };
    // Two things must hold before the item is disabled: the box covers the frame to within 0.001
    // on its edges, and the gap is Fill. Corners at 0.0005 and 0.9995 still count as covering,
    // 0.002 does not, and a whole-frame box with blurred gaps can still be filled.
    const Case cases[] = {
        {"a box of its own, blurred around", {0.1f, 0.2f}, {0.9f, 0.6f}, show::GapFill::Blurred, true},
        {"the whole frame, blurred around", {0, 0}, {1, 1}, show::GapFill::Blurred, true},
        {"the whole frame within a thousandth, filled", {0.0005f, 0}, {1, 0.9995f}, show::GapFill::Fill, false},
        {"nearly the whole frame, filled", {0.002f, 0}, {1, 1}, show::GapFill::Fill, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig rig;
        rig.tile = picture_box(c.min, c.max, c.gap);
        rig.frames.frame();
        const auto& item = rig.frames.item("Fill the screen");
        EXPECT_EQ(item.enabled, c.enabled);
        EXPECT_EQ(item.hover, c.enabled ? "Covers the whole 9:16 picture: its box made the size of the frame, and the "
                                          "picture enlarged to cover it, cropped. Right for a backdrop. The 16:9 "
                                          "picture is not changed."
                                        : "It already fills the 9:16 picture.");
        // Where it is drawn is reported, for the tour's "fill_screen" place.
        ASSERT_TRUE(rig.edit.fill_screen_rect);
        EXPECT_EQ(*rig.edit.fill_screen_rect, (std::array<float, 4>{item.box.min_x, item.box.min_y, item.box.max_x, item.box.max_y}));
        EXPECT_FALSE(item.box.empty());
        // The disabled case has nothing to press, so the checks on the request are for the other
        // cases.
        if (!c.enabled) continue;
        rig.frames.frame({"Fill the screen"});
        ASSERT_TRUE(rig.edit.place);
        // Kind 1 asks for a box of its own with the corners that follow; kind 0, further down,
        // asks for the standard place.
        EXPECT_EQ(rig.edit.place->kind, 1);
        EXPECT_EQ(rig.edit.place->min, (app::Point2{0, 0}));
        EXPECT_EQ(rig.edit.place->max, (app::Point2{1, 1}));
        ASSERT_TRUE(rig.edit.gap) << "the picture is enlarged to cover the frame too";
        EXPECT_EQ(rig.edit.gap->second, show::GapFill::Fill);
        // The request names the tile it is for, so the change can be applied to that shot.
        EXPECT_EQ(rig.edit.gap->first, rig.tile.target);
    }
}

TEST(PortraitBoxMenu, EachItemShowsWhereItAppliesAndAsksForItsOwnChange) {
    MenuRig rig;
    rig.tile = picture_box({0.1f, 0.1f}, {0.5f, 0.5f}, show::GapFill::Blurred);
    rig.tile.fills_box = false;
    rig.frames.frame();
    EXPECT_FALSE(rig.frames.item("Back to the standard place").enabled) << "it is in its standard place";
    EXPECT_FALSE(rig.frames.drawn.has("Centre the picture")) << "a picture that can't be panned";
    EXPECT_FALSE(rig.frames.item("Fill its box").selected);

    rig.tile.has_own_place = true;
    // With fit at 1 the picture covers its box and can be panned, which is what brings "Centre the
    // picture" into the menu.
    rig.tile.fit = 1;
    rig.tile.pan = {0.3f, 0};
    rig.frames.frame({"Fill its box"});
    ASSERT_TRUE(rig.edit.gap);
    EXPECT_EQ(rig.edit.gap->second, show::GapFill::Fill);
    EXPECT_TRUE(rig.frames.item("Centre the picture").enabled);
    // Both are pressed in one frame. They set different fields of the edit, so neither request
    // replaces the other.
    rig.frames.frame({"Centre the picture", "Back to the standard place"});
    ASSERT_TRUE(rig.edit.pan);
    EXPECT_EQ(rig.edit.pan->second, (app::Point2{0, 0}));
    ASSERT_TRUE(rig.edit.place);
    EXPECT_EQ(rig.edit.place->kind, 0) << "back to the standard place";

    // An empty value differs from false: false draws the item unticked, empty leaves it out of the
    // menu.
    rig.tile.fills_box.reset();  // not a picture kind: a title, a sound
    rig.frames.frame();
    EXPECT_FALSE(rig.frames.drawn.has("Fill its box"));
}

// The PiP tab's row beside "▯ Parts": three buttons straight on the row, each saying why it
// can't be used, for the box selected in the tall picture (or none).
TEST(PortraitPlaceButtons, EachSaysWhyItCantBeUsedAndAsksForItsOwnChange) {
    // The three texts do double duty: a filled one is the reason a button is disabled, an empty
    // one says that it is enabled.
    struct Case {
        const char* what;
        bool selected, own_place;
        std::uint8_t fit;
        app::Point2 pan;
        const char *standard, *fill, *centre;  // the hover text; "" where the button is enabled
    };
    constexpr const char* first = "Click a part of the picture first.";
    // Pan counts only while the picture covers its box: the second case has a pan of 0.3 but fit
    // 0, and is still reported as centred. The fourth has fit 1 and a pan of −0.2, so Centre can
    // be used.
    const Case cases[] = {
        {"nothing selected", false, false, 0, {}, first, first, first},
        {"in its place, fitted", true, false, 0, {0.3f, 0}, "It is in its standard place.", "", "It is centred."},
        {"its own place, covering, centred", true, true, 1, {0, 0}, "", "", "It is centred."},
        {"its own place, covering, panned", true, true, 1, {0, -0.2f}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::PictureTile tile = picture_box({0.1f, 0.1f}, {0.5f, 0.5f}, show::GapFill::Blurred);
        tile.has_own_place = c.own_place;
        tile.fit = c.fit;
        tile.pan = c.pan;
        app::PortraitEdit edit;
        // A null tile stands for no selection. The buttons are still drawn then, disabled, so the
        // row keeps its contents.
        PanelFrames frames{[&] { app::portrait_place_buttons(c.selected ? &tile : nullptr, edit); }};
        frames.frame();
        const std::pair<const char*, const char*> buttons[] = {
            {"⟲ Standard place", c.standard}, {"⛶ Fill frame", c.fill}, {"Centre", c.centre}};
        for (const auto& [label, why] : buttons) {
            const auto& item = frames.item(label);
            // `*why == 0` is true for the empty text, whose first character is its terminator.
            EXPECT_EQ(item.enabled, *why == 0) << label;
            if (*why) EXPECT_EQ(item.hover, why) << label;
        }
        if (!c.selected) continue;
        frames.frame({"⛶ Fill frame"});
        ASSERT_TRUE(edit.place);
        EXPECT_EQ(edit.place->kind, 1);
        EXPECT_EQ(edit.place->min, (app::Point2{0, 0}));
        EXPECT_EQ(edit.place->max, (app::Point2{1, 1}));
        EXPECT_FALSE(edit.gap) << "only the box changes, not how its picture fills it";
        // Without this, the place asked for by "Fill frame" would still be there where "Standard
        // place" is disabled, and the check below would take it for a new request.
        edit = {};
        // Pressed even where they are disabled: such a press must leave its request empty, which
        // the has_value checks compare with the table.
        frames.frame({"⟲ Standard place", "Centre"});
        EXPECT_EQ(edit.place.has_value(), c.own_place);
        if (edit.place) EXPECT_EQ(edit.place->kind, 0);
        EXPECT_EQ(edit.pan.has_value(), *c.centre == 0);
        if (edit.pan) EXPECT_EQ(edit.pan->second, (app::Point2{0, 0}));
    }
}

}  // namespace

// The box editor's tool bar, box options and opacity row drawn headless: which tools a box can
// take and why not, what the resets put back, the Banner button of a name band, the frame's
// shape named in the options, and the opacity of a whole-layer box.
#include "app/ui/pip_tool_bar.h"
#include "panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::shot_box;

// Draws the tool bar, the box options and the opacity row over a picture the test fills in, then
// reads back the drawn items and the changed picture. The bar's facts are worked out anew in each
// frame, so a change to the picture or to `narrow` shows only after another frame() call. Labels
// given to frame() are pressed in that frame, and a pressed Banner leaves its answer in `banner`.
// The drawing lambda holds `this`, so a rig must stay where it was made.
struct ToolBarFrames {
    app::PipPicture picture;
    bool narrow = false;
    std::optional<std::pair<std::size_t, std::size_t>> banner;
    picture_panels_test::PanelFrames frames{[this] {
        app::ui::pip_tool_bar(picture, app::ui::pip_tool_bar_facts(picture, narrow), banner);
        app::ui::pip_box_options(picture);
        // With no box selected there is no opacity to show, so the row is left out.
        if (auto* item = picture.selected_item()) app::ui::pip_opacity_row(item->opacity, item->is_shot);
    }};
    const app::ui::DrawnItem& tool(const std::string& label) { return frames.item(label); }
};

TEST(PipToolBar, EachToolSaysWhyTheSelectedBoxCannotTakeIt) {
    // The first five flags are set on the box and the next three are the tools expected to be
    // enabled. The hover texts are fragments, looked for anywhere in the full text.
    struct Case {
        const char* what;
        bool fills_frame, place_locked, is_shot, source_known, can_mask;
        bool place, crop, mask;
        const char* place_hover;
        const char* crop_hover;
    };
    // A box that fills the frame loses Place and Crop but can still be masked; one held by its
    // Placement loses Place alone. The whole layer can still be placed, but has neither the single
    // shot nor the source size that Crop asks for.
    const Case cases[] = {
        {"a custom box of one shot", false, false, true, true, true, true, true, true,
         "Drag the box to move it, or its corners to resize it.",
         "Drag the edges to size what you keep, and drag inside it to slide it over the picture. Source 1920×1080."},
        {"a box that fills the frame", true, false, true, true, true, false, false, true,
         "It fills the frame. To make it smaller, choose Corner PiP in Properties.",
         "It fills the frame: there is nothing to crop it to. Make it smaller first."},
        {"a box its Placement puts", false, true, true, true, true, false, true, true,
         "Its Placement decides where it sits", "Source 1920×1080."},
        {"a whole layer, unsized", false, false, false, false, false, true, false, false,
         "Drag the box to move it", "Cropping needs one shot and its real source size."},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so the Crop mode chosen by a press in one case can't carry over
        // to the next.
        ToolBarFrames t;
        auto item = shot_box("Cam", {0.1f, 0.1f, 0.4f, 0.4f});
        item.fills_frame = c.fills_frame;
        item.place_locked = c.place_locked;
        item.is_shot = c.is_shot;
        if (!c.source_known) item.source_size.reset();
        item.can_mask = c.can_mask;
        t.picture.items = {item};
        t.frames.frame();
        const auto& place = t.tool("⬌ Place / Size");
        const auto& crop = t.tool("✂ Crop");
        const auto& mask = t.tool("◐ Mask");
        EXPECT_EQ(place.enabled, c.place) << c.what;
        EXPECT_EQ(crop.enabled, c.crop) << c.what;
        EXPECT_EQ(mask.enabled, c.mask) << c.what;
        EXPECT_NE(place.hover.find(c.place_hover), std::string::npos) << c.what << ": " << place.hover;
        EXPECT_NE(crop.hover.find(c.crop_hover), std::string::npos) << c.what << ": " << crop.hover;
        // rfind from position 0 matches at the start only: the hover must begin with this reason.
        if (!c.mask) EXPECT_EQ(mask.hover.rfind("A mask is for one shot", 0), 0u) << c.what;
        // A disabled tool can't be chosen, not even by a replayed press.
        t.frames.frame({"✂ Crop"});
        EXPECT_EQ(t.picture.mode == app::BoxEditMode::Crop, c.crop) << c.what;
    }
}

TEST(PipToolBar, TheCropToolTellsThePixelsKeptAndTheNarrowLayoutShortensTheLabels) {
    ToolBarFrames t;
    auto item = shot_box("Cam", {0.1f, 0.1f, 0.4f, 0.4f});
    // The first value cuts the left and the last the bottom. Of 1920×1080 that is 192 and 108
    // pixels, which keeps 1728×972.
    item.crop = {0.1f, 0.0f, 0.0f, 0.1f};
    t.picture.items = {item};
    t.frames.frame();
    EXPECT_EQ(t.tool("✂ Crop").hover, "L192 R0 T0 B108 — keeps 1728×972 of 1920×1080.");
    EXPECT_TRUE(t.frames.drawn.has("Cam")) << "the selected box's label leads the wide bar";
    t.narrow = true;
    t.frames.frame();
    EXPECT_TRUE(t.frames.drawn.has("⬌ Place"));
    EXPECT_TRUE(t.frames.drawn.has("⛶ Fill"));
    EXPECT_TRUE(t.frames.drawn.has("⟲ Reset"));
    EXPECT_FALSE(t.frames.drawn.has("Cam"));
}

TEST(PipToolBar, EachResetPutsBackOnlyWhatItsToolChanged) {
    ToolBarFrames t;
    t.picture.items = {shot_box("Cam", {0.1f, 0.1f, 0.4f, 0.4f})};
    // A reference into the list, so that what the presses change can be read after each frame. It
    // holds as long as no box is added to or removed from the list.
    auto& item = t.picture.items[0];
    t.frames.frame();
    EXPECT_FALSE(t.tool("⟲ Reset place").enabled) << "the box is where it was loaded";
    t.frames.frame({"⛶ Fill screen"});
    EXPECT_EQ(item.rect, (show::NormRect{0, 0, 1, 1}));
    // Goes back to the place the box was loaded with, not to a standard one.
    t.frames.frame({"⟲ Reset place"});
    EXPECT_EQ(item.rect, (show::NormRect{0.1f, 0.1f, 0.4f, 0.4f}));

    // The reset button's label and effect go with the mode, so the mode is set and drawn before
    // its reset is pressed.
    t.picture.mode = app::BoxEditMode::Mask;
    item.mask_fit.stroke = 0.05f;
    t.frames.frame();
    EXPECT_FALSE(t.tool("⟲ Reset mask").enabled) << "a border alone is nothing to reset";
    EXPECT_FALSE(t.frames.drawn.has("⛶ Fill screen")) << "Fill belongs to Place";
    // Size and rotation are what this reset covers: 0.5 and 30 go back to 1 and 0.
    item.mask_fit.size = 0.5f;
    item.mask_fit.rotation = 30;
    t.frames.frame();
    t.frames.frame({"⟲ Reset mask"});
    EXPECT_FLOAT_EQ(item.mask_fit.size, 1.0f);
    EXPECT_FLOAT_EQ(item.mask_fit.rotation, 0.0f);
    EXPECT_FLOAT_EQ(item.mask_fit.stroke, 0.05f) << "the border stays";

    t.picture.mode = app::BoxEditMode::Crop;
    item.crop = {0.2f, 0, 0, 0};
    t.frames.frame();
    t.frames.frame({"⟲ Reset crop"});
    EXPECT_EQ(item.crop, show::CropFraction{});
}

TEST(PipToolBar, BannerOpensTheSelectedPersonsBandElseTheFirstBand) {
    ToolBarFrames t;
    auto host = shot_box("Host", {0, 0, 0.5f, 1});
    auto guest = shot_box("Guest", {0.5f, 0, 0.5f, 1});
    t.picture.items = {host, guest};
    t.frames.frame();
    EXPECT_FALSE(t.frames.drawn.has("🏷 Banner")) << "no name band in the picture";
    EXPECT_FALSE(t.frames.drawn.has("Move together"));

    auto host_band = shot_box("Host name", {0, 0.8f, 0.5f, 0.2f});
    // The band is tied to its person by shot id, not by name or by where it sits in the list.
    host_band.follows_person = host.shot_id;
    // The target's layer and shot numbers, 3 and 0 here, are the pair that Banner hands back.
    host_band.target = {app::ItemTarget::Tag::OneShot, 3, 0};
    auto guest_band = shot_box("Guest name", {0.5f, 0.8f, 0.5f, 0.2f});
    guest_band.follows_person = guest.shot_id;
    guest_band.target = {app::ItemTarget::Tag::OneShot, 4, 1};
    t.picture.items.push_back(host_band);
    t.picture.items.push_back(guest_band);
    t.picture.selected = 1;  // the guest
    // The host's band comes first in the list, so getting {4, 1} shows that the selected person's
    // band was looked for before falling back to the first one.
    t.frames.frame({"🏷 Banner"});
    EXPECT_EQ(t.banner, (std::pair<std::size_t, std::size_t>{4, 1}));
    EXPECT_TRUE(t.frames.drawn.has("Move together"));
    // Cleared so that the next answer can't be the one left from this press.
    t.banner.reset();
    // Index 5 is past the four boxes, so selected_item() finds none.
    t.picture.selected = 5;  // nothing selected: the first band
    t.frames.frame({"🏷 Banner"});
    EXPECT_EQ(t.banner, (std::pair<std::size_t, std::size_t>{3, 0}));
}

TEST(PipToolBar, TheOptionsNameTheFramesShapeAndAWholeLayerHasNoOpacityOfItsOwn) {
    struct Case {
        float w, h;
        const char* label;
        const char* in_hover;
    };
    // A shape with a familiar ratio is named in both the label and the hover; for 1000×777 both
    // leave the ratio out and the hover gives the pixels alone.
    const Case cases[] = {
        {1920, 1080, "Keep frame shape (16:9)", "to 1920×1080 · 16:9 at once"},
        {1080, 1920, "Keep frame shape (9:16)", "to 1080×1920 · 9:16 at once"},
        {1000, 777, "Keep frame shape", "to 1000×777 at once"},
    };
    for (const auto& c : cases) {
        ToolBarFrames t;
        t.picture.canvas_w = c.w;
        t.picture.canvas_h = c.h;
        t.picture.items = {shot_box("Cam", {0.25f, 0.5f, 0.5f, 0.25f})};
        t.frames.frame();
        const auto& keep = t.tool(c.label);
        EXPECT_NE(keep.hover.find(c.in_hover), std::string::npos) << c.label << ": " << keep.hover;
        // Place and size are shown as percentages of the frame: 0.25 and 0.5 across and down, then
        // 0.5 by 0.25.
        EXPECT_TRUE(t.frames.drawn.has("  25%, 50%  ·  50×25%")) << c.label;
    }
    ToolBarFrames card;
    auto join = shot_box("Join", {0.7f, 0.7f, 0.2f, 0.2f});
    // A fixed aspect takes the choice away: the option is drawn ticked and disabled, under a label
    // of its own.
    join.fixed_aspect = 1.0f;
    card.picture.items = {join};
    card.frames.frame();
    EXPECT_FALSE(card.tool("Keeps the card's shape").enabled);
    EXPECT_TRUE(card.tool("Keeps the card's shape").selected);

    ToolBarFrames layer;
    auto whole = shot_box("Overlays", {0, 0, 1, 1});
    whole.is_shot = false;
    whole.opacity = 0.4f;
    layer.picture.items = {whole};
    // The second argument types values into fields by id. The row is disabled because the box is
    // not a shot, so 0.9 is dropped and 0.4 is still drawn as 40%.
    layer.frames.frame({}, {{"pip_opacity", 0.9f}});
    EXPECT_FALSE(layer.tool("opacity").enabled);
    EXPECT_FLOAT_EQ(layer.picture.items[0].opacity, 0.4f) << "a typed value doesn't reach a whole layer";
    EXPECT_TRUE(layer.frames.drawn.has("40%"));
}

}  // namespace

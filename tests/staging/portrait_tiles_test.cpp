// The tall picture's tiles: where a box sits (stacked and pushed back into the frame), how a
// wide camera covers a tall box (limited, with a backing, unless its gap is filled), empty boxes,
// a scrolling text's 9:16 copy, and the order of plain rows in the stack.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/ui/portrait_tiles.h"
#include "show_records/live/shot_names.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;
using app::TileSlot;

// sources() points into the rig's own maps and whole_camera() at its camera, so the rig has to
// outlive what they return, and a still or size set later is seen through them.
struct TileRig {
    app::InputStills stills;
    std::map<app::ShotId, std::pair<std::uint32_t, std::uint32_t>> sizes;
    app::TileSources sources() const {
        app::TileSources s;
        s.stills = &stills;
        s.source_sizes = &sizes;
        return s;  // a 1920 × 1080 canvas: a 1080 × 1920 frame
    }
    // A wide camera whose still and size OBS has reported, in a box of the whole frame.
    app::Shot camera = app::Shot::make("Cam", show::SourceType::Camera, "");
    // The still has a width and height but no pixels. It is entered under the shot's input name,
    // while the size goes under the shot's id.
    app::TileRequest whole_camera() {
        stills.set(camera.input_name, obs::StillPicture{1920, 1080, {}});
        sizes[camera.id] = {1920, 1080};
        app::TileRequest rq;
        rq.shot = &camera;
        rq.slot = {TileSlot::Whole{}};
        return rq;
    }
};

void expect_rect(const std::array<float, 4>& got, const std::array<float, 4>& want) {
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "edge " << i;
}

TEST(PortraitTile, StackedBoxesArePushedBackIntoTheFrameAndEmptyBoxesShowOnlyInBuild) {
    TileRig rig;
    struct Case {
        const char* what;
        TileSlot slot;
        // Counted from 0, so 2 is the third box of its kind. The frame's edges are 0 and 1: seven
        // steps down the title stops with its bottom at 1.0, five steps up the lower third stops
        // with its top at 0.0.
        std::uint32_t stacking;
        // True asks for the picture without Build's empty boxes: the same empty Boxed slot that
        // has a tile when this is false has none.
        bool live;
        std::optional<std::array<float, 4>> box;  // none: no tile
    } cases[] = {
        {"a title seven steps down rests on the bottom", {TileSlot::TopBand{}}, 7, false, {{0.06f, 0.88f, 0.86f, 1.0f}}},
        {"a lower third five steps up rests on the top", {TileSlot::LowerBand{}}, 5, false, {{0.04f, 0.0f, 0.86f, 0.16f}}},
        {"the third picture-in-picture", {TileSlot::Boxed{}}, 2, false, {{0.08f, 0.34f, 0.86f, 0.6f}}},
        {"an empty full box shows nothing", {TileSlot::Whole{}}, 0, false, std::nullopt},
        {"Preview shows no empty box", {TileSlot::Boxed{}}, 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::TileRequest rq;
        rq.slot = c.slot;
        rq.stacking = c.stacking;
        rq.live = c.live;
        rq.box_label = "PIP";
        auto tile = app::shot_tile(rig.sources(), rq);
        ASSERT_EQ(tile.has_value(), c.box.has_value());
        if (!tile) continue;
        expect_rect(tile->box, *c.box);
        EXPECT_EQ(tile->placeholder, std::optional<std::string>("PIP"));
        EXPECT_TRUE(tile->layers.empty());
    }
}

TEST(PortraitTile, AWideCameraCoversATallBoxAtMostOneAndAQuarterTimesUnlessItsGapIsFilled) {
    TileRig rig;
    auto rq = rig.whole_camera();
    rq.live = true;

    // Covering the box would take 1920 / 1080 = 1.78 times, but the scale stops at 1.25. The width
    // overhangs by (2400 − 1080) / 2 = 660 on each side and the height leaves (1920 − 1350) / 2 =
    // 285 above and below, which is what the backing is for. The overhang is also the pan range:
    // 660 / 1080 = 0.61 of the box.
    auto limited = app::shot_tile(rig.sources(), rq);
    ASSERT_TRUE(limited);
    ASSERT_EQ(limited->layers.size(), 1u);
    // 1920 × 1080 at 1.25: 2400 × 1350 frame pixels, centred on the 1080 × 1920 box.
    expect_rect(limited->layers[0].rect, {-660 / 1080.0f, 285 / 1920.0f, 1740 / 1080.0f, 1635 / 1920.0f});
    EXPECT_TRUE(limited->backing) << "bands above and below";
    EXPECT_TRUE(limited->pannable);
    EXPECT_NEAR(limited->pan_range[0], 660 / 1080.0f, 1e-3);
    EXPECT_EQ(limited->fill_state, 0);

    rq.gap = show::GapFill::Fill;
    rq.pan = {1.0f, 0.0f};
    auto filled = app::shot_tile(rig.sources(), rq);
    ASSERT_TRUE(filled);
    EXPECT_FALSE(filled->backing);
    EXPECT_EQ(filled->fill_state, 1);
    // Filling lifts the limit: the height of 1080 grows to 1920, so the width becomes 3413.3 and
    // overhangs by 1166.7 on each side. Panned fully, left is −1166.7 + 1166.7 = 0, and the right
    // edge lies at 3413.3 / 1080 = 3.16.
    const float width = 1920 * (1920 / 1080.0f);
    // Panned fully right: the picture's left edge moves right by half its overhang.
    const float left = (1080 - width) / 2 + (width - 1080) / 2;
    expect_rect(filled->layers[0].rect, {left / 1080, 0, (left + width) / 1080, 1});
}

TEST(PortraitTile, AScrollingTextWithItsTallCopyFillsTheFrameWhateverItsSlot) {
    TileRig rig;
    auto words = app::Shot::make("Credits", show::SourceType::ScrollText, "");
    words.tall_words = show::TallWords{};
    app::TileRequest rq;
    rq.shot = &words;
    rq.slot = {TileSlot::Wide{}};
    rq.live = true;
    auto sources = rig.sources();
    // The path comes back unchanged in the tile's scroll_page. The rig holds no still for this
    // shot, so the tile can't depend on one.
    sources.scroll_page = [](const app::Shot&) { return std::optional<std::string>("/tmp/credits.html"); };
    auto tile = app::shot_tile(sources, rq);
    ASSERT_TRUE(tile) << "no still needed";
    expect_rect(tile->box, {0, 0, 1, 1});
    ASSERT_EQ(tile->layers.size(), 1u);
    // The layer names the portrait input made from the shot's id, not the shot's own input_name.
    EXPECT_EQ(tile->layers[0].input, shot::portrait_input_name(words.id));
    expect_rect(tile->layers[0].rect, {0, 0, 1, 1});
    EXPECT_EQ(tile->scroll_page, std::optional<std::string>("/tmp/credits.html"));
}

class PortraitStackTest : public StagingFixture {};

TEST_F(PortraitStackTest, PlainRowsStackByPriorityWithBadgesLastAndSoundsGiveNoTile) {
    plain_rows(3);  // priorities 3, 2, 1
    // The row first: a row handed back replaces its shots, and the references below with them.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.badge = true; });
    const app::Shot& logo = add(0, "Logo");
    const app::Shot& card = add(1, "Card");
    const app::Shot& song = add(2, "Song", show::SourceType::Audio);
    TileRig rig;
    // The song gets a still as well, so its missing tile comes from its being a sound and not from
    // a picture that was never reported.
    for (const auto* shot : {&logo, &card, &song}) rig.stills.set(shot->input_name, obs::StillPicture{640, 360, {}});
    model.restage_preview({logo.id, card.id, song.id});

    const auto tiles = app::picture_tiles(model, desk.groups(), rig.sources(), app::PictureMode::Preview);
    std::vector<std::size_t> rows;
    for (const auto& tile : tiles) rows.push_back(tile.row);
    EXPECT_EQ(rows, (std::vector<std::size_t>{1, 0})) << "the badge row on top, the sound nowhere";
    EXPECT_TRUE(app::picture_tiles(model, desk.groups(), rig.sources(), app::PictureMode::Program).empty());

    const auto plan = app::plan_tiles(tiles);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].layers.at(0).input, logo.input_name);
}

}  // namespace

// A name band's tile sits on its person and takes the gap fill of the part its row plays.
TEST_F(PortraitStackTest, ANameBandTakesTheGapFillOfItsRowsPart) {
    plain_rows(2);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
    });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
    });
    const app::Shot& camera = add(0, "Cam", show::SourceType::Camera);
    const app::Shot& band = add(1, "Ana", show::SourceType::Title);
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = camera.id; });
    TileRig rig;
    for (const auto* shot : {&camera, &band}) rig.stills.set(shot->input_name, obs::StillPicture{640, 360, {}});
    model.restage_preview({camera.id, band.id});
    const app::LayoutGroup& group = add_group("Interview", 0, {{show::LayoutPart::Host{}, 0}, {show::LayoutPart::Guest{1}, 1}});
    app::GroupStagingState groups;
    // The state is made by hand instead of taken from the desk. It names the group as Program's,
    // while the tiles are asked for in Preview.
    groups.program_layout_group = group.id;

    // Works the tiles out afresh at each call and hands back a copy of row 1's, so a tile held
    // from before an edit doesn't change with it.
    auto band_tile = [&]() -> std::optional<app::PortraitTile> {
        for (const auto& tile : app::picture_tiles(model, groups, rig.sources(), app::PictureMode::Preview))
            if (tile.row == 1) return tile;
        return std::nullopt;
    };
    auto tile = band_tile();
    ASSERT_TRUE(tile) << "the band has its person's tile to sit on";
    EXPECT_EQ(tile->gap, show::GapFill::Blurred) << "the part's own default";
    // parts[1] is the Guest part that row 1 plays; the group is looked up as the last one in the
    // model because it was just added.
    app::edit_group_copy(model, model.layout_groups.back().id, [](app::LayoutGroup& group) {
        group.parts[1].portrait_gap = show::GapFill::Black;
    });
    tile = band_tile();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->gap, show::GapFill::Black);
}

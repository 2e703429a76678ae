/*
 * Checks where a person's name band sits, how large its text is and what is sent to OBS when
 * either changes. Bands are tied to people in two ways: by standing in a band row of the guest
 * layout's structure, which place_person_name_bands fills from the person's box, or by naming a
 * shot in band_of, which the following functions read. Both work from the person's visible box,
 * and a band can override its share of it with banner_band. The tests change shots by handing back
 * edited copies, then read the rows and the calls recorded by the fixture's obs.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "show_records/live/guest_layouts.h"

namespace show_model_test {
namespace {

using show::Placement;

// The ASSERT leaves this helper but not the test that called it, so a placement of another kind is
// reported and the test goes on. The tolerance takes up the float arithmetic behind the shares.
void expect_custom(const Placement& placement, float x, float y, float w, float h) {
    const auto* custom = std::get_if<Placement::Custom>(&placement.value);
    ASSERT_TRUE(custom);
    EXPECT_NEAR(custom->x_pct, x, 1e-5);
    EXPECT_NEAR(custom->y_pct, y, 1e-5);
    EXPECT_NEAR(custom->w_pct, w, 1e-5);
    EXPECT_NEAR(custom->h_pct, h, 1e-5);
}

class NameBands : public ShowFixture {
protected:
    // Both indexes are 0 until structure() has run, so a test that uses them must call it first.
    std::size_t host = 0;
    std::size_t band_row = 0;

    // Applies the first guest layout, which makes the band rows. Row 3 is the host's own row in
    // it, and the structure's first row is the one for the host's bands.
    void structure() {
        model.apply_guest_layout(app::guest_layouts()[0]);
        host = 3;
        band_row = *model.structure_start();
    }
    // The reference points into the row's list of shots. Adding another shot to that row can move
    // the list, so keep the id, or take the reference after the last add.
    const app::Shot& band_shot(std::size_t row, const std::string& name) {
        model.add_shot(row, app::Shot::make(name, show::SourceType::Title, name));
        return model.layers.at(row).shots.back();
    }
};

TEST_F(NameBands, StructureBandsTakeTheBottomFifthOfTheBox) {
    structure();
    band_shot(band_row, "Ana");
    const app::Shot& framed = band_shot(band_row, "Whole box");
    app::edit_shot_copy(model, framed.id, [&](app::Shot& edited) {
        // The four numbers are x, y, width and height as shares of the person's box, so this band
        // asks for all of it instead of the bottom fifth.
        edited.banner_band = std::array<float, 4>{0, 0, 1, 1};
    });
    obs.calls.clear();
    // The band is a fifth of the box height, 0.5 / 5 = 0.1, and ends at the box's lower edge: 0.1
    // + 0.5 - 0.1 = 0.5 for its top. The row's default gets the same place, so a band added later
    // starts there, while the shot with its own banner_band takes the whole box.
    model.place_person_name_bands(host, Placement::Custom{0.1f, 0.1f, 0.4f, 0.5f}, false);
    expect_custom(*model.layers[band_row].default_placement, 0.1f, 0.5f, 0.4f, 0.1f);
    expect_custom(at(band_row, 0).placement, 0.1f, 0.5f, 0.4f, 0.1f);
    expect_custom(at(band_row, 1).placement, 0.1f, 0.1f, 0.4f, 0.5f);
}

TEST_F(NameBands, StructureRowsStandForTheirPersonLayersAndPlaceANewBand) {
    EXPECT_FALSE(model.structure_layer_placement(0)) << "no structure yet";
    // Host in a corner over the shared screen: the host and the screen share have boxes.
    model.apply_guest_layout(app::guest_layouts()[6]);
    ASSERT_TRUE(model.structure_start());
    const auto s = *model.structure_start();
    // Finds the row that carries a role. Guests all share one alternative of the variant, so their
    // numbers are compared too, or Guest 3 would match the first guest row. Without a match the
    // result is the row count, which is why the caller checks it before use.
    const auto row_of = [&](const show::LayerRole& role) -> std::size_t {
        for (std::size_t r = 0; r < model.layers.size(); ++r)
            if (model.layers[r].role && model.layers[r].role->value.index() == role.value.index() &&
                (!std::holds_alternative<show::LayerRole::Guest>(role.value) ||
                 std::get<show::LayerRole::Guest>(model.layers[r].role->value).number ==
                     std::get<show::LayerRole::Guest>(role.value).number))
                return r;
        return model.layers.size();
    };
    const auto guest3 = row_of(show::LayerRole::Guest{3});
    ASSERT_LT(guest3, model.layers.size());
    // The layout gives Guest 3 no box, so one is set by hand: the lower right quarter of the
    // frame.
    app::edit_layer_copy(model, guest3, [](app::Layer& layer) { layer.default_placement = Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f}; });
    // Each of the six rows stands for its person's layer; rows outside the six for none.
    const std::vector<std::pair<std::size_t, std::optional<std::size_t>>> cases{
        {s, row_of(show::LayerRole::Host{})}, {s + 3, guest3}, {s + 5, row_of(show::LayerRole::ScreenShare{})},
        {s + 6, std::nullopt}, {s + 100, std::nullopt},
    };
    // The structure rows keep a fixed order from s: the host first, Guest 3 at s + 3, the screen
    // share at s + 5. From s + 6 on there is no person, so both lookups must be empty there.
    for (const auto& [row, person] : cases) {
        EXPECT_EQ(model.structure_person_row(row), person) << row;
        if (person) EXPECT_EQ(model.structure_layer_placement(row), model.layers[*person].default_placement) << row;
        else EXPECT_FALSE(model.structure_layer_placement(row)) << row;
    }
    // The row just above the structure stands for nobody either. The guard keeps the unsigned s -
    // 1 from wrapping round when the structure starts at row 0.
    if (s > 0) EXPECT_FALSE(model.structure_layer_placement(s - 1));
    EXPECT_TRUE(std::holds_alternative<Placement::Fullscreen>(model.structure_layer_placement(s + 5)->value));

    // Guest 3 is in no box of the layout, so its band row was never placed: a name band made
    // there sits along the bottom of the guest's box all the same.
    ASSERT_FALSE(model.layers[s + 3].default_placement);
    app::ShotDraft draft;
    draft.shot = app::Shot::make("Guest three", show::SourceType::LowerThird, "");
    draft.row = s + 3;
    // The draft carries both the shot and the row it is meant for. Committing it adds the shot
    // there and places it from the person's box: 0.5 + 0.5 - 0.1 = 0.9 for the top, with a height
    // of 0.1. The row's default, empty until now, is filled in as well.
    model.start_draft(draft);
    model.commit_draft_shot();
    ASSERT_EQ(model.layers[s + 3].shots.size(), 1u);
    expect_custom(at(s + 3, 0).placement, 0.5f, 0.9f, 0.5f, 0.1f);
    expect_custom(*model.layers[s + 3].default_placement, 0.5f, 0.9f, 0.5f, 0.1f);
}

TEST_F(NameBands, ForcedPlacementSendsBothScenesAndDropsTheHeldLook) {
    structure();
    const auto id = band_shot(band_row, "Ana").id;
    model.hold_program_look(id, Placement::Fullscreen{});
    // Cleared after the setup, so the count below holds nothing but what the forced placement
    // sends for its single band.
    obs.calls.clear();
    // The last argument forces the placement through to Program. A look still held for the band
    // would keep the old box there, so the entry must be gone afterwards.
    model.place_person_name_bands(host, Placement::Fullscreen{}, true);
    EXPECT_FALSE(model.held_program_looks().contains(id));
    EXPECT_EQ(std::count_if(obs.calls.begin(), obs.calls.end(), [](const auto& c) { return c.op == "apply_shot_look"; }),
              2);
}

// Two reasons to do nothing, one after the other: no band rows at all, even when forced, and then
// a canvas without width. The structure is made while the canvas is still good, so the band row
// may have a default by then; the last check therefore asks that it is not the 0.4 wide box given
// here.
TEST_F(NameBands, NothingWithoutStructureOrCanvas) {
    const app::Shot& shot = band_shot(0, "x");
    const auto before = shot.placement;
    model.place_person_name_bands(0, Placement::Fullscreen{}, true);
    EXPECT_EQ(at(0, 0).placement, before);
    structure();
    obs.canvas = {0, 1080};
    band_shot(band_row, "Ana");
    model.place_person_name_bands(host, Placement::Custom{0.1f, 0.1f, 0.4f, 0.5f}, true);
    EXPECT_FALSE(model.layers[band_row].default_placement &&
                 std::holds_alternative<Placement::Custom>(model.layers[band_row].default_placement->value) &&
                 std::get<Placement::Custom>(model.layers[band_row].default_placement->value).w_pct == 0.4f);
}

TEST_F(NameBands, FollowingBandUnderAFullFramePerson) {
    const auto person = add(0, "Cam", show::SourceType::Camera, "dev0");
    const app::Shot& band = band_shot(0, "Ana");
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = person.id; });
    // The person fills the frame, and the band is held to 0.42 × 0.09 of it: centred, (1 - 0.42) /
    // 2 = 0.29, and on the lower edge, 1 - 0.09 = 0.91.
    const auto placement = model.name_band_placement(band);
    ASSERT_TRUE(placement);
    expect_custom(*placement, 0.29f, 0.91f, 0.42f, 0.09f);
}

TEST_F(NameBands, VisibleRectangleOfACircleMask) {
    auto camera = add(0, "Cam", show::SourceType::Camera, "dev0");
    camera.mask = show::MaskShape::Circle;
    // The circle's diameter is half the shorter side, 540 of 1080 pixels. That is 0.5 of the
    // height but 540 / 1920 = 0.28125 of the width, and centring it leaves (1 - 0.28125) / 2 =
    // 0.359375 on the left.
    camera.mask_fit.size = 0.5f;
    const auto r = model.shot_visible_rect(camera);
    EXPECT_NEAR(r.x, 0.359375f, 1e-6);
    EXPECT_NEAR(r.y, 0.25f, 1e-6);
    EXPECT_NEAR(r.w, 0.28125f, 1e-6);
    EXPECT_NEAR(r.h, 0.5f, 1e-6);
}

TEST_F(NameBands, FollowersMoveWithTheirPersonAndTheirTextShrinks) {
    const auto person_id = add(0, "Cam", show::SourceType::Camera, "dev0").id;
    const app::Shot& band = band_shot(0, "Ana");
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = person_id; });
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) {
        // Exactly where a band under a full-frame person belongs, so the first sync below finds
        // nothing to move.
        edited.placement = Placement::Custom{0.29f, 0.91f, 0.42f, 0.09f};
    });
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.title_style.font_size = 64; });
    const auto band_id = band.id;
    model.note_band_source(band_id, model.shot_for_obs(band).source_ref);

    // Less than 0.0008 of the frame: nothing is sent.
    obs.calls.clear();
    model.sync_following_name_bands(*model.shot_by_id(person_id));
    EXPECT_TRUE(obs.calls.empty());

    // The person becomes a small PiP: the band follows, uncapped, and its text fits its height.
    app::edit_shot_copy(model, person_id, [&](app::Shot& edited) {
        edited.placement = Placement::Custom{0.7f, 0.1f, 0.2f, 0.2f};
    });
    model.sync_following_name_bands(*model.shot_by_id(person_id));
    const auto* moved = model.shot_by_id(band_id);
    // The band takes the full width of the small box, and its height is 22 % of the person's 0.2,
    // which is 0.044. Its lower edge meets the person's: 0.1 + 0.2 - 0.044 = 0.256.
    expect_custom(moved->placement, 0.7f, 0.256f, 0.2f, 0.044f);
    // 64 × 0.044 / 0.09 = 31.3 -> 31; at most 80 % of 0.044 × 1080 = 38.0.
    EXPECT_EQ(moved->title_style.font_size, 31u);
    // A new text size changes the source itself and not just its box, so moving the scene item
    // would not be enough.
    EXPECT_TRUE(std::any_of(obs.calls.begin(), obs.calls.end(),
                            [](const auto& c) { return c.op == "update_shot_sources"; }));
}

TEST_F(NameBands, FontSizeFollowsTheBandHeight) {
    // On a 1080-high canvas: 0.1 -> 0.05 halves 64 to 32; a band 0.02 high allows at most 17.
    const auto person_id = add(0, "Cam", show::SourceType::Camera, "dev0").id;
    const app::Shot& band = band_shot(0, "Ana");
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.band_of = person_id; });
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) {
        // The person fills the frame, so these shares of the box are shares of the frame: the band
        // belongs at 0.95 with a height of 0.05.
        edited.banner_band = std::array<float, 4>{0, 0.95f, 1, 0.05f};
    });
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) {
        edited.placement = Placement::Custom{0.29f, 0.9f, 0.42f, 0.1f};
    });
    app::edit_shot_copy(model, band.id, [&](app::Shot& edited) { edited.title_style.font_size = 64; });
    const auto band_id = band.id;
    // The height goes from 0.1 to 0.05, so 64 becomes 32. The upper limit, 80 % of 0.05 × 1080 =
    // 43.2, is not reached.
    model.sync_following_name_bands(*model.shot_by_id(person_id));
    EXPECT_EQ(model.shot_by_id(band_id)->title_style.font_size, 32u);

    app::edit_shot_copy(model, band_id, [&](app::Shot& edited) {
        edited.banner_band = std::array<float, 4>{0, 0.98f, 1, 0.02f};
    });
    app::edit_shot_copy(model, band_id, [&](app::Shot& edited) { edited.title_style.font_size = 400; });
    // The height already matches the new band, so scaling leaves 400 as it is, and just the top
    // moves from 0.9 to 0.98. That move is what brings in the limit: 0.8 × 0.02 × 1080 = 17.28,
    // rounded to 17.
    app::edit_shot_copy(model, band_id, [&](app::Shot& edited) {
        edited.placement = Placement::Custom{0.29f, 0.9f, 0.42f, 0.02f};
    });
    model.sync_following_name_bands(*model.shot_by_id(person_id));
    EXPECT_EQ(model.shot_by_id(band_id)->title_style.font_size, 17u);
}

TEST_F(NameBands, FollowBandAfterOpening) {
    const auto person_id = add(0, "Cam", show::SourceType::Camera, "dev0").id;
    auto band = app::Shot::make("Ana", show::SourceType::Title, "Ana");
    band.band_of = person_id;
    // The band is in no row: follow_band changes the shot it is given and returns whether it
    // moved. It says false both when the band is already in place and when band_of names a shot
    // that no row holds.
    EXPECT_TRUE(model.follow_band(band));
    expect_custom(band.placement, 0.29f, 0.91f, 0.42f, 0.09f);
    EXPECT_FALSE(model.follow_band(band));  // already there
    band.band_of = app::ShotId::new_v4();
    EXPECT_FALSE(model.follow_band(band));
}

TEST_F(NameBands, OpeningAShowFindsItsBandRowsAndPlacesItsBands) {
    // A show as a file gives it: rows with an "Overlays" row at 2, a group whose Host part has
    // a name band, and that band not yet named for its person nor under them.
    auto rows = model.layers;
    while (rows.size() < 4) rows.push_back(app::Layer{});
    rows[2].group = "Overlays";
    const auto person = app::Shot::make("Cam", show::SourceType::Camera, "dev0");
    auto band = app::Shot::make("Ana", show::SourceType::Title, "Ana");
    band.placement = Placement::Fullscreen{};
    band.title_style.font_size = 500;
    rows[0].shots.push_back(person);
    rows[2].shots.push_back(band);
    model.set_layers(rows);
    app::LayoutGroup group;
    group.name = "Interview";
    // The part ties the two shots together by id. It is the one link between band and person here,
    // since band_of is still empty.
    group.parts.push_back({.part = show::LayoutPart{show::LayoutPart::Host{}}, .shot = person.id, .banner = band.id});
    model.add_group(group);
    // Forgets any structure start, so that finding row 2 below can only come from settling.
    model.place_structure_at(std::nullopt);

    model.settle_name_bands_after_open();
    EXPECT_EQ(model.structure_start(), std::optional<std::size_t>(2));
    EXPECT_EQ(at(2, 0).band_of, std::optional(person.id)) << "the group's name band names its part's shot";
    expect_custom(at(2, 0).placement, 0.29f, 0.91f, 0.42f, 0.09f);
    // The limit alone sets this size: 0.8 × 0.09 × 1080 = 77.76, rounded to 78. Scaling 500 by the
    // height from full frame to 0.09 would have given 45, so a band that was not in a custom box
    // is not scaled.
    EXPECT_EQ(at(2, 0).title_style.font_size, 78u) << "moved, its words fit 80 % of its 0.09 of 1080";
    // A band already in its place keeps its size.
    app::edit_shot_copy(model, band.id, [](app::Shot& edited) { edited.title_style.font_size = 500; });
    // Settling again moves nothing, so the size stays at 500 although it is far above the limit.
    // The limit comes with a move and is not applied on its own.
    model.settle_name_bands_after_open();
    EXPECT_EQ(at(2, 0).title_style.font_size, 500u);

    // A show without band rows has none, whatever the show before it had.
    model.set_layers({app::Layer{}});
    model.settle_name_bands_after_open();
    EXPECT_FALSE(model.structure_start());
}

}  // namespace
}  // namespace show_model_test

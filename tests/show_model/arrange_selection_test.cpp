// The Look tab's arrangement buttons on the boxes outlined together: the shown shot is the
// reference, the outlined ones follow in their order, and only the shots that move reach OBS.
#include "app/build/arrange_selection.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using show::SourceType;
using ArrangeSelection = show_model_test::ShowFixture;

show::Placement box(float x, float y, float w, float h) { return show::Placement::Custom{x, y, w, h}; }

TEST_F(ArrangeSelection, TheOutlinedBoxesAreArrangedAgainstTheShownOne) {
    struct Case {
        const char* what;
        app::ArrangeAction action;
        bool drop_outlined;  // the outlined shots are gone from the show
        std::vector<show::Placement> after;
        std::size_t pushed;
    };
    // Binary fractions, so the arithmetic is exact and "unchanged" means unchanged.
    const auto ref = box(0.125f, 0.125f, 0.25f, 0.25f);
    const auto b = box(0.375f, 0.5f, 0.125f, 0.125f);
    const auto c = box(0.75f, 0.75f, 0.125f, 0.125f);
    const Case cases[] = {
        {"left edges", {2}, false, {ref, box(0.125f, 0.5f, 0.125f, 0.125f), box(0.125f, 0.75f, 0.125f, 0.125f)}, 2},
        {"tops", {5}, false, {ref, box(0.375f, 0.125f, 0.125f, 0.125f), box(0.75f, 0.125f, 0.125f, 0.125f)}, 2},
        {"across, the outer ones stay", {9}, false, {ref, box(0.5f, 0.5f, 0.125f, 0.125f), c}, 1},
        {"bigger, each around its centre", {0, 0.125f}, false,
         {box(0.0625f, 0.0625f, 0.375f, 0.375f), box(0.3125f, 0.4375f, 0.25f, 0.25f), box(0.6875f, 0.6875f, 0.25f, 0.25f)},
         3},
        {"alone again", {app::end_multi_selection}, false, {ref, b, c}, 0},
        {"outlined shots gone", {2}, true, {ref}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        model.set_layers(app::ShowModel::default_layers());
        obs.calls.clear();
        for (const auto& placement : {ref, b, c}) {
            add(0, "Box", SourceType::Image);
            app::edit_shot_copy(model, 0, model.layers[0].shots.size() - 1, [&](app::Shot& shot_copy) {
                shot_copy.placement = placement;
            });
        }
        model.select_shot(0, 0);
        std::vector<app::ShotId> outlined{at(0, 1).id, at(0, 2).id};
        if (k.drop_outlined)
            app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
                layer_copy.shots.resize(1);
            });
        const auto changed = app::arrange_selection(model, outlined, k.action);
        ASSERT_EQ(model.layers[0].shots.size(), k.after.size());
        for (std::size_t i = 0; i < k.after.size(); ++i) {
            const auto got = show::normalised_rect(at(0, i).placement, 1920, 1080);
            const auto want = show::normalised_rect(k.after[i], 1920, 1080);
            EXPECT_NEAR(got.x, want.x, 1e-5) << i;
            EXPECT_NEAR(got.y, want.y, 1e-5) << i;
            EXPECT_NEAR(got.w, want.w, 1e-5) << i;
            EXPECT_NEAR(got.h, want.h, 1e-5) << i;
        }
        EXPECT_EQ(changed, k.pushed);
        const auto pushes = std::count_if(obs.calls.begin(), obs.calls.end(),
                                          [](const auto& call) { return call.op == "update_shot_sources"; });
        EXPECT_EQ(static_cast<std::size_t>(pushes), k.pushed) << "only the shots that moved go to OBS";
        EXPECT_EQ(outlined.empty(), k.action.kind == app::end_multi_selection);
    }
}

TEST_F(ArrangeSelection, TheShownBoxSharesItsMaskAndItsCropAsAShareOfEachPicture) {
    model.set_layers(app::ShowModel::default_layers());
    for (int i = 0; i < 3; ++i) add(0, "Box", SourceType::Image);
    const app::Shot& first = model.layers[0].shots[0];
    app::edit_shot_copy(model, first.id, [&](app::Shot& edited) { edited.mask = show::MaskShape::Circle; });
    app::edit_shot_copy(model, first.id, [&](app::Shot& edited) { edited.crop = show::Crop{100, 100, 0, 0}; }); // a tenth off the left and right of a 1000-wide picture
    model.select_shot(0, 0);
    std::vector<app::ShotId> outlined{at(0, 1).id, at(0, 2).id};

    EXPECT_EQ(app::arrange_selection(model, outlined, {10}), 2u);
    EXPECT_EQ(at(0, 1).mask, show::MaskShape::Circle);
    EXPECT_EQ(at(0, 2).mask, show::MaskShape::Circle);
    EXPECT_EQ(app::arrange_selection(model, outlined, {10}), 0u) << "nothing left to share";

    // The shown box's picture size is not known yet: nothing changes, and the operator is told.
    EXPECT_EQ(app::arrange_selection(model, outlined, {11}), 0u);
    EXPECT_EQ(services.last_status(),
              "Box's picture size isn't known yet, so its crop can't be shared: show it once first.");
    // An unnamed box is named as its tile names it.
    app::edit_shot_copy(model, first.id, [&](app::Shot& edited) { edited.name.clear(); });
    EXPECT_EQ(app::arrange_selection(model, outlined, {11}), 0u);
    EXPECT_EQ(services.last_status(),
              "Image/Color 1's picture size isn't known yet, so its crop can't be shared: show it once first.");
    // Known for the first and the second: the second takes a tenth of its own width; the third,
    // whose size is unknown, keeps its crop.
    model.note_source_size(at(0, 0).id, {1000, 500});
    model.note_source_size(at(0, 1).id, {2000, 1000});
    EXPECT_EQ(app::arrange_selection(model, outlined, {11}), 1u);
    EXPECT_EQ(at(0, 1).crop.left, 200u);
    EXPECT_EQ(at(0, 1).crop.right, 200u);
    EXPECT_EQ(at(0, 2).crop, show::Crop{});
}

TEST_F(ArrangeSelection, TheirBandsAreSelectedInsteadOrTheOperatorIsToldThereAreNone) {
    model.set_layers(app::ShowModel::default_layers());
    for (int i = 0; i < 2; ++i) add(0, "Person", SourceType::Camera);
    model.select_shot(0, 0);
    std::vector<app::ShotId> outlined{at(0, 1).id};
    EXPECT_EQ(app::arrange_selection(model, outlined, {13}), 0u);
    EXPECT_EQ(services.last_status(), "None of them has a name band yet: + Names gives them one.");
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 0));
    EXPECT_EQ(outlined.size(), 1u);

    // Bands that follow each person: the first band becomes the selection, the other the outline.
    add(1, "Band 0", SourceType::LowerThird);
    add(1, "Band 1", SourceType::LowerThird);
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = at(0, 0).id; });
    app::edit_shot_copy(model, 1, 1, [&](app::Shot& shot_copy) { shot_copy.band_of = at(0, 1).id; });
    app::arrange_selection(model, outlined, {13});
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(1, 0));
    EXPECT_EQ(outlined, std::vector<app::ShotId>{at(1, 1).id});
    // The band being edited finds the other selected band as its peer.
    EXPECT_EQ(app::selected_band_peers(model, outlined, at(1, 0).id),
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    EXPECT_TRUE(app::selected_band_peers(model, outlined, at(1, 1).id).empty());
}

}  // namespace

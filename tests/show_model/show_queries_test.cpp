// The show-wide queries the panels ask every frame: the overlay rows told apart by their exact
// group names, the boxes the Build monitor draws for the selection's rows, the first row that
// can carry sound and the shots heard on the monitor only.
#include "app/show/show_queries.h"
#include "app/show/edited_copies.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;
using show_model_test::ShowFixture;

// Takes a position and a size, whereas the boxes are checked by their edges: custom(0.1, 0.1, 0.5,
// 0.2) is expected as {0.1, 0.1, 0.6, 0.3}.
show::Placement custom(float x, float y, float w, float h) { return show::Placement{show::Placement::Custom{x, y, w, h}}; }

TEST(SpecialShowLayer, OnlyTheFourExactGroupNamesCount) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"Show Background", true}, {"Show Title", true},   {"Show Lower Third", true}, {"Show Custom", true},
        {"show title", false},     {"Overlays", false},    {"Show Title ", false},     {std::nullopt, false},
    };
    // The whole text has to match. A trailing space or another case makes an ordinary group name,
    // and a row without a group is not special either.
    for (const auto& [group, special] : cases) {
        app::Layer layer;
        layer.group = group;
        EXPECT_EQ(layer.is_special_show_layer(), special) << group.value_or("(none)");
    }
}

class OverlayBoxes : public ShowFixture {
protected:
    void SetUp() override { model.set_layers(std::vector<app::Layer>(1)); }
    // One row with the group, optionally its default placement and a shot staged in Preview.
    app::OverlayBox box_of(std::optional<std::string> group, std::optional<show::Placement> shot_place,
                           std::optional<show::Placement> row_default = std::nullopt,
                           SourceType kind = SourceType::Title) {
        // Starts over with a single row, so that no shot or group from the previous case is left
        // in the model.
        model.set_layers(std::vector<app::Layer>(1));
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.group = std::move(group); });
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.default_placement = row_default; });
        // A shot only counts for its row here once it is in Preview, so adding it is not enough.
        // Cases without a place leave the row empty on purpose.
        if (shot_place) {
            model.add_shot(0, app::Shot::make("s", kind, ""));
            const app::Shot& shot = model.layers[0].shots.back();
            app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.placement = *shot_place; });
            put_in_preview(0, shot.id);
        }
        const auto boxes = app::overlay_boxes(model, {app::BoxLabel{std::nullopt, "LABEL", 0, true}}, std::nullopt,
                                              1920, 1080);
        EXPECT_EQ(boxes.size(), 1u);
        // Uses at, so an empty result throws after the failed check above and nothing is read past
        // the end.
        return boxes.at(0);
    }
};

TEST_F(OverlayBoxes, EachRowKindGetsItsBox) {
    using R = std::array<float, 4>;
    // Worked out by the placement code and not typed in, so the test keeps pace if the standard
    // lower-third box changes.
    const auto lower_third = show::normalised_rect(show::Placement{show::Placement::LowerThird{}}, 1920, 1080);
    struct Case {
        const char* what;
        std::optional<std::string> group;
        std::optional<show::Placement> shot;
        std::optional<show::Placement> row_default;
        bool has_box;
        R rect;
        bool has_shot;
    };
    // Position plus size gives the edges, which are then cut to 0..1 one by one. For {0.8, 0.9,
    // 0.5, 0.5} the far edges 1.3 and 1.4 become 1. For {-0.2, -0.1, 0.5, 0.5} the near edges
    // become 0 while the far ones stay at 0.3 and 0.4, so the box gets smaller and is not pushed
    // back into the picture.
    const Case cases[] = {
        {"a background with a shot draws none", "Show Background", custom(0, 0, 1, 1), {}, false, {}, true},
        {"an empty background draws none", "Show Background", {}, {}, false, {}, false},
        {"an empty title row has the fixed title box", "Show Title", {}, {}, true, {0.2f, 0.42f, 0.8f, 0.58f}, false},
        {"a title shot without its picture yet: its placement", "Show Title", custom(0.1f, 0.1f, 0.5f, 0.2f), {}, true,
         {0.1f, 0.1f, 0.6f, 0.3f}, true},
        {"another case is no title row", "show title", {}, {}, true, {0, 0, 1, 1}, false},
        {"an empty lower-third row: the lower-third box", "Show Lower Third", {}, {}, true,
         {lower_third.x, lower_third.y, lower_third.x + lower_third.w, lower_third.y + lower_third.h}, false},
        {"an empty lower-third row with a place of its own", "Show Lower Third", {}, custom(0.1f, 0.7f, 0.3f, 0.1f),
         true, {0.1f, 0.7f, 0.4f, 0.8f}, false},
        {"an empty custom row draws none", "Show Custom", {}, {}, false, {}, false},
        {"a box reaching past the picture is cut at its edges", std::nullopt, custom(0.8f, 0.9f, 0.5f, 0.5f), {}, true,
         {0.8f, 0.9f, 1, 1}, true},
        {"a box left and above the picture", std::nullopt, custom(-0.2f, -0.1f, 0.5f, 0.5f), {}, true,
         {0, 0, 0.3f, 0.4f}, true},
        {"an empty row: its own default place", "Interview", {}, custom(0.5f, 0, 0.5f, 0.5f), true, {0.5f, 0, 1, 0.5f},
         false},
        {"an empty row without one: the whole picture", std::nullopt, {}, {}, true, {0, 0, 1, 1}, false},
    };
    for (const auto& c : cases) {
        const auto box = box_of(c.group, c.shot, c.row_default);
        EXPECT_EQ(box.has_box, c.has_box) << c.what;
        EXPECT_EQ(box.has_shot, c.has_shot) << c.what;
        EXPECT_EQ(box.label, "LABEL");
        EXPECT_TRUE(box.not_person) << "the label's flag is carried over";
        // Where no box is drawn the rectangle means nothing, so it is not compared.
        if (c.has_box)
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(box.rect[i], c.rect[i], 1e-5f) << c.what << " edge " << i;
    }
}

TEST_F(OverlayBoxes, AShotWithGeneratedPicturesTakesTheirUnionNotItsPlacement) {
    // A lower third whose band picture is wider than its box: the band, centred on the box.
    model.take_still("band-input", obs::StillPicture{1920, 100, std::vector<std::uint8_t>(1920 * 100 * 4)});
    // The still was stored before the shot existed. The two meet only through the input name given
    // below, so the order in which they arrive does not matter.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.group = "Show Lower Third"; });
    model.add_shot(0, app::Shot::make("n", SourceType::LowerThird, ""));
    const app::Shot& shot = model.layers[0].shots.back();
    // The box is 960 px wide and its centre is (0.5, 0.85). The band is 1920 px wide and, unlike a
    // title, is not scaled down, so it spans the frame from 0 to 1. Its 100 px of height reach
    // from 868 to 968 around 918. No backing still is set, so the union is the band alone.
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.placement = custom(0.25f, 0.8f, 0.5f, 0.1f); });
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.input_name = "band-input"; });
    put_in_preview(0, shot.id);
    const auto box = app::overlay_boxes(model, {app::BoxLabel{std::nullopt, "LOWER THIRD", 0, true}}, std::nullopt,
                                        1920, 1080).at(0);
    ASSERT_TRUE(box.has_box);
    EXPECT_NEAR(box.rect[0], 0.0f, 1e-5f);
    EXPECT_NEAR(box.rect[2], 1.0f, 1e-5f);
    EXPECT_NEAR(box.rect[1], (0.85f * 1080 - 50) / 1080, 1e-4f);
    EXPECT_NEAR(box.rect[3], (0.85f * 1080 + 50) / 1080, 1e-4f);
}

TEST_F(OverlayBoxes, TheSelectedShotOfAPlainRowIsTheRowsShot) {
    model.set_layers(std::vector<app::Layer>(1));
    add(0, "first", SourceType::Image);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = custom(0, 0, 0.1f, 0.1f); });
    add(0, "second", SourceType::Image);
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) {
        shot_copy.placement = custom(0.5f, 0.5f, 0.2f, 0.2f);
    });
    // Preview holds the first shot and the selection is on the second, so the left edge tells
    // which one was used: 0.0 or 0.5.
    put_in_preview(0, at(0, 0).id);
    model.select_shot(0, 1);
    const auto box = app::overlay_boxes(model, {app::BoxLabel{std::nullopt, "IMAGE", 0, true}}, std::nullopt, 1920,
                                        1080).at(0);
    EXPECT_NEAR(box.rect[0], 0.5f, 1e-6f);
    // The selection overrides Preview on a row without a group only. Naming a group is the one
    // thing changed between the two calls, and the box goes back to the first shot.
    app::edit_layer_copy(model, 0, [](app::Layer& row) { row.group = "Interview"; });  // no longer a plain row: Preview's shot
    const auto grouped = app::overlay_boxes(model, {app::BoxLabel{std::nullopt, "IMAGE", 0, true}}, std::nullopt,
                                            1920, 1080).at(0);
    EXPECT_NEAR(grouped.rect[0], 0.0f, 1e-6f);
}

class SoundLayer : public ShowFixture {
protected:
    void SetUp() override { model.set_layers(std::vector<app::Layer>(3)); }
};

TEST_F(SoundLayer, OverlayRowsNeverCountAndACameraNeedsItsMicrophone) {
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.group = "Overlays"; });
    add(0, "clip on the band row", SourceType::Video);
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.group = "Show Title"; });
    add(1, "clip on the title row", SourceType::Video);
    add(2, "camera", SourceType::Camera, "cam-1");
    EXPECT_EQ(app::first_sound_layer(model), std::nullopt) << "a camera without a microphone is silent";
    // The microphone is the camera's only source of sound here, so this single edit makes row 2
    // count.
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.mic_device = "mic-1"; });
    EXPECT_EQ(app::first_sound_layer(model), 2u);
    // Row 1 held a video all along, but its title group kept it out. Under the background group it
    // counts, and as the search takes the lowest row it now comes before the camera in row 2.
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.group = "Show Background"; });
    EXPECT_EQ(app::first_sound_layer(model), 1u) << "the background and custom rows may carry sound";
}

TEST_F(SoundLayer, APlaceholderForACameraOrAWebPageCounts) {
    const std::pair<std::optional<SourceType>, std::optional<std::size_t>> cases[] = {
        {SourceType::Camera, 0u}, {SourceType::BrowserSource, 0u}, {SourceType::Image, std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto& [wants, expected] : cases) {
        model.set_layers(std::vector<app::Layer>(1));
        // An image has no sound of its own, so the outcome depends on what the box is waiting for.
        // A camera counts here without a microphone, unlike a real camera shot, since none can
        // have been chosen yet.
        add(0, "place", SourceType::Image);
        app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.box_wants = wants; });
        EXPECT_EQ(app::first_sound_layer(model), expected);
    }
}

TEST_F(SoundLayer, MonitorOnlyNamesKeepTheGivenOrderAndSkipPlacesWithoutAShot) {
    add(0, "quiet", SourceType::Video);
    add(1, "cue", SourceType::Video);
    add(1, "talk", SourceType::Audio);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.audio_monitor = show::AudioMonitor::MonitorOnly;
    });
    app::edit_shot_copy(model, 1, 1, [&](app::Shot& shot_copy) {
        shot_copy.audio_monitor = show::AudioMonitor::MonitorOnly;
    });
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) {
        shot_copy.audio_monitor = show::AudioMonitor::MonitorAndOutput;
    });
    // Places are pairs of row and position. {1, 1} gives talk, {1, 0} is also heard in the output
    // and drops out, {5, 0} has no such row, {0, 3} has no such shot, and {0, 0} gives quiet. Talk
    // stays ahead of quiet although its row comes later.
    EXPECT_EQ(app::monitor_only_shot_names(model, {{1, 1}, {1, 0}, {5, 0}, {0, 3}, {0, 0}}),
              (std::vector<std::string>{"talk", "quiet"}));
}

}  // namespace

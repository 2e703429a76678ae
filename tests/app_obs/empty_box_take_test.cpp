// The App's frames on a real OBS: a layout box that still shows its grey "+ {}" editing picture
// never goes on air. A TAKE of a cue that holds one says so and puts up the rest; checked with an
// independent client on OBS's own scenes.
#include "app/build/saved_layouts.h"
#include "app/show/box_content.h"
#include "app_on_obs.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, ATakeKeepsAnEmptyLayoutBoxOffProgramAndPutsUpTheRest) {
    test_support::TempDir media;
    const auto picture = media.path() / "right.png";
    library_test::make_picture(picture, 320, 360);

    const auto side_by_side = 4u;
    ASSERT_EQ(app::built_in_layout_at(side_by_side)->name, "Side by side");
    app->build().apply_layout_choice(app::LayoutSource::BuiltIn, side_by_side, std::nullopt);
    ASSERT_EQ(show().layout_groups.size(), 1u);
    const auto group = show().layout_groups[0];
    ASSERT_EQ(group.parts.size(), 2u);
    const auto left = *group.parts[0].shot;
    const auto right = *group.parts[1].shot;
    ASSERT_TRUE(frames_until([&] {
        const auto* l = show().shot_by_id(left);
        const auto* r = show().shot_by_id(right);
        return l && r && l->item_a && l->item_b && r->item_a && r->item_b;
    })) << "OBS never made the boxes";

    // The right box gets a picture; the left one stays "+ Left".
    const auto at = show().find_shot(right);
    ASSERT_TRUE(at);
    const auto box_input = show().shot_by_id(right)->input_name;
    app::assign_box_content(show(), group.id, at->first, at->second, picture);
    ASSERT_FALSE(show().shot_by_id(right)->box_label);
    ASSERT_TRUE(show().shot_by_id(left)->box_label);
    // The picture renames the box's input: its names are read once OBS shows both, the right one
    // under its new name (on a loaded machine Preview can show the box before the rename).
    std::string left_input, right_input;
    ASSERT_TRUE(frames_until([&] {
        left_input = show().shot_by_id(left)->input_name;
        right_input = show().shot_by_id(right)->input_name;
        const auto shown = shown_sources("Korvane B");
        return right_input != box_input && show().preview().holds(left) && show().preview().holds(right) &&
               std::count(shown.begin(), shown.end(), left_input) && std::count(shown.begin(), shown.end(), right_input);
    })) << "the layout was never staged in Preview with both boxes: Korvane B shows "
        << ::testing::PrintToString(shown_sources("Korvane B"));
    ASSERT_EQ(settings_of(right_input)["file"].get<std::string>(), picture.string());

    const auto count = app->staging().take_state().take_count;
    frame({"⏺ TAKE"});
    ASSERT_EQ(app->staging().take_state().take_count, count + 1) << "the TAKE was refused";
    EXPECT_EQ(app->status().history.back().text,
              "Left is still an empty box: kept off air, the TAKE put up the rest. Choose what goes in it on its tile "
              "in Build.");
    EXPECT_TRUE(show().program().holds(right));
    EXPECT_FALSE(show().program().holds(left));
    ASSERT_TRUE(frames_until([&] {
        return inspect->call("GetCurrentProgramScene")["currentProgramSceneName"] == "Korvane B" &&
               !app->staging().transition_running();
    })) << "OBS never took the cue to Program";
    // OBS's Program scene shows the picture and not the box's editing picture, then and a while on.
    for (int i = 0; i < 10; ++i) {
        frame();
        const auto on_air = shown_sources("Korvane B");
        EXPECT_TRUE(std::count(on_air.begin(), on_air.end(), right_input));
        ASSERT_FALSE(std::count(on_air.begin(), on_air.end(), left_input)) << "the empty box went on air";
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

// A cue of nothing but an empty box has nothing to put up: the TAKE is refused and says so, and
// OBS's Program scene is left as it was.
TEST_F(AppOnObs, ATakeOfNothingButAnEmptyBoxIsRefusedAndProgramStays) {
    const auto full_screen = 0u;
    ASSERT_EQ(app::built_in_layout_at(full_screen)->name, "Full screen");
    const auto program_before = inspect->call("GetCurrentProgramScene")["currentProgramSceneName"];
    app->build().apply_layout_choice(app::LayoutSource::BuiltIn, full_screen, std::nullopt);
    ASSERT_EQ(show().layout_groups.size(), 1u);
    const auto main = *show().layout_groups[0].parts[0].shot;
    ASSERT_TRUE(frames_until([&] {
        const auto* box = show().shot_by_id(main);
        return box && box->item_a && box->item_b && show().preview().holds(main);
    })) << "the box was never staged in Preview";

    const auto count = app->staging().take_state().take_count;
    frame({"⏺ TAKE"});
    EXPECT_EQ(app->staging().take_state().take_count, count) << "the TAKE went ahead";
    EXPECT_EQ(app->status().history.back().text,
              "Nothing to TAKE: Main is still an empty box, and Program stays as it is. Choose what goes in it on its "
              "tile in Build.");
    EXPECT_FALSE(show().program().holds(main));
    EXPECT_TRUE(show().preview().holds(main)) << "the box left Preview";
    for (int i = 0; i < 10; ++i) {
        frame();
        ASSERT_EQ(inspect->call("GetCurrentProgramScene")["currentProgramSceneName"], program_before)
            << "OBS's Program scene changed";
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace

// The names of rundowns and cues, and the show's title.
#include "app/cues/rundown_names.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks how rundowns and cues are named, how the show title is put together, and what a new
// rundown or cue holds in Show and in Build. The plain tests run the naming functions over tables
// of names. The fixture tests go through the cue desk, where active_rundown() does more than read:
// it makes the first rundown when there is none and pulls an index past the end back into the
// list. Some tests call it for that effect alone before they look at the model.
std::vector<app::Rundown> rundowns_named(const std::vector<std::string>& names) {
    std::vector<app::Rundown> rundowns;
    for (const auto& name : names) rundowns.push_back({app::ShotId::new_v4(), name, {}});
    return rundowns;
}

std::vector<app::Cue> cues_named(const std::vector<std::string>& names) {
    std::vector<app::Cue> cues;
    for (const auto& name : names) {
        app::Cue cue;
        cue.name = name;
        cues.push_back(cue);
    }
    return cues;
}

TEST(RundownNames, OlderNamesAreShownInTodaysForm) {
    // A name is changed only when all of it fits: exactly "Run of show", or "Show " or "Cue list "
    // followed by digits and nothing else. Lower case does not match, and the digits are copied as
    // text, so 007 keeps its zeros.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Run of show", "Rundown 1"}, {"Show 2", "Rundown 2"},   {"Cue list 3", "Rundown 3"},
        {"Show 2b", "Show 2b"},       {"Show ", "Show "},         {"Cue list ", "Cue list "},
        {"run of show", "run of show"}, {"Rundown 7", "Rundown 7"}, {"Show 007", "Rundown 007"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(app::rundown_display_name(stored), shown) << stored;
}

TEST(RundownNames, TheNextRundownTakesTheFirstFreeNumber) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "Rundown 1"},
        {{"Run of show", "Show 2", "Cue list 3"}, "Rundown 4"},
        {{"Rundown 2", "Rundown 3"}, "Rundown 1"},
        // The search starts at the count + 1, and 3 is taken.
        {{"Rundown 1", "Rundown 3"}, "Rundown 4"},
        {{"Show 1"}, "Rundown 2"},
    };
    for (const auto& [names, next] : cases)
        EXPECT_EQ(app::next_rundown_name(rundowns_named(names)), next) << ::testing::PrintToString(names);
}

TEST(RundownNames, TheNextCueTakesTheFirstFreeNumberFromTheCount) {
    // The search starts at the number of cues plus one and only goes up, so lower gaps stay open.
    // "Cue 1" and "Cue 3" start it at 3, which is taken, and give 4; "Intro" and "Cue 2" also
    // start it at 3 and leave 1 unused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "Cue 1"},
        {{"Cue 1", "Cue 3"}, "Cue 4"},
        {{"Intro", "Cue 2"}, "Cue 3"},
        {{"Intro", "Talk"}, "Cue 3"},
        // Cue names are compared byte for byte.
        {{"cue 1"}, "Cue 2"},
    };
    for (const auto& [names, next] : cases)
        EXPECT_EQ(app::next_cue_name(cues_named(names)), next) << ::testing::PrintToString(names);
}

class RundownsTest : public staging_test::StagingFixture {};

TEST_F(RundownsTest, TheRundownInViewIsMadeAndPulledBackIntoTheList) {
    EXPECT_TRUE(cues.active_rundown().empty());
    ASSERT_EQ(model.rundowns.size(), 1u);
    EXPECT_EQ(model.rundowns[0].name, "Rundown 1");

    model.add_rundown({app::ShotId::new_v4(), "Show 2", {}});
    model.show_rundown(5);  // the rundown in view was deleted
    // Asking for the title does not repair the index. 5 lies past the two rundowns, so the rundown
    // part stays empty until active_rundown() moves the view to the last one, index 1.
    EXPECT_EQ(cues.show_title(std::string("Gala")), (app::ShowTitle{"Gala", ""}));
    cues.active_rundown();
    EXPECT_EQ(model.active_rundown(), 1u);
    // The stored "Show 2" appears in its display form. Only the exact word "Untitled" or a missing
    // title is replaced; "untitled" is kept as a title someone chose.
    EXPECT_EQ(cues.show_title(std::string("Untitled")), (app::ShowTitle{"Untitled show", "Rundown 2"}));
    EXPECT_EQ(cues.show_title(std::string("untitled")).title, "untitled");
    EXPECT_EQ(cues.show_title(std::nullopt).title, "Untitled show");
    EXPECT_EQ(cues.show_title(std::string()).title, "");
}

TEST_F(RundownsTest, ANewRundownInShowHasNoCuesAndInBuildItsFirstCueIsEmpty) {
    plain_rows(1);
    add(0, "Logo");
    // Makes the first rundown, so the new one becomes the second, at index 1.
    cues.active_rundown();
    cues.new_rundown();
    EXPECT_EQ(model.rundowns.size(), 2u);
    EXPECT_EQ(model.active_rundown(), 1u);
    EXPECT_TRUE(model.rundowns[1].cues.empty());
    EXPECT_TRUE(cues.active_rundown().empty());

    cue_hooks.current = app::AppMode::Build;
    cues.new_rundown();
    ASSERT_EQ(model.rundowns[2].cues.size(), 1u);
    EXPECT_EQ(model.rundowns[2].name, "Rundown 3");
    EXPECT_TRUE(model.rundowns[2].cues[0].picks.empty());
    // The whole list is searched, so the check holds even when another status follows this one.
    EXPECT_NE(std::find(hooks.statuses.begin(), hooks.statuses.end(),
                        "\"Cue 1\": a new rundown, its first cue empty. Pick its layout."),
              hooks.statuses.end());
    EXPECT_EQ(cues.build_cue(), model.rundowns[2].cues[0].id);
}

TEST_F(RundownsTest, ACueSavedFromPreviewHoldsWhatPreviewShows) {
    plain_rows(2);
    add(0, "Logo");
    add(1, "Map");
    desk.stage_shot(0, 0);
    settle();
    cues.new_cue_from_preview();
    ASSERT_EQ(cues.active_rundown().size(), 1u);
    const auto& cue = cues.active_rundown()[0];
    EXPECT_EQ(cue.name, "Cue 1");
    // The Map in the second row was never staged, so that row adds no pick to the cue.
    EXPECT_EQ(cue.picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Shot, id(0, 0)}}));
    EXPECT_EQ(hooks.last(), "\"Cue 1\" saved from Preview: Logo.");
    // In Show the saved cue becomes the one in Preview but is not opened for building.
    EXPECT_EQ(cues.preview_cue(), cue.id);
    EXPECT_FALSE(cues.build_cue());

    // In Build, once the rundown has cues, a new cue is empty and opens (Preview goes black).
    cue_hooks.current = app::AppMode::Build;
    cues.new_cue_from_preview();
    ASSERT_EQ(cues.active_rundown().size(), 2u);
    EXPECT_EQ(cues.active_rundown()[1].name, "Cue 2");
    EXPECT_NE(std::find(hooks.statuses.begin(), hooks.statuses.end(), "\"Cue 2\": a new cue, empty. Pick its layout."),
              hooks.statuses.end());
    // Opening the empty cue also clears the Logo staged earlier: both rows end up with an empty
    // slot.
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(2)));
    EXPECT_EQ(cues.build_cue(), cues.active_rundown()[1].id);
}

}  // namespace

// The rundown menu's delete item: its text counts the cues of the rundown it belongs to, and a
// click only raises the caller's request.
#include "app/cues/delete_rundown_item.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

namespace {

// Builds one rundown per count, filled with that many default cues: {3, 12, 1} gives rundowns of
// 3, 12 and 1 cues. They are all named "r", so a label that says "Sunday" must have taken the name
// from its argument and not from the rundown.
std::vector<app::Rundown> rundowns_with(std::vector<std::size_t> cue_counts) {
    std::vector<app::Rundown> rundowns;
    for (const auto count : cue_counts) rundowns.push_back({.name = "r", .cues = std::vector<app::Cue>(count)});
    return rundowns;
}

TEST(DeleteRundownItem, CountsTheCuesOfItsRundown) {
    const auto rundowns = rundowns_with({3, 12, 1});
    struct Case {
        std::size_t index;
        std::string name, label;
    };
    // Index 1 is the second rundown, hence 12 cues. Index 3 is one past the end of the three and
    // must read as 0 cues instead of reaching outside the vector. The wording stays "cues" even
    // for a count of 1.
    const Case cases[] = {{1, "Sunday", "Delete \"Sunday\" and its 12 cues"},
                          {2, "Intro", "Delete \"Intro\" and its 1 cues"},
                          {3, "Gone", "Delete \"Gone\" and its 0 cues"}};
    for (const auto& c : cases) EXPECT_EQ(app::ui::delete_rundown_label(rundowns, c.index, c.name), c.label) << c.index;
}

TEST(DeleteRundownItem, AClickRaisesTheRequestAndNothingElse) {
    const auto rundowns = rundowns_with({2});
    bool requested = false;
    picture_panels_test::PanelFrames frames([&] { app::ui::delete_rundown_item(rundowns, 0, "Sunday", requested); });
    frames.frame();
    const auto& item = frames.item("Delete \"Sunday\" and its 2 cues");
    EXPECT_EQ(item.hover, "Its groups and shots stay in the show");
    EXPECT_FALSE(requested);
    frames.frame({"Delete \"Sunday\" and its 2 cues"});
    EXPECT_TRUE(requested);
    EXPECT_EQ(rundowns[0].cues.size(), 2u) << "the deletion is the caller's";
}

}  // namespace

// A row's auto-advance settings: the target's pair of choices, the loop and the group seconds,
// which stay within 2..600 whatever is typed, each reported under the row's key.
#include "app/build/auto_advance_row.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

// The layer starts on Program and no request is ever applied to it, so the Preview press asks for
// a change while the Program press repeats the choice it already has.
TEST(AutoAdvanceRow, ReportsUnderTheRowsKeyAndHoldsTheSeconds) {
    app_test::Headless context;
    PanelRunner runner{600, 120, std::nullopt, false};
    app::ui::Recorder drawn;
    app::Layer layer;
    layer.auto_advance_target = show::AutoAdvanceTarget::Program;
    app::RowsPanelRequests requests;
    // Requests are emptied before each draw, so a report found afterwards was made by that frame
    // and is not left over from an earlier one.
    auto frame = [&](bool by_groups) {
        requests = {};
        runner.frame([&] { app::ui::auto_advance_row(3, layer, by_groups, requests); }, drawn);
    };
    frame(true);
    const auto* preview = drawn.find("› Preview", "selectable");
    const auto* program = drawn.find("› Program", "selectable");
    ASSERT_TRUE(preview && program);
    EXPECT_FALSE(preview->selected);
    EXPECT_TRUE(program->selected);
    EXPECT_EQ(preview->hover, "Next shot loads into Preview only — TAKE is still a manual step.");
    EXPECT_EQ(program->hover,
              "Next shot cuts straight to the live Program output automatically — a real Take per shot, same as "
              "clicking TAKE yourself, just without the manual click.");
    ASSERT_TRUE(drawn.has("group_advance_secs")) << "a group row without shots sets its seconds";
    // Each pair is the number typed and the number reported: 1000 comes down to 600, 0 goes up to
    // 2, and 45 lies within the range and passes unchanged.
    const std::pair<float, float> typed[] = {{1000, 600}, {0, 2}, {45, 45}};
    for (const auto& [entered, held] : typed) {
        drawn.enter = {{"group_advance_secs", entered}};
        frame(true);
        ASSERT_TRUE(requests.set_group_advance) << entered;
        EXPECT_EQ(requests.set_group_advance->first, 3u);
        EXPECT_FLOAT_EQ(requests.set_group_advance->second, held) << entered;
    }
    drawn.press = {"Loop"};
    frame(false);
    ASSERT_TRUE(requests.set_advance_loop);
    // The expected value is worked out from the layer after the frame, so the row must report the
    // flipped flag and leave the layer alone. If the press also flipped the layer, the two sides
    // would disagree.
    EXPECT_EQ(*requests.set_advance_loop, (std::pair<std::size_t, bool>{3, !layer.auto_advance_loop}));
    EXPECT_FALSE(drawn.has("group_advance_secs")) << "a shot row has no group seconds";
    drawn.press = {"› Preview"};
    frame(false);
    ASSERT_TRUE(requests.set_advance_target);
    EXPECT_EQ(*requests.set_advance_target, (std::pair<std::size_t, show::AutoAdvanceTarget>{3, show::AutoAdvanceTarget::Preview}));
    drawn.press = {"› Program"};
    frame(false);
    ASSERT_TRUE(requests.set_advance_target) << "the choice already made is reported too";
    EXPECT_EQ(requests.set_advance_target->second, show::AutoAdvanceTarget::Program);
}

}  // namespace

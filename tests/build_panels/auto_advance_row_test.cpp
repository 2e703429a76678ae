// A row's auto-advance settings: the drop-down's face, the loop and the group seconds, which
// stay within 2..600 whatever is typed, each reported under the row's key.
#include "app/ui/auto_advance_row.h"
#include "app/ui/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoAdvanceRow, ReportsUnderTheRowsKeyAndHoldsTheSeconds) {
    app_test::Headless context;
    PanelRunner runner{600, 120, std::nullopt, false};
    app::ui::Recorder drawn;
    app::Layer layer;
    layer.auto_advance_target = show::AutoAdvanceTarget::Program;
    app::RowsPanelRequests requests;
    auto frame = [&](bool by_groups) {
        requests = {};
        runner.frame([&] { app::ui::auto_advance_row(3, layer, by_groups, requests); }, drawn);
    };
    frame(true);
    const auto* face = drawn.find("auto_advance_target");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->value, "› Program");
    ASSERT_TRUE(drawn.has("group_advance_secs")) << "a group row without shots sets its seconds";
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
    EXPECT_EQ(*requests.set_advance_loop, (std::pair<std::size_t, bool>{3, !layer.auto_advance_loop}));
    EXPECT_FALSE(drawn.has("group_advance_secs")) << "a shot row has no group seconds";
    drawn.enter = {{"auto_advance_target", 1}};
    frame(false);
    ASSERT_TRUE(requests.set_advance_target);
    EXPECT_EQ(requests.set_advance_target->second, show::AutoAdvanceTarget::Preview);
}

}  // namespace

// The Look tab's rows for boxes outlined together: each button answers its request, the header
// counts the shown shot with the outlined ones, and "✕" asks to end the multi-selection.
#include "app/build/arrangement_rows.h"
#include "picture_panels/panel_frames.h"

#include <gtest/gtest.h>

namespace {

using picture_panels_test::PanelFrames;

TEST(ArrangementRows, EachButtonAnswersItsRequest) {
    std::optional<app::ArrangeAction> request;
    PanelFrames frames([&] { app::ui::arrangement_rows(3, request); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▣ 3 parts selected"));
    EXPECT_FALSE(request);
    const struct {
        const char* label;
        app::ArrangeAction action;
    } cases[] = {
        {"Left", {2}},   {"Centres", {3}}, {"Right", {4}},  {"Top", {5}},     {"Middles", {6}},
        {"Bottom", {7}}, {"Down", {8}},    {"Across", {9}}, {"Size", {1}},    {"Mask", {10}},
        {"Crop", {11}},  {"+ Names", {12}}, {"Their bands", {13}}, {"−", {0, -0.05f}}, {"+", {0, 0.05f}},
        {"✕", {app::end_multi_selection}},
    };
    for (const auto& c : cases) {
        request.reset();
        frames.frame({c.label});
        ASSERT_TRUE(request) << c.label;
        EXPECT_EQ(*request, c.action) << c.label;
    }
}

}  // namespace

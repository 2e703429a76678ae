// A strip of items passed over out of sight leaves the cursor, and the window's content size, where
// drawing every item would have left them: one item at a time, or the rest of a one-line strip at
// once past its right edge.
#include "app/build/unseen_items.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

enum class Strip { AllDrawn, PassedOneByOne, RestPassedAtOnce };

struct StripEnd {
    ImVec2 cursor, content_max;
    int drawn = 0;
};

constexpr int items = 60;
// 60 items of 34 pixels take 2040 even without spacing, so most of the strip lies outside the
// 400-pixel window.
const ImVec2 item_size{34, 22};

StripEnd draw_strip(Strip strip) {
    // Each strip gets a context of its own, so no window state from one way of drawing reaches the
    // next.
    app_test::Headless context;
    StripEnd end;
    // The second frame's figures are the ones returned, once the window exists from the first. The
    // count of drawn items starts again in each frame.
    for (int frame = 0; frame < 2; ++frame) {
        end.drawn = 0;
        ImGui::GetIO().DisplaySize = ImVec2(800, 600);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("strip test", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::TextUnformatted("Chips:");
        app::ui::UnseenRun unseen(ImGui::GetStyle().ItemSpacing.x, false);
        for (int i = 0; i < items; ++i) {
            // While a run of passed items is open, the line is not continued here. That is left
            // until the run is closed, before the next drawn item or after the loop.
            if (unseen.empty()) ImGui::SameLine();
            if (strip != Strip::AllDrawn && unseen.pass(item_size)) {
                if (strip == Strip::RestPassedAtOnce && unseen.past_right_edge()) {
                    // Item i has already been passed by the call above, so only those after it are
                    // left: at i = 12 that is 47 of 60.
                    unseen.pass_many(static_cast<std::size_t>(items - i - 1), item_size);
                    break;
                }
                continue;
            }
            if (unseen.close()) ImGui::SameLine();
            // The buttons share one label, so the index has to keep their ids apart.
            ImGui::PushID(i);
            ImGui::InvisibleButton("##item", item_size);
            ImGui::PopID();
            ++end.drawn;
        }
        // A run still open at the end has to be closed before "Rows" is placed, or the items it
        // passed would be missing from the line.
        unseen.close();
        ImGui::SameLine();
        ImGui::TextUnformatted("Rows");
        end.cursor = ImGui::GetCursorScreenPos();
        end.content_max = ImGui::GetCurrentWindow()->DC.CursorMaxPos;
        ImGui::End();
        ImGui::Render();
    }
    return end;
}

TEST(UnseenRun, AStripPassedOverEndsWhereTheWholeStripDrawnEnds) {
    const auto all = draw_strip(Strip::AllDrawn);
    EXPECT_EQ(all.drawn, items);
    for (const auto strip : {Strip::PassedOneByOne, Strip::RestPassedAtOnce}) {
        const auto passed = draw_strip(strip);
        const char* what = strip == Strip::PassedOneByOne ? "one by one" : "the rest at once";
        // At 34 pixels each, at most 11 whole items fit across 400, so 15 leaves some slack. The
        // lower bound catches items in sight being passed over.
        EXPECT_LT(passed.drawn, 15) << what << ": only the items in sight of a 400-pixel window are drawn";
        EXPECT_GT(passed.drawn, 5) << what;
        EXPECT_FLOAT_EQ(passed.cursor.x, all.cursor.x) << what;
        EXPECT_FLOAT_EQ(passed.cursor.y, all.cursor.y) << what;
        EXPECT_FLOAT_EQ(passed.content_max.x, all.content_max.x) << what << ": the strip's width is kept";
        EXPECT_FLOAT_EQ(passed.content_max.y, all.content_max.y) << what;
    }
}

}  // namespace

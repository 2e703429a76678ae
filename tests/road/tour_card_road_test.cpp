// The guided tour's card at the window's foot stays the operator's to press: clicks in the side
// column (its Library and Properties panes) bring that column forward, and the card's Next and End tour
// must still take the next click, in Korvane's real window with the real pointer.
#include "road_steps.h"

using namespace road;

namespace {

// A click in the side column, on its tab that names `part` (shown or not).
bool click_side_tab(Road& road, const std::string& part) {
    auto& w = road.window();
    std::optional<test_support::DrawnWidget> tab;
    test_support::eventually([&] {
        for (const auto& d : w.widgets())
            if (d.window.find("picture_editors") != std::string::npos && d.has_box() && d.visible &&
                d.label.find(part) != std::string::npos) {
                tab = d;
                return true;
            }
        return false;
    }, 20s);
    if (!tab) return false;
    w.click_at((tab->min_x + tab->max_x) / 2, (tab->min_y + tab->max_y) / 2);
    return true;
}

}  // namespace

TEST(OperatorsRoad, TheTourCardTakesItsClicksAfterClicksInTheSideColumns) {
    Road road;
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(connected_tour(road));
    ROAD_STEP(road, "the tour card", w.wait_for_text("Step 1 of", 30s), "no tour card at the window's foot");

    ROAD_STEP(road, "a click in the Library column", click_side_tab(road, "Feeds"), "no Feeds tab in the side panel");
    ROAD_STEP(road, "next after the Library column", w.click(item("Next ▶", "tour_card")), w.last_error());
    ROAD_STEP(road, "the next step", w.wait_for_text("Step 2 of", 20s),
              "Next on the tour card after a click in the Library column did not move the tour on");

    ROAD_STEP(road, "another click in the side column", click_side_tab(road, "Audio"), "no Audio tab in the side panel");
    ROAD_STEP(road, "end the tour", w.click(item("End tour", "tour_card")), w.last_error());
    ROAD_STEP(road, "the tour ended", w.wait_gone(item("End tour", "tour_card"), 20s),
              "End tour after a click in the side column left the tour running");
    w.screenshot(test_support::built_program("road-tour-card-ended.png"));
}

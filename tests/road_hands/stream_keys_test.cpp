// A stream destination's keys, set up in Preflight as a new operator does: the portrait tick is
// pressed where its note says it is drawn, and each shape's "Add key" opens its own key field.
#include "road/going_live_steps.h"
#include "road/road_steps.h"

using namespace road;
using test_support::eventually;

TEST(QuickHands, EachShapesKeyIsAddedWhereItsRowIsDrawn) {
    Road road;
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(connected_empty_show(road));
    ASSERT_NO_FATAL_FAILURE(open_preflight_streaming(road));
    const std::string pre = "Preflight Checklist";
    ROAD_STEP(road, "+ Custom RTMP", w.click(item("+ Custom RTMP", pre)), w.last_error());
    const auto portrait = of_kind("▯ Portrait", "checkbox", pre);
    ROAD_STEP(road, "the landscape row without a key", w.wait_for(of_kind("⚠ no key", "text", pre), 20s).has_value(),
              "the landscape row does not say it has no key");
    const auto noted = w.wait_in_sight(portrait, 20s);
    ROAD_STEP(road, "the portrait tick's note", noted.has_value(),
              "no ▯ Portrait tick in sight; drawn:\n" + test_support::describe_widgets(w.widgets(), 200));
    // Scrolled until the portrait row stands clear of the window's lower edge.
    const auto clear = [&] {
        const auto tick = w.find(portrait);
        for (const auto& d : w.widgets())
            if (tick && d.kind == "area" && d.window.find(pre) != std::string::npos) {
                if (tick->max_y + 40 < d.max_y) return true;
                w.wheel((d.min_x + d.max_x) / 2, (d.min_y + d.max_y) / 2, 2);
            }
        return false;
    };
    ROAD_STEP(road, "the portrait row in sight", eventually(clear, 20s), "the portrait row stays at the window's edge");
    const auto drawn = w.find(of_kind("▯ Portrait", "item", pre));
    ROAD_STEP(road, "the portrait tick as drawn", drawn.has_value(), "ImGui drew no ▯ Portrait item");
    auto box = [](const test_support::DrawnWidget& d) {
        return fmt::format("{:.0f},{:.0f} to {:.0f},{:.0f}", d.min_x, d.min_y, d.max_x, d.max_y);
    };
    const auto note = w.find(portrait);
    ROAD_STEP(road, "noted where it is drawn", note && box(*note) == box(*drawn),
              "the tick's note is at " + (note ? box(*note) : "no place") + ", ImGui drew it at " + box(*drawn));
    const auto off = notes_off_their_widgets(road);
    ROAD_STEP(road, "every note where its widget is drawn", off.empty(), "notes off their widgets:" + off);
    ROAD_STEP(road, "tick portrait by its note", w.click(portrait), w.last_error());
    ROAD_STEP(road, "portrait ticked", eventually([&] {
                  const auto now = w.find(portrait);
                  return now && now->selected;
              }, 10s),
              "the portrait tick did not take");

    // Each row's own "Add key", once: its field comes up, hinting "Paste the key".
    for (const std::string shape : {"Portrait", "Landscape"}) {
        std::optional<test_support::DrawnWidget> add;
        ROAD_STEP(road, shape + "'s Add key", eventually([&] {
                      const auto tick = w.find(shape == "Portrait" ? portrait : of_kind("▭ Landscape", "checkbox", pre));
                      add.reset();
                      for (const auto& d : w.widgets())
                          if (tick && d.kind == "button" && d.label == "Add key" && d.visible &&
                              d.min_y < tick->max_y && d.max_y > tick->min_y)
                              add = d;
                      return add.has_value();
                  }, 10s),
                  "no Add key on the " + shape + " row");
        w.click_at((add->min_x + add->max_x) / 2, (add->min_y + add->max_y) / 2);
        ROAD_STEP(road, shape + " key field", w.wait_for(of_kind(shape + " key", "field", pre), 5s).has_value(),
                  "one click of the " + shape + " row's Add key opened no key field");
        ROAD_STEP(road, "cancel", w.click(item("Cancel", pre)), w.last_error());
    }
    w.screenshot(test_support::built_program("road-stream-keys.png"));
}

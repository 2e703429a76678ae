// The Stream Deck keys window without a deck: a key given another action is saved under the
// deck's size at once and shows its new face; "Back to standard" takes the saved keys away.
#include "road_steps.h"

using namespace road;
using test_support::eventually;

namespace {

// The saved pages for 15 keys, or null while there are none.
nlohmann::json saved_fifteen(Road& road) {
    const auto s = road.settings();
    // The order of these tests matters: `s` is const, and nlohmann's `operator[]` on a const
    // object must not be given a missing key, so each `contains` comes before the lookup it
    // guards.
    if (!s.is_object() || !s.contains("streamdeck_pages") || !s["streamdeck_pages"].contains("15")) return nullptr;
    return s["streamdeck_pages"]["15"];
}

}  // namespace

TEST(OperatorsRoad, GivesADeckKeyAnotherActionAndGoesBackToTheStandardKeys) {
    Road road;
    road.start();
    auto& w = road.window();
    // A fatal assertion inside a helper only returns from that helper, so this wrapper is what
    // ends the test when the show could not be set up.
    ASSERT_NO_FATAL_FAILURE(connected_empty_show(road));
    ROAD_STEP(road, "the Tools menu", w.click(item("Tools", "top")), w.last_error());
    ROAD_STEP(road, "the keys window", w.click(item("🎛 Stream Deck keys…", "Popup")), w.last_error());
    const std::string window = "Stream Deck keys";
    const auto first_key = of_kind("Key 1", "button", window);
    ROAD_STEP(road, "its keys", w.wait_for(first_key, 20s).has_value(), "the keys window shows no key grid");
    ROAD_STEP(road, "15 keys", w.click(item("15 keys", window)), w.last_error());
    const auto standard = of_kind("Back to standard", "button", window);
    // The starting point is pinned down before any edit: the button is disabled while the keys are
    // standard, so the later click on it depends on the change made in between.
    ROAD_STEP(road, "standard keys", eventually([&] {
                  const auto button = w.find(standard);
                  return button && !button->enabled && button->hover == "These are the standard keys.";
              }, 10s),
              "\"Back to standard\" is offered before anything changed");

    ROAD_STEP(road, "pick the first key", w.click(first_key), w.last_error());
    const auto action = of_kind("deck_key_action", "combo", window);
    ROAD_STEP(road, "what it does", w.wait_for(action, 10s).has_value(), "no action list for key 1");
    ROAD_STEP(road, "the action list", w.click(action), w.last_error());
    ROAD_STEP(road, "the page key", w.click(item("Next page of keys", "Combo")), w.last_error());
    // Until the save lands `saved_fifteen` gives null, which fails `is_array` and lets the polling
    // go on. One changed key stores whole pages: two of them, the first with all 15 entries.
    ROAD_STEP(road, "saved at once", eventually([&] {
                  const auto pages = saved_fifteen(road);
                  return pages.is_array() && pages.size() == 2 && pages[0].is_array() && pages[0].size() == 15;
              }, 10s),
              "settings.json holds no two pages of 15 keys: " + road.settings().dump());
    // The "1 of 2" on the face agrees with the two saved pages.
    ROAD_STEP(road, "its new face", eventually([&] {
                  const auto key = w.find(first_key);
                  return key && key->value == "PAGE / 1 of 2";
              }, 10s),
              "key 1 does not show the page key's face");

    ROAD_STEP(road, "back to standard", w.click(standard), w.last_error());
    // Null means no entry for 15 keys; pages saved for other sizes are not looked at.
    ROAD_STEP(road, "the saved keys gone", eventually([&] { return saved_fifteen(road).is_null(); }, 10s),
              "settings.json still holds the edited keys: " + road.settings().dump());
    // The hover text is checked too, since an empty value alone does not say which action the key
    // has.
    ROAD_STEP(road, "the standard face", eventually([&] {
                  const auto key = w.find(first_key);
                  return key && key->value.empty() && key->hover == "A cue (follows the show)";
              }, 10s),
              "key 1 is not the standard cue key again");
}

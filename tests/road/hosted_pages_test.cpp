// A road through the page host: scrolling words added in a layout from the window become a page
// of Korvane's own page host (Debian's OBS has no browser source), which OBS shows with its screen
// capture of the page's own display, not refused.
#include "road_steps.h"

using namespace road;
using test_support::eventually;

namespace {

// OBS's input of that kind, with its name and settings; none while there is none.
std::optional<nlohmann::json> input_of_kind(Road& road, const std::string& kind) {
    const auto inputs = road.obs().call("GetInputList", {{"inputKind", kind}});
    for (const auto& input : inputs["inputs"]) {
        auto reply = road.obs().request("GetInputSettings", {{"inputName", input["inputName"]}});
        if (!reply["requestStatus"].value("result", false)) continue;
        return nlohmann::json{{"name", input["inputName"]}, {"settings", reply["responseData"]["inputSettings"]}};
    }
    return std::nullopt;
}

}  // namespace

TEST(OperatorsRoad, ScrollingWordsRunInThePageHost) {
    Road road;
    road.start();
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "full screen layout", w.click(of_kind("Full screen", "tile", "Build")), w.last_error());
    ROAD_STEP(road, "scrolling text in Main", w.click(item("Scrolling text", "Popup")), w.last_error());
    ROAD_STEP(road, "edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the words field", w.click(of_kind("text_words", "field", "picture_editors")), w.last_error());
    w.type("Thank you for watching");
    ROAD_STEP(road, "the words typed", eventually([&] {
                  auto field = w.find(of_kind("text_words", "field", "picture_editors"));
                  return field && field->value == "Thank you for watching";
              }, 10s),
              "the words field does not hold the typed words");
    ROAD_STEP(road, "leave the words", w.click(item("📚 Library", "picture_editors")), w.last_error());

    std::optional<nlohmann::json> capture;
    ROAD_STEP(road, "the words' page in OBS",
              eventually([&] { return (capture = input_of_kind(road, "xshm_input")).has_value(); }, 60s),
              "OBS has no screen capture of a page; the log:\n" + road.log().substr(0, 4000));
    EXPECT_TRUE((*capture)["settings"].value("advanced", false)) << (*capture).dump();
    EXPECT_TRUE((*capture)["settings"].value("server", std::string()).starts_with(":")) << (*capture).dump();
    EXPECT_GT(page_browsers(road), 0) << "no browser of the page host runs";
    EXPECT_EQ(road.log().find("this OBS has no browser source"), std::string::npos) << "the words were refused";
}

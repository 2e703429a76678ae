// A road through the page host: scrolling words added in a layout from the window become a page
// of Korvane's own page host (Debian's OBS has no browser source), which OBS shows with its screen
// capture of the page's own display, not refused.
#include "obs/render_probe.h"
#include "road/going_live_steps.h"
#include "road/road_steps.h"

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
    ASSERT_NO_FATAL_FAILURE(connected_empty_show(road));
    scrolling_words_in_main(road, "Thank you for watching");
    if (HasFatalFailure()) return;

    std::optional<nlohmann::json> capture;
    ROAD_STEP(road, "the words' page in OBS",
              eventually([&] { return (capture = input_of_kind(road, "xshm_input")).has_value(); }, 60s),
              "OBS has no screen capture of a page; the log:\n" + road.log().substr(0, 4000));
    EXPECT_TRUE((*capture)["settings"].value("advanced", false)) << (*capture).dump();
    EXPECT_TRUE((*capture)["settings"].value("server", std::string()).starts_with(":")) << (*capture).dump();
    EXPECT_GT(page_browsers(road), 0) << "no browser of the page host runs";
    EXPECT_EQ(road.log().find("this OBS has no browser source"), std::string::npos) << "the words were refused";
}

// The render check's verdict as the operator meets it on Debian's OBS, which has no browser
// source: Preflight, which the first connection opens by itself, says the pages show in Korvane's
// windows (its test page was seen in OBS's capture), the status line says it once, and the Guests
// tab's note says the same, warning of nothing.
TEST(OperatorsRoad, PreflightTheStatusLineAndTheGuestsTabSayKorvanesWindowsShowThePages) {
    Road road;
    road.start();
    auto& w = road.window();
    ROAD_STEP(road, "connect", w.click(item("Connect to OBS")), w.last_error());
    ROAD_STEP(road, "connected", w.wait_for_text("OBS Connected", 120s), "the status bar never said OBS Connected");
    // Preflight (unless the first connection opened it already).
    if (!preflight_came_up(road)) open_preflight(road);
    std::optional<test_support::DrawnWidget> row;
    ROAD_STEP(road, "Preflight's render row", eventually([&] {
                  row = w.find(of_kind("Browser sources render", "text", "Preflight Checklist"));
                  return row && row->value == "In Korvane's windows";
              }, 90s),
              "the row says \"" + (row ? row->value + "\" (" + row->hover : std::string("nothing")) + ")");
    EXPECT_TRUE(row->hover.starts_with(obs::page_host_verdict)) << row->hover;
    const std::string said = std::string("✓ Browser render test: ") + obs::page_host_verdict;
    EXPECT_NE(road.log().find(said), std::string::npos) << "the status line never said it";
    put_away_preflight(road);
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "show mode", w.click(of_kind("Show", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "the Guests tab", w.click(item("📹 Guests")), w.last_error());
    ROAD_STEP(road, "its note", w.wait_for_text("The room's pages run in Korvane's own Chromium windows", 10s),
              "the Guests tab says nothing of where its pages run");
    EXPECT_FALSE(w.find_text("can't be made")) << "the note warns of an OBS without a browser source";
}

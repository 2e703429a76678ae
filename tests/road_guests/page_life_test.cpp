// A road through a page's life on air: a web page of this machine, made in the window, runs in
// Korvane's page host (Debian's OBS has no browser source) and goes to Program with TAKE. Korvane's OBS is killed
// on air: after Korvane starts it again, OBS's capture of the page shows the words moving again,
// from the one browser the page has. The page's browser killed: it is started again, and the page
// moves in OBS again.
#include "road/layout_steps.h"
#include "road/relaunch_steps.h"

#include "private_obs/process.h"

#include <signal.h>

#include <thread>

using namespace road;
using test_support::eventually;

namespace {

// The page host's capture input in OBS (its name), none while there is none.
std::optional<std::string> page_capture(Road& road) {
    try {
        const auto inputs = road.obs().call("GetInputList", {{"inputKind", "xshm_input"}});
        for (const auto& input : inputs["inputs"]) return input["inputName"].get<std::string>();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Whether the input's item in the Program scene is on.
bool on_program(Road& road, const std::string& input) {
    try {
        const auto scene = road.obs().call("GetCurrentProgramScene").value("currentProgramSceneName", std::string());
        const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}})["sceneItems"];
        for (const auto& item : items)
            if (item.value("sourceName", std::string()) == input && item.value("sceneItemEnabled", false)) return true;
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace

TEST(OperatorsRoad, APageOnAirComesBackMovingAfterItsObsOrItsBrowserIsKilled) {
    MovingPage page;
    Road road;
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    ROAD_STEP(road, "a part in Main", w.click(item("Image or color", "Popup")), w.last_error());
    ROAD_STEP(road, "its kind", w.click(of_kind("draft_type_combo", "combo", "picture_editors")), w.last_error());
    ROAD_STEP(road, "a web page", w.click(item("Guest / Web Page", "Combo_00")), w.last_error());
    ROAD_STEP(road, "its address field", w.click(of_kind("Page URL:", "field", "picture_editors")), w.last_error());
    w.type(page.address());
    ROAD_STEP(road, "create the page", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    std::optional<std::string> capture;
    ROAD_STEP(road, "the words' page in OBS", eventually([&] { return (capture = page_capture(road)).has_value(); }, 60s),
              "OBS has no capture of the page; the log:\n" + road.log().substr(0, 4000));

    // TAKE: the words go to Program, moving.
    show_mode(road);
    if (HasFatalFailure()) return;
    put_away_preflight(road);
    ROAD_STEP(road, "take", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "the page on Program", eventually([&] { return on_program(road, *capture); }, 30s),
              "OBS's Program scene never showed the page's capture");
    ROAD_STEP(road, "the page moves", eventually([&] { return moving_in_obs(road, *capture); }, 30s),
              "OBS's capture of the page shows a still picture");
    ROAD_STEP(road, "one browser", page_browsers(road) == 1, std::to_string(page_browsers(road)) + " page browsers");

    // Korvane's OBS killed on air, twice: Korvane starts it again and the page comes back with it.
    for (const std::string time : {"", " (again)"}) {
        const auto obs_pid = private_obs::running_pid();
        ROAD_STEP(road, "OBS's process" + time, obs_pid.has_value(), "Korvane's OBS has no process");
        road.forget_obs();
        ::kill(*obs_pid, SIGKILL);
        ROAD_STEP(road, "OBS back" + time, eventually([&] {
                      const auto again = private_obs::running_pid();
                      return again && *again != *obs_pid && w.find_text("OBS Connected");
                  }, 120s),
                  "Korvane never started its OBS again");
        ROAD_STEP(road, "the page's capture again" + time, eventually([&] { return (capture = page_capture(road)).has_value(); }, 60s),
                  "OBS has no capture of the page after the relaunch; the log:\n" + road.log().substr(0, 4000));
        ROAD_STEP(road, "the page on Program again" + time, eventually([&] { return on_program(road, *capture); }, 60s),
                  "OBS's Program scene doesn't show the page after the relaunch");
        ROAD_STEP(road, "the page moves again" + time, eventually([&] { return moving_in_obs(road, *capture); }, 60s),
                  "after the relaunch OBS's capture of the page shows a still picture; the log:\n" + road.log());
        ROAD_STEP(road, "still one browser" + time, eventually([&] { return page_browsers(road) == 1; }, 20s),
                  std::to_string(page_browsers(road)) + " page browsers after the relaunch");
        ROAD_STEP(road, "not refused" + time, road.log().find("this OBS has no browser source") == std::string::npos,
                  "the page was refused after the relaunch");
    }

    // The page's browser killed: the page host starts it again and OBS shows it again.
    const auto browsers = page_browser_pids(road);
    ROAD_STEP(road, "the page's browser", browsers.size() == 1, "no browser of the page host runs");
    const auto browser = browsers.front();
    ::kill(-browser, SIGKILL);
    ROAD_STEP(road, "said started again", w.wait_for_text("stopped by itself and was started again", 40s),
              "the window never said the page was started again");
    ROAD_STEP(road, "a new browser", eventually([&] {
                  const auto now = page_browser_pids(road);
                  return now.size() == 1 && now.front() != browser;
              }, 30s),
              std::to_string(page_browsers(road)) + " page browsers after the browser was killed");
    ROAD_STEP(road, "the page moves after its browser came back", eventually([&] { return moving_in_obs(road, *capture); }, 30s),
              "OBS's capture of the page shows a still picture after its browser came back");

    // Korvane itself killed on air: the page's browser ends with it, and the next Korvane, taking
    // over the OBS still running, starts the page again and sweeps the folder the killed one left.
    const auto pages_folder = road.home() / ".local/share/korvane/web-pages";
    const auto killed = road.korvane_pid();
    ROAD_STEP(road, "Korvane's process", killed.has_value(), "no Korvane runs");
    road.forget_obs();
    ::kill(*killed, SIGKILL);
    ROAD_STEP(road, "Korvane ended", road.ended_within(30s), "Korvane did not end when killed");
    ROAD_STEP(road, "its page's browser ended", eventually([&] { return page_browsers(road) == 0; }, 30s),
              std::to_string(page_browsers(road)) + " page browsers outlived Korvane");
    road.start();
    ROAD_STEP(road, "connect again", w.click(item("Connect to OBS")), w.last_error());
    ROAD_STEP(road, "the page taken over", eventually([&] { return page_browsers(road) == 1; }, 120s),
              std::to_string(page_browsers(road)) + " page browsers after Korvane took over its OBS; the log:\n" +
                  road.log());
    ROAD_STEP(road, "the page moves once taken over", eventually([&] { return moving_in_obs(road, *capture); }, 60s),
              "OBS's capture of the page shows a still picture after Korvane took over");
    // Its pages' folders: in the data folder, or, run as root with the pages' own user, in a
    // folder of the temporary folder named after it.
    const auto left_by_killed = [&] {
        const auto page_prefix = "page-" + std::to_string(*killed) + "-";
        const auto home_prefix = "korvane-pages-" + std::to_string(*killed) + "-";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(pages_folder, error))
            if (entry.path().filename().string().starts_with(page_prefix)) return true;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error))
            if (entry.path().filename().string().starts_with(home_prefix)) return true;
        return false;
    };
    ROAD_STEP(road, "the killed Korvane's folder swept", eventually([&] { return !left_by_killed(); }, 20s),
              "a folder of the killed Korvane's pages is still there");
}

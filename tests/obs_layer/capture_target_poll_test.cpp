// Debian's OBS 29 sends no InputSettingsChanged: the window picked for a drafted screen capture
// in OBS's own dialog is learned by reading the input's settings again.
#include "layer_fixture.h"
#include "obs/capture_target_poll.h"
#include "obs/obs_runtime.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

using test_support::events_of;
using Json = nlohmann::json;
namespace ui = obs::ui_event;
using namespace std::chrono_literals;

// The minor number is compared as a number: "5.10" comes after "5.4", though as text it would sort
// before it. A bare "6" is enough, while an empty or unreadable version counts as not sending the
// event.
TEST(CaptureTargetPoll, OnlyObsWebsocket54AndLaterSendTheEvent) {
    struct Case { const char* version; bool sends; } cases[] = {
        {"5.1.0", false}, {"5.3.6", false}, {"5.4.0", true}, {"5.10", true}, {"6", true}, {"", false}, {"x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(obs::sends_input_settings_changed(c.version), c.sends) << c.version;
}

TEST_F(ObsLayer, TheWindowPickedInObsIsReported) {
    const std::string input = "capture poll window";
    inspect->call("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", input}, {"inputKind", "color_source_v3"},  // the settings are what count
                                  {"inputSettings", {{"capture_window", "1\r\nfirst\r\nterm"}}}, {"sceneItemEnabled", false}});
    // If this OBS sent the event itself, the report awaited below could come from OBS and the test
    // would prove nothing about the poll.
    ASSERT_FALSE(obs::sends_input_settings_changed(client()->info().obs_websocket_version)) << "this OBS sends the event";
    // Read before the change and handed to the poll as the value to compare with, so a pick made
    // before its first reading still counts as one.
    auto start = run(obs::capture_target_of(*client(), input));
    ASSERT_EQ(start, Json("1\r\nfirst\r\nterm"));
    boost::asio::co_spawn(obs_handle->runtime().executor(),
                          obs::poll_capture_target(client(), obs_handle->events(), input, start, {20ms, 20s}),
                          boost::asio::detached);
    // The operator picks another window in OBS's dialog.
    inspect->call("SetInputSettings", {{"inputName", input}, {"inputSettings", {{"capture_window", "2\r\npicked\r\nterm"}}}});
    // Gathered across rounds, since each try drains the events anew.
    std::vector<ui::InputSettingsChanged> changed;
    ASSERT_TRUE(test_support::eventually([&] {
        for (auto& e : events_of<ui::InputSettingsChanged>(drained())) changed.push_back(e);
        return !changed.empty();
    }));
    EXPECT_EQ(changed[0].input, input);
    // The event carries the bare window value, not an object with a "capture_window" key.
    EXPECT_EQ(changed[0].settings, Json("2\r\npicked\r\nterm"));
    inspect->call("RemoveInput", {{"inputName", input}});
}

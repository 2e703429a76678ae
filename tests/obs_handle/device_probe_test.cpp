// The device lists read through a probe input, against a scripted obs-websocket server: OBS keeps
// a removed input's name until its last user lets go, so the next probe must wait for the name.
#include "obs/obs_device_lists.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

using namespace test_support;
using Json = nlohmann::json;
namespace ue = obs::ui_event;

TEST(DeviceProbe, AProbeNameStillHeldByARemovedInputIsWaitedFor) {
    FakeObsServer obs;
    int still_held = 3;  // answers "already exists" this many times, as OBS does while the old probe is released
    obs.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
    obs.on("CreateInput", [&](const Json&) {
        if (still_held-- > 0) return FakeReply::refused(601, "A source already exists by that input name.");
        return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", 7}});
    });
    obs.on("GetInputPropertiesListPropertyItems", [](const Json&) {
        return FakeReply::ok({{"propertyItems", Json::array({{{"itemName", "Desk mic"}, {"itemValue", "mic-1"}, {"itemEnabled", true}}})}});
    });
    obs.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    obs.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    auto connected = connect_scripted_handle(obs);
    connected.handle->input_kinds_cell()->set(obs::discover_input_kinds({"pulse_input_capture"}));

    obs::refresh_device_lists(*connected.handle, obs::InputRole::Microphone);
    auto seen = connected.collect_until([](const auto& events) {
        return !events_of<ue::DeviceList>(events).empty() || !events_of<ue::Error>(events).empty();
    });
    EXPECT_TRUE(events_of<ue::Error>(seen).empty()) << events_of<ue::Error>(seen).front().text;
    auto lists = events_of<ue::DeviceList>(seen);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].devices.size(), 1u);
    EXPECT_EQ(lists[0].devices[0].name, "Desk mic");
    EXPECT_EQ(obs.requests_of("CreateInput").size(), 4u);
    EXPECT_EQ(obs.requests_of("RemoveInput").size(), 1u) << "the probe leaves nothing behind";
}

// The Audio Out tab's monitor row in the App against a scripted obs-websocket server: the plugin
// lists its devices, a choice goes to OBS and into the one monitor setting.
#include "fakes.h"
#include "headless.h"
#include "scripted_obs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace app_test;
using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

struct MonitorRig : ScriptedAppRig {
    // `saved`: the settings file the App starts with.
    explicit MonitorRig(const char* saved = nullptr) {
        isolate_logs();
        if (saved) std::ofstream(folder.path() / "settings.json") << saved;
        // The plugin answers each request with its list and the device OBS monitors through.
        // OBS keeps monitoring through Speakers; the answer to a choice names it by a second id,
        // so a test can tell when that answer has been taken.
        server.on_vendor("korvane", "monitoring_device", [](const Json& data) {
            const bool choice = data.is_object() && data.contains("name");
            return FakeReply::ok({{"ok", true},
                                  {"devices", Json::array({{{"name", "Speakers"}, {"id", "alsa.spk"}},
                                                           {{"name", "Headphones"}, {"id", "alsa.phones"}}})},
                                  {"current_name", "Speakers"},
                                  {"current_id", choice ? answer_to_choice : "alsa.spk"}});
        });
        start();
    }
    static constexpr const char* answer_to_choice = "alsa.spk.after-choice";
    bool choice_answer_taken() const {
        const auto& current = app->obs_connection_desk().obs_facts().monitoring_device_current;
        return current && current->id == answer_to_choice;
    }
    std::vector<Json> device_choices() const {
        std::vector<Json> out;
        for (const auto& r : server.requests_of("CallVendorRequest"))
            if (r.data.value("requestType", "") == "monitoring_device") {
                auto data = r.data.value("requestData", Json::object());
                if (!data.empty()) out.push_back(data);
            }
        return out;
    }
    std::string settings_text() const {
        std::ifstream in(folder.path() / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string row_text() const {
        const auto* row = ui.drawn.find("monitor_output_banner_pick", "combo");
        return row ? row->value : "(no monitor row)";
    }
};

TEST(MonitorOutputOnObs, TheTabFollowsObsUntilADeviceIsChosenAndOnlyTheOneSettingIsWritten) {
    MonitorRig rig;
    rig.ui.frame(*rig.app, {"🔊 Audio"});
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return rig.app->obs_connection_desk().obs_facts().monitoring_devices.size() == 2; }, 3s));
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.row_text(), "Speakers (following OBS)");

    rig.ui.drawn.enter["monitor_output_banner_pick"] = 2;
    rig.ui.frame(*rig.app);
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return !rig.device_choices().empty(); }, 3s));
    const auto sent = rig.device_choices().back();
    EXPECT_EQ(sent, (Json{{"name", "Headphones"}, {"id", "alsa.phones"}}));
    EXPECT_EQ(rig.app->settings().monitor_speaker_device, "Headphones");
    EXPECT_EQ(rig.app->settings().monitor_output_id, "alsa.phones");
    const auto saved = Json::parse(rig.settings_text());
    EXPECT_EQ(saved["monitor_speaker_device"], "Headphones");
    EXPECT_TRUE(saved["monitor_output_name"].is_null());
    // OBS still reports Speakers: the choice shows for under 3 s, then the mismatch.
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return rig.choice_answer_taken(); }, 3s));
    EXPECT_EQ(rig.row_text(), "Headphones");
    rig.clock += 3s;
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.row_text(), "Speakers (asked for Headphones)");

    // "Whatever OBS is set to" clears the choice and sends nothing.
    const auto choices = rig.device_choices().size();
    rig.ui.drawn.enter["monitor_output_banner_pick"] = 0;
    rig.ui.frame(*rig.app);
    std::this_thread::sleep_for(100ms);
    rig.ui.frame(*rig.app);
    EXPECT_EQ(rig.device_choices().size(), choices);
    EXPECT_FALSE(rig.app->settings().monitor_speaker_device);
    EXPECT_FALSE(rig.app->settings().monitor_output_id);
}

TEST(MonitorOutputOnObs, AnOlderChoiceIsLoadedAndSentToAnObsThatMonitorsElsewhere) {
    // An older file names the device in the key that no longer is written.
    MonitorRig rig(R"({"monitor_output_name": "Headphones"})");
    EXPECT_EQ(rig.app->settings().monitor_speaker_device, "Headphones");
    // OBS reports Speakers: it is sent the choice without the operator doing anything.
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return !rig.device_choices().empty(); }, 3s));
    EXPECT_EQ(rig.device_choices().back(), (Json{{"name", "Headphones"}, {"id", "alsa.phones"}}));
    // Still elsewhere at the next reads: asked again only after 30 s.
    for (int read = 0; read < 3; ++read) {
        rig.clock += 6s;
        rig.ui.frame(*rig.app);
        std::this_thread::sleep_for(100ms);
        rig.ui.frame(*rig.app);
    }
    EXPECT_EQ(rig.device_choices().size(), 1u);
    rig.clock += 15s;
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return rig.device_choices().size() == 2; }, 3s));
}

}  // namespace

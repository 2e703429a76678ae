// Program's picture on a fresh private OBS (Debian's OBS 29 under Xvfb, with the companion
// plugin): a show that has a shot on Program when Korvane starts its OBS shows that shot on the
// program ring once connected, before any TAKE.
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/staging/staging_desk.h"
#include "app_on_private_obs.h"
#include "private_obs/folders.h"
#include "video_feeds/ring_frame.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace std::chrono_literals;
using namespace private_obs_rig;

namespace {

// The centre pixel of the program ring's newest frame, when one came.
std::optional<std::array<std::uint8_t, 3>> program_ring_centre(shm_ring::RingReader& ring) {
    auto frame = ring.read_latest(ring.last_seen, std::chrono::steady_clock::now());
    if (!frame) return std::nullopt;
    ring.last_seen = frame->frames_written;
    auto rgba = video_feeds::to_rgba(*frame);
    if (!rgba) return std::nullopt;
    std::size_t at = (static_cast<std::size_t>(rgba->height / 2) * rgba->width + rgba->width / 2) * 4;
    return std::array<std::uint8_t, 3>{rgba->pixels[at], rgba->pixels[at + 1], rgba->pixels[at + 2]};
}

// What stood between the show's Program shot and the ring, for a failure's message: the
// plugin's Program feed, OBS's Program scene and its items, and Korvane's last words.
std::string what_program_had(App& app, ObsTestClient& obs) {
    std::string out;
    auto feeds = obs.call("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "video_feed_status"}});
    const auto& feed = feeds["responseData"];
    out += "Program feed: active " + feed.value("program_active", nlohmann::json(false)).dump() + ", source " +
           feed.value("program_source", nlohmann::json("")).dump() + ", frames in " +
           feed.value("program_frames_in", nlohmann::json(0)).dump() + "\n";
    const std::string scene = obs.call("GetCurrentProgramScene")["currentProgramSceneName"];
    out += "OBS's Program scene " + scene + ":";
    const auto items = obs.call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : items["sceneItems"])
        out += " [" + item.value("sourceName", "") + (item.value("sceneItemEnabled", false) ? " shown]" : " hidden]");
    out += "\nOBS's transition: " + obs.call("GetCurrentSceneTransition").value("transitionName", std::string()) +
           "\nOBS's log, the plugin's feed lines and the frontend's scene and transition lines:";
    if (auto folder = private_obs::logs_dir())
        if (auto newest = private_obs::newest_log(*folder)) {
            std::istringstream log(test_support::read_file(*newest));
            for (std::string line; std::getline(log, line);)
                if (line.find("video feed") != std::string::npos || line.find("ransition") != std::string::npos ||
                    line.find("scene") != std::string::npos)
                    out += "\n  " + line;
        }
    out += "\nKorvane said:";
    for (const auto& entry : app.status().history) out += "\n  " + entry.text;
    return out;
}

}  // namespace

TEST(ProgramPictureOnPrivateObs, TheShowsProgramShotIsOnTheProgramRingBeforeAnyTake) {
    PrivateObsHome home;
    Korvane korvane;
    auto& show = korvane.app->show();
    const auto id = add_colour_shot(*korvane.app, "Program red", {255, 0, 0}, 0);
    show.put_on_program(0, id);

    ASSERT_TRUE(korvane.connect()) << "never connected";
    // The program ring of this connection's feeds, as the App's monitor reads it.
    auto ring = shm_ring::RingReader::for_feed("program", korvane.app->monitor_desk().monitors_if_made()->ring_token());
    std::array<std::uint8_t, 3> seen{};
    int frames = 0;
    bool red = korvane.frames_until(
        [&] {
            if (auto centre = program_ring_centre(ring)) seen = *centre, ++frames;
            return seen[0] > 200 && seen[1] < 60 && seen[2] < 60;
        },
        30s);
    auto obs = behind_korvanes_back();
    EXPECT_TRUE(red) << "Program's ring shows rgb(" << int(seen[0]) << ", " << int(seen[1]) << ", " << int(seen[2])
                     << ") after " << frames << " frame(s) instead of the show's red Program shot\n"
                     << what_program_had(*korvane.app, obs);
    // Preview is the other show scene, also once OBS's transition has ended.
    std::string program, preview;
    auto scenes_apart = [&] {
        program = obs.call("GetCurrentProgramScene")["currentProgramSceneName"];
        preview = obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"];
        return (program == "Korvane A" && preview == "Korvane B") || (program == "Korvane B" && preview == "Korvane A");
    };
    EXPECT_TRUE(korvane.frames_until(scenes_apart, 10s)) << program << " / " << preview;
    korvane.frames_until([] { return false; }, 1s);
    EXPECT_TRUE(scenes_apart()) << program << " / " << preview;
    EXPECT_EQ(korvane.app->staging().take_state().take_count, 0u);
}

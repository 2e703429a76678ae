// The show outlives its OBS and its window. Korvane's OBS killed while a cue is on Program and
// another in Preview comes back with exactly that: Program's scene shows the on-air cue's items
// and nothing else, Preview's the staged cue's, the video on air plays, and the OBS monitor window
// that was open is open again. A window taken away from outside (xdotool windowkill) ends Korvane
// as a quit does: its recording stopped whole, OBS quit, the exit in the log.
#include "road/going_live_steps.h"
#include "road/relaunch_steps.h"

#include "private_obs/process.h"
#include "support/media_fixtures.h"

using namespace road;
using test_support::eventually;

TEST(OperatorsRoad, KorvanesOBSKilledComesBackWithProgramAndPreviewAsTheShowHasThem) {
    Road road;
    auto& w = road.window();
    const std::string show_name = "Road Relaunch";
    empty_show(road, show_name);
    if (HasFatalFailure()) return;

    const fs::path media = fs::path(road.settings()["media_folder"].get<std::string>()) / show_name;
    fs::create_directories(media);
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=640x360", "-frames:v", "1"}, media / "Red card.png");
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=640x360", "-frames:v", "1"}, media / "Blue card.png");
    // Long enough to play through the test; small, so a busy machine makes it in time.
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x180:r=15", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", "240", "-c:v", "libx264", "-preset",
                                    "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"},
                                   media / "Tone video.mp4");
    if (HasFatalFailure()) return;
    const std::vector<std::string> files{"Red card", "Blue card", "Tone video"};

    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "library", w.click(of_kind("📚 Library", "selectable", "picture_editors")), w.last_error());
    ROAD_STEP(road, "rescan", w.click(of_kind("🔄 Rescan", "button")), w.last_error());
    make_cue(road, 1, "Image or color", "Red card");
    make_cue(road, 2, "Image or color", "Blue card");
    make_cue(road, 3, "Video", "Tone video");
    if (HasFatalFailure()) return;

    close_preflight_if_up(road);
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    choose_transition(road, "Cut");
    if (HasFatalFailure()) return;
    std::string seen;
    // Cue 1 on air first, then cue 2, then cue 3: every cue has been on Program once, so OBS holds
    // every item shown at some time.
    for (int cue : {1, 2, 3}) {
        const auto name = fmt::format("{} Cue {}", cue, cue);
        ROAD_STEP(road, "stage " + name, w.click(of_kind(name, "card")), w.last_error());
        ROAD_STEP(road, "take " + name, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        ROAD_STEP(road, name + " on air", eventually([&] {
                      std::string program_scene;
                      try {
                          program_scene = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
                      } catch (const std::exception&) {
                          return false;
                      }
                      return shown_media(road, program_scene, files) == std::set<std::string>{files[cue - 1]};
                  }, 30s),
                  "Program never showed cue " + std::to_string(cue) + " alone");
    }
    ROAD_STEP(road, "cue 1 to preview", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "cue 3 on air, cue 1 in preview",
              eventually([&] { return scenes_hold(road, "Tone video", "Red card", files, seen); }, 30s), seen);
    ROAD_STEP(road, "the video plays", eventually([&] { return media_playing(road, "Tone video.mp4"); }, 30s),
              "the video on Program isn't playing");

    // OBS's Multiview, a window of OBS's own.
    auto obs_pid = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process", obs_pid.has_value(), "Korvane's OBS has no process");
    ROAD_STEP(road, "open multiview", monitors_menu(road, "🖥 Open Multiview"), w.last_error());
    ROAD_STEP(road, "multiview open", eventually([&] { return visible_windows(road, *obs_pid) >= 1; }, 30s),
              "OBS showed no Multiview window");

    // Killed twice: each time Korvane starts it again and puts the show back as it was.
    for (int kill = 1; kill <= 2; ++kill) {
        const auto round = fmt::format("kill {}: ", kill);
        road.forget_obs();
        ::kill(*obs_pid, SIGKILL);
        ROAD_STEP(road, round + "OBS back", eventually([&] {
                      const auto again = private_obs::running_pid();
                      return again && *again != *obs_pid && w.find_text("OBS Connected");
                  }, 120s),
                  "Korvane never started its OBS again");
        obs_pid = private_obs::running_pid();
        ROAD_STEP(road, round + "program and preview as they were",
                  eventually([&] { return scenes_hold(road, "Tone video", "Red card", files, seen); }, 60s), seen);
        ROAD_STEP(road, round + "the video plays again",
                  eventually([&] { return media_playing(road, "Tone video.mp4"); }, 30s),
                  "the video on Program doesn't play after the relaunch");
        ROAD_STEP(road, round + "multiview open again",
                  eventually([&] { return obs_pid && visible_windows(road, *obs_pid) >= 1; }, 30s),
                  "the Multiview window wasn't opened again");
        ROAD_STEP(road, round + "the cards agree", w.find(of_kind("3 Cue 3", "card")) &&
                                                       w.find(of_kind("3 Cue 3", "card"))->value == "ON AIR",
                  "cue 3's card doesn't say it is on air");
    }
}

TEST(OperatorsRoad, AKilledWindowEndsKorvaneAsAQuitDoes) {
    Road road;
    auto& w = road.window();
    empty_show(road, "Road Window Lost");
    if (HasFatalFailure()) return;
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    ROAD_STEP(road, "start record", w.click(of_kind("⏺ Start Record", "button")), w.last_error());
    ROAD_STEP(road, "recording", eventually([&] { return obs_output_ms(road, "GetRecordStatus") >= 3000; }, 30s),
              "OBS never recorded 3 s");
    const fs::path recordings = road.obs().call("GetRecordDirectory").value("recordDirectory", std::string());
    const auto obs_pid = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process", obs_pid.has_value(), "Korvane's OBS has no process");
    road.forget_obs();

    // The window's client is killed by the X server, as xkill does.
    const auto windows = process::capture_output({"env", "DISPLAY=" + w.display(), "xdotool", "search", "--pid",
                                                  std::to_string(*road.korvane_pid())});
    ROAD_STEP(road, "Korvane's window", windows && !windows->empty(), "xdotool found no window of Korvane's");
    const std::string window = windows->substr(0, windows->find('\n'));
    process::capture_output({"env", "DISPLAY=" + w.display(), "xdotool", "windowkill", window});

    ROAD_STEP(road, "Korvane ended", road.ended_within(60s), "Korvane still runs without its window");
    ROAD_STEP(road, "OBS quit", eventually([&] { return !process::is_running(*obs_pid); }, 60s),
              "Korvane's OBS still runs, out of sight");
    const auto log = road.log();
    ROAD_STEP(road, "the exit's lines", log.find("window: the connection to the X server") != std::string::npos &&
                                            log.find("exit: stopping OBS's recording") != std::string::npos &&
                                            log.find("exit: asking Korvane's OBS to quit") != std::string::npos,
              "the log doesn't tell the exit:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0));
    std::vector<fs::path> recorded;
    for (const auto& entry : fs::directory_iterator(recordings))
        if (entry.is_regular_file() && entry.file_size() > 0) recorded.push_back(entry.path());
    ROAD_STEP(road, "one recording", recorded.size() == 1, fmt::format("{} files in {}", recorded.size(), recordings.string()));
    ROAD_STEP(road, "the recording is whole", probed_seconds(recorded[0]) >= 2, probed(recorded[0]));
}

// The clip waiting in Preview outlives its OBS. Cue 1 a picture with a moving web page, cue 2 a
// looping video with a tone at a level of its own; cue 1 on air, cue 2 in Preview, and Korvane's
// OBS killed twice. From each kill until the show is back, OBS's Program never shows the video
// while the window offers Start Stream; then the video plays in Preview (its pictures a second
// apart differ) at the level and monitoring it had.
#include "road/going_live_steps.h"
#include "road/relaunch_steps.h"

#include "private_obs/process.h"
#include "support/media_fixtures.h"

#include <cmath>
#include <iostream>

using namespace road;
using test_support::eventually;

namespace {

const std::vector<std::string> files{"Red card", "Tone video"};

// Start Stream as the window offers it: OBS connected and the button there to press.
bool start_stream_offered(Road& road) {
    const auto button = road.window().find(of_kind("🔴 Start Stream", "button"));
    return button && button->enabled && road.window().find_text("OBS Connected");
}

struct Scenes {
    std::string program, preview;
    std::set<std::string> on_program, in_preview;
};

std::optional<Scenes> scenes_now(Road& road) {
    try {
        Scenes now;
        now.program = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
        now.preview = road.obs().call("GetCurrentPreviewScene")["currentPreviewSceneName"];
        now.on_program = shown_media(road, now.program, files);
        now.in_preview = shown_media(road, now.preview, files);
        return now;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string described_scenes(const Scenes& now) {
    return fmt::format("Program ({}) shows {}, Preview ({}) shows {}", now.program, listed(now.on_program), now.preview,
                       listed(now.in_preview));
}

// Cue 1 on Program with its page, cue 2's video in Preview.
bool as_staged(const Scenes& now) {
    return now.program != now.preview && now.on_program.contains("Red card") && !now.on_program.contains("Tone video") &&
           now.in_preview.contains("Tone video") && !now.in_preview.contains("Red card");
}

struct Sound {
    double volume = 0;
    std::string monitoring;
};

std::optional<Sound> sound_of(Road& road, const std::string& input) {
    try {
        Sound sound;
        sound.volume = road.obs().call("GetInputVolume", {{"inputName", input}})["inputVolumeMul"];
        sound.monitoring = road.obs().call("GetInputAudioMonitorType", {{"inputName", input}})["monitorType"];
        return sound;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What OBS says of a media input's playing and showing, for a failure's message.
std::string media_state(Road& road, const std::string& input) {
    try {
        return road.obs().call("GetMediaInputStatus", {{"inputName", input}}).dump() + " " +
               road.obs().call("GetSourceActive", {{"sourceName", input}}).dump();
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string video_input(Road& road) {
    const auto input = input_playing(road, "Tone video.mp4");
    return input ? (*input)["name"].get<std::string>() : std::string();
}

}  // namespace

TEST(OperatorsRoad, TheClipWaitingInPreviewPlaysAgainAfterEachObsKill) {
    MovingPage page;
    Road road;
    auto& w = road.window();
    const auto media = empty_show_with_media(road, "Road Preview Clip");
    if (HasFatalFailure()) return;
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=640x360", "-frames:v", "1"}, media / "Red card.png");
    // Moving pictures, so a clip that stands still shows.
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x180:r=15", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", "120", "-c:v", "libx264", "-preset",
                                    "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"},
                                   media / "Tone video.mp4");
    if (HasFatalFailure()) return;

    // Build: cue 1 the picture and the page; cue 2 the video, looping, its level raised.
    ASSERT_NO_FATAL_FAILURE(library_rescanned(road));
    make_cue(road, 1, "Image or color", "Red card");
    if (HasFatalFailure()) return;
    add_web_page_part(road, page.address());
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the page in OBS", eventually([&] { return !inputs_of_kind(road, "xshm_input").empty(); }, 60s),
              "OBS has no capture of the web page; its inputs:" + described_inputs(road));
    ROAD_STEP(road, "the page made", eventually([&] { return !w.find_text("Still creating"); }, 30s),
              "a tile still says it is being made");
    ASSERT_NO_FATAL_FAILURE(cue_filled(road, 1));
    ROAD_STEP(road, "back to the library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    make_cue(road, 2, "Video", "Tone video");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the video's Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "its Play tab", w.click(item("▶ Play", "picture_editors")), w.last_error());
    ROAD_STEP(road, "loop it", w.click(item("Loop", "picture_editors")), w.last_error());
    // The Properties' tab, below the side panel's of the same name.
    std::optional<test_support::DrawnWidget> audio_tab;
    for (const auto& widget : w.widgets())
        if (widget.label == "🔊 Audio" && widget.window.find("picture_editors") != std::string::npos && widget.has_box() &&
            (!audio_tab || widget.min_y > audio_tab->min_y))
            audio_tab = widget;
    ROAD_STEP(road, "its Audio tab", audio_tab.has_value(), "no Audio tab drawn");
    w.click_at((audio_tab->min_x + audio_tab->max_x) / 2, (audio_tab->min_y + audio_tab->max_y) / 2);
    const auto fader = w.wait_for(item("level_db", "picture_editors"), 20s);
    ROAD_STEP(road, "its level fader", fader.has_value(), w.last_error());
    // The fader's top, +3.5 dB: well above OBS's own 0 dB.
    w.click_at(fader->max_x - 2, (fader->min_y + fader->max_y) / 2);
    std::string input;
    ROAD_STEP(road, "the video looping in OBS, its level raised", eventually([&] {
                  input = video_input(road);
                  const auto sound = input.empty() ? std::nullopt : sound_of(road, input);
                  if (!sound || sound->volume < 1.2) return false;
                  try {
                      return road.obs().call("GetInputSettings", {{"inputName", input}})["inputSettings"].value("looping", false);
                  } catch (const std::exception&) {
                      return false;
                  }
              }, 30s),
              "OBS's input of the video isn't looping at a raised level: " + described_inputs(road));
    ASSERT_NO_FATAL_FAILURE(cue_filled(road, 2));
    ASSERT_NO_FATAL_FAILURE(saved_into_show_with_cut(road));

    // Cue 2 on air, then cue 1; cue 2 back in Preview.
    std::optional<Scenes> now;
    std::string seen;
    for (int cue : {2, 1}) {
        const auto card = fmt::format("{} Cue {}", cue, cue);
        ROAD_STEP(road, "stage " + card, w.click(of_kind(card, "card")), w.last_error());
        ROAD_STEP(road, "take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        ROAD_STEP(road, card + " on air", eventually([&] {
                      now = scenes_now(road);
                      if (now) seen = described_scenes(*now);
                      // Cue 2 the video alone; cue 1 the picture and its page.
                      return now && (cue == 2 ? now->on_program == std::set<std::string>{"Tone video"}
                                              : now->on_program.contains("Red card") && now->on_program.size() == 2);
                  }, 30s),
                  seen);
    }
    ROAD_STEP(road, "cue 2 to preview", w.click(of_kind("2 Cue 2", "card")), w.last_error());
    ROAD_STEP(road, "cue 1 on air, cue 2 in preview", eventually([&] {
                  now = scenes_now(road);
                  if (now) seen = described_scenes(*now);
                  return now && as_staged(*now);
              }, 30s),
              seen);
    const auto before = sound_of(road, input);
    ROAD_STEP(road, "the clip's sound", before.has_value() && before->volume > 1.2,
              "OBS doesn't give the clip's raised level");

    auto obs_pid = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process", obs_pid.has_value(), "Korvane's OBS has no process");
    for (int kill = 1; kill <= 2; ++kill) {
        const auto round = fmt::format("kill {}: ", kill);
        road.forget_obs();
        ::kill(*obs_pid, SIGKILL);
        const auto killed_at = std::chrono::steady_clock::now();
        // OBS's Program every 100 ms until the show is back as it was, three reads in a row.
        std::vector<std::string> wrong;
        bool waited_for_show = false;
        int settled = 0;
        while (settled < 3 && std::chrono::steady_clock::now() - killed_at < 150s) {
            const bool offered = start_stream_offered(road);
            now = scenes_now(road);
            const bool still_offered = start_stream_offered(road);
            const auto again = private_obs::running_pid();
            const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed_at).count();
            if (now) seen = described_scenes(*now);
            // Start Stream waiting says why, on the button and under it.
            const auto held = w.find(of_kind("🔴 Start Stream", "button"));
            if (held && !held->enabled && w.find_text("OBS Connected") && !waited_for_show) {
                waited_for_show = held->hover.find("put the cue on air back") != std::string::npos &&
                                  w.find_text("Putting the show back in OBS");
                if (waited_for_show) w.screenshot(test_support::built_program(fmt::format("road-waits-for-show-{}.png", kill)));
            }
            if (now && (offered || still_offered) && now->on_program.contains("Tone video"))
                wrong.push_back(fmt::format("+{:.1f} s: {}", at, seen));
            settled = now && again && *again != *obs_pid && still_offered && as_staged(*now) ? settled + 1 : 0;
            std::this_thread::sleep_for(100ms);
        }
        ROAD_STEP(road, round + "OBS back with the show", settled == 3,
                  "the show was not back 150 s after the kill: " + seen);
        ROAD_STEP(road, round + "Program never showed the clip while Start Stream was offered", wrong.empty(),
                  fmt::format("{} reads, the first {}", wrong.size(), wrong.empty() ? "" : wrong.front()));
        if (!waited_for_show) std::cerr << round << "Start Stream was never seen waiting for the show\n";
        obs_pid = private_obs::running_pid();
        input = video_input(road);
        ROAD_STEP(road, round + "the clip plays in Preview",
                  eventually([&] { return media_playing(road, "Tone video.mp4"); }, 10s),
                  "the clip's input isn't playing after the relaunch: " + media_state(road, input));
        ROAD_STEP(road, round + "its pictures move", eventually([&] { return moving_in_obs(road, input); }, 30s),
                  "the video waiting in Preview stands still after the relaunch: " + media_state(road, input));
        const auto after = sound_of(road, input);
        ROAD_STEP(road, round + "its level and monitoring as the show has them",
                  after && std::abs(after->volume - before->volume) < 0.01 && after->monitoring == before->monitoring,
                  fmt::format("volume {:.3f} and {} after, {:.3f} and {} before", after ? after->volume : -1.0,
                              after ? after->monitoring : "?", before->volume, before->monitoring));
    }
}

// The show survives its OBS. A show of three cues (a picture with a title and a lower third;
// scrolling words; a video with a tone and a moving web page) streams to a receiver on 127.0.0.1
// and records. Korvane's OBS is killed three times, 40 to 60 s apart, with the page's cue on
// Program and the first cue in Preview: each time Korvane starts it again and Program holds that
// cue's items and no other, the page moves, Preview holds the first cue, Start Stream goes out
// again with the tone and moving pictures, OBS's Multiview is back and each page has one browser.
// Then OBS killed four times 6 s apart and Korvane itself crashed: the window's Connect starts
// OBS, and the cards and OBS's Program agree after every TAKE.
#include "road/going_live_steps.h"
#include "road/relaunch_steps.h"

#include "private_obs/process.h"
#include "support/media_fixtures.h"

#include <sstream>

using namespace road;
using test_support::eventually;

namespace {

// The enabled shot items of a scene, by source name, each with what it shows: the file it plays,
// the words it draws, or its kind.
std::map<std::string, std::string> enabled_shots(Road& road, const std::string& scene) {
    std::map<std::string, std::string> shown;
    const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : items["sceneItems"]) {
        const std::string source = item.value("sourceName", "");
        if (!item.value("sceneItemEnabled", false) || !source.starts_with("shot-")) continue;
        const auto reply = road.obs().call("GetInputSettings", {{"inputName", source}});
        std::string what = reply.value("inputKind", "?");
        for (const auto& [key, value] : reply["inputSettings"].items())
            if (value.is_string() && (key == "text" || key == "file" || key == "local_file"))
                what = fs::path(value.get<std::string>()).filename().string();
        shown[source] = what;
    }
    return shown;
}

std::string described(const std::map<std::string, std::string>& shots) {
    std::string text;
    for (const auto& [source, what] : shots) text += (text.empty() ? "" : ", ") + what + " (" + source + ")";
    return "{" + text + "}";
}

struct OnAir {
    std::string program_scene, preview_scene;
    std::map<std::string, std::string> program, preview;
};

std::optional<OnAir> on_air_now(Road& road, std::string& seen) {
    try {
        OnAir now;
        now.program_scene = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
        now.preview_scene = road.obs().call("GetCurrentPreviewScene")["currentPreviewSceneName"];
        now.program = enabled_shots(road, now.program_scene);
        now.preview = enabled_shots(road, now.preview_scene);
        seen = fmt::format("Program ({}) shows {}, Preview ({}) shows {}", now.program_scene, described(now.program),
                           now.preview_scene, described(now.preview));
        return now;
    } catch (const std::exception& e) {
        seen = e.what();
        return std::nullopt;
    }
}

// OBS's windows put beside Korvane's, as an operator moves a monitor off the desk's buttons.
void move_aside(Road& road, pid_t obs) {
    auto windows = process::capture_output(
        {"env", "DISPLAY=" + road.window().display(), "xdotool", "search", "--onlyvisible", "--pid", std::to_string(obs)});
    std::istringstream lines(windows.value_or(""));
    for (std::string window; std::getline(lines, window);) {
        process::capture_output({"env", "DISPLAY=" + road.window().display(), "xdotool", "windowsize", window, "600", "340"});
        process::capture_output({"env", "DISPLAY=" + road.window().display(), "xdotool", "windowmove", window, "1300", "20"});
    }
}

// How far apart the stream's frames at `at` and `later` seconds are (0 the same, 1 black against
// white); nothing when either frame can't be had from what the receiver has written so far.
std::optional<double> frames_differ(const fs::path& file, double at, double later) {
    const auto first = file.parent_path() / (file.stem().string() + "-a.png");
    const auto second = file.parent_path() / (file.stem().string() + "-b.png");
    for (const auto& [time, frame] : {std::pair{at, first}, std::pair{later, second}}) {
        fs::remove(frame);
        process::capture_output({"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", fmt::format("{:.1f}", time), "-i",
                                 file.string(), "-frames:v", "1", "-s", "320x180", frame.string()});
        if (!fs::exists(frame)) return std::nullopt;
    }
    auto out = process::capture_output({"convert", first.string(), second.string(), "-compose", "difference",
                                        "-composite", "-colorspace", "gray", "-format", "%[fx:mean]", "info:"});
    try {
        return out ? std::optional(std::stod(*out)) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Build: a new cue (all but the first) with scrolling words as its Main.
void scrolling_words_cue(Road& road, int number, const std::string& words) {
    auto& w = road.window();
    const std::string name = fmt::format("cue {}", number);
    close_preflight_if_up(road);
    ROAD_STEP(road, name + ": a new cue", w.click(hovering("+", "A new cue")), w.last_error());
    ROAD_STEP(road, name + ": its card", eventually([&] {
                  return card_says(road, fmt::format("{} Cue {}", number, number), "PREVIEW");
              }, 20s),
              "no card for the new cue in Preview");
    ROAD_STEP(road, name + ": full screen", w.click(of_kind("Full screen", "tile")), w.last_error());
    ROAD_STEP(road, name + ": scrolling text", w.click(item("Scrolling text", "Popup")), w.last_error());
    ROAD_STEP(road, name + ": edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, name + ": the words field", w.click(of_kind("text_words", "field", "picture_editors")), w.last_error());
    w.type(words);
    ROAD_STEP(road, name + ": the words typed", field_holds(road, of_kind("text_words", "field", "picture_editors"), words),
              "the words field does not hold the typed words");
    ROAD_STEP(road, name + ": leave the words", w.click(item("📚 Library", "picture_editors")), w.last_error());
}

bool text_in_obs(Road& road, const std::string& words) {
    try {
        for (auto& input : all_inputs(road))
            if (input["settings"].value("text", "") == words) return true;
    } catch (const std::exception&) {
    }
    return false;
}

// The page host's captures of its pages' displays in OBS.
std::size_t page_captures(Road& road) {
    try {
        std::size_t count = 0;
        for (auto& input : inputs_of_kind(road, "xshm_input")) count += input["settings"].contains("server");
        return count;
    } catch (const std::exception&) {
        return 0;
    }
}

const std::string title_words = "Good evening";
const std::string lower_third_words = "Jane Doe, presenter";
const std::string scroll_words = "Thank you for watching";

// Whether a scene's enabled shots are those of the cue, and of no other: cue 1 the picture, the
// title and the lower third (with its band); cue 2 one page (the words'); cue 3 the video and one
// page (the web page). A page may bring its sound's input.
bool holds_cue(const std::map<std::string, std::string>& shots, int cue) {
    std::size_t pages = 0, video = 0, of_cue_1 = 0, sounds = 0;
    for (const auto& [source, what] : shots) {
        // A page's sound comes with its picture.
        sounds += what == "pulse_output_capture";
        pages += what == "xshm_input";
        video += what == "Tone video.mp4";
        of_cue_1 += what == "Station card.png" || what == title_words || what == lower_third_words ||
                    (what.starts_with("band_") && what.ends_with(".png"));
    }
    const auto others = shots.size() - sounds;
    if (sounds > pages) return false;
    if (cue == 1) return of_cue_1 == 4 && pages == 0 && video == 0 && others == 4;
    if (cue == 2) return of_cue_1 == 0 && pages == 1 && video == 0 && others == 1;
    return of_cue_1 == 0 && pages == 1 && video == 1 && others == 2;
}

// A new show built in the window: cue 1 a picture, a title and a lower third; cue 2 scrolling
// words; cue 3 a video with a tone and a web page at `page` (their Main shots share a part row);
// saved, then in Show with the Cut transition.
void three_cues_in_show(Road& road, const std::string& show_name, const std::string& page) {
    auto& w = road.window();
    empty_show(road, show_name);
    if (::testing::Test::HasFatalFailure()) return;
    const fs::path media = fs::path(road.settings()["media_folder"].get<std::string>()) / show_name;
    fs::create_directories(media);
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=0x2040a0:s=640x360", "-frames:v", "1"},
                                   media / "Station card.png");
    // A still picture with a tone: whatever moves on Program is the page.
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=0x00c000:s=320x180:r=15", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", "400", "-c:v", "libx264", "-preset",
                                    "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"},
                                   media / "Tone video.mp4");
    if (::testing::Test::HasFatalFailure()) return;

    // Build: cue 1 a picture, a title and a lower third; cue 2 scrolling words; cue 3 the video
    // and the web page.
    ASSERT_NO_FATAL_FAILURE(library_rescanned(road));
    make_cue(road, 1, "Image or color", "Station card");
    if (::testing::Test::HasFatalFailure()) return;
    ROAD_STEP(road, "add a title", add_part(road, "Title"), w.last_error());
    ROAD_STEP(road, "edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the title's words field", w.click(of_kind("text_words", "field", "picture_editors")), w.last_error());
    w.type(title_words);
    ROAD_STEP(road, "the title's words typed", field_holds(road, of_kind("text_words", "field", "picture_editors"), title_words),
              "the words field does not hold the title's words");
    ROAD_STEP(road, "leave the title", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the title in OBS", eventually([&] { return text_in_obs(road, title_words); }, 30s),
              "no input of OBS shows the title's words");
    ROAD_STEP(road, "add a lower third", add_part(road, "Lower third"), w.last_error());
    ROAD_STEP(road, "its words field", w.click(of_kind("Text:", "field", "picture_editors")), w.last_error());
    w.type(lower_third_words);
    ROAD_STEP(road, "browse for its background", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the background chosen", w.answer_file_chooser("Choose a file", media / "Station card.png"),
              w.last_error());
    ROAD_STEP(road, "the lower third in OBS", eventually([&] { return text_in_obs(road, lower_third_words); }, 60s),
              "no input of OBS holds the lower third's words; its inputs:" + described_inputs(road));

    ASSERT_NO_FATAL_FAILURE(cue_filled(road, 1));
    scrolling_words_cue(road, 2, scroll_words);
    if (::testing::Test::HasFatalFailure()) return;
    ROAD_STEP(road, "the words' page in OBS", eventually([&] { return page_captures(road) == 1; }, 60s),
              "OBS has no capture of the scrolling words' page; its inputs:" + described_inputs(road));
    ASSERT_NO_FATAL_FAILURE(cue_filled(road, 2));

    make_cue(road, 3, "Video", "Tone video");
    if (::testing::Test::HasFatalFailure()) return;
    add_web_page_part(road, page);
    if (::testing::Test::HasFatalFailure()) return;
    ROAD_STEP(road, "the web page in OBS", eventually([&] { return page_captures(road) == 2; }, 60s),
              "OBS has no capture of the web page; its inputs:" + described_inputs(road));
    ROAD_STEP(road, "the page made", eventually([&] { return !w.find_text("Still creating"); }, 30s),
              "a tile still says it is being made");
    ASSERT_NO_FATAL_FAILURE(cue_filled(road, 3));
    ASSERT_NO_FATAL_FAILURE(saved_into_show_with_cut(road));
}

}  // namespace

TEST(OperatorsRoad, TheShowOnAirSurvivesItsObsKilledThreeTimes) {
    MovingPage page;
    PulseNullSink pulse;
    ASSERT_TRUE(fs::exists(pulse.socket())) << "the sound server never started";
    Road road;
    road.set_env("PULSE_SERVER", "unix:" + pulse.socket().string());
    auto& w = road.window();
    three_cues_in_show(road, "Road Survives", page.address());
    if (HasFatalFailure()) return;
    // Every cue taken in turn, ending with cue 3 on Program.
    std::string seen;
    for (int cue : {1, 2, 3}) {
        const auto card = fmt::format("{} Cue {}", cue, cue);
        ROAD_STEP(road, "stage " + card, w.click(of_kind(card, "card")), w.last_error());
        // The cue last built says EDITED where another says PREVIEW.
        ROAD_STEP(road, card + " in preview", eventually([&] {
                      return card_says(road, card, "PREVIEW") || card_says(road, card, "EDITED");
                  }, 30s),
                  card + "'s card never said it is in Preview");
        ROAD_STEP(road, "take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        ROAD_STEP(road, card + " on air", eventually([&] {
                      const auto now = on_air_now(road, seen);
                      return card_says(road, card, "ON AIR") && now && holds_cue(now->program, cue);
                  }, 30s),
                  seen);
    }
    ROAD_STEP(road, "cue 1 to preview", w.click(of_kind("1 Cue 1", "card")), w.last_error());

    // What the show has on air, as OBS shows it before anything goes wrong.
    std::optional<OnAir> before;
    ROAD_STEP(road, "cue 3 on air, cue 1 in preview", eventually([&] {
                  before = on_air_now(road, seen);
                  return before && card_says(road, "1 Cue 1", "PREVIEW") && holds_cue(before->program, 3) &&
                         holds_cue(before->preview, 1);
              }, 30s),
              seen);
    ROAD_STEP(road, "the video plays", eventually([&] { return media_playing(road, "Tone video.mp4"); }, 30s),
              "the video on Program isn't playing");
    ROAD_STEP(road, "the page moves on Program",
              eventually([&] { return moving_in_obs(road, before->program_scene); }, 30s),
              "OBS's picture of Program stands still");
    ROAD_STEP(road, "one browser per page", eventually([&] { return page_browsers(road) == 2; }, 30s),
              std::to_string(page_browsers(road)) + " page browsers for 2 pages");

    // Live: a Custom RTMP destination on 127.0.0.1, streaming and recording.
    const std::string key = "road-key-7741";
    const auto port = test_support::free_loopback_port();
    auto receiver = std::make_unique<RtmpReceiver>(road.home(), "stream-0", port, key);
    ROAD_STEP(road, "the receiver", receiver->listening_within(30s), "ffmpeg never listened: " + receiver->log());
    add_custom_destination(road, receiver->server(), key);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "close preflight", w.click(item("close window", "Preflight Checklist")), w.last_error());
    ROAD_STEP(road, "start stream", w.click(of_kind("🔴 Start Stream", "button")), w.last_error());
    ROAD_STEP(road, "streaming", eventually([&] { return obs_output_active(road, "GetStreamStatus") && receiver->heard(); }, 60s),
              "OBS never streamed to the receiver: " + receiver->log());
    ROAD_STEP(road, "start record", w.click(of_kind("⏺ Start Record", "button")), w.last_error());
    ROAD_STEP(road, "recording", eventually([&] { return obs_output_active(road, "GetRecordStatus"); }, 30s),
              "OBS never recorded");

    // OBS's Multiview, a monitor window of OBS's own, put beside the desk.
    auto obs_pid = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process", obs_pid.has_value(), "Korvane's OBS has no process");
    ROAD_STEP(road, "open multiview", monitors_menu(road, "🖥 Open Multiview"), w.last_error());
    ROAD_STEP(road, "multiview open", eventually([&] { return visible_windows(road, *obs_pid) >= 1; }, 30s),
              "OBS showed no Multiview window");
    move_aside(road, *obs_pid);

    for (int kill = 1; kill <= 3; ++kill) {
        const auto round = fmt::format("kill {}: ", kill);
        road.forget_obs();
        ::kill(*obs_pid, SIGKILL);
        const auto killed_at = std::chrono::steady_clock::now();
        ROAD_STEP(road, round + "OBS back", eventually([&] {
                      const auto again = private_obs::running_pid();
                      return again && *again != *obs_pid && w.find_text("OBS Connected");
                  }, 120s),
                  "Korvane never started its OBS again");
        obs_pid = private_obs::running_pid();
        ROAD_STEP(road, round + "program and preview as they were", eventually([&] {
                      const auto now = on_air_now(road, seen);
                      return now && now->program_scene != now->preview_scene && now->program == before->program &&
                             now->preview == before->preview;
                  }, 60s),
                  seen + "; before the kill " + described(before->program) + " on Program, " +
                      described(before->preview) + " in Preview");
        ROAD_STEP(road, round + "the cards agree",
                  card_says(road, "3 Cue 3", "ON AIR") && card_says(road, "1 Cue 1", "PREVIEW"),
                  "the cards don't say cue 3 on air and cue 1 in Preview");
        ROAD_STEP(road, round + "the page moves on Program", eventually([&] {
                      const auto now = on_air_now(road, seen);
                      return now && moving_in_obs(road, now->program_scene);
                  }, 60s),
                  "OBS's picture of Program stands still after the relaunch");
        ROAD_STEP(road, round + "the video plays again",
                  eventually([&] { return media_playing(road, "Tone video.mp4"); }, 30s),
                  "the video on Program doesn't play after the relaunch");
        // The OBS running now: one that ended by itself after the kill was started again as well.
        ROAD_STEP(road, round + "the multiview open again", eventually([&] {
                      if (auto now = private_obs::running_pid()) obs_pid = now;
                      return visible_windows(road, *obs_pid) >= 1;
                  }, 30s),
                  fmt::format("OBS shows {} windows after the relaunch", visible_windows(road, *obs_pid)));
        move_aside(road, *obs_pid);
        ROAD_STEP(road, round + "one browser per page", eventually([&] { return page_browsers(road) == 2; }, 30s),
                  std::to_string(page_browsers(road)) + " page browsers for 2 pages after the relaunch");
        ROAD_STEP(road, round + "no page refused", road.log().find("this OBS has no browser source") == std::string::npos,
                  "a page was refused after the relaunch");

        // On air again at the first click, with the tone and moving pictures.
        ROAD_STEP(road, round + "the last stream ended", receiver->ended_within(30s), "the receiver still runs");
        receiver = std::make_unique<RtmpReceiver>(road.home(), fmt::format("stream-{}", kill), port, key);
        ROAD_STEP(road, round + "the receiver again", receiver->listening_within(30s),
                  "ffmpeg never listened: " + receiver->log());
        ROAD_STEP(road, round + "start stream again", w.click(of_kind("🔴 Start Stream", "button")), w.last_error());
        ROAD_STEP(road, round + "streaming again",
                  eventually([&] { return obs_output_active(road, "GetStreamStatus") && receiver->heard(); }, 60s),
                  "OBS never streamed again: " + receiver->log());
        ROAD_STEP(road, round + "start record again", w.click(of_kind("⏺ Start Record", "button")), w.last_error());
        ROAD_STEP(road, round + "recording again", eventually([&] { return obs_output_active(road, "GetRecordStatus"); }, 30s),
                  "OBS never recorded again");
        ROAD_STEP(road, round + "on air a while", eventually([&] { return receiver->seconds_received() >= 8; }, 60s),
                  fmt::format("the receiver wrote {:.1f} s: {}", receiver->seconds_received(), receiver->log()));
        const double loudness = mean_volume(receiver->file());
        ROAD_STEP(road, round + "the stream has sound", loudness > -40,
                  fmt::format("the stream's sound is {:.1f} dB: {}", loudness, probed(receiver->file())));
        // The stream's second second against its latest: a machine short of processor time may
        // hold OBS's picture for a few seconds, never for the whole stream.
        std::string moved = "no frame could be read from the stream";
        ROAD_STEP(road, round + "the stream's pictures move", eventually([&] {
                      const double latest = std::max(6.0, receiver->seconds_received() - 1);
                      const auto change = frames_differ(receiver->file(), 2, latest);
                      if (change) moved = fmt::format("its frames at 2 s and {:.0f} s differ by {:.4f}", latest, *change);
                      return change && *change > 0.01;
                  }, 30s),
                  moved + ": " + probed(receiver->file()));

        // The next kill 40 to 60 s after this one.
        if (kill < 3) std::this_thread::sleep_until(killed_at + 40s);
    }
}

// Cues whose Main shots share one part row, taken in turn as an operator takes them: each TAKE
// puts that cue's items on Program and nothing of the cue before.
TEST(OperatorsRoad, EachCueTakenInTurnIsWhatProgramShows) {
    MovingPage page;
    PulseNullSink pulse;
    ASSERT_TRUE(fs::exists(pulse.socket())) << "the sound server never started";
    Road road;
    road.set_env("PULSE_SERVER", "unix:" + pulse.socket().string());
    auto& w = road.window();
    three_cues_in_show(road, "Road In Turn", page.address());
    if (HasFatalFailure()) return;

    // A TAKE pressed right after the last one, as an operator who knows the show takes it: once
    // the card says ON AIR, OBS's Program shows that cue's items and nothing of another. A TAKE
    // the desk refuses while the last one is still reaching OBS is pressed again.
    std::string seen;
    const auto program_holds = [&](int cue) {
        const auto now = on_air_now(road, seen);
        return now && holds_cue(now->program, cue);
    };
    // `before`: the cue the last TAKE put up, which OBS may not show yet.
    const auto take = [&](int cue, int before) {
        const auto card = fmt::format("{} Cue {}", cue, cue);
        ROAD_STEP(road, "stage " + card, w.click(of_kind(card, "card")), w.last_error());
        ROAD_STEP(road, "take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        ROAD_STEP(road, card + " on air or the TAKE refused", eventually([&] {
                      return card_says(road, card, "ON AIR") || w.find_text("hasn't reached OBS yet");
                  }, 30s),
                  card + "'s card never said ON AIR");
        if (card_says(road, card, "ON AIR")) return;
        // Refused: the operator waits for Program to show the last TAKE and presses again.
        ROAD_STEP(road, fmt::format("the last TAKE on Program before {}", card),
                  eventually([&] { return program_holds(before); }, 30s), seen);
        ROAD_STEP(road, card + " in preview", eventually([&] {
                      return card_says(road, card, "PREVIEW") || card_says(road, card, "EDITED");
                  }, 30s),
                  card + " never came into Preview");
        ROAD_STEP(road, "take " + card + " again", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        ROAD_STEP(road, card + " on air", eventually([&] { return card_says(road, card, "ON AIR"); }, 30s),
                  card + "'s card never said ON AIR");
    };
    const auto program_shows = [&](int cue) {
        const auto card = fmt::format("{} Cue {}", cue, cue);
        ROAD_STEP(road, "Program shows " + card, eventually([&] {
                      const auto now = on_air_now(road, seen);
                      return card_says(road, card, "ON AIR") && now && holds_cue(now->program, cue);
                  }, 30s),
                  seen + "; " + card + "'s card says " + (card_says(road, card, "ON AIR") ? "ON AIR" : "otherwise"));
    };
    int last = 0;
    for (auto [first, second] : {std::pair{1, 2}, std::pair{3, 1}, std::pair{2, 3}}) {
        take(first, last);
        take(second, first);
        if (HasFatalFailure()) return;
        program_shows(second);
        if (HasFatalFailure()) return;
        last = second;
    }
}

TEST(OperatorsRoad, ObsKilledFourTimesAndKorvaneCrashedStillAgreeWithTheCards) {
    Road road;
    auto& w = road.window();
    const auto media = empty_show_with_media(road, "Road Crash Loop");
    if (HasFatalFailure()) return;
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=640x360", "-frames:v", "1"}, media / "Red card.png");
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=640x360", "-frames:v", "1"}, media / "Blue card.png");
    if (HasFatalFailure()) return;
    const std::vector<std::string> files{"Red card", "Blue card"};
    ASSERT_NO_FATAL_FAILURE(library_rescanned(road));
    make_cue(road, 1, "Image or color", "Red card");
    make_cue(road, 2, "Image or color", "Blue card");
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(saved_into_show_with_cut(road));

    std::string seen;
    // A TAKE of a cue: its card says ON AIR, the other's doesn't, and OBS's Program shows it alone.
    const auto take_agrees = [&](const std::string& step, int cue) {
        const int other = 3 - cue;
        const auto card = fmt::format("{} Cue {}", cue, cue), other_card = fmt::format("{} Cue {}", other, other);
        const auto card_state = [&](const std::string& name) {
            const auto drawn = w.find(of_kind(name, "card"));
            return drawn ? drawn->value : std::string("nothing");
        };
        ROAD_STEP(road, step + ": stage " + card, w.click(of_kind(card, "card")), w.last_error());
        ROAD_STEP(road, step + ": take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
        auto pressed_at = std::chrono::steady_clock::now();
        ROAD_STEP(road, step + ": " + card + " on air", eventually([&] {
                      // A TAKE pressed before OBS has shown the last one is refused and says so, as
                      // after a reconnect on a loaded machine: the operator presses again.
                      if (card_state(card) == "PREVIEW" && w.find_text("TAKE again once Program shows it") &&
                          std::chrono::steady_clock::now() - pressed_at > 3s) {
                          (void)w.click(of_kind("⏺ TAKE", "button"));
                          pressed_at = std::chrono::steady_clock::now();
                      }
                      if (card_state(card) != "ON AIR" || card_state(other_card) == "ON AIR") return false;
                      try {
                          const std::string program = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
                          const auto shown = shown_media(road, program, files);
                          seen = "Program (" + program + ") shows " + listed(shown);
                          return shown == std::set<std::string>{files[cue - 1]};
                      } catch (const std::exception& e) {
                          seen = e.what();
                          return false;
                      }
                  }, 60s),
                  seen + "; " + card + "'s card says " + card_state(card) + ", " + other_card + "'s " +
                      card_state(other_card));
    };
    for (int cue : {1, 2}) {
        take_agrees("before", cue);
        if (HasFatalFailure()) return;
    }

    // Four kills, 6 s apart, of whichever OBS Korvane has running by then.
    std::vector<pid_t> killed;
    for (int kill = 1; kill <= 4; ++kill) {
        if (const auto pid = private_obs::running_pid()) {
            road.forget_obs();
            ::kill(*pid, SIGKILL);
            killed.push_back(*pid);
        }
        std::this_thread::sleep_for(6s);
    }
    ROAD_STEP(road, "OBS was killed", killed.size() >= 2, fmt::format("only {} OBS ran to be killed", killed.size()));

    // Korvane crashes: it starts itself again. The operator connects, which starts OBS if none runs.
    ASSERT_NO_FATAL_FAILURE(korvane_crashes_and_starts_again(road));
    if (const auto left = private_obs::running_pid()) {
        road.forget_obs();
        ::kill(*left, SIGKILL);
        ROAD_STEP(road, "no OBS left", eventually([&] { return !private_obs::running_pid(); }, 30s),
                  "an OBS still runs");
    }
    ROAD_STEP(road, "connect to OBS", w.click(item("Connect to OBS"), 1, 60s), w.last_error());
    ROAD_STEP(road, "OBS started and connected", eventually([&] {
                  return private_obs::running_pid().has_value() && w.find_text("OBS Connected");
              }, 120s),
              "Connect to OBS never started OBS: " + test_support::describe_widgets(w.widgets()));
    ASSERT_NO_FATAL_FAILURE(back_in_show(road));
    for (int cue : {1, 2, 1, 2}) {
        take_agrees("after the crash", cue);
        if (HasFatalFailure()) return;
    }
}

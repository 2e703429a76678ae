// The second road: an operator builds a rundown of three cues in the window, runs it in Show mode
// with Cut and then Fade and both docked monitors showing OBS's pixels, finds the video's strip and
// mute in the Audio tab with Program's meter reading the tone and OBS muting it, is warned while
// OBS is frozen, and a TAKE of the cue holding only its empty "+ Main" box is refused. Then live: a
// Custom RTMP destination with its key typed in Preflight, Start Stream to a receiver on 127.0.0.1
// for 20 s and Start Record, Korvane's OBS killed on air, the operator told, OBS back with its
// pictures, and the stream and a new recording started again.
// Korvane's real window under Xvfb, its own OBS with a PulseAudio null sink for sound, a real
// keyring, the real pointer and keys.
#include "road/cue_steps.h"
#include "road/going_live_steps.h"
#include "road/obs_inputs.h"

#include "support/eventually.h"
#include "support/media_fixtures.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

using namespace road;
using test_support::eventually;

namespace {

const std::string show_name = "Road Show II";

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool near(const Rgb& o, int by = 48) const {
        return r >= 0 && o.r >= 0 && std::abs(r - o.r) <= by && std::abs(g - o.g) <= by && std::abs(b - o.b) <= by;
    }
    std::string text() const { return fmt::format("({}, {}, {})", r, g, b); }
};

// One pixel of a picture file, through ImageMagick.
Rgb pixel_of(const fs::path& picture, int x, int y) {
    auto out = process::capture_output({"convert", picture.string(), "-crop", fmt::format("1x1+{}+{}", x, y), "-depth",
                                        "8", "txt:-"});
    if (!out) return {};
    std::smatch m;
    static const std::regex rgb(R"(\((\d+),(\d+),(\d+))");
    if (!std::regex_search(*out, m, rgb)) return {};
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
}

// The monitor's picture as the screen shows it, at a point of it (fractions of its width and height).
Rgb monitor_pixel(Road& road, const std::string& title, float fx = 0.5f, float fy = 0.5f) {
    // The pane notes its place in its value, not as a box.
    std::optional<test_support::DrawnWidget> monitor;
    for (const auto& widget : road.window().widgets())
        if (widget.kind == "monitor" && widget.label == title) monitor = widget;
    if (!monitor) return {};
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(monitor->value.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0) return {};
    const fs::path shot = road.home() / "screen.png";
    if (!road.window().screenshot(shot)) return {};
    return pixel_of(shot, static_cast<int>(x + w * fx), static_cast<int>(y + h * fy));
}

// OBS's own picture of its Program or Preview scene, at the same point.
Rgb obs_pixel(Road& road, bool program, float fx = 0.5f, float fy = 0.5f) {
    try {
        auto& obs = road.obs();
        const auto scene = program ? obs.call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>()
                                   : obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"].get<std::string>();
        const fs::path file = road.home() / "obs-scene.png";
        if (!source_picture(road, scene, file)) return {};
        return pixel_of(file, static_cast<int>(160 * fx), static_cast<int>(90 * fy));
    } catch (const std::exception&) {
        return {};
    }
}

// Whether the App said `line` after `earlier`: on the status line now, or in the status history
// its click opens (a later message can take the line at once).
bool said_after(Road& road, const std::string& earlier, const std::string& line) {
    if (road.window().find_text(line)) return true;
    const auto history = test_support::read_file(road.home() / "logs/status_history.log");
    const auto warned = history.rfind(earlier);
    return warned != std::string::npos && history.find(line, warned) != std::string::npos;
}

// The docked monitor shows what OBS's scene shows, and that is `expected`.
bool monitor_shows(Road& road, const std::string& title, bool program, const Rgb& expected, std::string& seen) {
    const auto on_screen = monitor_pixel(road, title);
    const auto in_obs = obs_pixel(road, program);
    seen = fmt::format("{} shows {}, OBS's scene {}, wanted {}", title, on_screen.text(), in_obs.text(), expected.text());
    return on_screen.near(expected) && in_obs.near(expected) && on_screen.near(in_obs);
}

const Rgb red{255, 0, 0}, green{0, 192, 0};

// OBS's mute of the input that plays `file`; none when OBS has no such input.
std::optional<bool> input_muted(Road& road, const std::string& file) {
    try {
        const auto input = input_playing(road, file);
        if (!input) return std::nullopt;
        return road.obs().call("GetInputMute", {{"inputName", (*input)["name"]}})["inputMuted"].get<bool>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The loudest peak OBS's own meters give the input playing `file` (its "InputVolumeMeters" events,
// read raw: each channel's [magnitude, peak, input peak] as a multiplier), within `limit`; -100 dB
// when none came. `seen` says what the meters told.
float obs_meter_peak(Road& road, const std::string& file, std::chrono::seconds limit, std::string& seen) {
    const auto input = input_playing(road, file);
    if (!input) {
        seen = "no input plays " + file;
        return -100.0f;
    }
    const std::string name = (*input)["name"];
    auto meters = road.obs_events(1 << 16);
    float loudest = -100.0f;
    seen = "no meters of " + name;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && loudest <= -40.0f) {
        const auto event = meters->wait_event("InputVolumeMeters", 2s);
        if (!event) continue;
        for (const auto& metered : (*event)["eventData"]["inputs"]) {
            if (metered.value("inputName", "") != name) continue;
            for (const auto& channel : metered["inputLevelsMul"])
                if (channel.is_array() && channel.size() > 1 && channel[1].get<double>() > 0)
                    loudest = std::max(loudest, static_cast<float>(20.0 * std::log10(channel[1].get<double>())));
            seen = name + " peaks at " + std::to_string(loudest) + " dB";
        }
    }
    return loudest;
}

// The level PROGRAM's card reads under its title (the next text it draws), when it is measured:
// not "-- dB", and no "(estimated)" after it; else -100. `seen` says what the card showed.
float program_level_measured(test_support::RealWindow& w, std::string& seen) {
    static const std::regex level(R"(^-?\d+\.\d dB$)");
    const auto widgets = w.widgets();
    std::vector<std::string> card;  // the texts PROGRAM's card draws, in order
    bool in_card = false;
    for (const auto& d : widgets) {
        if (d.window.find("picture_editors") == std::string::npos || d.kind != "text") continue;
        if (d.label.starts_with("PROGRAM")) in_card = true;
        else if (in_card && card.size() < 2) card.push_back(d.label);
    }
    seen = card.empty() ? std::string("no PROGRAM card") : card.front() + (card.size() > 1 ? ", " + card[1] : "");
    if (card.empty() || !std::regex_match(card.front(), level)) return -100.0f;
    if (card.size() > 1 && card[1] == "(estimated)") return -100.0f;
    return std::stof(card.front());
}

// A new empty show saved as `name`, its media folder (into `media`) made with a red card in it.
// Call under ASSERT_NO_FATAL_FAILURE.
void named_show_with_red_card(Road& road, const std::string& name, fs::path& media) {
    auto& w = road.window();
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    // Once the start card is answered Preflight opens by itself, once, to ask what is still unasked.
    if (preflight_came_up(road)) close_preflight_if_up(road);
    save_show_as(road, name);
    if (testing::Test::HasFatalFailure()) return;
    media = fs::path(road.settings()["media_folder"].get<std::string>()) / name;
    fs::create_directories(media);
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=640x360", "-frames:v", "1"}, media / "Red card.png");
}

// Build, with the Library listing what the show's media folder holds now.
void build_from_library(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "library", w.click(of_kind("📚 Library", "selectable", "picture_editors")), w.last_error());
    ROAD_STEP(road, "rescan", w.click(of_kind("🔄 Rescan", "button")), w.last_error());
}

}  // namespace

TEST(OperatorsRoad, RunsAShowInShowModeAndKeepsAnEmptyBoxOffAir) {
    PulseNullSink pulse;
    ASSERT_TRUE(fs::exists(pulse.socket())) << "the sound server never started";
    Road road;
    road.set_env("PULSE_SERVER", "unix:" + pulse.socket().string());
    road.start();
    auto& w = road.window();
    connect(road);
    if (HasFatalFailure()) return;

    // A named show, and its media folder holding a red card and a green video with a 440 Hz tone.
    fs::path media;
    ASSERT_NO_FATAL_FAILURE(named_show_with_red_card(road, show_name, media));
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=0x00c000:s=640x360:r=30", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", "120", "-c:v", "libx264", "-pix_fmt",
                                    "yuv420p", "-c:a", "aac"},
                                   media / "Tone video.mp4");

    // Build: three cues, the third left with its empty "+ Main" box.
    ASSERT_NO_FATAL_FAILURE(build_from_library(road));
    make_cue(road, 1, "Image or color", "Red card");
    make_cue(road, 2, "Video", "Tone video");
    make_cue(road, 3, "", "");
    if (HasFatalFailure()) return;

    // Show: a cue clicked goes to Preview; Cut and Fade take it to Program. Both docked monitors
    // show the pixels OBS's scenes hold.
    close_preflight_if_up(road);
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    std::string seen;
    choose_transition(road, "Cut");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "cue 1 to preview", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "preview shows cue 1", eventually([&] { return monitor_shows(road, "PREVIEW", false, red, seen); }, 30s), seen);
    ROAD_STEP(road, "take cue 1", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "program shows cue 1", eventually([&] { return monitor_shows(road, "PROGRAM", true, red, seen); }, 30s), seen);

    choose_transition(road, "Fade");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "cue 2 to preview", w.click(of_kind("2 Cue 2", "card")), w.last_error());
    ROAD_STEP(road, "preview shows cue 2", eventually([&] { return monitor_shows(road, "PREVIEW", false, green, seen); }, 30s), seen);
    ROAD_STEP(road, "take cue 2", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "program shows cue 2", eventually([&] { return monitor_shows(road, "PROGRAM", true, green, seen); }, 30s), seen);

    // The video's sound: its strip in the Audio tab, Program's meter moving, and its mute.
    ROAD_STEP(road, "audio tab", w.click(item("🔊 Audio", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the video's strip", w.wait_for(of_kind("strip_source_1", "card"), 20s), "no strip for the video");
    ROAD_STEP(road, "its name", w.wait_for_text("Tone video", 10s), "the strip doesn't name the video");
    ROAD_STEP(road, "the video levelled", w.wait_for_text("⚖", 60s), "the strip never showed the video's level trim");
    w.screenshot(test_support::built_program("road-audio-levelled.png"));
    std::string heard;
    ROAD_STEP(road, "program meter", eventually([&] { return program_level_measured(w, heard) > -40.0f; }, 30s),
              "PROGRAM's card doesn't read the tone on air: " + heard);
    // And OBS itself hears it: the input on air moves its own meters.
    ROAD_STEP(road, "the tone in OBS's meters", obs_meter_peak(road, "Tone video.mp4", 30s, heard) > -40.0f,
              "OBS's meters don't hear the video on air: " + heard);
    // Its mute: the strip's 🔊 turns 🔇, and OBS mutes the video's input; and back.
    ROAD_STEP(road, "mute", w.click(of_kind("🔊", "button", "picture_editors")), w.last_error());
    ROAD_STEP(road, "muted", w.wait_for(of_kind("🔇", "button", "picture_editors"), 10s), "the strip never showed it muted");
    ROAD_STEP(road, "muted in OBS", eventually([&] { return input_muted(road, "Tone video.mp4") == true; }, 10s),
              "OBS never muted the video's input");
    ROAD_STEP(road, "unmute", w.click(of_kind("🔇", "button", "picture_editors")), w.last_error());
    ROAD_STEP(road, "unmuted", w.wait_for(of_kind("🔊", "button", "picture_editors"), 10s), "the strip never showed it unmuted");
    ROAD_STEP(road, "unmuted in OBS", eventually([&] { return input_muted(road, "Tone video.mp4") == false; }, 10s),
              "OBS kept the video's input muted");

    // Build's Audio tab with the levelled video: its strip, PROGRAM's card and the head row's last
    // control lie whole inside the panel.
    ROAD_STEP(road, "build mode for its audio", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    // Build keeps the tab Show had open; else it is chosen.
    if (!w.wait_for(item("[🔊 Audio]", "picture_editors"), 5s))
        ROAD_STEP(road, "build's audio tab", w.click(item("🔊 Audio", "picture_editors")), w.last_error());
    ROAD_STEP(road, "build's mixer", w.wait_for(of_kind("⛶", "choice", "picture_editors"), 20s).has_value(),
              "Build's Audio tab never showed its mixer");
    ROAD_STEP(road, "the levelled strip in build", w.wait_for_text("⚖", 20s), "Build's mixer doesn't show the trim");
    w.screenshot(test_support::built_program("road-build-audio-levelled.png"));
    {
        const auto past = widgets_past_their_window(road, "picture_editors", {"button", "choice", "chip", "card", "checkbox"});
        ROAD_STEP(road, "build's mixer fits its panel", past.empty(), "cut at the panel's edge:" + past);
        const auto off = notes_off_their_widgets(road);
        ROAD_STEP(road, "build's mixer noted where it is drawn", off.empty(), "noted off their widgets:" + off);
    }
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);

    // OBS frozen with the show on air (its process stopped): the window warns that what goes out
    // may be frozen; once OBS goes on, it says OBS answers again.
    const auto frozen = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process to freeze", frozen.has_value(), "Korvane's OBS has no process");
    ::kill(*frozen, SIGSTOP);
    const bool warned = w.wait_for_text("OBS not answering", 30s);
    ::kill(*frozen, SIGCONT);
    ROAD_STEP(road, "told OBS froze", warned, "the window never said OBS isn't answering");
    ROAD_STEP(road, "told OBS answers again",
              eventually([&] { return said_after(road, "OBS isn't answering", "OBS is answering again"); }, 30s),
              "the App never said OBS answers again");
    ROAD_STEP(road, "OBS connected after the freeze", w.wait_for_text("OBS Connected", 30s),
              "the status bar never said OBS Connected again");

    // The third cue holds nothing but its empty box: its TAKE is refused and said, and Program
    // keeps the second cue.
    ROAD_STEP(road, "cue 3 to preview", w.click(of_kind("3 Cue 3", "card")), w.last_error());
    ROAD_STEP(road, "take cue 3", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "the empty box is said", w.wait_for_text("Nothing to TAKE: Main is still an empty box", 10s),
              "the TAKE said nothing of the empty box");
    ROAD_STEP(road, "program keeps cue 2", eventually([&] { return monitor_shows(road, "PROGRAM", true, green, seen); }, 10s),
              seen);

    // The rundown sheet, from the rundown's menu: saved where the save dialog says, each cue's
    // picture taken through Preview, and Preview given back to cue 3 with Program untouched.
    const fs::path sheet = road.home() / "Road sheet.pdf";
    const auto third_before = w.find(of_kind("3 Cue 3", "card"));
    const std::string preview_badge = third_before ? third_before->value : "no card";
    WidgetQuery rundown_menu = of_kind("", "button");
    rundown_menu.prefix = true;
    rundown_menu.hover = "the rundown in view";
    ROAD_STEP(road, "rundown menu", w.click(rundown_menu), w.last_error());
    ROAD_STEP(road, "make the sheet", w.click(item("Make rundown sheet (PDF)…", "Popup")), w.last_error());
    ROAD_STEP(road, "the sheet's save dialog", w.answer_file_chooser("Rundown sheet", sheet), w.last_error());
    ROAD_STEP(road, "sheet saved", w.wait_for_text("Rundown sheet saved", 120s), "the sheet was never said saved");
    ROAD_STEP(road, "sheet window gone", w.wait_gone(item("Cancel", "Rundown sheet"), 20s), "the sheet's window stayed up");
    ROAD_STEP(road, "a PDF", fs::exists(sheet) && test_support::read_file(sheet).starts_with("%PDF"),
              sheet.string() + " is no PDF");
    // Each cue's line says what its Main box holds, as the box's tile does: the red card, the
    // video, and the third's box still empty.
    const auto sheet_text = process::capture_output({"pdftotext", "-layout", sheet.string(), "-"});
    const std::string printed = sheet_text ? *sheet_text : sheet_text.error();
    const auto lines_in_order = [&](std::vector<std::string> wanted) {
        std::istringstream lines(printed);
        std::string line;
        std::size_t next = 0;
        while (next < wanted.size() && std::getline(lines, line))
            if (std::regex_search(line, std::regex(wanted[next]))) ++next;
        return next == wanted.size();
    };
    ROAD_STEP(road, "the sheet names each box",
              lines_in_order({"Cue 1", "Image +Red card", "Cue 2", "Video +Tone video", "Cue 3", "Main +Empty"}),
              "the sheet's text:\n" + printed);
    ROAD_STEP(road, "preview given back", eventually([&] {
                  const auto card = w.find(of_kind("3 Cue 3", "card"));
                  return card && card->value == preview_badge;
              }, 20s),
              "the sheet left Preview other than it was: cue 3's card said \"" + preview_badge + "\" before the sheet, \"" +
                  (w.find(of_kind("3 Cue 3", "card")) ? w.find(of_kind("3 Cue 3", "card"))->value : "no card") + "\" after");
    ROAD_STEP(road, "program kept through the sheet",
              eventually([&] { return monitor_shows(road, "PROGRAM", true, green, seen); }, 10s), seen);

    // Going live: a Custom RTMP destination with its key typed in the window.
    const std::string key = "road-key-5521";
    const auto port = test_support::free_loopback_port();
    RtmpReceiver first(road.home(), "first-stream", port, key);
    ROAD_STEP(road, "the receiver", first.listening_within(30s), "ffmpeg never listened: " + first.log());
    add_custom_destination(road, first.server(), key);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "close preflight", w.click(item("close window", "Preflight Checklist")), w.last_error());
    ROAD_STEP(road, "start stream", w.click(of_kind("🔴 Start Stream", "button")), w.last_error());
    ROAD_STEP(road, "streaming", eventually([&] { return obs_output_active(road, "GetStreamStatus") && first.heard(); }, 60s),
              "OBS never streamed to the receiver: " + first.log());
    ROAD_STEP(road, "start record", w.click(of_kind("⏺ Start Record", "button")), w.last_error());
    ROAD_STEP(road, "recording", eventually([&] { return obs_output_active(road, "GetRecordStatus"); }, 30s),
              "OBS never recorded");
    const fs::path recordings = road.obs().call("GetRecordDirectory").value("recordDirectory", std::string());
    // 20 s of it in the receiver's file, as the receiver's ffmpeg reports its progress.
    ROAD_STEP(road, "on air a while", eventually([&] { return first.seconds_received() >= 20; }, 90s),
              fmt::format("the receiver wrote {:.1f} s of the stream: {}", first.seconds_received(), first.log()));

    // Korvane's own OBS dies on air: the operator is told the stream and recording stopped, Korvane
    // starts OBS again, and Program comes back on the monitor.
    const auto obs_pid = private_obs::running_pid();
    ROAD_STEP(road, "OBS's process", obs_pid.has_value(), "Korvane's OBS has no process");
    road.forget_obs();
    ::kill(*obs_pid, SIGKILL);
    ROAD_STEP(road, "told on air", w.wait_for_text("STREAM AND RECORDING STOPPED", 30s),
              "the banner never said the stream and recording stopped");
    ROAD_STEP(road, "the receiver had it", first.ended_within(30s) && has_codecs(first.file(), {"h264", "aac"}) &&
                                               probed_seconds(first.file()) >= 19,
              "the receiver got " + probed(first.file()) + ": " + first.log());
    ROAD_STEP(road, "OBS back", eventually([&] {
                  const auto again = private_obs::running_pid();
                  return again && *again != *obs_pid && w.find_text("OBS Connected");
              }, 120s),
              "Korvane never started its OBS again");
    ROAD_STEP(road, "program back", eventually([&] { return monitor_shows(road, "PROGRAM", true, green, seen); }, 30s), seen);
    ROAD_STEP(road, "told what to press", w.wait_for_text("Click Start Stream and Start Record to go on", 30s),
              "the window never said what to press");

    // Start Stream and Start Record work again at the first click; the cut recording is kept.
    RtmpReceiver second(road.home(), "second-stream", port, key);
    ROAD_STEP(road, "the second receiver", second.listening_within(30s), "ffmpeg never listened: " + second.log());
    ROAD_STEP(road, "start stream again", w.click(of_kind("🔴 Start Stream", "button")), w.last_error());
    ROAD_STEP(road, "streaming again", eventually([&] { return obs_output_active(road, "GetStreamStatus") && second.heard(); }, 60s),
              "OBS never streamed again: " + second.log());
    ROAD_STEP(road, "start record again", w.click(of_kind("⏺ Start Record", "button")), w.last_error());
    ROAD_STEP(road, "recording again", eventually([&] { return obs_output_active(road, "GetRecordStatus"); }, 30s),
              "OBS never recorded again");
    ROAD_STEP(road, "banner cleared", eventually([&] { return !w.find_text("STOPPED —"); }, 20s),
              "the banner still says the outputs stopped");
    ROAD_STEP(road, "recorded a while", eventually([&] { return obs_output_ms(road, "GetRecordStatus") >= 5000; }, 30s),
              "the recording never ran 5 s");
    ROAD_STEP(road, "stop record", w.click(of_kind("⏹ Stop Record", "button")), w.last_error());
    // Said on the status line; or said, and another message said after it in its place.
    const auto saved_said = [&] {
        if (w.find_text("Recording saved: ")) return true;
        const auto history = test_support::read_file(road.home() / "logs/status_history.log");
        const auto at = history.rfind("] Recording saved: ");
        return at != std::string::npos && history.find("\n[", at) != std::string::npos;
    };
    ROAD_STEP(road, "recording saved", eventually(saved_said, 30s), "no recording was said saved");
    ROAD_STEP(road, "stop stream", w.click(of_kind("⏹ Stop Stream", "button")), w.last_error());
    ROAD_STEP(road, "the receiver had it again", second.ended_within(30s) && has_codecs(second.file(), {"h264", "aac"}),
              "the receiver got " + probed(second.file()) + ": " + second.log());
    std::vector<fs::path> recorded;
    for (const auto& entry : fs::directory_iterator(recordings))
        if (entry.is_regular_file() && entry.file_size() > 0) recorded.push_back(entry.path());
    ROAD_STEP(road, "two recordings", recorded.size() == 2, fmt::format("{} files in {}", recorded.size(), recordings.string()));
    for (const auto& file : recorded)
        ROAD_STEP(road, "readable " + file.filename().string(), has_codecs(file, {"h264"}), probed(file));
}

// The App killed with a show on air and started again: the show comes back, its card says which
// cue is on air, and OBS's Program and Preview, and their monitors, still show the cues they had.
TEST(OperatorsRoad, ComesBackWithTheShowOnAirAfterTheAppIsKilled) {
    Road road;
    road.start();
    auto& w = road.window();
    connect(road);
    if (HasFatalFailure()) return;
    fs::path media;
    ASSERT_NO_FATAL_FAILURE(named_show_with_red_card(road, "Road Show Again", media));
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=0x00c000:s=640x360", "-frames:v", "1"},
                                   media / "Green card.png");
    ASSERT_NO_FATAL_FAILURE(build_from_library(road));
    make_cue(road, 1, "Image or color", "Red card");
    make_cue(road, 2, "Image or color", "Green card");
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    ROAD_STEP(road, "save the show", file_menu(road, "💾 Save Show"), w.last_error());
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    std::string seen;
    ROAD_STEP(road, "cue 1 to preview", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "take cue 1", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "program shows cue 1", eventually([&] { return monitor_shows(road, "PROGRAM", true, red, seen); }, 30s), seen);
    ROAD_STEP(road, "cue 2 to preview", w.click(of_kind("2 Cue 2", "card")), w.last_error());
    ROAD_STEP(road, "preview shows cue 2", eventually([&] { return monitor_shows(road, "PREVIEW", false, green, seen); }, 30s), seen);

    // Killed, as a crash ends it; started again.
    ::kill(*road.korvane_pid(), SIGKILL);
    ROAD_STEP(road, "killed", road.ended_within(30s), "Korvane outlived SIGKILL");
    road.forget_obs();
    road.start();
    if (HasFatalFailure()) return;
    auto card_says = [&](const std::string& card, const std::string& state) {
        const auto drawn = w.find(of_kind(card, "card"));
        return drawn && drawn->value == state;
    };
    connect(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the show back", w.wait_for(of_kind("1 Cue 1", "card"), 60s).has_value(),
              "the restarted App shows no cue of the show: " + test_support::describe_widgets(w.widgets()));
    // The show that came back is what the window shows: no Start card opens over it.
    ROAD_STEP(road, "no Start card over the show", !w.wait_for(item("close window", "Start"), 5s),
              "the Start card opened over the show that came back");
    close_preflight_if_up(road);
    show_mode(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "cue 1's card on air", eventually([&] { return card_says("1 Cue 1", "ON AIR"); }, 30s),
              "cue 1's card does not say it is on air: " + test_support::describe_widgets(w.widgets()));
    // Preflight opens by itself once the show's checks have run again, over the monitors.
    const auto uncovered = [&](const char* title, bool program, const Rgb& colour) {
        close_preflight_if_up(road);
        return monitor_shows(road, title, program, colour, seen);
    };
    ROAD_STEP(road, "program still cue 1", eventually([&] { return uncovered("PROGRAM", true, red); }, 30s), seen);
    ROAD_STEP(road, "preview still cue 2", eventually([&] { return uncovered("PREVIEW", false, green); }, 30s), seen);
}

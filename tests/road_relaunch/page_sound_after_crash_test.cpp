// A web page with a tone on air when Korvane itself crashes: the Korvane that starts in its place
// connects to OBS again, and the page's cue taken once more goes out with the page's sound (a
// real RTMP receiver on 127.0.0.1 hears it), with no OBS error on the status line.
#include "road/going_live_steps.h"
#include "road/relaunch_steps.h"

#include "private_obs/process.h"
#include "support/media_fixtures.h"

using namespace road;
using test_support::eventually;

namespace {

// The kinds of the shot inputs OBS's Program scene shows now, a kind for each.
std::multiset<std::string> on_program_kinds(Road& road, std::string& seen) {
    std::multiset<std::string> shown;
    try {
        const std::string scene = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
        seen = "Program (" + scene + ") shows:";
        const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : items["sceneItems"]) {
            const std::string source = item.value("sourceName", "");
            if (!item.value("sceneItemEnabled", false) || !source.starts_with("shot-")) continue;
            const std::string kind = road.obs().call("GetInputSettings", {{"inputName", source}}).value("inputKind", "?");
            shown.insert(kind);
            seen += " " + source + " (" + kind + ")";
        }
    } catch (const std::exception& e) {
        seen += std::string(" … ") + e.what();
    }
    return shown;
}

// The page and its sound both on Program, and nothing else.
bool page_heard_on_program(Road& road, std::string& seen) {
    const auto kinds = on_program_kinds(road, seen);
    seen += "; OBS's inputs:" + described_inputs(road);

    return kinds == std::multiset<std::string>{"xshm_input", "pulse_output_capture"};
}

// The cue staged and TAKEn until its card says ON AIR: a TAKE refused while OBS still shows the
// last one (as after a reconnect on a loaded machine) or while the show is put back after the
// restart is pressed again, as the status line asked (another message may have followed it there
// since: the log keeps it).
void take_cue(Road& road, const std::string& step, int cue) {
    auto& w = road.window();
    const auto card = fmt::format("{} Cue {}", cue, cue);
    ROAD_STEP(road, step + ": stage " + card, w.click(of_kind(card, "card")), w.last_error());
    auto log_at = road.log().size();
    ROAD_STEP(road, step + ": take " + card, w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    auto pressed_at = std::chrono::steady_clock::now();
    ROAD_STEP(road, step + ": " + card + " on air", eventually([&] {
                  if (!card_says(road, card, "ON AIR") && std::chrono::steady_clock::now() - pressed_at > 3s &&
                      road.log().find("TAKE again once", log_at) != std::string::npos) {
                      log_at = road.log().size();
                      (void)w.click(of_kind("⏺ TAKE", "button"));
                      pressed_at = std::chrono::steady_clock::now();
                  }
                  return card_says(road, card, "ON AIR");
              }, 60s),
              card + "'s card never said ON AIR");
}

}  // namespace

TEST(OperatorsRoad, APageCueTakenAfterKorvaneCrashedWithItOnAirIsHeard) {
    MovingPage page(tone_script);
    PulseNullSink pulse;
    ASSERT_TRUE(fs::exists(pulse.socket())) << "the sound server never started";
    Road road;
    road.set_env("PULSE_SERVER", "unix:" + pulse.socket().string());
    auto& w = road.window();
    const std::string show_name = "Road Page Sound";
    empty_show(road, show_name);
    if (HasFatalFailure()) return;
    const fs::path media = fs::path(road.settings()["media_folder"].get<std::string>()) / show_name;
    fs::create_directories(media);
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "color=c=0x2040a0:s=640x360", "-frames:v", "1"},
                                   media / "Station card.png");
    if (HasFatalFailure()) return;

    // Build: cue 1 a picture, cue 2 the web page with its tone.
    ASSERT_NO_FATAL_FAILURE(library_rescanned(road));
    make_cue(road, 1, "Image or color", "Station card");
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    ROAD_STEP(road, "cue 2: a new cue", w.click(hovering("+", "A new cue")), w.last_error());
    ROAD_STEP(road, "cue 2: its card", eventually([&] { return card_says(road, "2 Cue 2", "PREVIEW"); }, 20s),
              "no card for the new cue in Preview");
    ROAD_STEP(road, "cue 2: full screen", w.click(of_kind("Full screen", "tile")), w.last_error());
    ROAD_STEP(road, "cue 2: a part in Main", w.click(of_kind("Image or color", "selectable", "Popup")), w.last_error());
    const auto kind_combo = of_kind("draft_type_combo", "combo", "picture_editors");
    ROAD_STEP(road, "the part's Properties", properties_showing(road, kind_combo), "Properties never showed the part's kind");
    ROAD_STEP(road, "its kind", w.click(kind_combo), w.last_error());
    ROAD_STEP(road, "a web page", w.click(item("Guest / Web Page", "Combo_00")), w.last_error());
    ROAD_STEP(road, "its address field", w.click(of_kind("Page URL:", "field", "picture_editors")), w.last_error());
    w.type(page.address());
    ROAD_STEP(road, "create the page", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the page and its sound in OBS", eventually([&] {
                  return inputs_of_kind(road, "xshm_input").size() == 1 &&
                         inputs_of_kind(road, "pulse_output_capture").size() == 1;
              }, 60s),
              "OBS has no capture of the page with its sound; its inputs:" + described_inputs(road));
    ROAD_STEP(road, "the page made", eventually([&] { return !w.find_text("Still creating"); }, 30s),
              "a tile still says it is being made");
    ASSERT_NO_FATAL_FAILURE(saved_into_show_with_cut(road));

    // The page on air, the picture in Preview.
    take_cue(road, "before", 1);
    take_cue(road, "before", 2);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "cue 1 to preview", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    std::string seen;
    ROAD_STEP(road, "the page heard on Program", eventually([&] { return page_heard_on_program(road, seen); }, 30s),
              seen);

    // Korvane crashes with the page on air: it starts itself again.
    const auto log_before = road.log().size();
    ASSERT_NO_FATAL_FAILURE(korvane_crashes_and_starts_again(road));
    // The operator connects, unless it has already.
    ROAD_STEP(road, "connect offered", eventually([&] {
                  return w.find_text("OBS Connected") || w.find(item("Connect to OBS"));
              }, 60s),
              "neither Connect to OBS nor OBS Connected: " + test_support::describe_widgets(w.widgets()));
    if (!w.find_text("OBS Connected"))
        ROAD_STEP(road, "connect to OBS", w.click(item("Connect to OBS"), 1, 60s), w.last_error());
    ROAD_STEP(road, "connected", eventually([&] { return w.find_text("OBS Connected").has_value(); }, 120s),
              "Korvane never connected to OBS again: " + test_support::describe_widgets(w.widgets()));
    ASSERT_NO_FATAL_FAILURE(back_in_show(road));
    ROAD_STEP(road, "the show came back", eventually([&] { return w.find(of_kind("2 Cue 2", "card")).has_value(); }, 60s),
              "the restarted Korvane shows no cue 2");

    // The page's cue taken again, after another: its picture and its sound on Program.
    take_cue(road, "after the crash", 1);
    take_cue(road, "after the crash", 2);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the page heard on Program again",
              eventually([&] { return page_heard_on_program(road, seen); }, 30s), seen);

    // Live: what the receiver hears is the page's tone, the show's only sound.
    const std::string key = "road-key-5512";
    const auto port = test_support::free_loopback_port();
    RtmpReceiver receiver(road.home(), "stream-after-crash", port, key);
    ROAD_STEP(road, "the receiver", receiver.listening_within(30s), "ffmpeg never listened: " + receiver.log());
    add_custom_destination(road, receiver.server(), key);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "close preflight", w.click(item("close window", "Preflight Checklist")), w.last_error());
    ROAD_STEP(road, "start stream", w.click(of_kind("🔴 Start Stream", "button")), w.last_error());
    ROAD_STEP(road, "streaming", eventually([&] { return obs_output_active(road, "GetStreamStatus") && receiver.heard(); }, 60s),
              "OBS never streamed to the receiver: " + receiver.log());
    ROAD_STEP(road, "on air a while", eventually([&] { return receiver.seconds_received() >= 8; }, 60s),
              fmt::format("the receiver wrote {:.1f} s: {}", receiver.seconds_received(), receiver.log()));
    const double loudness = mean_volume(receiver.file());
    ROAD_STEP(road, "the stream has the page's sound", loudness > -40,
              fmt::format("the stream's sound is {:.1f} dB: {}; {}", loudness, probed(receiver.file()), seen));

    const auto log = road.log();
    const auto since_restart = log.size() >= log_before ? log.substr(log_before) : log;
    const auto error = since_restart.find("OBS error");
    ROAD_STEP(road, "no OBS error said", error == std::string::npos && !w.find_text("OBS error"),
              "the status line said: " + since_restart.substr(error == std::string::npos ? 0 : error, 300));
}

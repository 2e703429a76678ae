#pragma once
// Steps of the roads where Korvane's OBS goes away under a show: what OBS's scenes show, which of
// its windows are on the screen, whether its media plays, and a page of this machine that never
// stands still, to see a page's pictures move in OBS.
#include "support/http_serving.h"
#include "cue_steps.h"
#include "going_live_steps.h"
#include "obs_inputs.h"

#include "process/child_process.h"

#include <httplib.h>

#include <set>
#include <thread>

namespace road {

// The shots' items that a scene shows, each by what its input's settings name (a file's name).
inline std::set<std::string> shown_media(Road& road, const std::string& scene, const std::vector<std::string>& media) {
    std::set<std::string> shown;
    const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : items["sceneItems"]) {
        const std::string source = item.value("sourceName", "");
        if (!item.value("sceneItemEnabled", false) || !source.starts_with("shot-")) continue;
        const auto settings = road.obs().call("GetInputSettings", {{"inputName", source}}).dump();
        std::string named = "(" + source + ")";
        for (const auto& file : media)
            if (settings.find(file) != std::string::npos) named = file;
        shown.insert(named);
    }
    return shown;
}

inline std::string listed(const std::set<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

// Program and Preview hold exactly these cues' media, as OBS's own scenes show them.
inline bool scenes_hold(Road& road, const std::string& program, const std::string& preview,
                        const std::vector<std::string>& media, std::string& seen) {
    try {
        const std::string program_scene = road.obs().call("GetCurrentProgramScene")["currentProgramSceneName"];
        const std::string preview_scene = road.obs().call("GetCurrentPreviewScene")["currentPreviewSceneName"];
        const auto on_program = shown_media(road, program_scene, media);
        const auto in_preview = shown_media(road, preview_scene, media);
        seen = fmt::format("Program ({}) shows {}, Preview ({}) shows {}", program_scene, listed(on_program),
                           preview_scene, listed(in_preview));
        return program_scene != preview_scene && on_program == std::set<std::string>{program} &&
               in_preview == std::set<std::string>{preview};
    } catch (const std::exception& e) {
        seen = e.what();
        return false;
    }
}

// The cue's card says that state (ON AIR, PREVIEW …).
inline bool card_says(Road& road, const std::string& card, const std::string& state) {
    const auto drawn = road.window().find(of_kind(card, "card"));
    return drawn && drawn->value == state;
}

// Build, its library scanned afresh for the media the road has just made.
inline void library_rescanned(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "library", w.click(of_kind("📚 Library", "selectable", "picture_editors")), w.last_error());
    ROAD_STEP(road, "rescan", w.click(of_kind("🔄 Rescan", "button")), w.last_error());
}

// The show built is saved, and run in Show with the Cut transition. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void saved_into_show_with_cut(Road& road) {
    close_preflight_if_up(road);
    ROAD_STEP(road, "save the show", file_menu(road, "💾 Save Show"), road.window().last_error());
    ASSERT_NO_FATAL_FAILURE(show_mode(road));
    close_preflight_if_up(road);
    ASSERT_NO_FATAL_FAILURE(choose_transition(road, "Cut"));
}

// Korvane crashes (SIGSEGV) and starts itself again: its new window draws, and its notice of the
// crash is put away. Call under ASSERT_NO_FATAL_FAILURE.
inline void korvane_crashes_and_starts_again(Road& road) {
    auto& w = road.window();
    const auto crashed = road.korvane_pid();
    ROAD_STEP(road, "Korvane's process", crashed.has_value(), "no Korvane runs");
    ::kill(*crashed, SIGSEGV);
    ROAD_STEP(road, "Korvane ended", road.ended_within(60s), "Korvane outlived its SIGSEGV");
    // What the crashed one drew is put away: the new one draws its own frames there.
    fs::remove(road.home() / "drawn-items.tsv");
    ROAD_STEP(road, "Korvane started itself again", road.adopt_restarted(60s).has_value(),
              "no new Korvane started after the crash");
    // One that drew before the file went writes again only once its frame changes: the pointer,
    // moved a pixel now and then, changes it.
    auto nudged_at = std::chrono::steady_clock::now();
    int nudges = 0;
    ROAD_STEP(road, "its first frame", test_support::eventually([&] {
                  if (fs::exists(road.home() / "drawn-items.tsv")) return true;
                  if (std::chrono::steady_clock::now() - nudged_at >= 1s) {
                      w.move_now(static_cast<float>(100 + ++nudges % 2), 100);
                      nudged_at = std::chrono::steady_clock::now();
                  }
                  return false;
              }, 60s),
              "the new Korvane drew nothing");
    if (w.wait_for(item("✕ Dismiss"), 20s)) ROAD_STEP(road, "dismiss", w.click(item("✕ Dismiss")), w.last_error());
}

// Connected again after a restart: the Start card and Preflight put away, in Show. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void back_in_show(Road& road) {
    auto& w = road.window();
    // The Start card opens, if at all, as the run's first connection comes, and is logged; after
    // a crash the show comes back without it.
    const auto start_card = item("close window", "Start");
    if (!w.find(start_card)) w.frames_drawn(3);
    if (w.find(start_card) ||
        (road.log_since_start().find("[path] start screen") != std::string::npos && w.wait_for(start_card, 10s)))
        ROAD_STEP(road, "put away the Start card", w.click(start_card), w.last_error());
    close_preflight_if_up(road);
    ASSERT_NO_FATAL_FAILURE(show_mode(road));
    close_preflight_if_up(road);
}

// The windows of a process that are on the screen.
inline std::size_t visible_windows(Road& road, pid_t pid) {
    auto out = process::capture_output(
        {"env", "DISPLAY=" + road.window().display(), "xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::size_t lines = 0;
    for (char c : out.value_or("")) lines += c == '\n';
    return lines;
}

inline bool media_playing(Road& road, const std::string& file) {
    try {
        const auto input = input_playing(road, file);
        if (!input) return false;
        const auto status = road.obs().call("GetMediaInputStatus", {{"inputName", (*input)["name"]}});
        return status.value("mediaState", "") == "OBS_MEDIA_STATE_PLAYING";
    } catch (const std::exception&) {
        return false;
    }
}

// Monitors › an item of the Monitors menu.
inline bool monitors_menu(Road& road, const std::string& entry) {
    auto& w = road.window();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!w.click(item("Monitors", "top"))) return false;
        if (w.wait_for(item(entry, "Popup"), 3s)) return w.click(item(entry, "Popup"));
        w.key("Escape");
    }
    return false;
}

// A first start: connected, an empty show saved under `name`, Preflight put away.
inline void empty_show(Road& road, const std::string& name) {
    auto& w = road.window();
    road.start();
    connect(road);
    if (::testing::Test::HasFatalFailure()) return;
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    if (preflight_came_up(road)) close_preflight_if_up(road);
    save_show_as(road, name);
}

// An empty show as empty_show makes it, and its own folder in the media folder.
inline fs::path empty_show_with_media(Road& road, const std::string& name) {
    empty_show(road, name);
    const fs::path media = fs::path(road.settings()["media_folder"].get<std::string>()) / name;
    fs::create_directories(media);
    return media;
}

// A page script that plays a 440 Hz tone for as long as the page shows.
inline constexpr const char* tone_script =
    "const c=new AudioContext();const o=c.createOscillator();o.frequency.value=440;"
    "o.connect(c.destination);o.start();setInterval(()=>{if(c.state!=='running')c.resume();},200);";

// A page on 127.0.0.1 whose colour never stands still, running `script` too.
class MovingPage {
public:
    explicit MovingPage(std::string script = {}) {
        server_.Get("/moving.html", [script](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!doctype html><html><body style='margin:0;height:100vh'><script>"
                            "setInterval(()=>{document.body.style.background="
                            "'hsl('+Math.floor(Date.now()/20)%360+',90%,50%)';},40);" +
                                script + "</script></body></html>",
                            "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~MovingPage() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/moving.html"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The cue's card names what the cue holds, no longer "black" (the cue takes what was built in it).
inline void cue_filled(Road& road, int number) {
    const auto card = fmt::format("{} Cue {}", number, number);
    std::string hover;
    ROAD_STEP(road, card + " filled", test_support::eventually([&] {
                  const auto drawn = road.window().find(of_kind(card, "card"));
                  hover = drawn ? drawn->hover : std::string("no card");
                  return drawn && hover.find(": black.") == std::string::npos;
              }, 30s),
              "the card says " + hover);
}

// Build: a part added to the cue being built, made a web page of `page`.
inline void add_web_page_part(Road& road, const std::string& page) {
    auto& w = road.window();
    ROAD_STEP(road, "add a part for the page", add_part(road, "Image or color"), w.last_error());
    ROAD_STEP(road, "the part's Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "its kind", w.click(of_kind("draft_type_combo", "combo", "picture_editors")), w.last_error());
    ROAD_STEP(road, "a web page", w.click(item("Guest / Web Page", "Combo_00")), w.last_error());
    ROAD_STEP(road, "its address field", w.click(of_kind("Page URL:", "field", "picture_editors")), w.last_error());
    w.type(page);
    ROAD_STEP(road, "create the page", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
}

// OBS's picture of a source now (a PNG, as text), empty while OBS has none.
inline std::string picture_of(Road& road, const std::string& source) {
    try {
        auto reply = road.obs().request("GetSourceScreenshot", {{"sourceName", source}, {"imageFormat", "png"},
                                                               {"imageWidth", 320}, {"imageHeight", 180}});
        if (!reply["requestStatus"].value("result", false)) return {};
        return reply["responseData"].value("imageData", std::string());
    } catch (const std::exception&) {
        return {};
    }
}

// The source moves in OBS: two of its pictures a second apart differ.
inline bool moving_in_obs(Road& road, const std::string& source) {
    const auto first = picture_of(road, source);
    if (first.empty()) return false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto second = picture_of(road, source);
    return !second.empty() && second != first;
}

}  // namespace road

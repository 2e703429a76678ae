#pragma once
// Steps that several roads take: connecting, the File menu, the show on disk read back.
#include "road_fixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace road {

// File › an item of the File menu. A click that lands as a text field lets go of the keyboard
// may open and close the menu in one frame: the menu is opened again until it stays.
inline bool file_menu(Road& road, const std::string& entry) {
    auto& w = road.window();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!w.click(item("File", "top"))) return false;
        if (w.wait_for(item(entry, "Popup"), 3s)) return w.click(item(entry, "Popup"));
        w.key("Escape");
    }
    return w.click(item(entry, "Popup"), 1, 1s);
}

// The field, as the window draws it, comes to hold `text` within the limit.
inline bool field_holds(Road& road, const WidgetQuery& field, const std::string& text,
                        std::chrono::milliseconds limit = 10s) {
    return test_support::eventually([&] {
        const auto drawn = road.window().find(field);
        return drawn && drawn->value == text;
    }, limit);
}

// Start › Open a show, the saved show picked in Pre-show and opened. Pre-show's rows of the machine's
// checks come in while it is up and move the list under the pointer: a pick the window did not
// take (no Open button came) is made again.
inline bool open_saved_show(Road& road, const std::string& name) {
    auto& w = road.window();
    if (!w.click(item("Open a show", "Start"))) return false;
    const auto open = item("Open " + name, "Pre-show");
    for (int attempt = 0; attempt < 3 && !w.find(open); ++attempt) {
        if (!w.click(of_kind(name, "show", "Pre-show"))) return false;
        w.wait_for(open, 5s);
    }
    return w.click(open);
}

// Ctrl+Q, and Save and close when the window asks first to save the show: the question comes up,
// or Korvane ends without it. False when the question's button could not be pressed.
inline bool quit_saving_if_asked(Road& road) {
    auto& w = road.window();
    const auto save_and_close = item("Save and close", "Save this show before closing");
    w.key("ctrl+q");
    test_support::eventually([&] { return !road.running() || w.find(save_and_close); }, 60s);
    return !w.find(save_and_close) || w.click(save_and_close);
}

// Build's side panel showing `shown`, a widget of the selected part's Properties: the panel goes
// there by itself for some parts, for others its tab is chosen.
inline bool properties_showing(Road& road, const WidgetQuery& shown) {
    auto& w = road.window();
    const auto tab = item("⚙ Properties", "picture_editors");
    return test_support::eventually([&] {
        if (w.find(shown)) return true;
        if (w.find(tab)) w.click(tab, 1, 1s);
        return false;
    }, 20s);
}

// The show's shots on disk, by name, row by row.
inline std::vector<std::string> shot_names(const nlohmann::json& show) {
    std::vector<std::string> names;
    if (!show.is_object() || !show.contains("content")) return names;
    for (const auto& layer : show["content"].value("layers", nlohmann::json::array()))
        for (const auto& shot : layer.value("shots", nlohmann::json::array()))
            if (shot.contains("name") && shot["name"].is_string()) names.push_back(shot["name"].get<std::string>());
    return names;
}

inline bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where the window draws the widgets an operator presses, each with its box.
inline std::string pressed_widgets(Road& road) {
    static const std::set<std::string> pressed{"item", "button", "card", "chip", "tile", "selectable"};
    std::string text;
    for (const auto& d : road.window().widgets())
        if (pressed.contains(d.kind) && d.visible)
            text += fmt::format("{} {} {} {:.0f} {:.0f} {:.0f} {:.0f}\n", d.kind, d.label, d.window, d.min_x, d.min_y,
                                d.max_x, d.max_y);
    return text;
}

// The widgets an operator presses stayed where they are drawn for `still` on end, within `limit`.
inline bool settled(Road& road, std::chrono::milliseconds still, std::chrono::milliseconds limit) {
    return test_support::eventually([&] {
        const auto first = pressed_widgets(road);
        return !test_support::eventually([&] { return pressed_widgets(road) != first; }, still);
    }, limit);
}

// Preflight opens once by itself while the computer still has something to ask, when no show is
// being chosen: the App decides so in the frame where it may (connected, the Start card answered,
// no dialog up) and logs it. Whether it came up, once a few frames were drawn since and the window
// settled.
inline bool preflight_came_up(Road& road) {
    auto& w = road.window();
    const auto close_box = item("close window", "Preflight Checklist");
    if (w.find(close_box)) return true;
    w.frames_drawn(3);
    if (w.find(close_box)) return true;
    // Opened, and still laying itself out on a slow machine.
    if (road.log_since_start().find("Permissions: Preflight opened to ask") != std::string::npos)
        return w.wait_for(close_box, 10s).has_value();
    // What a connection or the Start card's answer opened (the Start card, a show) lays itself out
    // as the machine's checks and the show's parts come in: a click meanwhile lands on a widget that
    // moves away. Let it settle, no longer than Preflight was once waited for.
    settled(road, 1500ms, 10s);
    return w.find(close_box).has_value();
}

// Preflight, when it opened by itself, is put away. Its close box stands clear of the side panel,
// which may be in front of it.
inline void put_away_preflight(Road& road) {
    auto& w = road.window();
    if (!preflight_came_up(road)) return;
    float box_right = 0, panel_left = 0;
    const bool clear = test_support::eventually([&] {
        const auto drawn = w.find(item("close window", "Preflight Checklist"));
        panel_left = 1e9f;
        for (const auto& d : w.widgets())
            if (d.window.find("picture_editors") != std::string::npos && d.has_box() && d.visible)
                panel_left = std::min(panel_left, d.min_x);
        box_right = drawn ? drawn->max_x : 0;
        return drawn && box_right <= panel_left;
    }, 5s);
    ROAD_STEP(road, "Preflight's close box clear of the side panel", clear,
              "its close box reaches to x " + std::to_string(box_right) + ", the side panel starts at x " +
                  std::to_string(panel_left));
    w.click(item("close window", "Preflight Checklist"));
}

// File › Save Show As…, the name typed and Enter: the settings name the saved file.
inline void save_show_as(Road& road, const std::string& name) {
    auto& w = road.window();
    ROAD_STEP(road, "save as", file_menu(road, "💾 Save Show As…"), w.last_error());
    ROAD_STEP(road, "save-as dialog", w.wait_for(item("Name", "Save Show As"), 20s), "no Name field");
    w.type(name);
    w.key("Return");
    ROAD_STEP(road, "saved", test_support::eventually([&] {
                  auto file = road.open_show_file();
                  return file && file->stem() == name && fs::exists(*file);
              }, 30s),
              "the show was never saved as " + name);
}

// Show mode, as the operator reaches it: the first click after a closed menu only takes the
// focus back, so they click again.
inline void show_mode(Road& road) {
    auto& w = road.window();
    for (int i = 0; i < 3 && !w.find(of_kind("⏺ TAKE", "button")); ++i) {
        ROAD_STEP(road, "show mode", w.click(of_kind("Show", "button", "top_panel")), w.last_error());
        w.wait_for(of_kind("⏺ TAKE", "button"), 5s);
    }
    ROAD_STEP(road, "in show mode", w.find(of_kind("⏺ TAKE", "button")).has_value(), "Show mode never came up");
}

// The main processes of the browsers of this road's page hosts, by the window class each page's
// browser gets, which names the Korvane that started it (any Korvane this road started).
inline std::vector<pid_t> page_browser_pids(Road& road) {
    std::vector<std::string> classes;
    for (pid_t started : road.started_korvanes()) classes.push_back("--class=korvane-page-" + std::to_string(started) + "-");
    std::vector<pid_t> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto line = text.str();
        if (line.find("--type=") != std::string::npos ||
            std::none_of(classes.begin(), classes.end(), [&](const std::string& c) { return line.find(c) != std::string::npos; }))
            continue;
        const auto name = entry.path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return out;
}

inline int page_browsers(Road& road) { return static_cast<int>(page_browser_pids(road).size()); }

// Build's first cue, Full screen, with scrolling words typed into its Main.
inline void scrolling_words_in_main(Road& road, const std::string& words) {
    auto& w = road.window();
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "full screen layout", w.click(of_kind("Full screen", "tile", "Build")), w.last_error());
    ROAD_STEP(road, "scrolling text in Main", w.click(item("Scrolling text", "Popup")), w.last_error());
    ROAD_STEP(road, "edit its text", w.click(item("🅰 Edit text…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the words field", w.click(of_kind("text_words", "field", "picture_editors")), w.last_error());
    w.type(words);
    ROAD_STEP(road, "the words typed", test_support::eventually([&] {
                  auto field = w.find(of_kind("text_words", "field", "picture_editors"));
                  return field && field->value == words;
              }, 10s),
              "the words field does not hold the typed words");
    ROAD_STEP(road, "leave the words", w.click(item("📚 Library", "picture_editors")), w.last_error());
}

// The notes the window made of its pressed widgets that lie off the place ImGui drew a widget of their
// label in their window (a note that took the box of the item before it sends the pointer there),
// one a line; empty when all are where they are drawn.
inline std::string notes_off_their_widgets(Road& road) {
    const auto drawn = road.window().widgets();
    auto same_box = [](const test_support::DrawnWidget& a, const test_support::DrawnWidget& b) {
        return std::abs(a.min_x - b.min_x) <= 1 && std::abs(a.min_y - b.min_y) <= 1 && std::abs(a.max_x - b.max_x) <= 1 &&
               std::abs(a.max_y - b.max_y) <= 1;
    };
    std::string off;
    for (const auto& note : drawn) {
        // The kinds pressed by their note, which ImGui draws under the same label.
        static const std::set<std::string> pressed{"button", "checkbox", "chip", "choice", "selectable"};
        if (!pressed.contains(note.kind) || !note.visible || !note.has_box()) continue;
        bool drawn_as_item = false, at_one = false;
        for (const auto& widget : drawn)
            if (widget.kind == "item" && widget.visible && widget.label == note.label && widget.window == note.window) {
                drawn_as_item = true;
                at_one = at_one || same_box(note, widget);
            }
        if (drawn_as_item && !at_one)
            off += fmt::format("\n  {} \"{}\" in \"{}\" noted at {:.0f},{:.0f}", note.kind, note.label, note.window,
                               note.min_x, note.min_y);
    }
    return off;
}

// The widgets of `kinds` drawn in the window named `window` whose box runs past that window's
// edge, one a line; empty when each lies inside it (a control cut at a panel's edge is half a
// control to the operator).
inline std::string widgets_past_their_window(Road& road, const std::string& window, const std::set<std::string>& kinds) {
    const auto drawn = road.window().widgets();
    const auto area = std::find_if(drawn.begin(), drawn.end(), [&](const test_support::DrawnWidget& d) {
        return d.kind == "area" && d.window == window;
    });
    if (area == drawn.end()) return "\n  no window \"" + window + "\" drawn";
    std::string past;
    for (const auto& d : drawn)
        if (d.window == window && kinds.contains(d.kind) && d.visible && d.has_box() &&
            (d.min_x < area->min_x || d.max_x > area->max_x || d.min_y < area->min_y || d.max_y > area->max_y))
            past += fmt::format("\n  {} \"{}\" at {:.0f},{:.0f} to {:.0f},{:.0f} (the window ends at {:.0f},{:.0f})", d.kind,
                                d.label, d.min_x, d.min_y, d.max_x, d.max_y, area->max_x, area->max_y);
    return past;
}

// Connects at the first start's card and puts away what the first connection opens by itself.
inline void connect(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "connect", w.click(item("Connect to OBS")), w.last_error());
    ROAD_STEP(road, "connected", w.wait_for_text("OBS Connected", 120s), "the status bar never said OBS Connected");
    // The first connection's render check shows a test page in a browser window of its own, over
    // Korvane's, and logs its verdict at the end: the road goes on from there.
    test_support::eventually([&] { return road.log_since_start().find("Browser render test:") != std::string::npos; },
                             20s);
    put_away_preflight(road);
}

// Connected, with "Take the tour" chosen on the start screen, in Show, Preflight put away. Call
// under ASSERT_NO_FATAL_FAILURE: a failed step ends the road.
inline void connected_tour(Road& road) {
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "take the tour", w.click(item("Take the tour", "Start")), w.last_error());
    show_mode(road);
    if (::testing::Test::HasFatalFailure()) return;
    put_away_preflight(road);
}

// Connected, with "An empty show" chosen on the start screen and Preflight put away. Call under
// ASSERT_NO_FATAL_FAILURE: a failed step ends the road.
inline void connected_empty_show(Road& road) {
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
}

}  // namespace road

#pragma once
// Steps that several roads take: connecting, the File menu, the show on disk read back.
#include "road_fixture.h"

#include <algorithm>
#include <fstream>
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

// Preflight opens once by itself while the computer still has something to ask, when no show is
// being chosen: it is put away.
inline void put_away_preflight(Road& road) {
    auto& w = road.window();
    if (w.wait_for(item("close window", "Preflight Checklist"), 10s)) w.click(item("close window", "Preflight Checklist"));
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

// The browsers of this road's Korvane's page host (their main processes), by the window class
// each page's browser gets, which names the Korvane that started it.
inline int page_browsers(Road& road) {
    const auto started = road.korvane_pid();
    if (!started) return 0;
    const auto profiles = "--class=korvane-page-" + std::to_string(*started) + "-";
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(profiles) != std::string::npos && text.str().find("--type=") == std::string::npos) ++count;
    }
    return count;
}

// Connects at the first start's card and puts away what the first connection opens by itself.
inline void connect(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "connect", w.click(item("Connect to OBS")), w.last_error());
    ROAD_STEP(road, "connected", w.wait_for_text("OBS Connected", 120s), "the status bar never said OBS Connected");
    put_away_preflight(road);
}

}  // namespace road

// Korvane itself under Xvfb with its private OBS and the stand-in NDI runtime (OBS's two NDI
// outputs sending moving test pictures): Monitors › "Use OBS native monitors (no NDI)" unticked
// opens the PREVIEW and LIVE windows of their own, each showing its feed; closing PREVIEW keeps
// its place in settings.json; ticked again, two quick clicks on "🖥 Open Preview Monitor" open one
// OBS projector. Clicks go in through xdotool where the window drew the widgets, the close through
// the window manager's message a close button sends.
#include "support/build_paths.h"
#include "gui/korvane_window.h"
#include "korvane_with_obs.h"
#include "settings/app_settings.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "support/x11_windows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <stb_image.h>

#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using gui_test::run;

namespace {

const WidgetQuery native_box = widget_in("Use OBS native monitors (no NDI)", "Popup");
const WidgetQuery open_preview = widget_in("🖥 Open Preview Monitor", "Popup");
const WidgetQuery open_live = widget_in("🖥 Open Live Monitor", "Popup");

// Korvane on the stand-in NDI runtime, with the clicks and pictures of this test.
struct KorvaneWithStandInNdi : KorvaneWithObs {
    void start() { KorvaneWithObs::start({{"NDI_RUNTIME_DIR_V6", binary_dir() + "/tests/fake_ndi"}}); }
    bool wait_for_log(const std::string& line, std::chrono::seconds limit) const { return wait_for_line(line, 1, limit); }
    void screenshot(const std::string& file) { run({"import", "-window", "root", built_program(file)}, xvfb.display()); }
    // OBS's projector windows, of one kind ("Preview", "Program") or all.
    std::size_t projector_windows(const std::string& kind = {}) {
        const std::string tree = run({"xwininfo", "-root", "-tree"}, xvfb.display());
        static const std::regex projector("\"[^\"]*Projector[^\"]*\"");
        std::size_t n = 0;
        for (auto it = std::sregex_iterator(tree.begin(), tree.end(), projector); it != std::sregex_iterator(); ++it)
            if (kind.empty() || it->str().find("(" + kind + ")") != std::string::npos) ++n;
        return n;
    }
    // The native-monitors box as the menu last drew it (its note carries the tick); none while the
    // menu is shut.
    std::optional<bool> native_ticked() const {
        for (const auto& w : window.widgets())
            if (w.kind == "checkbox" && w.label == native_box.label) return w.selected;
        return std::nullopt;
    }
    // Clicks the box until the menu draws it as `ticked`: it can be unticked only once a discovery
    // round saw OBS's NDI output, and a click in a frame a window appears may not take.
    bool set_native(bool ticked, std::chrono::seconds limit) {
        return eventually(
            [&] {
                if (!monitors_menu_shows(native_box)) return false;
                if (native_ticked() == ticked) return true;
                window.click(native_box, 1, 10s);
                return window.wait_for(native_box, 0ms, false) &&
                       eventually([&] { return native_ticked() == ticked; }, 5s);
            },
            limit);
    }
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Rect> window_rect(const std::string& info) {
    std::smatch x, y, w, h;
    if (!std::regex_search(info, x, std::regex(R"(Absolute upper-left X:\s+(-?\d+))")) ||
        !std::regex_search(info, y, std::regex(R"(Absolute upper-left Y:\s+(-?\d+))")) ||
        !std::regex_search(info, w, std::regex(R"(Width:\s+(\d+))")) ||
        !std::regex_search(info, h, std::regex(R"(Height:\s+(\d+))")))
        return std::nullopt;
    return Rect{std::stoi(x[1]), std::stoi(y[1]), std::stoi(w[1]), std::stoi(h[1])};
}

// The window's close button, as a window manager reports it.
bool ask_to_close(const std::string& display, const std::string& info) {
    std::smatch id;
    if (!std::regex_search(info, id, std::regex(R"(Window id: (0x[0-9a-f]+))"))) return false;
    return ask_window_to_close(display, id[1]);
}

// The mean colour of the middle of the window's left half in a screenshot of the root window.
std::array<int, 3> left_middle_colour(const std::string& shot, const Rect& r) {
    int w = 0, h = 0, n = 0;
    std::array<long, 3> sum{};
    long count = 0;
    if (unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3)) {
        for (int y = r.y + r.height / 2 - 20; y < r.y + r.height / 2 + 20; ++y)
            for (int x = r.x + r.width / 8; x < r.x + r.width / 4; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const unsigned char* p = pixels + (std::size_t(y) * w + x) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++count;
            }
        stbi_image_free(pixels);
    }
    if (count == 0) return {0, 0, 0};
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

}  // namespace

TEST(MonitorWindowsWithPrivateObs, PreviewAndLiveWindowsOfTheirOwnThenOneProjectorForTwoQuickClicks) {
    KorvaneWithStandInNdi k;
    // Local network access granted before, so the App looks for NDI sources by itself; LIVE was
    // last closed at the bottom right, clear of the main window's menu bar.
    const auto settings_path = settings::AppSettings::path();
    ASSERT_TRUE(settings_path);
    write_file(*settings_path,
               R"({"local_network_asked": true,
                   "window_geometry": {"live_monitor": {"pos": [960.0, 540.0], "size": [800.0, 450.0]}}})");
    k.start();
    ASSERT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
    ASSERT_TRUE(k.wait_for_log("Connected to OBS — Studio Mode enabled.", 150s)) << k.log();
    ASSERT_TRUE(k.wait_for_log("NDI runtime loaded from", 30s)) << k.log();

    // The monitor windows never take the keyboard focus, so the main window keeps it (without a
    // window manager a click doesn't move it).
    run({"xdotool", "search", "--name", "^Untitled show", "windowfocus"}, k.xvfb.display());
    std::string preview, live;
    ASSERT_TRUE(k.set_native(false, 90s)) << k.window.last_error() << "\n" << k.log() << "\ndrawn:\n"
                                          << describe_widgets(k.window.widgets(), 200);
    k.screenshot("monitor-windows-menu.png");
    preview = gui_test::wait_for_window("PREVIEW", k.xvfb.display());
    live = gui_test::wait_for_window("LIVE", k.xvfb.display());
    ASSERT_FALSE(preview.empty()) << k.log();
    ASSERT_FALSE(live.empty()) << k.log();
    const auto preview_rect = window_rect(preview), live_rect = window_rect(live);
    ASSERT_TRUE(preview_rect && live_rect);
    // PREVIEW at its default size where the system puts it; LIVE where it was left.
    EXPECT_EQ(preview_rect->width, 960);
    EXPECT_EQ(preview_rect->height, 540);
    EXPECT_EQ(live_rect->x, 960);
    EXPECT_EQ(live_rect->y, 540);
    EXPECT_EQ(live_rect->width, 800);
    EXPECT_EQ(live_rect->height, 450);
    EXPECT_EQ(k.log().find("drawn inside the main window"), std::string::npos) << k.log();
    // The menu shuts once the pointer leaves it, here for a spot of the main window clear of both.
    auto inside = [](const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; };
    for (const auto& [x, y] : {std::pair{1100, 300}, std::pair{1270, 400}, std::pair{640, 710}, std::pair{10, 710}})
        if (!inside(*preview_rect, x, y) && !inside(*live_rect, x, y)) {
            k.window.move_to(static_cast<float>(x), static_cast<float>(y));
            break;
        }
    EXPECT_TRUE(k.window.wait_gone(native_box, 10s)) << describe_widgets(k.window.widgets());

    // Each shows its stand-in picture: green in PREVIEW, red in LIVE.
    const std::string shot = built_program("monitor-windows.png");
    std::array<int, 3> green{}, red{};
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
        run({"import", "-window", "root", shot}, k.xvfb.display());
        run({"import", "-window", "PREVIEW", built_program("monitor-window-preview.png")}, k.xvfb.display());
        run({"import", "-window", "LIVE", built_program("monitor-window-live.png")}, k.xvfb.display());
        green = left_middle_colour(built_program("monitor-window-preview.png"), {0, 0, 960, 540});
        red = left_middle_colour(built_program("monitor-window-live.png"), {0, 0, 800, 450});
        if (green[1] > green[0] + 40 && red[0] > red[1] + 60) break;
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_GT(green[1], green[0] + 40) << green[0] << "," << green[1] << "," << green[2];
    EXPECT_GT(red[0], red[1] + 60) << red[0] << "," << red[1] << "," << red[2];

    // Closing PREVIEW with its close button keeps where it stood in settings.json.
    ASSERT_TRUE(ask_to_close(k.xvfb.display(), preview));
    nlohmann::json stored;
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
        stored = nlohmann::json::parse(read_file(*settings_path), nullptr, false);
        if (!stored.is_discarded() && stored.contains("window_geometry") &&
            stored["window_geometry"].contains("preview_monitor"))
            break;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(!stored.is_discarded() && stored["window_geometry"].contains("preview_monitor")) << stored.dump();
    const auto& entry = stored["window_geometry"]["preview_monitor"];
    EXPECT_EQ(entry["size"], nlohmann::json::array({960.0, 540.0})) << entry.dump();
    EXPECT_TRUE(entry["pos"].is_array()) << entry.dump();
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        if (run({"xwininfo", "-name", "PREVIEW"}, k.xvfb.display()).find("Width:") == std::string::npos) break;
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(run({"xwininfo", "-name", "PREVIEW"}, k.xvfb.display()).find("Width:"), std::string::npos);

    // Ticked again: LIVE closes too, and the menu offers OBS's projectors.
    auto live_shown = [&] { return run({"xwininfo", "-name", "LIVE"}, k.xvfb.display()).find("Width:") != std::string::npos; };
    ASSERT_TRUE(k.set_native(true, 60s)) << k.window.last_error() << "\n" << k.log();
    EXPECT_TRUE(eventually([&] { return !live_shown(); }, 30s));
    ASSERT_TRUE(k.monitors_menu_shows(open_preview)) << k.window.last_error();
    k.screenshot("monitor-windows-native-menu.png");
    ASSERT_EQ(k.projector_windows(), 0u);

    // Two quick clicks open one projector. Each click ends only once a frame saw the button let go,
    // so both were taken, well within the two seconds a projector is held back.
    const auto button = k.window.find(open_preview);
    ASSERT_TRUE(button);
    const float x = (button->min_x + button->max_x) / 2, y = (button->min_y + button->max_y) / 2;
    k.window.click_at(x, y);
    k.window.click_at(x, y);
    EXPECT_TRUE(eventually([&] { return k.projector_windows("Preview") > 0; }, 30s))
        << run({"xwininfo", "-root", "-tree"}, k.xvfb.display());
    // The Live monitor is asked for after both clicks, on the same connection: once its projector is
    // up, a second Preview projector would be up as well.
    // The projector is put aside and the main window given the keyboard again, as an operator would.
    run({"xdotool", "search", "--name", "Windowed Projector", "windowmove", "700", "300"}, k.xvfb.display());
    run({"xdotool", "search", "--name", "^Untitled show", "windowfocus"}, k.xvfb.display());
    ASSERT_TRUE(k.monitors_menu_shows(open_live) && k.window.click(open_live)) << k.window.last_error();
    EXPECT_TRUE(eventually([&] { return k.projector_windows("Program") > 0; }, 30s))
        << run({"xwininfo", "-root", "-tree"}, k.xvfb.display());
    EXPECT_EQ(k.projector_windows("Preview"), 1u) << run({"xwininfo", "-root", "-tree"}, k.xvfb.display());
}

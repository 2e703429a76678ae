#include "support/real_window.h"

#include "process/child_process.h"
#include "support/temp_dir.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace test_support {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

bool answers(const DrawnWidget& w, const WidgetQuery& q) {
    const bool label = q.prefix ? w.label.starts_with(q.label) : w.label == q.label;
    return label && (q.kind.empty() || w.kind == q.kind) &&
           (q.window.empty() || w.window.find(q.window) != std::string::npos) &&
           (q.hover.empty() || w.hover.find(q.hover) != std::string::npos);
}

std::string query_text(const WidgetQuery& q) {
    std::string text = "\"" + q.label + "\"";
    if (!q.kind.empty()) text += " (" + q.kind + ")";
    if (!q.window.empty()) text += " in \"" + q.window + "\"";
    return text;
}

}  // namespace

std::vector<DrawnWidget> read_drawn_widgets(const std::filesystem::path& file) {
    std::vector<DrawnWidget> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto p = split_tabs(line);
        if (p.size() < 10) continue;
        DrawnWidget w;
        w.kind = p[0];
        w.label = p[1];
        w.window = p[2];
        w.depth = std::atoi(p[3].c_str());
        w.min_x = std::strtof(p[4].c_str(), nullptr);
        w.min_y = std::strtof(p[5].c_str(), nullptr);
        w.max_x = std::strtof(p[6].c_str(), nullptr);
        w.max_y = std::strtof(p[7].c_str(), nullptr);
        w.enabled = p[8].size() > 0 && p[8][0] == 'e';
        w.visible = p[8].size() > 1 && p[8][1] == 'v';
        w.selected = p[8].size() > 2 && p[8][2] == 's';
        w.value = p[9];
        if (p.size() > 10) w.hover = p[10];
        out.push_back(std::move(w));
    }
    return out;
}

std::optional<RealWindow::Pointer> RealWindow::pointer() const {
    for (const auto& w : widgets()) {
        if (w.kind != "pointer") continue;
        Pointer p;
        std::istringstream value(w.value);
        if (!(value >> p.x >> p.y >> p.held)) return std::nullopt;
        if (p.held == "-") p.held.clear();
        return p;
    }
    return std::nullopt;
}

template <class Seen>
bool RealWindow::wait_for_pointer(Seen seen) const {
    // Generous: a frame with software drawing on a loaded machine can take a second or more.
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (true) {
        if (const auto p = pointer(); p && seen(*p)) return true;
        // A click that closed the window is seen by no frame after it.
        if (!std::filesystem::exists(drawn_) || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Inside the window's display, where its frames see the pointer.
bool RealWindow::over_window(float x, float y) const {
    for (const auto& w : widgets())
        if (w.kind == "pointer") return x >= w.min_x && y >= w.min_y && x < w.max_x && y < w.max_y;
    return false;
}

std::string describe_widgets(const std::vector<DrawnWidget>& widgets, std::size_t at_most) {
    std::string text;
    std::size_t n = 0;
    for (const auto& w : widgets) {
        if (!w.visible || w.kind == "text" || w.kind == "area" || w.kind == "pointer") continue;
        if (++n > at_most) {
            text += "  …\n";
            break;
        }
        text += fmt::format("  {} \"{}\" in \"{}\"{}\n", w.kind, w.label, w.window, w.enabled ? "" : " (disabled)");
    }
    return text;
}

std::optional<DrawnWidget> RealWindow::find(const WidgetQuery& query) const {
    std::optional<DrawnWidget> best;
    for (auto& w : widgets()) {
        if (!w.visible || !w.has_box() || !answers(w, query)) continue;
        // Texts and window notes are read, not pressed, unless asked for by kind.
        if (query.kind.empty() && (w.kind == "text" || w.kind == "window" || w.kind == "area" || w.kind == "pointer"))
            continue;
        // The frontmost window's; within one window ImGui's own item before the recorder's note.
        if (!best || w.depth < best->depth) best = std::move(w);
    }
    return best;
}

std::optional<DrawnWidget> RealWindow::wait_for(const WidgetQuery& query, std::chrono::milliseconds limit,
                                                bool enabled) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (auto w = find(query); w && (!enabled || w->enabled)) return w;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(100ms);
    }
}

bool RealWindow::wait_gone(const WidgetQuery& query, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (find(query)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

std::optional<DrawnWidget> RealWindow::wait_in_sight(const WidgetQuery& query, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (auto w = find(query)) return w;
        if (auto w = scroll_into_view(query)) return w;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(100ms);
    }
}

std::optional<DrawnWidget> RealWindow::find_text(const std::string& part) const {
    for (auto& w : widgets())
        if (w.kind != "pointer" && (w.label.find(part) != std::string::npos || w.value.find(part) != std::string::npos))
            return w;
    return std::nullopt;
}

bool RealWindow::wait_for_text(const std::string& part, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!find_text(part)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

std::string RealWindow::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ScopedEnv env("DISPLAY", display_);
    return process::capture_output(argv).value_or("");
}

bool RealWindow::put_on_clipboard(const std::string& text) const {
    const auto file = std::filesystem::temp_directory_path() / ("korvane-clipboard-" + std::to_string(::getpid()));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    // xclip stays behind as the clipboard's owner until the display ends; its parent returns at once.
    auto xclip = process::spawn({.argv = {"xclip", "-selection", "clipboard", "-i", file.string()},
                                 .env = {{"DISPLAY", display_}},
                                 .quiet = true,
                                 .stdin_null = true});
    const bool given = xclip && process::wait_for(*xclip, 10s).value_or(-1) == 0;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return given;
}

void RealWindow::move_now(float x, float y) {
    const auto at_x = std::to_string(static_cast<int>(x)), at_y = std::to_string(static_cast<int>(y));
    // xdotool's --sync waits for the pointer to leave where it is: a move to that very place would
    // hold it until its time runs out.
    const auto where = xdotool({"getmouselocation", "--shell"});
    if (where.starts_with("X=" + at_x + "\n") && where.find("\nY=" + at_y + "\n") != std::string::npos)
        return;
    xdotool({"mousemove", "--sync", at_x, at_y});
}

void RealWindow::move_to(float x, float y) {
    const int at_x = static_cast<int>(x), at_y = static_cast<int>(y);
    move_now(x, y);
    // A frame saw the pointer arrive, as it would from a hand; outside the window none will.
    if (over_window(x, y)) wait_for_pointer([&](const Pointer& p) { return p.x == at_x && p.y == at_y; });
}

bool RealWindow::frames_drawn(int count) {
    const auto at = pointer();
    if (!at) return false;
    for (int i = 0; i < count; ++i) {
        // To the side and back again, staying inside the display.
        const int x = i % 2 == 0 ? (at->x > 0 ? at->x - 1 : at->x + 1) : at->x;
        move_now(static_cast<float>(x), static_cast<float>(at->y));
        if (!wait_for_pointer([&](const Pointer& p) { return p.x == x && p.y == at->y; })) return false;
    }
    return true;
}

void RealWindow::wheel(float x, float y, int notches) {
    move_to(x, y);
    for (int i = 0; i < std::abs(notches); ++i) xdotool({"click", notches > 0 ? "5" : "4"});
}

void RealWindow::click_at(float x, float y, int button) {
    move_to(x, y);
    press_and_release(x, y, button);
}

void RealWindow::press_and_release(float x, float y, int button) {
    const char held = static_cast<char>('0' + button);
    const bool watched = over_window(x, y);
    xdotool({"mousedown", std::to_string(button)});
    // A press and a release between two frames would be no click at all.
    if (watched) wait_for_pointer([&](const Pointer& p) { return p.held.find(held) != std::string::npos; });
    xdotool({"mouseup", std::to_string(button)});
    if (watched) wait_for_pointer([&](const Pointer& p) { return p.held.find(held) == std::string::npos; });
}

bool RealWindow::drag(const WidgetQuery& query, float dx, float dy, std::chrono::milliseconds limit) {
    const auto w = wait_for(query, limit);
    if (!w) {
        last_error_ = "no " + query_text(query) + " to drag; drawn:\n" + describe_widgets(widgets());
        return false;
    }
    const float x = (w->min_x + w->max_x) / 2, y = (w->min_y + w->max_y) / 2;
    move_to(x, y);
    xdotool({"mousedown", "1"});
    if (!wait_for_pointer([](const Pointer& p) { return p.held.find('1') != std::string::npos; })) {
        xdotool({"mouseup", "1"});
        last_error_ = "no frame saw the button held over " + query_text(query);
        return false;
    }
    // In steps, as a hand moves: a widget that follows the pointer sees each one.
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step) move_to(x + dx * step / steps, y + dy * step / steps);
    xdotool({"mouseup", "1"});
    wait_for_pointer([](const Pointer& p) { return p.held.find('1') == std::string::npos; });
    return true;
}

namespace {

std::optional<DrawnWidget> first_hidden(const std::vector<DrawnWidget>& drawn, const WidgetQuery& query) {
    for (const auto& w : drawn)
        if (w.has_box() && !w.visible && answers(w, query)) return w;
    return std::nullopt;
}

// The shown widgets of `hidden`'s window, the nearest to it first: where the wheel may scroll it.
std::vector<DrawnWidget> wheel_places(const std::vector<DrawnWidget>& drawn, const DrawnWidget& hidden) {
    std::vector<DrawnWidget> places;
    for (const auto& w : drawn)
        if (w.visible && w.has_box() && w.window == hidden.window && w.kind != "area" && w.kind != "pointer" &&
            w.kind != "window")
            places.push_back(w);
    const float at = (hidden.min_y + hidden.max_y) / 2;
    std::stable_sort(places.begin(), places.end(), [&](const DrawnWidget& a, const DrawnWidget& b) {
        return std::abs((a.min_y + a.max_y) / 2 - at) < std::abs((b.min_y + b.max_y) / 2 - at);
    });
    return places;
}

}  // namespace

std::optional<DrawnWidget> RealWindow::scroll_into_view(const WidgetQuery& query) {
    // Drawn but scrolled out of its window: the wheel over that window, as an operator would. The
    // wheel scrolls what is under the pointer, and a window's page may scroll in an area of its own,
    // so the shown widgets nearest the hidden one are tried in turn until one's wheel moves it.
    constexpr std::size_t places_to_try = 8;
    std::size_t tried = 0;
    std::optional<DrawnWidget> moving;  // a place where the wheel moved it
    for (int turn = 0; turn < 40; ++turn) {
        if (auto shown = find(query)) return shown;
        const auto drawn = widgets();
        const auto hidden = first_hidden(drawn, query);
        if (!hidden) return std::nullopt;
        DrawnWidget place;
        if (moving) {
            place = *moving;
        } else {
            const auto places = wheel_places(drawn, *hidden);
            if (tried >= places.size() || tried >= places_to_try) return std::nullopt;
            place = places[tried++];
        }
        move_to((place.min_x + place.max_x) / 2, (place.min_y + place.max_y) / 2);
        xdotool({"click", hidden->min_y > place.max_y ? "5" : "4"});
        std::this_thread::sleep_for(150ms);
        const auto after = first_hidden(widgets(), query);
        if (after && after->min_y == hidden->min_y) moving.reset();
        else moving = place;
    }
    return find(query);
}

namespace {

// The window in front of `widget`'s own that takes the pointer at (x, y), if one does: a click there
// would land in it.
std::optional<std::string> covering_window(const std::vector<DrawnWidget>& drawn, const DrawnWidget& widget, float x,
                                           float y) {
    for (const auto& area : drawn)
        if (area.kind == "area" && area.depth < widget.depth && area.window != widget.window && x >= area.min_x &&
            x < area.max_x && y >= area.min_y && y < area.max_y)
            return area.window;
    return std::nullopt;
}

// Where `widget` is pressed: the centre of the part of it its window shows. A widget that the
// window's edge cuts in half has its centre outside the window, where a press reaches whatever
// lies beyond.
std::pair<float, float> press_point(const std::vector<DrawnWidget>& drawn, const DrawnWidget& widget) {
    float min_x = widget.min_x, min_y = widget.min_y, max_x = widget.max_x, max_y = widget.max_y;
    for (const auto& area : drawn)
        if (area.kind == "area" && area.window == widget.window) {
            min_x = std::max(min_x, area.min_x), min_y = std::max(min_y, area.min_y);
            max_x = std::min(max_x, area.max_x), max_y = std::min(max_y, area.max_y);
            break;
        }
    if (max_x <= min_x || max_y <= min_y) return {(widget.min_x + widget.max_x) / 2, (widget.min_y + widget.max_y) / 2};
    return {(min_x + max_x) / 2, (min_y + max_y) / 2};
}

}  // namespace

bool RealWindow::click(const WidgetQuery& query, int button, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::optional<std::string> covered_by;
    while (true) {
        auto w = find(query);
        if (!w) w = scroll_into_view(query);
        if (w && w->enabled) {
            // Where it stays put: a list still scrolling or a window still sizing itself moves it.
            std::this_thread::sleep_for(200ms);
            const auto drawn = widgets();
            const auto again = find(query);
            const bool still = again && again->min_x == w->min_x && again->min_y == w->min_y &&
                               again->max_x == w->max_x && again->max_y == w->max_y;
            const auto [x, y] = press_point(drawn, *w);
            covered_by = still ? covering_window(drawn, *again, x, y) : std::nullopt;
            if (still && !covered_by) {
                // Pressed only where the frame that saw the pointer arrive still has the widget:
                // a slow frame may have moved it on (a list that grew, a panel that opened).
                move_to(x, y);
                const auto under = find(query);
                if (under && under->enabled && under->min_x <= x && x <= under->max_x && under->min_y <= y &&
                    y <= under->max_y) {
                    press_and_release(x, y, button);
                    return true;
                }
            }
        }
        if (std::chrono::steady_clock::now() >= until) {
            if (covered_by)
                last_error_ = query_text(query) + " is covered by the window \"" + *covered_by + "\"";
            else
                last_error_ = (w ? "only a disabled " : "no ") + query_text(query) + " to click; drawn:\n" +
                              describe_widgets(widgets());
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
}

void RealWindow::type(const std::string& text) { xdotool({"type", "--delay", "40", text}); }

void RealWindow::key(const std::string& keys) { xdotool({"key", "--delay", "60", keys}); }

void RealWindow::type_fast(const std::string& text) { xdotool({"type", "--delay", "0", text}); }

bool RealWindow::paste(const std::string& text) {
    if (!put_on_clipboard(text)) {
        last_error_ = "couldn't put the text on the clipboard (xclip)";
        return false;
    }
    key("ctrl+v");
    return true;
}

void RealWindow::tap(int button) { xdotool({"click", std::to_string(button)}); }

bool RealWindow::window_viewable(const std::string& window) const {
    ScopedEnv env("DISPLAY", display_);
    // One window asked about by its id: no walk of the tree, which a window going meanwhile ends
    // with an X error. A window that has gone is an error too, and prints no map state.
    const auto info = process::capture_output({"xwininfo", "-id", window}).value_or("");
    return info.find("Map State: IsViewable") != std::string::npos;
}

bool RealWindow::answer_file_chooser(const std::string& title, const std::filesystem::path& file,
                                     std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // xdotool's search walks every window and dies of an X error when one goes during the walk
    // (printing nothing): an empty answer is only "not found yet".
    auto chooser = [&] {
        const auto found = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        return found.substr(0, found.find('\n'));
    };
    std::string window;
    while ((window = chooser()).empty()) {
        if (std::chrono::steady_clock::now() >= until) {
            last_error_ = "no file chooser \"" + title + "\" came up";
            return false;
        }
        std::this_thread::sleep_for(200ms);
    }
    // The location is pasted whole: keys typed one by one race the chooser's completion of a big
    // folder and get lost on a loaded machine. A file under the home is given from "~/", as
    // completing "/tmp/" on a machine whose /tmp holds hundreds of entries can stall the chooser.
    std::string location = file.string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        const auto relative = file.lexically_relative(home);
        if (!relative.empty() && !relative.string().starts_with("..")) location = "~/" + relative.string();
    }
    if (!put_on_clipboard(location)) {
        last_error_ = "couldn't put the file's path on the clipboard (xclip)";
        return false;
    }
    // A chooser still drawing its list may drop the paste, so it is pasted again until the
    // chooser's own window has gone; keys are sent only while it is there, or they would reach
    // the window behind it. A loaded machine's chooser takes a while to close.
    while (window_viewable(window)) {
        if (std::chrono::steady_clock::now() >= until) {
            last_error_ = "the file chooser \"" + title + "\" did not take " + file.string();
            return false;
        }
        xdotool({"windowfocus", "--sync", window});
        std::this_thread::sleep_for(500ms);
        if (!window_viewable(window)) break;
        xdotool({"key", "--clearmodifiers", "ctrl+l"});
        std::this_thread::sleep_for(300ms);
        xdotool({"key", "ctrl+a"});
        xdotool({"key", "ctrl+v"});
        std::this_thread::sleep_for(300ms);
        xdotool({"key", "Return"});
        for (int i = 0; i < 100 && window_viewable(window); ++i) std::this_thread::sleep_for(100ms);
    }
    return true;
}

bool RealWindow::screenshot(const std::filesystem::path& png) const {
    ScopedEnv env("DISPLAY", display_);
    (void)process::capture_output({"import", "-window", "root", png.string()});
    return std::filesystem::exists(png);
}

}  // namespace test_support

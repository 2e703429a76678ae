// The guest road: an operator makes and saves a show, starts its guest room from Show › Guests,
// invites a guest and sends them the QR code the window shows, then quits and reopens the show
// and finds the same room. Debian's OBS has no browser source, so the room's two director pages
// run in Korvane's page host (Chromium) against a stand-in guest service on 127.0.0.1, named by
// the setting guest_service_origin. Nothing on the way says the pages can't run. Korvane's real
// window under Xvfb, its own OBS, a real keyring, the real pointer and keys.
#include "road/road_steps.h"

#include "process/child_process.h"
#include "settings/app_settings.h"
#include "support/eventually.h"
#include "support/fake_guest_service.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace road;
using test_support::eventually;

namespace {

const std::string guest_show_name = "Guest Road";

// What the window or the log would say if the guest room's pages were refused.
const std::vector<std::string> refusals = {
    "this OBS has no browser source", "no browser source at all", "pages can't be made",
    "Couldn't start the guest room page", "Couldn't make the green room", "not loaded",
    "browser plugin", "no director for this API key", "isn't answering"};

// The refusals drawn in the window now or written in the log so far, one a line.
std::string refusals_seen(Road& road) {
    std::string seen;
    for (const auto& widget : road.window().widgets())
        for (const auto& refusal : refusals)
            if (widget.kind != "pointer" && widget.label.find(refusal) != std::string::npos)
                seen += "drawn in " + widget.window + ": " + widget.label + "\n";
    std::istringstream log(road.log());
    for (std::string line; std::getline(log, line);)
        for (const auto& refusal : refusals)
            if (line.find(refusal) != std::string::npos) seen += "logged: " + line + "\n";
    return seen;
}

#define NO_REFUSAL(road, step)                                                                        \
    do {                                                                                          \
        const std::string said = refusals_seen(road);                                              \
        ROAD_STEP(road, std::string(step) + ": nothing refused", said.empty(), said);              \
    } while (0)

std::string setting(Road& road, const char* key) {
    const auto s = road.settings();
    return s.is_object() && s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : std::string();
}

// The code the window's QR code reads as, from a screenshot cut to the window titled `title`.
std::string qr_in_window(Road& road, const std::string& title) {
    std::optional<test_support::DrawnWidget> area;
    for (const auto& widget : road.window().widgets())
        if (widget.kind == "area" && widget.window == title) area = widget;
    if (!area || !area->has_box()) return "(no window " + title + " drawn)";
    // The pointer rests on the window's title, where no hover text covers the code.
    road.window().move_to(area->min_x + 8, area->min_y + 6);
    // Kept beside the test program, to look at when the code doesn't read.
    const fs::path screen = road.home() / "invite-screen.png", cut = test_support::built_program("road-qr-window.png");
    if (!road.window().screenshot(screen)) return {};
    const auto crop = fmt::format("{:.0f}x{:.0f}+{:.0f}+{:.0f}", area->max_x - area->min_x, area->max_y - area->min_y,
                                  area->min_x, area->min_y);
    if (!process::capture_output({"convert", screen.string(), "-crop", crop, "+repage", cut.string()})) return {};
    auto read = process::capture_output({"zbarimg", "--raw", "-q", cut.string()});
    if (!read) return "(no code read in " + crop + ")";
    std::string code = *read;
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
    return code;
}

// Show › Guests, its Guests section.
void guests_tab(Road& road) {
    auto& w = road.window();
    if (w.find(item("close window", "Preflight Checklist"))) w.click(item("close window", "Preflight Checklist"));
    ROAD_STEP(road, "guests tab", w.click(item("📹 Guests", "picture_editors")), w.last_error());
    ROAD_STEP(road, "guests section", w.click(of_kind("Guests", "selectable", "picture_editors")), w.last_error());
}

// Both director pages of the settings' room run in the page host's browser and check in with the
// guest service, and the window shows the room as running. `pages`: the pages' rooms by their
// API keys.
void room_runs(Road& road, test_support::FakeGuestService& service, std::map<std::string, std::string>& pages) {
    auto& w = road.window();
    std::string room;
    auto both_in = [&] {
        room = setting(road, "vdo_ninja_room");
        pages = service.shown_pages();
        std::set<std::string> rooms;
        for (const auto& [key, directs] : pages) rooms.insert(directs);
        return !room.empty() && pages.size() == 2 && rooms == std::set<std::string>{room, room + "_waiting"};
    };
    ROAD_STEP(road, "both pages check in", eventually(both_in, 60s),
              fmt::format("the room is \"{}\"; the service shows the pages {}; the log:\n{}", room,
                          nlohmann::json(pages).dump(), road.log().substr(0, 6000)));
    for (const auto& [key, agent] : service.page_browsers())
        ROAD_STEP(road, "the page's browser", agent.find("Chrome/") != std::string::npos, key + " checked in from " + agent);
    ROAD_STEP(road, "in the page host", page_browsers(road) >= 2,
              fmt::format("{} browser(s) of the page host run", page_browsers(road)));
    ROAD_STEP(road, "the room runs", w.wait_for(of_kind("➕ Invite", "button"), 60s, false).has_value(),
              "the Guests tab never showed the room running");
}

// Polls `check` for the whole of `span`: false at the first poll where it fails.
template <class Check>
bool throughout(Check check, std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
        if (!check()) return false;
        std::this_thread::sleep_for(200ms);
    }
    return check();
}

// The button the page row draws right of the page's name ("Director", "Waiting Room").
std::optional<test_support::DrawnWidget> page_button(Road& road, const std::string& page) {
    std::optional<test_support::DrawnWidget> name, nearest;
    const auto widgets = road.window().widgets();
    for (const auto& widget : widgets)
        if (widget.kind != "button" && widget.label == page && widget.window == "picture_editors" && widget.has_box())
            name = widget;
    if (!name) return std::nullopt;
    for (const auto& widget : widgets) {
        if (widget.kind != "button" || widget.window != "picture_editors" || !widget.has_box()) continue;
        const float mid = (widget.min_y + widget.max_y) / 2;
        if (mid < name->min_y || mid > name->max_y || widget.min_x < name->max_x) continue;
        if (!nearest || widget.min_x < nearest->min_x) nearest = widget;
    }
    return nearest;
}

bool page_button_says(Road& road, const std::string& page, const std::string& label) {
    const auto button = page_button(road, page);
    return button && button->label == label;
}

// The browser Korvane started for the page's window (its main process), by its profile folder.
// Chromium rewrites its title once started: its arguments then read as one, joined by spaces.
std::vector<pid_t> window_browser_pids(Road& road, const std::string& folder) {
    const std::string profile = "--user-data-dir=" + (road.home() / ".local/share/korvane/director-browser" / folder).string();
    std::vector<pid_t> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string line = text.str();
        std::replace(line.begin(), line.end(), '\0', ' ');
        std::vector<std::string> args;
        std::istringstream words(line);
        for (std::string arg; words >> arg;) args.push_back(arg);
        const bool main_process = std::none_of(args.begin(), args.end(), [](const std::string& a) { return a.starts_with("--type="); });
        if (main_process && std::find(args.begin(), args.end(), profile) != args.end())
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

int window_browsers(Road& road, const std::string& folder) { return static_cast<int>(window_browser_pids(road, folder).size()); }

// What the window or the log said about another copy of a page.
std::string other_copy_said(Road& road) {
    const std::string words = "Another copy of the";
    std::string said;
    if (const auto drawn = road.window().find_text(words)) said += "drawn: " + drawn->label + "\n";
    std::istringstream log(road.log());
    for (std::string line; std::getline(log, line);)
        if (line.find(words) != std::string::npos) said += "logged: " + line + "\n";
    return said;
}

// "Open" beside the page: its own window comes up and stays, in the hidden copy's place; "Hide"
// runs it hidden in the page host again.
void open_and_hide(Road& road, test_support::FakeGuestService& service, const std::string& page, const std::string& folder) {
    auto& w = road.window();
    const auto open = page_button(road, page);
    ROAD_STEP(road, page + ": its Open button", open && open->label == "Open" && open->enabled,
              open ? "beside " + page + " is \"" + open->label + "\"" : "no button beside " + page);
    w.click_at((open->min_x + open->max_x) / 2, (open->min_y + open->max_y) / 2);
    ROAD_STEP(road, page + ": its window", eventually([&] { return window_browsers(road, folder) == 1; }, 30s),
              "no browser runs with the page's profile; the log:\n" + road.log().substr(0, 8000));
    ROAD_STEP(road, page + ": Hide offered", eventually([&] { return page_button_says(road, page, "Hide"); }, 10s),
              "the button beside " + page + " never said Hide");
    ROAD_STEP(road, page + ": its window checks in", eventually([&] { return service.shown_pages().size() == 2; }, 30s),
              "the service shows " + nlohmann::json(service.shown_pages()).dump() + "; the log:\n" + road.log());
    // The window keeps the page, in the room's one seat for it: the hidden copy stays away.
    std::string why;
    const bool kept = throughout([&] {
        if (const auto pids = window_browser_pids(road, folder); pids.size() != 1)
            why = fmt::format("{} browser(s) run with the window's profile: {}", pids.size(), fmt::join(pids, ", "));
        else if (!page_button_says(road, page, "Hide")) why = "the button beside " + page + " no longer says Hide";
        else if (page_browsers(road) != 1) why = fmt::format("{} browser(s) of the page host run", page_browsers(road));
        else if (!(why = other_copy_said(road)).empty()) why = "said of another copy: " + why;
        else if (service.shown_pages().size() != 2) why = "the service shows " + nlohmann::json(service.shown_pages()).dump();
        return why.empty();
    }, 28s);
    ROAD_STEP(road, page + ": the window stays", kept, why + "; the log:\n" + road.log());
    // With no window manager, the page's window lies over Korvane's: moved aside, as the operator
    // would drag it, and the panel looked at with the window open.
    const auto browsers = window_browser_pids(road, folder);
    ROAD_STEP(road, page + ": its window moved aside",
              browsers.size() == 1 && process::capture_output({"env", "DISPLAY=" + w.display(), "xdotool", "search", "--all", "--onlyvisible",
                                                              "--pid", std::to_string(browsers.front()), "--name", "",
                                                              "windowmove", "%@", "1300", "0"}),
              "xdotool couldn't move the page's window");
    w.screenshot(test_support::built_program("road-" + folder + "-window.png"));
    const auto hide = page_button(road, page);
    w.click_at((hide->min_x + hide->max_x) / 2, (hide->min_y + hide->max_y) / 2);
    ROAD_STEP(road, page + ": its window closed", eventually([&] { return window_browsers(road, folder) == 0; }, 20s),
              "the page's window still runs after Hide");
    ROAD_STEP(road, page + ": Open again", eventually([&] { return page_button_says(road, page, "Open"); }, 20s),
              "the button beside " + page + " never said Open again");
    ROAD_STEP(road, page + ": hidden again", eventually([&] { return page_browsers(road) == 2 && service.shown_pages().size() == 2; }, 60s),
              fmt::format("{} browser(s) of the page host run, the service shows {}", page_browsers(road),
                          nlohmann::json(service.shown_pages()).dump()));
    ROAD_STEP(road, page + ": no other copy", other_copy_said(road).empty(), other_copy_said(road));
}

}  // namespace

TEST(OperatorsRoad, StartsAGuestRoomInvitesAGuestAndKeepsTheRoom) {
    test_support::FakeGuestService service;
    service.serve_director_pages();
    Road road;
    // The guest service is the stand-in: set where the operator's machine keeps it, in settings.json.
    auto first = settings::AppSettings::record_default();
    first.guest_service_origin = service.site();
    fs::create_directories(road.home() / ".local/share/korvane");
    std::ofstream(road.home() / ".local/share/korvane/settings.json") << settings::write_app_settings(first);
    road.start();
    auto& w = road.window();
    connect(road);
    if (HasFatalFailure()) return;

    // A show, saved under its name.
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
    save_show_as(road, guest_show_name);
    if (HasFatalFailure()) return;
    NO_REFUSAL(road, "the show");

    // Show › Guests › Start guest room.
    show_mode(road);
    if (HasFatalFailure()) return;
    guests_tab(road);
    NO_REFUSAL(road, "the guests tab");
    ROAD_STEP(road, "start the room", w.click(of_kind("▶ Start guest room", "button", "picture_editors")), w.last_error());
    std::map<std::string, std::string> pages;
    room_runs(road, service, pages);
    if (HasFatalFailure()) return;
    const std::string room = setting(road, "vdo_ninja_room");
    NO_REFUSAL(road, "the room started");

    // ➕ Invite for Ann: her window, and the link its QR code reads as.
    ROAD_STEP(road, "the guest's name", w.click(of_kind("Invite a guest by name", "field", "picture_editors")), w.last_error());
    w.type("Ann");
    ROAD_STEP(road, "Ann typed", eventually([&] {
                  const auto field = w.find(of_kind("Invite a guest by name", "field", "picture_editors"));
                  return field && field->value == "Ann";
              }, 10s),
              "the name field does not hold Ann");
    ROAD_STEP(road, "invite", w.click(of_kind("➕ Invite", "button", "picture_editors")), w.last_error());
    ROAD_STEP(road, "Ann's window", w.wait_for(item("close window", "Invite: Ann"), 20s).has_value(),
              "no window Invite: Ann");
    std::string stream_id;
    for (const auto& guest : road.settings().value("vdo_ninja_guests", nlohmann::json::array()))
        if (guest.value("label", "") == "Ann") stream_id = guest.value("stream_id", "");
    ROAD_STEP(road, "Ann listed", !stream_id.empty(), "the settings list no guest Ann");
    const std::string ann_link = service.site() + "/?room=" + room + "&push=" + stream_id + "&label=Ann&roombitrate=0";
    std::string read;
    ROAD_STEP(road, "Ann's QR code", eventually([&] { return (read = qr_in_window(road, "Invite: Ann")).starts_with(ann_link); }, 20s),
              "the QR code reads \"" + read + "\", not Ann's link " + ann_link);
    ROAD_STEP(road, "close Ann's window", w.click(item("close window", "Invite: Ann")), w.last_error());
    // The room's public join link, to find again after reopening.
    ROAD_STEP(road, "public join QR", w.click(of_kind("▦ Public join QR", "button", "picture_editors")), w.last_error());
    std::string join_link;
    ROAD_STEP(road, "the join code", eventually([&] {
                  return (join_link = qr_in_window(road, "Public join QR")).starts_with(service.site() + "/?room=" + room + "_waiting");
              }, 20s),
              "the public QR code reads \"" + join_link + "\"");
    ROAD_STEP(road, "close the join window", w.click(item("close window", "Public join QR")), w.last_error());
    NO_REFUSAL(road, "the invite");

    // Saved, quit, and the show reopened: the same room, its pages checking in again.
    ROAD_STEP(road, "save", file_menu(road, "💾 Save Show"), w.last_error());
    // The room is open: closing says it disconnects it, and the operator goes on.
    w.key("ctrl+q");
    ROAD_STEP(road, "close dialog", w.wait_for(item("Disconnect and close", "Close Korvane?"), 20s).has_value(),
              "Ctrl+Q with the room open brought no close dialog");
    ROAD_STEP(road, "disconnect and close", w.click(item("Disconnect and close", "Close Korvane?")), w.last_error());
    ROAD_STEP(road, "quit", road.ended_within(60s), "Korvane did not end");
    ROAD_STEP(road, "the pages end with Korvane", eventually([&] { return page_browsers(road) == 0; }, 20s),
              fmt::format("{} browser(s) of the page host outlived Korvane", page_browsers(road)));
    road.stop();
    road.start();
    connect(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "open the saved show", open_saved_show(road, guest_show_name), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "the same room", setting(road, "vdo_ninja_room") == room,
              "the reopened show's room is " + setting(road, "vdo_ninja_room") + ", not " + room);
    show_mode(road);
    if (HasFatalFailure()) return;
    guests_tab(road);
    // A room that doesn't start again by itself is started as before.
    if (w.find(of_kind("▶ Start guest room", "button", "picture_editors")))
        ROAD_STEP(road, "start the room again", w.click(of_kind("▶ Start guest room", "button", "picture_editors")),
                  w.last_error());
    std::map<std::string, std::string> pages_again;
    room_runs(road, service, pages_again);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "the same pages", pages_again == pages,
              "the room's pages are " + nlohmann::json(pages_again).dump() + ", not " + nlohmann::json(pages).dump());
    ROAD_STEP(road, "public join QR again", w.click(of_kind("▦ Public join QR", "button", "picture_editors")), w.last_error());
    std::string join_again;
    ROAD_STEP(road, "the same join code", eventually([&] { return (join_again = qr_in_window(road, "Public join QR")) == join_link; }, 20s),
              "the public QR code reads \"" + join_again + "\", not \"" + join_link + "\"");
    NO_REFUSAL(road, "the reopened room");
}

// Each director page of a running room in a window of its own, then hidden again.
TEST(OperatorsRoad, OpensEachDirectorPageInAWindowOfItsOwnAndHidesItAgain) {
    test_support::FakeGuestService service;
    service.serve_director_pages();
    Road road;
    auto first = settings::AppSettings::record_default();
    first.guest_service_origin = service.site();
    fs::create_directories(road.home() / ".local/share/korvane");
    std::ofstream(road.home() / ".local/share/korvane/settings.json") << settings::write_app_settings(first);
    road.start();
    auto& w = road.window();
    connect(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
    show_mode(road);
    if (HasFatalFailure()) return;
    guests_tab(road);
    ROAD_STEP(road, "start the room", w.click(of_kind("▶ Start guest room", "button", "picture_editors")), w.last_error());
    std::map<std::string, std::string> pages;
    room_runs(road, service, pages);
    if (HasFatalFailure()) return;
    open_and_hide(road, service, "Director", "director");
    if (HasFatalFailure()) return;
    open_and_hide(road, service, "Waiting Room", "waiting");
}

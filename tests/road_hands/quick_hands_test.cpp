// The quick operator's road: presses, ticks and typing that come faster than the frames, on a
// machine too busy to draw between them, and the notices and dialogs an operator puts away.
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/media_fixtures.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>

using namespace road;
using test_support::eventually;

namespace {

// Korvane held still, as a machine too busy to draw would, while `act` runs; then let go.
template <class Act>
void between_two_frames(Road& road, Act act) {
    const auto pid = road.korvane_pid();
    ASSERT_TRUE(pid);
    ::kill(*pid, SIGSTOP);
    act();
    ::kill(*pid, SIGCONT);
}

std::pair<float, float> centre(const test_support::DrawnWidget& w) {
    return {(w.min_x + w.max_x) / 2, (w.min_y + w.max_y) / 2};
}

}  // namespace

TEST(QuickHands, APressBetweenTwoFramesConnects) {
    Road road;
    road.start();
    auto& w = road.window();
    const auto connect_button = w.wait_for(of_kind("Connect to OBS", "button"), 60s);
    ROAD_STEP(road, "the connect button", connect_button.has_value(), "no enabled Connect to OBS button");
    const auto [x, y] = centre(*connect_button);
    w.move_to(x, y);
    ASSERT_NO_FATAL_FAILURE(between_two_frames(road, [&] { w.tap(); }));
    ROAD_STEP(road, "connected by one press", w.wait_for_text("OBS Connected", 120s),
              "one quick press of Connect to OBS did not connect");
}

// Pressed and let go on the button, then the pointer moved on, all before the busy window draws
// again: the press counts where it was made.
TEST(QuickHands, APressThenAMoveBeforeTheNextFrameConnects) {
    Road road;
    road.start();
    auto& w = road.window();
    const auto connect_button = w.wait_for(of_kind("Connect to OBS", "button"), 60s);
    ROAD_STEP(road, "the connect button", connect_button.has_value(), "no enabled Connect to OBS button");
    const auto [x, y] = centre(*connect_button);
    w.move_to(x, y);
    ASSERT_NO_FATAL_FAILURE(between_two_frames(road, [&] {
        w.tap();
        w.move_now(x + 300, y - 200);
    }));
    ROAD_STEP(road, "connected by one press", w.wait_for_text("OBS Connected", 120s),
              "a press followed by a move before the next frame did not connect");
}

// The new show's card goes with Escape, and with its close button, and the show stays.
TEST(QuickHands, TheShowCreatedCardGoes) {
    Road road;
    road.start();
    auto& w = road.window();
    connect(road);
    const auto card = item("🔨 Build the rundown", "✓ Show created");
    auto create = [&](const std::string& name) {
        ROAD_STEP(road, "the show's name", w.click(of_kind("Name", "field")), w.last_error());
        w.type_fast(name);
        ROAD_STEP(road, "create " + name, w.click(item("Create show")), w.last_error());
        ROAD_STEP(road, "the card for " + name, w.wait_for(card, 20s).has_value(), "no ✓ Show created card");
    };
    ROAD_STEP(road, "create a show", w.click(item("Create a show", "Start")), w.last_error());
    ASSERT_NO_FATAL_FAILURE(create("Card One"));
    put_away_preflight(road);
    w.key("Escape");
    ROAD_STEP(road, "escape puts the card away", w.wait_gone(card, 10s), "the card stayed after Escape");

    ROAD_STEP(road, "another new show", file_menu(road, "🆕 New Show…"), w.last_error());
    ASSERT_NO_FATAL_FAILURE(create("Card Two"));
    ROAD_STEP(road, "its close button", w.click(item("close window", "✓ Show created")), w.last_error());
    ROAD_STEP(road, "the close button puts the card away", w.wait_gone(card, 10s), "the card stayed after its close button");
    ROAD_STEP(road, "the show stays", road.open_show_file() && road.open_show_file()->stem() == "Card Two",
              "the open show is not Card Two");
}

// Four pictures ticked one after another at the places the list showed them first: nothing moves
// under the pointer, so the slide show holds those four. Then a colour typed as hex, "#" and all,
// after Ctrl+A, Home and End, reaches OBS.
TEST(QuickHands, TicksAndTypingAtFullSpeed) {
    Road road;
    ASSERT_NO_FATAL_FAILURE(kind_in_main(road, "Slide show"));
    auto& w = road.window();
    fs::create_directories(library_folder(road));
    for (int n = 1; n <= 6; ++n)
        library_test::make_picture(library_folder(road) / ("slide " + std::to_string(n) + ".png"), 320 + 40 * n, 180);
    ASSERT_NO_FATAL_FAILURE(rescan_library(road));
    ROAD_STEP(road, "the pictures listed", w.wait_for(of_kind("tick:slide 6", "checkbox", "picture_editors"), 20s).has_value(),
              "the Library does not list the pictures");
    std::vector<std::pair<float, float>> ticks;
    for (int n = 1; n <= 4; ++n) {
        const auto box = w.find(of_kind("tick:slide " + std::to_string(n), "checkbox", "picture_editors"));
        ROAD_STEP(road, "tick " + std::to_string(n), box.has_value(), "no tick for slide " + std::to_string(n));
        ticks.push_back(centre(*box));
    }
    for (const auto& [x, y] : ticks) w.click_at(x, y);
    std::string ticked;
    ROAD_STEP(road, "the four ticked", eventually([&] {
                  ticked.clear();
                  for (int n = 1; n <= 6; ++n) {
                      const auto box = w.find(of_kind("tick:slide " + std::to_string(n), "checkbox", "picture_editors"));
                      if (box && box->selected) ticked += " " + std::to_string(n);
                  }
                  return ticked == " 1 2 3 4";
              }, 10s),
              "the ticked slides are" + ticked + ", not 1 2 3 4");
    ROAD_STEP(road, "add the ticked", w.click(item("✚ Add 4 ticked to the slideshow", "picture_editors")), w.last_error());
    ROAD_STEP(road, "four slides", w.wait_for_text("4 slides now", 10s), "no word of four slides");
    ROAD_STEP(road, "the slide show's Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "create the slide show", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());

    // A solid colour, its hex typed over what the field held.
    ROAD_STEP(road, "add a colour", add_part(road, "Image or color"), w.last_error());
    ROAD_STEP(road, "solid color", w.click(item("Solid color", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the colour's picker", w.click(of_kind("draft_solid_color", "color", "picture_editors")), w.last_error());
    const auto hex = of_kind("Hex", "field", "Popup");
    ROAD_STEP(road, "the hex field", w.click(hex), w.last_error());
    w.key("ctrl+a");
    w.type_fast("00c040");
    w.key("Home");
    w.type_fast("#");
    w.key("End");
    w.type_fast(" ");
    auto held = [&] {
        const auto field = w.find(hex);
        return field ? field->value : std::string("(no field)");
    };
    ROAD_STEP(road, "the hex typed", eventually([&] { return held() == "#00c040 "; }, 10s),
              "the hex field holds \"" + held() + "\", not \"#00c040 \"");
    // Return ends the typing (Escape in a field takes the typing back), then Escape puts the picker away.
    w.key("Return");
    w.key("Escape");
    ROAD_STEP(road, "create the colour", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    constexpr std::uint32_t green = 0xFF40C000;  // OBS's ABGR
    ROAD_STEP(road, "the colour in OBS", eventually([&] {
                  for (auto& input : all_inputs(road))
                      if (const auto& c = input["settings"]["color"]; c.is_number() && c.get<std::uint64_t>() == green)
                          return true;
                  return false;
              }, 60s),
              "no input of OBS has the typed colour; its inputs:" + described_inputs(road));
}

// Help › Report a Problem… opens Settings on 🩺 Diagnostics; the report saved there is shown in
// its folder, and the tab names it, shortened to "~/…" while the privacy setting is on.
TEST(QuickHands, TheDiagnosticsTabNamesTheReportItSaved) {
    Road road;
    const auto desktop = road.home() / "desktop-bin";
    fs::create_directories(desktop);
    std::ofstream(desktop / "gdbus") << "#!/bin/sh\nexit 1\n";
    std::ofstream(desktop / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (desktop / "revealed").string()
                                        << "'\n";
    for (const char* tool : {"gdbus", "xdg-open"}) fs::permissions(desktop / tool, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    road.set_env("PATH", desktop.string() + ":" + (path ? path : ""));
    road.start();
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "the Help menu", w.click(item("Help", "top")), w.last_error());
    ROAD_STEP(road, "report a problem", w.click(item("📤 Report a Problem…", "Popup")), w.last_error());
    ROAD_STEP(road, "where the report goes", w.wait_for_text("Writes a fresh report into the logs folder", 20s),
              "the Diagnostics tab does not say where the report goes");
    // The App under test runs from its build folder, and the summary says it isn't installed.
    ROAD_STEP(road, "run from the build folder", w.wait_for_text("exe: run from its build folder (not installed)", 20s),
              "the summary does not say Korvane runs from its build folder");
    ROAD_STEP(road, "save the report", w.click(item("📂 Save Report & Open Logs Folder", "Settings")), w.last_error());
    ROAD_STEP(road, "the report named", w.wait_for_text("Latest report: ~/logs/diagnostic-report-", 20s),
              "the tab does not name the saved report");
    ROAD_STEP(road, "the logs folder shown", eventually([&] {
                  return test_support::read_file(desktop / "revealed") == (road.home() / "logs").string() + "\n";
              }, 20s),
              "the logs folder was not shown");
    ROAD_STEP(road, "save still in view", eventually([&] {
                  const auto save = w.find(of_kind("Save", "button", "Settings"));
                  return save && save->visible;
              }, 10s),
              "the window's Save button went out of view under the longer tab");
    // Left beside the test program, to look at.
    w.screenshot(test_support::built_program("road-diagnostics-tab.png"));
}

// Under the privacy setting a path field shows the home folder as "~"; clicked into, it shows the
// whole path to edit, and "~" again once the keyboard has left it.
TEST(QuickHands, APathFieldShowsItsWholePathWhileEdited) {
    Road road;
    road.start();
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "open Settings", file_menu(road, "⚙ Settings…"), w.last_error());
    const auto field = of_kind("media-folder-path", "field", "Settings");
    const auto shown = w.wait_for(field, 20s);
    ROAD_STEP(road, "the media folder field", shown.has_value(), "Settings has no media folder field");
    ROAD_STEP(road, "shortened", shown->value.starts_with("~/"), "the field shows \"" + shown->value + "\"");
    const std::string whole = road.home().string() + shown->value.substr(1);
    auto shows = [&](const std::string& text) {
        return eventually([&] {
            const auto now = w.find(field);
            return now && now->value == text;
        }, 10s);
    };
    ROAD_STEP(road, "click into it", w.click(field), w.last_error());
    ROAD_STEP(road, "the whole path", shows(whole), "clicked into, the field does not show " + whole);
    // Left beside the test program, to look at.
    w.screenshot(test_support::built_program("road-path-field.png"));
    w.key("Escape");
    ROAD_STEP(road, "shortened again", shows(shown->value), "left, the field does not show " + shown->value);
}

// In a narrow window Preflight stands left of the side panel: its close box is never under it.
TEST(QuickHands, PreflightsCloseBoxInANarrowWindow) {
    Road road;
    road.set_env("KORVANE_WINDOW_SIZE", "1024x760");
    road.start();
    auto& w = road.window();
    ROAD_STEP(road, "connect", w.click(item("Connect to OBS")), w.last_error());
    ROAD_STEP(road, "connected", w.wait_for_text("OBS Connected", 120s), "the status bar never said OBS Connected");
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    if (!preflight_came_up(road)) {
        ROAD_STEP(road, "the Monitors menu", w.click(item("Monitors", "top")), w.last_error());
        ROAD_STEP(road, "Preflight from the menu", w.click(item("🩺 Preflight Checklist…", "Popup")), w.last_error());
    }
    ROAD_STEP(road, "Preflight opens", w.wait_for(item("close window", "Preflight Checklist"), 30s).has_value(),
              "Preflight did not open");
    put_away_preflight(road);
    ROAD_STEP(road, "Preflight put away", w.wait_gone(item("close window", "Preflight Checklist"), 10s),
              "its close box did not close it");
}

// In a small window the Pre-show page scrolls under its tall calendar (a six-week month pushes the
// open show below the fold): the open show's "Open now" is on its title row, in sight with its name
// once the operator has scrolled to it.
TEST(QuickHands, PreShowSaysWhichShowIsOpenInASmallWindow) {
    Road road;
    road.set_env("KORVANE_WINDOW_SIZE", "1024x760");
    road.start();
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "create a show", w.click(item("Create a show", "Start")), w.last_error());
    ROAD_STEP(road, "the show's name", w.click(of_kind("Name", "field")), w.last_error());
    w.type_fast("Evening News");
    ROAD_STEP(road, "create it", w.click(item("Create show")), w.last_error());
    ROAD_STEP(road, "the card", w.wait_for(item("🔨 Build the rundown", "✓ Show created"), 20s).has_value(),
              "no ✓ Show created card");
    put_away_preflight(road);
    w.key("Escape");
    ROAD_STEP(road, "the Pre-show window", file_menu(road, "🩺 Pre-show…"), w.last_error());
    const auto name = w.wait_in_sight(of_kind("Evening News", "text", "Pre-show"), 20s);
    ROAD_STEP(road, "the open show's name", name.has_value(), "the Pre-show window shows no Evening News");
    const auto open_now = w.wait_for(of_kind("Open now", "text", "Pre-show"), 10s);
    ROAD_STEP(road, "Open now in sight", open_now.has_value(), "\"Open now\" is cut off or missing");
    // A line of its own under the name is cut by the page's lower edge here.
    ROAD_STEP(road, "Open now beside the name", open_now->min_y == name->min_y,
              "\"Open now\" is drawn at y " + std::to_string(open_now->min_y) + ", the name at y " +
                  std::to_string(name->min_y));
}

// The File menu opened while the Start card's Pre-show window is up, in a small window, is drawn
// above that window: its items take the click.
TEST(QuickHands, FileMenuOverThePreShowWindow) {
    Road road;
    road.set_env("KORVANE_WINDOW_SIZE", "1024x760");
    road.start();
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "create a show", w.click(item("Create a show", "Start")), w.last_error());
    ROAD_STEP(road, "the Pre-show window",
              w.wait_for(of_kind("Which show are you running?", "text", "Pre-show"), 20s).has_value(),
              "no Pre-show window");
    ROAD_STEP(road, "the File menu over Pre-show", file_menu(road, "🩺 Pre-show…"), w.last_error());
    ROAD_STEP(road, "the menu put away", w.wait_gone(item("🩺 Pre-show…", "Popup"), 10s), "the File menu stayed up");
}

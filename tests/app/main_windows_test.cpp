// The main window's own windows on frames of the real App: the Start screen at the first
// connection, the show form and its schedule editor, the Pre-show list, the menu bar and the
// Build/Show switch.
#include "app/onboarding/onboarding_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "intake_rig.h"
#include "status_history.h"

#include "app/build/build_entry.h"
#include "app/desk_hooks/stage_figures.h"
#include "app/ui/preflight_chip.h"
#include "app/show/show_form.h"
#include "app/onboarding/preflight_rules.h"
#include "app/desk_hooks/status_checks.h"
#include "app/ui/menu_bar_rules.h"
#include "diagnostics/log.h"
#include "platform/files.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <thread>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// Both folders sit side by side under the test's own root, so nothing is written to the user's
// folders and neither contains the other. `Connected::shows()` counts on the name "bulk".
settings::AppSettings shows_under(const fs::path& root) {
    settings::AppSettings s;
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    return s;
}

// Every file under the folder, as paths relative to it.
std::set<std::string> files_under(const fs::path& root) {
    // A sorted set, so two snapshots compare equal whatever order the file system lists them in.
    // Folders are left out: a new empty folder is no difference.
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), root).string());
    return out;
}

// The order of the members matters: `rig` is built from the path of `root`, so `root` has to come
// first, and on the way out the app is gone before its folder is.
struct Connected {
    Headless ui;
    test_support::TempDir root;
    Rig rig{shows_under(root.path())};
    Connected() {
        // One frame runs before the connection and one after it. The second takes the connection
        // in, so a test starts with the Start screen already drawn.
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
    }
    // Runs one frame with the named controls pressed in it. `ui.drawn` then tells what that frame
    // drew, so a press that opens something often needs one more frame before the result can be
    // looked up.
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    // Text is only queued here and reaches the field in the next frame. That is why the tests run
    // a frame between typing a name and pressing a button that depends on it.
    void type(const std::string& field, const std::string& text) { ui.drawn.type[field] = text; }
    fs::path shows() const { return root.path() / "bulk" / "Shows"; }
};

TEST(StartScreen, OpensOnceAtTheFirstConnectionWithOpenDisabledWithoutSavedShows) {
    Connected c;
    ASSERT_TRUE(c.ui.drawn.find("Start", "window"));
    // The log says it opened, with the shows offered and the machine's standing.
    const std::string log = diagnostics::recent_log(400);
    EXPECT_NE(log.find("[path] start screen — 0 shows, machine: "), std::string::npos) << log;
    const auto* open = c.ui.drawn.find("Open a show", "card");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->enabled);
    EXPECT_TRUE(c.ui.drawn.has("No shows saved yet"));
    EXPECT_TRUE(c.ui.drawn.find("Create a show", "card")->enabled);
    EXPECT_TRUE(c.ui.drawn.find("An empty show", "card")->enabled);

    // A press by name reaches the card even though it is disabled, which puts the card's own
    // refusal to the test.
    c.frame({"Open a show"});
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().preshow_open) << "a disabled card never reacts";
    // Choosing an empty show closes the screen and also marks it answered; the second flag is what
    // has to outlast the reconnection below.
    c.frame({"An empty show"});
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().start_screen_open);
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().start_answered);
    EXPECT_EQ(c.rig.app->show_file_desk().show_name(), std::optional<std::string>("Untitled"));

    // A later connection of the same run doesn't bring it back.
    c.rig.obs->connected = false;
    // The fake's flag and the news are both set: the flag is the state the app can ask for, the
    // news is the event it takes in during the next frame.
    c.rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    c.frame();
    c.rig.connect_now();
    // Two frames, so that a Start screen opened by the first would be drawn by the second.
    c.frame();
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Start", "window"));
}

// The Start card left open while a show is opened from the File menu is answered by it: it does
// not come back over Build once the Pre-show window closes.
TEST(StartScreen, AShowOpenedFromTheFileMenuAnswersIt) {
    Connected c;
    ASSERT_TRUE(c.ui.drawn.find("Start", "window"));
    show_format::ShowFormat record;
    record.name = "Gig";
    record.content = show::ProjectFile{}.to_value();
    // Saved after the app connected, so the show was not there when the Start screen came up;
    // opening the window from the File menu has to find it.
    ASSERT_TRUE(show_format::save(record, c.shows() / "Gig.json"));
    // A menu's items exist once the menu is open, so the menu and its item are pressed in separate
    // frames.
    c.frame({"File"});
    c.frame({"📂 Open Show…"});
    c.frame();
    ASSERT_TRUE(c.ui.drawn.find("Pre-show", "window"));
    // The start row at the Pre-show window's foot.
    ASSERT_TRUE(c.ui.drawn.find("Open Gig", "button"));
    // No row was pressed before this: with a single one-time show the window already offers to
    // open it.
    c.frame({"Open Gig"});
    ASSERT_TRUE(c.rig.app->show_file_desk().show_name() == std::optional<std::string>("Gig"));
    // With the missing-media window closed and Build entered, the card gets its chance to come
    // back; two frames pass before the test looks for it.
    c.rig.app->main_windows_desk().close_missing_media();
    c.rig.app->build().set_build_mode(true);
    c.frame();
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Pre-show", "window"));
    EXPECT_FALSE(c.ui.drawn.find("Start", "window")) << "the Start card doesn't come back over Build";
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().start_answered);
}

// The list opens on one-time shows: with only a weekly show it says where that show is, and one
// click lists it.
TEST(StartScreen, TheListSaysWhereAWeeklyShowIs) {
    Connected c;
    show_format::ShowFormat record;
    record.name = "Weekly Gig";
    // A default recurrence is enough to make the show a scheduled one, which the list's first
    // filter leaves out.
    record.recurrence = show_format::Recurrence{};
    record.content = show::ProjectFile{}.to_value();
    ASSERT_TRUE(show_format::save(record, c.shows() / "Weekly Gig.json"));
    c.frame({"File"});
    c.frame({"📂 Open Show…"});
    // The window comes up on the calendar, so the list has to be chosen before its empty note can
    // appear.
    c.frame({"☰ List"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.has("No shows here."));
    EXPECT_TRUE(c.ui.drawn.has("This list shows one-time shows only; 1 scheduled show is under Scheduled."));
    // The link in the empty note switches the filter as well: "Scheduled" is the selected one
    // afterwards, not merely the show drawn.
    c.frame({"Show the scheduled ones"});
    c.frame();
    EXPECT_FALSE(c.ui.drawn.has("No shows here.")) << "the weekly show is listed";
    ASSERT_TRUE(c.ui.drawn.find("Scheduled"));
    EXPECT_TRUE(c.ui.drawn.find("Scheduled")->selected);
}

// With shows listed and none picked, the note says where to pick one: the List has no calendar.
TEST(StartScreen, ThePickNoteNamesTheListOrTheCalendar) {
    Connected c;
    // Two shows are saved and no row is pressed, so the same note is due in both views and differs
    // just in where it sends the reader.
    for (const std::string name : {"Weekly Gig", "Sunday Service"}) {
        show_format::ShowFormat record;
        record.name = name;
        record.recurrence = show_format::Recurrence{};
        record.content = show::ProjectFile{}.to_value();
        ASSERT_TRUE(show_format::save(record, c.shows() / (name + ".json")));
    }
    c.frame({"File"});
    c.frame({"📂 Open Show…"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.has("Pick a show on the calendar to see it, and to open it."));
    c.frame({"☰ List"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.has("Pick a show in the list to see it, and to open it."));
    EXPECT_FALSE(c.ui.drawn.has("Pick a show on the calendar to see it, and to open it."));
}

TEST(ShowForm, CreateAShowFromTheStartScreenWritesItsFileWithTodaysRecurrenceAt10) {
    Connected c;
    c.frame({"Create a show"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("New show", "window"));
    EXPECT_TRUE(c.ui.drawn.find("Pre-show", "window"));
    EXPECT_FALSE(c.ui.drawn.find("Create show", "button")->enabled) << "no name yet";
    EXPECT_TRUE(c.ui.drawn.has("Give it a name first"));
    // The spaces around the name are trimmed before it is used, so neither the file name nor the
    // stored name carries them.
    c.type("Name", "  Morning Show ");
    c.frame();
    c.frame({"Create show"});
    const fs::path file = c.shows() / "Morning Show.json";
    ASSERT_TRUE(fs::exists(file));
    auto record = show_format::load(file);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->name, "Morning Show");
    ASSERT_TRUE(record->recurrence);
    // Minutes since midnight: 10 hours of 60 minutes are 600.
    EXPECT_EQ(record->recurrence->start_minute, std::optional<std::uint16_t>(600));
    EXPECT_EQ(record->recurrence->days(), std::vector<std::uint8_t>{app::today_local().weekday});
    // The form starts out weekly, on today's weekday; a one-time show takes a press on "Once", as
    // in the editing test below.
    EXPECT_FALSE(record->recurrence->once);
    ASSERT_TRUE(record->views);
    EXPECT_EQ(record->views->landscape->base_width, 1920u);
    EXPECT_TRUE(status_said(*c.rig.app, "Created show \"Morning Show\"", false));
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().show_form);
    ASSERT_EQ(c.rig.app->main_windows_desk().windows().listed_shows.size(), 1u) << "the Pre-show list is refreshed";
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().preshow_open) << "the new show is the chosen one";
    // Creating the show closed the window, so it is opened again to see the show in it.
    c.rig.app->main_windows_desk().open_preshow();
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("Morning Show", "show")) << "on the calendar's day panel";

    // The same name again is refused and the form comes back as typed.
    c.frame({"+ New show…"});
    // The window's own button opens a fresh form, so the name is typed anew. The refusal then has
    // to leave that form open with the text in it.
    c.type("Name", "Morning Show");
    c.frame();
    c.frame({"Create show"});
    EXPECT_TRUE(status_said(*c.rig.app, "There's already a show called \"Morning Show\" - pick another name.", true));
    ASSERT_TRUE(c.rig.app->main_windows_desk().windows().show_form);
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->name, "Morning Show");
}

TEST(ShowForm, HostileNamesAreRefusedAndNothingIsWrittenAnywhere) {
    Connected c;
    // Names that climb out of the folder, absolute ones, both kinds of slash, dots alone, control
    // characters and one longer than a file name may be on common file systems. The embedded zero
    // byte needs the length given, 8, or the string would end at "nul".
    const std::string names[] = {"../evil", "../../evil", "/tmp/evil", "a/b", "a\\b", "..", "...", ".",
                                 std::string("nul\0byte", 8), std::string(300, 'x'), "tab\there"};
    // A snapshot of the whole root and not just the shows folder, so a file that lands beside it
    // is noticed too.
    const auto before = files_under(c.root.path());
    for (const auto& name : names) {
        // Each name gets a fresh form, so the text kept from the refused name before it plays no
        // part.
        c.rig.app->show_file_desk().reset_show_schedule(false);
        c.type("Name", name);
        c.frame();
        c.frame({"Create show"});
        // `back()` on an empty history would be undefined, so the test stops here when no status
        // was given.
        ASSERT_FALSE(c.rig.app->status().history.empty());
        EXPECT_EQ(c.rig.app->status().history.back().text, show_format::unusable_show_name_text) << name;
        EXPECT_TRUE(c.rig.app->status().history.back().is_error) << name;
        EXPECT_TRUE(c.rig.app->main_windows_desk().windows().show_form) << "the form is kept: " << name;
        EXPECT_EQ(files_under(c.root.path()), before) << name;
    }
    // From bulk/Shows, "../evil" would come out as bulk/evil.json. The /tmp path below lies
    // outside the root, where the snapshot can't see it, so it has a check of its own.
    EXPECT_FALSE(fs::exists(c.root.path() / "bulk" / "evil.json"));
    EXPECT_FALSE(fs::exists("/tmp/evil.json"));
}

TEST(ShowForm, AStartEmptyShowOverUnsavedChangesIsNotSaved) {
    Connected c;
    auto rows = c.rig.app->show().layers;
    // One shot on screen does two things: it makes the "Start empty" choice appear, and it is the
    // unsaved change that starting empty would throw away.
    rows.front().shots.push_back(app::Shot::make("Logo", show::SourceType::Image, "/pictures/logo.png"));
    c.rig.app->show().set_layers(std::move(rows));
    c.rig.app->show_file_desk().reset_show_schedule(false);
    c.type("Name", "Evening");
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("Start empty", "checkbox")) << "offered while the screen has shots";
    // "Start empty" is on without being pressed, so creating now would clear the screen and the
    // prompt has to come before the file is written.
    c.frame({"Create show"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("Unsaved changes", "window")) << "asked first";
    let_media_scan_end([&] { c.frame(); }, c.ui.drawn);
    // Cancel leads back to the form and leaves no file behind, so the same name can be tried
    // again.
    c.frame({"Cancel"});
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().show_form);
    EXPECT_FALSE(fs::exists(c.shows() / "Evening.json"));
    // Starting from the shots on screen needs no prompt.
    c.frame({"Start empty"});
    c.frame({"Create show"});
    EXPECT_TRUE(fs::exists(c.shows() / "Evening.json"));
}

TEST(ShowForm, EditingRenamesTheFileAndRewritesItsSchedule) {
    Connected c;
    c.rig.app->show_file_desk().reset_show_schedule(false);
    c.type("Name", "AB");
    c.frame();
    c.frame({"Create show"});
    c.rig.app->main_windows_desk().open_preshow();
    c.rig.app->main_windows_desk().close_start_screen();
    // The row has to be picked first: "Edit / move…" works on the selected show.
    c.frame({"AB"});
    c.frame({"Edit / move…"});
    ASSERT_TRUE(c.rig.app->main_windows_desk().windows().show_form);
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->color, 0) << "the colour the file was saved with";
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("Edit show", "window"));
    // The name typed replaces the one the form was filled with; it is not added to it.
    c.type("Name", "AB Live");
    c.frame();
    // Turns the weekly schedule into a one-time one. The recurrence stays in the file with `once`
    // set, so a one-time show is not the same as one without a recurrence.
    c.frame({"Once"});
    c.frame({"Save changes"});
    // A rename leaves one file: the old name is gone and the new one holds the record.
    EXPECT_FALSE(fs::exists(c.shows() / "AB.json"));
    auto record = show_format::load(c.shows() / "AB Live.json");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "AB Live");
    ASSERT_TRUE(record->recurrence && record->recurrence->once);
    EXPECT_TRUE(status_said(*c.rig.app, "Saved changes to \"AB Live\"", false));
    EXPECT_EQ(c.rig.app->show_file_desk().show_name(), std::optional<std::string>("AB Live")) << "the open show follows its file";
}

// The list is sorted by name: a rename moves the open show in it, and the selection goes with it
// at once, while the Pre-show window stays open.
TEST(ShowForm, TheListedSelectionFollowsTheShowSavedFromTheForm) {
    Connected c;
    show_format::ShowFormat other;
    // "Mid" sorts between the two names used here. Before the rename the list is AB, Mid and after
    // it Mid, Zed, so a selection kept by its row number would land on Mid.
    other.name = "Mid";
    ASSERT_TRUE(show_format::save(other, c.shows() / "Mid.json"));
    c.rig.app->show_file_desk().reset_show_schedule(false);
    c.type("Name", "AB");
    c.frame();
    c.frame({"Create show"});
    // The "show created" note is still up after creating and is closed with Escape before the list
    // is used.
    c.ui.escape(*c.rig.app);
    ASSERT_FALSE(c.rig.app->main_windows_desk().windows().show_created) << "\"✓ Show created\" closed";
    c.rig.app->main_windows_desk().open_preshow();
    c.rig.app->main_windows_desk().close_start_screen();
    c.frame({"AB"});
    c.frame();
    // The button says "Reopen" for the show that is open already and "Open" for any other, so its
    // label tells both which row is selected and which show is open.
    ASSERT_TRUE(c.ui.drawn.find("Reopen AB", "button"));
    c.frame({"Edit / move…"});
    c.frame();
    c.type("Name", "Zed");
    c.frame();
    c.frame({"Save changes"});
    ASSERT_TRUE(fs::exists(c.shows() / "Zed.json"));
    // One frame after saving is all the selection gets to catch up; the window was not closed and
    // opened again in between.
    c.frame();
    ASSERT_TRUE(c.ui.drawn.find("Pre-show", "window"));
    EXPECT_TRUE(c.ui.drawn.find("Reopen Zed", "button")) << "the renamed open show stays the selected one";
    EXPECT_FALSE(c.ui.drawn.find("Open Mid", "button")) << "the selection stayed at the renamed show's old place";
}

TEST(PreshowWindow, CreatingOrOpeningAShowClosesItAndShowsTheMonitors) {
    Connected c;
    c.rig.app->main_windows_desk().close_start_screen();
    c.rig.app->main_windows_desk().open_preshow();
    // Hidden beforehand, so that the monitors being shown at the end can be put down to creating
    // the show.
    c.rig.app->main_windows_desk().hide_monitors();
    c.frame({"+ New show…"});
    ASSERT_TRUE(c.rig.app->main_windows_desk().windows().show_form);
    c.type("Name", "Late");
    c.frame();
    c.frame({"Create show"});
    EXPECT_TRUE(fs::exists(c.shows() / "Late.json"));
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().preshow_open) << "the new show is chosen";
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().monitors_shown);
    // Picking a listed show and opening it closes the window as well.
    c.rig.app->main_windows_desk().open_preshow();
    c.frame({"Late"});
    // The show is open already, so this goes through the reopening path; it closes the window just
    // as creating did.
    c.frame({"Reopen Late"});
    EXPECT_TRUE(status_said(*c.rig.app, "Opened show \"Late\" (0 shots)", false));
    EXPECT_FALSE(c.rig.app->main_windows_desk().windows().preshow_open);
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Pre-show", "window"));
}

TEST(ShowForm, TheDateStaysInItsMonthAndTheTwelveHourFaceKeepsTheHour) {
    EXPECT_EQ(app::days_in_month(2023, 2), 28u);
    EXPECT_EQ(app::days_in_month(2024, 2), 29u);
    EXPECT_EQ(app::days_in_month(2026, 12), 31u);
    // A month outside 1 to 12 gets 30 days instead of an error.
    EXPECT_EQ(app::days_in_month(2026, 13), 30u);

    Connected c;
    // An ordinary year and a leap year: the form starts on 31 January, and choosing February pulls
    // the day back to 28 or 29 so that the date exists.
    for (auto [year, days] : {std::pair{2023, 28u}, std::pair{2024, 29u}}) {
        auto form = app::new_show_form(false, {year, 1, 31, 0});
        // The month buttons belong to a one-time date, so the weekly schedule is switched off
        // first.
        form.weekly = false;
        c.rig.app->main_windows_desk().open_show_form(form);
        c.frame({"Feb"});
        EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->month, 2u);
        EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->day, days) << year;
    }
    auto form = *c.rig.app->main_windows_desk().windows().show_form;
    // The form keeps hours from 0 to 23 and the face shows 1 to 12. Hour 0 shows as 12 am; pm
    // makes it 12 and am brings it back to 0.
    form.hour = 0;
    form.minute = 30;
    c.rig.app->main_windows_desk().open_show_form(form);
    c.frame();
    EXPECT_EQ(c.ui.drawn.find("Hour", "drag")->value, "12");
    EXPECT_TRUE(c.ui.drawn.find("am", "selectable")->selected);
    c.frame({"pm"});
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->hour, 12u);
    c.frame({"am"});
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->hour, 0u);
    form = *c.rig.app->main_windows_desk().windows().show_form;
    // Hour 23 shows as 11 pm. Entering a minute must not write that 11 back as the hour.
    form.hour = 23;
    c.rig.app->main_windows_desk().open_show_form(form);
    c.frame();
    EXPECT_EQ(c.ui.drawn.find("Hour", "drag")->value, "11");
    EXPECT_TRUE(c.ui.drawn.find("pm", "selectable")->selected);
    c.ui.drawn.enter["Minute"] = 5;
    c.frame();
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->hour, 23u) << "a new minute keeps the hour";
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->minute, 5u);
    // A year past the range is held at its upper end, 2099, and not refused.
    c.ui.drawn.enter["Year"] = 2150;
    c.frame();
    EXPECT_EQ(c.rig.app->main_windows_desk().windows().show_form->year, 2099);

    // Toggling adds a day in its sorted place or takes it out when it is there: 1 and 5 around the
    // 3 give 1, 3, 5, and toggling all three again leaves none.
    std::vector<std::uint8_t> days{3};
    app::toggle_weekday(days, 1);
    app::toggle_weekday(days, 5);
    EXPECT_EQ(days, (std::vector<std::uint8_t>{1, 3, 5}));
    for (std::uint8_t d : {1, 3, 5}) app::toggle_weekday(days, d);
    EXPECT_TRUE(days.empty());
}

TEST(ShowForm, EditFillsDefaultsForAShowWithoutSchedule) {
    const app::LocalDate today{2026, 12, 17, 4};
    const show_format::SavedShow show{"/shows/AB.json", "AB"};
    // No summary means the file could not be read. The form then falls back to weekly at 10 on
    // weekday 0, not on today's weekday, which is 4 here.
    auto unreadable = app::edit_show_form(show, std::nullopt, today);
    EXPECT_TRUE(unreadable.weekly);
    EXPECT_FALSE(unreadable.unscheduled);
    EXPECT_EQ(unreadable.days, std::vector<std::uint8_t>{0});
    EXPECT_EQ(unreadable.hour, 10u);
    EXPECT_EQ(unreadable.color, 3);
    show_format::ShowFormat summary;
    summary.name = "AB";
    summary.color = 10;
    // A file that was read but has no recurrence is marked unscheduled, unlike the unreadable one.
    // The stored colour 10 comes back as 2, so an out-of-range number is brought into range.
    auto unscheduled = app::edit_show_form(show, summary, today);
    EXPECT_TRUE(unscheduled.unscheduled);
    EXPECT_EQ(unscheduled.color, 2);
    // The path kept in `editing` is what tells a form that changes a show from one that makes a
    // new one.
    EXPECT_EQ(unscheduled.editing, std::optional<fs::path>("/shows/AB.json"));
}

TEST(PreshowWindow, DeletingMovesTheShowToTheTrashAndTheOpenShowLosesItsName) {
    Connected c;
    const auto trash = c.root.path() / "trash-home";
    // The trash is found through this variable, so the test's own folder takes the file and the
    // user's trash stays as it is. It has to be set until the move is done, hence the reset after
    // the last press.
    setenv("XDG_DATA_HOME", trash.c_str(), 1);
    c.rig.app->show_file_desk().reset_show_schedule(false);
    c.type("Name", "Gone");
    c.frame();
    c.frame({"Create show"});
    c.rig.app->main_windows_desk().open_preshow();
    c.frame({"Gone"});
    c.frame({"Delete…"});
    c.frame({"Move to Trash"});
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(fs::exists(c.shows() / "Gone.json"));
    EXPECT_TRUE(fs::exists(trash / "Trash" / "files" / "Gone.json"));
    // The desktop's trash keeps each file beside a record of where it came from; without the right
    // path in it the show could not be put back.
    auto info = files::read_text(trash / "Trash" / "info" / "Gone.json.trashinfo");
    ASSERT_TRUE(info);
    EXPECT_NE(info->find("Path=" + (c.shows() / "Gone.json").string()), std::string::npos) << *info;
    EXPECT_TRUE(status_said(*c.rig.app, "Deleted show \"Gone\". The media files it used are untouched.", false));
    // The deleted show was the open one. Its name is dropped, so a later save has no deleted file
    // to go to.
    EXPECT_FALSE(c.rig.app->show_file_desk().show_name());
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().listed_shows.empty());
    c.frame();
    EXPECT_TRUE(c.ui.drawn.has("Make your first show to see it here."));
    EXPECT_TRUE(c.ui.drawn.find("Carry on without a show", "button"));
}

TEST(MenuBar, TheRowWhileDisconnectedAndConnected) {
    Connected c;
    c.rig.app->main_windows_desk().close_start_screen();
    c.frame();
    for (const char* menu : {"File", "Edit", "Monitors", "Tools", "Help", "Build", "Show", "🖥 Show OBS"})
        EXPECT_TRUE(c.ui.drawn.find(menu, "button")) << menu;
    // What the checks find depends on the machine that runs the test, so the expected text is
    // worked out from the app's own counts and not written down.
    const auto light = app::preflight_light(app::bar_counts(c.rig.app->onboarding_desk().quick_status_checks())).text;
    EXPECT_TRUE(c.ui.drawn.has(light)) << light;
    // Quality labels vary in their number, so the test looks for the word at the start of any text
    // drawn.
    const auto labels = c.ui.drawn.labels("text");
    EXPECT_FALSE(std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l.starts_with("Quality"); }))
        << "no quality figure before OBS's statistics give one";
    // Losing the connection takes away the light and the save button, which speak of OBS, while
    // the menus and the mode switch stay.
    c.rig.obs->connected = false;
    c.rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    c.frame();
    for (const char* menu : {"File", "Edit", "Monitors", "Tools", "Help", "Build", "Show", "🖥 Show OBS"})
        EXPECT_TRUE(c.ui.drawn.find(menu, "button")) << menu;
    EXPECT_FALSE(c.ui.drawn.has(light));
    EXPECT_FALSE(c.ui.drawn.has("🎬 Save to show"));
}

TEST(MenuBar, PreflightAndQualityLabels) {
    // The first three counts are failed, warnings and not yet run. The worst kind wins: a failure
    // hides warnings, and checks still to run are spoken of when there is neither.
    EXPECT_EQ(app::preflight_light({0, 1, 0, 5}).text, "● Preflight: 1 warning");
    EXPECT_EQ(app::preflight_light({0, 2, 0, 5}).text, "● Preflight: 2 warnings");
    EXPECT_EQ(app::preflight_light({1, 2, 0, 5}).text, "● Preflight: 1 failed") << "a failure hides warnings";
    // Just the first 43 characters are compared, which is where the number of checks stands.
    EXPECT_EQ(app::preflight_light({0, 0, 2, 5}).hover.substr(0, 43), "Nothing has failed, but 2 checks haven't ru");
    EXPECT_EQ(app::preflight_light({0, 0, 0, 5}).text, "● Preflight OK");

    // The arguments are the overall figure, then rendering, encoder and upload. At 85 overall no
    // stage is named, even with rendering at 50.
    auto at_85 = app::quality_label(85, 50, 90, 90);
    ASSERT_TRUE(at_85);
    EXPECT_EQ(at_85->text, "Quality 85%");
    EXPECT_EQ(at_85->color, 0xa6e3a1u);
    // 84.6 is rounded to 85 for the text but compared as it is, so it falls below the limit: the
    // colour changes and the weakest stage, upload at 70, is named.
    auto below = app::quality_label(84.6, 90, 80, 70);
    EXPECT_EQ(below->text, "Quality 85% · upload");
    EXPECT_EQ(below->color, 0xfab387u);
    EXPECT_EQ(app::quality_label(84.6, 90, 90, 90)->text, "Quality 85%") << "no component below 85";
    // A stage without a figure is passed over. On a tie upload is named; another stage has to be
    // strictly lower to take its place.
    EXPECT_EQ(app::quality_label(70, std::nullopt, 80, 80)->text, "Quality 70% · upload") << "equal: upload";
    EXPECT_EQ(app::quality_label(70, 80, 80, 80)->text, "Quality 70% · upload") << "rendering only when lower";
    EXPECT_EQ(app::quality_label(70, 79, 80, 80)->text, "Quality 70% · rendering");
    EXPECT_EQ(app::quality_label(59, 90, 50, std::nullopt)->text, "Quality 59% · encoder");
    EXPECT_EQ(app::quality_label(59, 90, 50, std::nullopt)->color, 0xf38ba8u);
    // Without an overall figure there is no label, whatever the stages say.
    EXPECT_FALSE(app::quality_label(std::nullopt, 1, 1, 1));
}

TEST(MenuBar, AnOpenMenuStaysWithin24PointsAndClosesAt25OrWithoutFocus) {
    const app::Area bar{0, 0, 800, 24};
    // An area is left, top, right, bottom. The menu's right edge is at 210, so a pointer at 234 is
    // 24 points away and one at 235 is 25.
    const app::Area menu{10, 24, 210, 224};
    EXPECT_TRUE(app::menu_stays_open(true, std::pair{234.f, 100.f}, bar, menu));
    EXPECT_FALSE(app::menu_stays_open(true, std::pair{235.f, 100.f}, bar, menu));
    // At 700 across the pointer is far from the menu, so the bar alone keeps it open: 24 points
    // below its bottom edge at 24 is 48.
    EXPECT_TRUE(app::menu_stays_open(true, std::pair{700.f, 48.f}, bar, menu)) << "24 below the bar";
    EXPECT_FALSE(app::menu_stays_open(true, std::pair{700.f, 49.f}, bar, menu));
    // Losing the focus closes the menu even with the pointer inside it, and so does a pointer
    // whose place is not known.
    EXPECT_FALSE(app::menu_stays_open(false, std::pair{100.f, 100.f}, bar, menu));
    EXPECT_FALSE(app::menu_stays_open(true, std::nullopt, bar, menu));
}

// The pointer over the bar for the test's frames: an open menu stays open only near it.
struct PointerOnTheBar {
    PointerOnTheBar() { ImGui::GetIO().MousePos = ImVec2(60, 8); }
    // ImGui takes this position to mean that there is no mouse. Putting it back keeps the pointer
    // out of the frames that follow.
    ~PointerOnTheBar() { ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
};

TEST(MenuBar, TheMonitorsMenuHidesThePlaceholderOptionsButKeepsThem) {
    Connected c;
    // Has to come after `c`: it is then destroyed first, while the rig and its interface are still
    // there.
    PointerOnTheBar pointer;
    // With the monitors hidden, their options are not drawn in the menu at all; the same menu
    // shows them as soon as the monitors are switched on.
    c.rig.app->main_windows_desk().hide_monitors();
    c.frame({"Monitors"});
    c.frame();
    ASSERT_TRUE(c.ui.drawn.find("🖥 Preview/Program monitors", "checkbox"));
    EXPECT_FALSE(c.ui.drawn.find("     Side by side", "checkbox"));
    c.frame({"🖥 Preview/Program monitors"});
    // Pressed without opening the menu again: ticking an entry leaves the menu open.
    c.frame({"     Pin in place"});
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("     Pin in place", "checkbox")->selected);
    ASSERT_TRUE(c.ui.drawn.find("     Side by side", "checkbox")->selected);
    c.frame({"     Side by side"});
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("     Side by side", "checkbox")->selected) << "the monitors are stacked now";
    // Hiding the monitors takes their options out of the menu, but the pinned state is kept for
    // when they are shown again.
    c.frame({"🖥 Preview/Program monitors"});
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("     Pin in place", "checkbox"));
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().mock_monitors_pinned);
    c.frame({"🩺 Preflight Checklist…"});
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().preflight_open);

    // Without a known pointer the open menu closes.
    c.frame({"Monitors"});
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    c.frame();
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("🖥 Preview/Program monitors", "checkbox"));
}

TEST(BuildMode, TheSwitchEntersAndLeavesBuildAndPutsThe916MonitorBack) {
    Connected c;
    EXPECT_TRUE(c.ui.drawn.find("Show", "button")->selected);
    c.frame({"Build"});
    EXPECT_EQ(c.rig.app->mode(), app::AppMode::Build);
    EXPECT_TRUE(c.rig.app->picture_desk().portrait_monitor_open()) << "Build opens the 9:16 monitor";
    // Closed by hand so that a second press on "Build" can be told from a first one: entering
    // again would open the monitor.
    c.rig.app->picture_desk().set_portrait_monitor_open(false);
    c.frame({"Build"});
    EXPECT_EQ(c.rig.app->mode(), app::AppMode::Build) << "the current mode changes nothing";
    EXPECT_FALSE(c.rig.app->picture_desk().portrait_monitor_open());
    // Leaving puts back the state noted on entry. The monitor was closed then, so it stays closed.
    c.frame({"Show"});
    EXPECT_EQ(c.rig.app->mode(), app::AppMode::Show);
    EXPECT_FALSE(c.rig.app->picture_desk().portrait_monitor_open()) << "as it was before Build";
    // The other way round: open on entry, closed inside Build, open again afterwards. What
    // happened inside Build does not change the state that was noted.
    c.rig.app->picture_desk().set_portrait_monitor_open(true);
    c.rig.app->build().set_build_mode(true);
    c.rig.app->picture_desk().set_portrait_monitor_open(false);
    c.rig.app->build().set_build_mode(false);
    EXPECT_TRUE(c.rig.app->picture_desk().portrait_monitor_open()) << "even when it was closed inside Build";
}

TEST(BuildMode, EntryOpensAFreeCueAndSaysWhyWhenTheOperatorsIsOnAir) {
    std::vector<app::Cue> rundown(3);
    rundown[0].name = "Intro";
    rundown[1].name = "Talk";
    rundown[2].name = "Guests";
    // A Live guests cue is never opened by entering Build, whether it is the one asked for or the
    // last one free.
    rundown[2].live_guests = true;
    const auto intro = rundown[0].id, talk = rundown[1].id, guests = rundown[2].id;
    // Makes the test for what is on air. The ids are copied into the returned function, so it
    // stays valid after this call has ended.
    auto on_air = [&](std::set<app::ShotId> ids) { return [ids](const app::ShotId& id) { return ids.contains(id); }; };

    // The wanted cue is on air, so the next free one is opened and the status says why it is a
    // different one.
    auto choice = app::build_entry_cue(&rundown, intro, std::nullopt, on_air({intro}));
    EXPECT_EQ(choice.open, talk);
    EXPECT_EQ(choice.status, "\"Intro\" is on air: Build opened on \"Talk\".");

    // With Intro and Talk on air just the Live guests cue is left, and it doesn't qualify: nothing
    // opens and the status says when it will.
    choice = app::build_entry_cue(&rundown, intro, std::nullopt, on_air({intro, talk}));
    EXPECT_FALSE(choice.open) << "a Live guests cue is never chosen";
    EXPECT_EQ(choice.status, "\"Intro\" is on air: Build opens it once another cue is up.");

    // When both cues handed in are free, the first of the two wins, and getting the wanted cue
    // needs no status.
    choice = app::build_entry_cue(&rundown, intro, talk, on_air({}));
    EXPECT_EQ(choice.open, intro);
    EXPECT_FALSE(choice.status);

    choice = app::build_entry_cue(&rundown, guests, std::nullopt, on_air({}));
    EXPECT_EQ(choice.open, intro) << "the Live guests cue in Preview is passed over";
    EXPECT_FALSE(choice.status);

    EXPECT_FALSE(app::build_entry_cue(nullptr, intro, talk, on_air({})).open) << "no rundown: nothing opens";
    // With no cue wanted at all, the choice falls on the first free one in the rundown.
    choice = app::build_entry_cue(&rundown, std::nullopt, std::nullopt, on_air({}));
    EXPECT_EQ(choice.open, intro);
}

}  // namespace

namespace {

TEST(MenuBar, TheQualityFigureComesWithOBSsStatistics) {
    app::StageFigures figures{100, 100, 40};
    // The weak stage at 40 caps the result at 40 + 15 = 55, below the weighted 76, so one bad
    // stage can't be averaged away by two good ones.
    EXPECT_EQ(app::overall_figure(figures), 55.0) << "76 weighted, held to 15 above the weakest";
    // Stages without a figure drop out of the weighting: one figure of 90 alone gives 90, not a
    // share of it. With none there is no overall figure.
    EXPECT_EQ(app::overall_figure({90, std::nullopt, std::nullopt}), 90.0);
    EXPECT_FALSE(app::overall_figure({}));
    // Each stage is judged on its own readings. Rendering sorts to 60, 80, 90, 100 and gives 90;
    // upload has one reading and gives that; the encoder has none and stays empty.
    std::deque<app::StageReading> readings{{.render = 80}, {.render = 60, .upload = 70}, {.render = 90}, {.render = 100}};
    const auto recent = app::recent_figure(readings);
    EXPECT_EQ(recent.render, 90.0) << "the upper median of an even count";
    EXPECT_EQ(recent.upload, 70.0);
    EXPECT_FALSE(recent.encoder);

    IntakeRig rig;
    rig.app->main_windows_desk().close_start_screen();
    // 25 ms of a 30 fps frame's 33 ms: a render load of 75 %, a render figure of 50.
    rig.report(obs::ui_event::ObsStatsSample{nlohmann::json{{"averageFrameRenderTime", 25.0}, {"activeFps", 30.0}}});
    rig.ui.frame(*rig.app);
    const auto* label = rig.ui.drawn.find("Quality 50% · rendering", "text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->hover, "Rendering, encoder and upload, weighted into one figure. Click for the detail behind it.");
    // The label is also a button: pressing the text drawn in the last frame opens the stream
    // monitor.
    rig.ui.frame(*rig.app, {"Quality 50% · rendering"});
    EXPECT_TRUE(rig.app->main_windows_desk().windows().stream_monitor_open);
}

TEST(MenuBar, TheGuestRoomIndicator) {
    EXPECT_FALSE(app::guest_room_indicator(false, false, false)) << "no room: nothing drawn";
    // The third argument alone, with neither of the first two, means a room that has not come up
    // yet.
    const auto starting = app::guest_room_indicator(false, false, true);
    ASSERT_TRUE(starting);
    EXPECT_EQ(starting->text, "● Guest room starting…");
    EXPECT_EQ(starting->color, 0xe6a028u);
    // Either of the first two arguments is enough for "on", and it outweighs the lateness given as
    // the fourth.
    for (auto [room, waiting] : {std::pair{true, false}, std::pair{false, true}}) {
        const auto on = app::guest_room_indicator(room, waiting, true);
        ASSERT_TRUE(on);
        EXPECT_EQ(on->text, "● Guest room on");
        EXPECT_EQ(on->color, 0x5ac85au);
        EXPECT_EQ(app::guest_room_indicator(room, waiting, true, true)->text, "● Guest room on") << "late, yet answering";
    }
    // A room that failed to come up is not "starting" for ever: the bar gives up when the Guests tab does.
    const auto failed = app::guest_room_indicator(false, false, true, true);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, "● Guest room not answering");
    EXPECT_EQ(failed->color, 0xdc5a5au);
    // Being late means nothing when there is no room, so this is not shown as a failure.
    EXPECT_FALSE(app::guest_room_indicator(false, false, false, true)) << "no room: nothing drawn";
}

TEST(StartScreen, ItsLogLineCountsTheShowsAndWhatTheMachineNeeds) {
    struct Case {
        std::size_t shows;
        unsigned failed, warnings;
        const char* line;
    };
    // One show and one warning get the singular. In the last case 2 failures hide the 4 warnings,
    // as they do in the menu bar's light.
    for (const auto& c : {Case{0, 0, 0, "start screen — 0 shows, machine: ok"},
                          Case{1, 0, 1, "start screen — 1 show, machine: 1 warning"},
                          Case{2, 0, 3, "start screen — 2 shows, machine: 3 warnings"},
                          Case{5, 2, 4, "start screen — 5 shows, machine: 2 to fix"}}) {
        app::CheckCounts counts;
        counts.failed = c.failed;
        counts.warnings = c.warnings;
        EXPECT_EQ(app::start_screen_log_line(c.shows, counts), c.line);
    }
}

TEST(StartScreen, ThePreflightChipSumsUpTheMachinesChecks) {
    // A single failure outweighs five warnings in the text, the colour and the icon alike.
    EXPECT_EQ(app::preflight_chip_face(1, 5).text, "1 thing to fix") << "the warnings are not mentioned";
    EXPECT_EQ(app::preflight_chip_face(1, 5).color, 0xdc5050u);
    EXPECT_EQ(app::preflight_chip_face(1, 5).icon, app::IconKind::Cross);
    EXPECT_EQ(app::preflight_chip_face(3, 0).text, "3 things to fix");
    EXPECT_EQ(app::preflight_chip_face(0, 1).text, "1 warning");
    EXPECT_EQ(app::preflight_chip_face(0, 2).text, "2 warnings");
    EXPECT_EQ(app::preflight_chip_face(0, 2).icon, app::IconKind::Warning);
    EXPECT_EQ(app::preflight_chip_face(0, 0).text, "Preflight OK");
    EXPECT_EQ(app::preflight_chip_face(0, 0).color, 0x78c878u);

    Connected c;
    // Rows still coming in (the disk, OBS's figures) may change the chip between frames: press
    // what the last frame drew.
    for (int i = 0; i < 10 && !c.rig.app->main_windows_desk().windows().preflight_open; ++i) {
        // The same counts that the chip is drawn from give the text to press. The loop ends with
        // the press that opens the checklist and gives up after ten tries.
        const auto counts = app::bar_counts(c.rig.app->onboarding_desk().quick_status_checks());
        const auto face = app::preflight_chip_face(counts.failed, counts.warnings);
        ASSERT_TRUE(c.ui.drawn.find(face.text, "text")) << face.text;
        c.frame({face.text});
    }
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().preflight_open);
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().start_screen_open) << "the Preflight checklist opens over the Start screen";
}

// A stand-in for the desktop's folder picker: it notes how it was asked and answers `answer`.
struct FakePicker {
    // The folder is declared before the changed PATH, so it is removed after the PATH has let go
    // of it.
    test_support::TempDir bin;
    test_support::ScopedEnv path;
    explicit FakePicker(const std::string& answer) {
        // The script writes its arguments, one to a line, to "asked" beside itself and prints the
        // answer as given. The answer stands in single quotes, so it must not contain one.
        test_support::write_file(bin.path() / "zenity",
                                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/asked\"\nprintf '%s' '" + answer +
                                     "'\n");
        // A program that isn't executable is passed over when the PATH is searched.
        fs::permissions(bin.path() / "zenity", fs::perms::owner_all);
        // The script's folder comes first, ahead of a real zenity. The system folders stay in
        // because the script itself calls `dirname`.
        path.set("PATH", bin.path().string() + ":/usr/bin:/bin");
    }
    std::string asked() const { return test_support::read_file(bin.path() / "asked"); }
};

// Frames until the picker's answer was taken in.
bool picker_answered(Connected& c) {
    // The picker is a process of its own and takes real time, so the limit is ten seconds of the
    // real clock and not a number of frames.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < until;) {
        c.frame();
        // "Change…" is disabled while the picker is open.
        const auto* change = c.ui.drawn.find("Change…", "button");
        if (change && change->enabled) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Picks `answer` with the folder picker and frames until the answer was taken in.
void pick_with_picker(Connected& c, const std::string& answer) {
    // Has to live until the answer is taken in: its end removes the script and the changed PATH.
    FakePicker picker(answer);
    c.frame({"Change…"});
    // A failed assertion leaves this function but not the test that called it, so the callers
    // check what was drawn next for themselves.
    ASSERT_TRUE(picker_answered(c));
}

TEST(StartScreen, ChangeAsksBeforeThePickedFolderBecomesTheBulkMediaFolder) {
    Connected c;
    const auto old_folder = *c.rig.app->settings().bulk_media_folder;
    fs::create_directories(old_folder);
    const auto picked = c.root.path() / "Elsewhere";
    // The picked folder already holds a show, so that after the change "Open a show" can turn from
    // disabled to enabled.
    fs::create_directories(picked / "Shows");
    show_format::ShowFormat choir;
    choir.name = "Choir";
    ASSERT_TRUE(show_format::save(choir, picked / "Shows" / "Choir.json"));
    {
        // This answer ends in a line break, the ones below don't; both have to give the same path.
        FakePicker picker(picked.string() + "\n");
        c.frame({"Change…"});
        ASSERT_TRUE(picker_answered(c));
        // The slash at the end makes the picker open inside the folder instead of selecting it in
        // its parent.
        EXPECT_NE(picker.asked().find("--filename=" + old_folder + "/"), std::string::npos)
            << "it starts in the current folder: " << picker.asked();
    }
    // Nothing changes before the operator answers.
    ASSERT_TRUE(c.ui.drawn.find("Change bulk media folder?", "window"));
    for (const auto& line : {std::string("Currently:"), old_folder, std::string("Change to:"), picked.string(),
                             std::string("The bulk media browser will rescan the new folder."),
                             std::string("The old location is kept in Recent, so you can put it back.")})
        EXPECT_TRUE(c.ui.drawn.has(line)) << line;
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(old_folder));

    c.frame({"Keep current"});
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Change bulk media folder?", "window"));
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(old_folder)) << "kept";

    pick_with_picker(c, picked.string());
    c.frame({"Use new location"});
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(picked.string()));
    // Read back from the settings file, so the change is known to be written and not just held in
    // memory.
    EXPECT_EQ(c.rig.settings_file.load().bulk_media_folder, std::optional<std::string>(picked.string())) << "saved";
    const auto& history = c.rig.app->settings().path_history;
    ASSERT_TRUE(history.contains("bulk_media_folder"));
    // Exactly one entry: the folder just left. The earlier "Keep current" has added nothing.
    EXPECT_EQ(history.at("bulk_media_folder"), std::vector<std::string>{old_folder}) << "the previous one is kept";
    EXPECT_TRUE(status_said(*c.rig.app, "Shows folder ready at " + (picked / "Shows").string(), false));
    EXPECT_TRUE(status_said(*c.rig.app, "bulk media folder set to " + picked.string() + ".", false));
    c.frame();
    EXPECT_TRUE(c.ui.drawn.find("Open a show", "card")->enabled) << "the new folder's shows are offered";
    EXPECT_TRUE(c.rig.app->main_windows_desk().windows().start_screen_open);

    // Picking the folder it already is asks nothing; cancelling changes nothing.
    pick_with_picker(c, picked.string());
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Change bulk media folder?", "window"));
    // An empty answer is what cancelling the picker gives.
    pick_with_picker(c, "");
    EXPECT_FALSE(c.ui.drawn.find("Change bulk media folder?", "window"));
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(picked.string())) << "cancel";

    // A refused pick says why and changes nothing.
    const auto missing = (c.root.path() / "missing").string();
    pick_with_picker(c, missing);
    ASSERT_TRUE(c.ui.drawn.find("Can't use that as the bulk media folder", "window"));
    EXPECT_TRUE(c.ui.drawn.has("That isn't a folder, so nothing was changed."));
    EXPECT_TRUE(status_said(*c.rig.app, "bulk media folder unchanged — " + missing + " can't be used.", false));
    c.frame({"OK"});
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Can't use that as the bulk media folder", "window"));
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(picked.string()));

    // The archive can't sit inside the media folder.
    const auto inside = fs::path(*c.rig.app->settings().media_folder) / "Archive";
    // The folder is made first, so that it can't be refused for not being a folder; what counts
    // against it is where it lies.
    fs::create_directories(inside);
    pick_with_picker(c, inside.string());
    EXPECT_TRUE(c.ui.drawn.find("Can't use that as the bulk media folder", "window"));
    c.frame({"OK"});

    {
        test_support::TempDir empty;
        // A PATH with just an empty folder has no picker to start. The button still has to become
        // usable again, which the wait below relies on.
        test_support::ScopedEnv no_picker("PATH", empty.path().string());
        c.frame({"Change…"});
        ASSERT_TRUE(picker_answered(c));
    }
    EXPECT_TRUE(status_said(*c.rig.app, "Couldn't open a folder picker: no folder picker is installed (zenity).", true));
}

TEST(StartScreen, EscapeKeepsTheCurrentFolder) {
    Connected c;
    const auto old_folder = *c.rig.app->settings().bulk_media_folder;
    const auto picked = c.root.path() / "Elsewhere";
    fs::create_directories(picked);
    pick_with_picker(c, picked.string());
    ASSERT_TRUE(c.ui.drawn.find("Change bulk media folder?", "window"));
    auto& io = ImGui::GetIO();
    // ImGui marks a key without a mapping by a negative number. It would be an invalid index into
    // `KeysDown`, so a slot is given to Escape first.
    if (io.KeyMap[ImGuiKey_Escape] < 0) io.KeyMap[ImGuiKey_Escape] = 256;
    // Held down for one frame and released for the next, so that it counts as one press and later
    // frames don't see the key still down.
    io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = true;
    c.frame();
    io.KeysDown[io.KeyMap[ImGuiKey_Escape]] = false;
    c.frame();
    EXPECT_FALSE(c.ui.drawn.find("Change bulk media folder?", "window"));
    EXPECT_EQ(c.rig.app->settings().bulk_media_folder, std::optional<std::string>(old_folder));
}

// Pre-show reads its shows' files at most once a second, not every frame: a show file changed
// outside Korvane (its description here) is followed once that second has passed.
TEST(PreShow, AShowFileChangedOutsideKorvaneIsFollowedOnceASecondHasPassed) {
    Connected c;
    c.rig.app->main_windows_desk().close_start_screen();
    fs::create_directories(c.shows());
    const auto file = c.shows() / "Evening.json";
    // Writes the file without going through the app, the way another program would, with just a
    // name and a description.
    auto write = [&](const std::string& description) {
        ASSERT_TRUE(files::write_private(file, nlohmann::json{{"name", "Evening"}, {"description", description}}.dump()));
    };
    write("First words");
    c.rig.app->main_windows_desk().open_preshow();
    // It is the one show in the folder, so row 0 is this one.
    c.rig.app->main_windows_desk().select_listed_row(0);
    c.frame();
    c.frame();
    EXPECT_TRUE(c.ui.drawn.has("First words"));
    write("Second words");
    // The file's time moves on too, as it does on a machine whose clock ticks between two writes.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    // Followed at the first look after the shows folder's watch has handed the kernel's news over.
    EXPECT_TRUE(test_support::eventually([&] {
        // Moves the app's clock past the one-second limit on every try. The news of the change
        // comes in real time, so one jump of the clock might come too early.
        c.rig.clock += std::chrono::milliseconds(1100);
        c.frame();
        c.frame();
        return c.ui.drawn.has("Second words");
    }, std::chrono::seconds(20)));
    EXPECT_FALSE(c.ui.drawn.has("First words"));
}

}  // namespace

// The File and Help menus on frames of the real App: their items and when each can be used,
// what the items open, and a travel pack unpacked on a worker while the frame goes on drawing.
#include "app/onboarding/onboarding_desk.h"
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/show_files/show_file_desk.h"
#include "picker_stub.h"
#include "status_history.h"

#include "app/diagnostics/diagnostics_desk.h"
#include "diagnostics/log.h"
#include "app/main_windows/menu_items.h"
#include "app/main_windows/quick_start_window.h"
#include "app/main_windows/travel_pack_job.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "support/travel_packs.h"

#include "web_services/maker_service_client.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// Returns a pointer into the caller's vector, or null when no item carries the action; the tests
// read that null as "this item is not in the menu". The pointer is good only as long as the vector
// is neither reassigned nor destroyed, so a menu that is built again has to be searched again. If
// two items shared an action, the first one would be returned.
const app::MenuItem* find_item(const std::vector<app::MenuItem>& items, app::MenuAction action) {
    for (const auto& item : items)
        if (item.action == action) return &item;
    return nullptr;
}

// Packing needs three things at once: a name other than "Untitled", a file on disk and no running
// job. Unpacking depends on the job alone, which is why it stays enabled even in the row with no
// show at all.
TEST(FileMenu, PackingWaitsForASavedNamedShowAndNoRunningJob) {
    struct Case {
        // An empty name stands for no show being open, and the menu words it as "Current show:
        // none".
        std::optional<std::string> name;
        bool has_file, job_running, packable, unpackable;
        std::string current;
    } cases[] = {
        {"Sunday", true, false, true, true, "Current show: Sunday"},
        {"Sunday", false, false, false, true, "Current show: Sunday"},  // never saved
        {"Untitled", true, false, false, true, "Current show: Untitled"},
        {"untitled", true, false, true, true, "Current show: untitled"},  // only exactly "Untitled" waits
        {"Sunday", true, true, false, false, "Current show: Sunday"},
        {std::nullopt, false, false, false, true, "Current show: none"},
    };
    // Each row builds its own menu, so a failing row doesn't disturb the next; the text after the
    // expectation names the row that failed.
    for (const auto& c : cases) {
        const auto items = app::file_menu_items({c.name, c.has_file, c.job_running});
        const auto* pack = find_item(items, app::MenuAction::PackForTravel);
        // Stops the test here rather than letting the lines below read through a null pointer.
        ASSERT_TRUE(pack);
        EXPECT_EQ(pack->enabled, c.packable) << c.current << " file " << c.has_file << " job " << c.job_running;
        // The hover text is compared in every row, so it is the same whether the item is enabled,
        // held by an unsaved show or held by a running job.
        EXPECT_EQ(pack->disabled_hover, "Save the show first.");
        EXPECT_EQ(find_item(items, app::MenuAction::UnpackTravelPack)->enabled, c.unpackable);
        // The current show has a line of its own among the items, and it is looked up by its label
        // because the text is what changes with the show.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.label == c.current; }))
            << c.current;
    }
    // The whole menu is compared as one ordered list. Adding, renaming or moving an item makes
    // this fail until the list below is changed to match, the "…" at the end of a label included.
    const auto items = app::file_menu_items({"Sunday", true, false});
    std::vector<std::string> labels;
    for (const auto& item : items) labels.push_back(item.label);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "🆕 New Show…", "📂 Open Show…", "💾 Save Show", "💾 Save Show As…", "Pack Show for Travel…",
                          "Unpack a Travel Pack…", "", "🩺 Pre-show…", "🗺 Show Structure…",
                          "Clear This Show's Content…", "Current show: Sunday", "🗂 Show Content…",
                          "⚠ Check Media…", "", "⚙ Settings…"}));
}

TEST(HelpMenu, ItemsFollowTheCrashReportsTheSampleShowAndAFoundUpdate) {
    // The four values are whether there is a sample show, the version of a found update if there
    // is one, the number of crash reports and the web site's name. This first menu is the bare
    // case: no sample, no update, no reports.
    auto items = app::help_menu_items({false, std::nullopt, 0, "korvane.app"});
    const auto* crash = find_item(items, app::MenuAction::KorvaneCrashReport);
    // With a count of 0 the label ends in "(none)" and the item is greyed; with 3, further down,
    // it ends in "(3)" and can be pressed.
    EXPECT_EQ(crash->label, "🗒 Show Korvane Crash Report… (none)");
    EXPECT_FALSE(crash->enabled);
    const auto* sample = find_item(items, app::MenuAction::SampleShow);
    EXPECT_FALSE(sample->enabled);
    EXPECT_EQ(sample->disabled_hover, "This copy of Korvane has no sample show.");
    EXPECT_TRUE(find_item(items, app::MenuAction::WelcomeTour)->enabled) << "every copy carries the tour";
    // What comes with Korvane says so; what is on the web says that it needs the internet.
    EXPECT_EQ(find_item(items, app::MenuAction::QuickStartGuide)->hover,
              "Korvane's first steps, in a window of its own: it comes with Korvane, no internet needed.");
    EXPECT_EQ(find_item(items, app::MenuAction::UserManual)->hover,
              "Opens the User Manual on korvane.app in your browser: it needs the internet.");
    EXPECT_EQ(find_item(items, app::MenuAction::WebSite)->hover,
              "Opens korvane.app in your browser: it needs the internet.");
    // The pointers themselves are tested here: the two update items take each other's place.
    // Without a found version the menu offers the check, and with one it offers the update in its
    // stead.
    EXPECT_TRUE(find_item(items, app::MenuAction::CheckForUpdates));
    EXPECT_FALSE(find_item(items, app::MenuAction::UpdateAvailable));
    EXPECT_EQ(find_item(items, app::MenuAction::WebSite)->label, "🌐 korvane.app");

    // Assigning a new menu ends the life of the old items, so the crash and sample pointers taken
    // above must not be read from here on; each expectation below searches the new vector.
    items = app::help_menu_items({true, "1.2.0", 3, "korvane.app"});
    EXPECT_EQ(find_item(items, app::MenuAction::KorvaneCrashReport)->label, "🗒 Show Korvane Crash Report… (3)");
    EXPECT_TRUE(find_item(items, app::MenuAction::KorvaneCrashReport)->enabled);
    EXPECT_TRUE(find_item(items, app::MenuAction::SampleShow)->enabled);
    EXPECT_EQ(find_item(items, app::MenuAction::UpdateAvailable)->label, "⬆ Update Available (1.2.0)…");
    EXPECT_FALSE(find_item(items, app::MenuAction::CheckForUpdates)) << "no new check from the menu once one was found";
}

// These texts are built by plain functions, so they are checked without an App or a frame. Counts
// of 1 and 2 are both tried because the wording around the number changes with them.
TEST(TravelPackTexts, CountsAndPlurals) {
    travel_pack::ImportSummary one;
    one.show_name = "Sunday";
    one.copied = 1;
    // The first name is the one the file had in the pack, the second the one it was given here
    // because a different file already held the first. Each such pair adds a line after the
    // summary line.
    one.new_names = {{"intro.mov", "intro (2).mov"}};
    EXPECT_EQ(app::unpacked_lines(one),
              (std::vector<std::string>{"Unpacked “Sunday”: 1 file copied, 0 already here.",
                                        "A different intro.mov was already in your Media Library; the packed one is "
                                        "intro (2).mov."}));
    travel_pack::ImportSummary two;
    two.show_name = "Sunday";
    two.copied = 2;
    two.already_here = 3;
    // This summary sets no renamed files, and just its first line is compared: 2 takes the plural
    // "files", while the already-here count has no noun to change.
    EXPECT_EQ(app::unpacked_lines(two).front(), "Unpacked “Sunday”: 2 files copied, 3 already here.");
    EXPECT_EQ(app::missing_from_pack_text(1),
              "1 file weren't in the pack - they were missing on the computer it came from.");
    EXPECT_EQ(app::missing_from_pack_text(2),
              "2 files weren't in the pack - they were missing on the computer it came from.");
    // The reason "Cancelled." is recognised by its text and gets a sentence of its own; another
    // reason is put after "Travel pack: " as it stands. Rewording that reason where it is raised
    // would lose the special sentence.
    EXPECT_EQ(app::travel_pack_failure_text("Cancelled."), "Travel pack cancelled - nothing was left half-done.");
    EXPECT_EQ(app::travel_pack_failure_text("That file isn't a Korvane travel pack."),
              "Travel pack: That file isn't a Korvane travel pack.");
    // The progress text uses the number done and the total; the name of the file being worked on
    // is part of the value but not of this text.
    EXPECT_EQ(app::travel_pack_count_text({3, 7, "intro.mov"}), "3 of 7 files");
}

// A connected App with its main window showing, kept in a temporary folder. The order of the
// members matters: they are built from top to bottom, so the folder exists when the settings below
// name it, and destroyed from bottom to top, so the App is gone before its folder is removed.
struct MenuDesk {
    test_support::TempDir root;
    Headless ui;
    // The lambda is called on the spot and its settings go to the Rig. Both media folders point
    // into the temporary folder, so the shows and media these tests write land there and not among
    // the operator's own.
    Rig rig{[&] {
        settings::AppSettings s;
        s.bulk_media_folder = (root.path() / "bulk").string();
        s.media_folder = (root.path() / "media").string();
        s.recording_room_gb = 0;  // this machine's disk may hold less than a show keeps free
        return s;
    }()};
    // Each step needs a frame before the next: the first draws the App while disconnected, the
    // second lets it take in the new connection, and the third draws the main window once the
    // start screen is closed. The menu bar can be pressed from then on.
    MenuDesk() {
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
        rig.app->main_windows_desk().close_start_screen();
        ui.frame(*rig.app);
    }
    // Draws one frame in which the controls with the given labels are pressed, and leaves in
    // ui.drawn what that frame drew. A window opened by a press is usually looked for after one
    // more call, with nothing pressed.
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    App& app() { return *rig.app; }
};

// A menu takes a frame for each move: the first press opens it, the next frame draws its items and
// presses one, and the frame after that draws the window the item opened.
TEST(FileAndHelpMenus, TheMenuBarDrawsThemAndTheirItemsOpenTheirWindows) {
    MenuDesk d;
    d.frame({"File"});
    d.frame({"⚠ Check Media…"});
    // The frame that pressed Check Media also drew the rest of the File menu, so the other items
    // are read from it before another frame replaces what was drawn.
    ASSERT_TRUE(d.ui.drawn.find("Pack Show for Travel…", "button"));
    EXPECT_FALSE(d.ui.drawn.find("Pack Show for Travel…", "button")->enabled) << "never saved";
    EXPECT_TRUE(d.ui.drawn.has("Current show: none"));
    EXPECT_FALSE(d.ui.drawn.find("Not available yet", "button"));
    d.frame();
    EXPECT_TRUE(d.app().main_windows_desk().windows().missing_media_open);
    // No show has been opened, so there is no file to miss, and the window says so instead of
    // staying blank.
    EXPECT_TRUE(d.ui.drawn.has("Every file this show points at is on this machine."));

    d.frame({"Help"});
    d.frame({"📊 Stream Health Report…"});
    // As with File above, these items belong to the frame in which the health report was pressed.
    ASSERT_TRUE(d.ui.drawn.find("🗒 Show Korvane Crash Report… (none)", "button"));
    EXPECT_FALSE(d.ui.drawn.find("🗒 Show Korvane Crash Report… (none)", "button")->enabled);
    EXPECT_TRUE(d.app().main_windows_desk().windows().stream_health_report_open);

    d.frame({"Help"});
    d.frame({"📤 Report a Problem…"});
    d.frame();
    EXPECT_TRUE(d.app().settings_window_desk().settings_open());
    EXPECT_TRUE(d.ui.drawn.has("What were you doing? (optional)")) << "Settings opens on 🩺 Diagnostics";
    d.frame({"📤 Send Diagnostics to Support"});
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("Send Report", "button")) << "the diagnostics form is open";
    // Cancel takes away the form alone; the frame after it is the first one expected without the
    // Send Report button.
    d.frame({"Cancel"});
    d.frame();
    EXPECT_FALSE(d.ui.drawn.find("Send Report", "button"));
}

// The report saved from 🩺 Diagnostics lands in the logs folder, the file is shown in its folder,
// and the tab names the report it saved last, under the line that says where it goes.
TEST(FileAndHelpMenus, TheDiagnosticsTabNamesTheReportItSavedLast) {
    PickerStub desktop("");
    MenuDesk d;
    d.app().settings_window_desk().open_settings_window(app::SettingsTab::Diagnostics);
    d.frame();
    EXPECT_TRUE(d.ui.drawn.has(fmt::format("Writes a fresh report into the logs folder and opens it, so you can read "
                                           "it first — or attach it to an email to {} yourself.",
                                           maker_service::support_email)));
    // The path of a report can't be known beforehand, so every label is tested for the prefix
    // instead of looking for one exact text.
    for (const auto& label : d.ui.drawn.labels())
        EXPECT_FALSE(label.starts_with("Latest report:")) << "no report saved yet";

    d.frame({"📂 Save Report & Open Logs Folder"});
    d.frame();
    // A reference to the desk's own value, not a copy, so it follows a later report. It may be
    // empty, and is therefore asserted before it is read through.
    const auto& latest = d.app().diagnostics_desk().latest_report();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->parent_path(), diagnostics::log_dir());
    EXPECT_TRUE(d.ui.drawn.has(fmt::format("Latest report: {}", latest->string())))
        << "a path outside the home folder is shown whole";
    // The folder is shown by another program, which may finish after the frame has ended, so the
    // file it leaves is waited for rather than looked for once.
    EXPECT_TRUE(test_support::eventually([&] { return fs::exists(desktop.bin / "revealed"); }));
}

// Each Help item works here without the internet, or says what it needs: the tour comes with
// the program (this test program has no share folder beside it), the Quick Start Guide opens in
// a window of its own, and the pages on the web say where they are going.
TEST(FileAndHelpMenus, HelpItemsWorkOfflineOrSayWhatTheyNeed) {
    MenuDesk d;
    // Here the stub comes after the desk because its path lies in the desk's temporary folder; it
    // is destroyed first, while that folder is still there.
    PickerStub desktop(d.root.path() / "unused");
    d.frame({"Help"});
    d.frame({"🎓 Take the tour"});
    d.frame();
    EXPECT_FALSE(status_said(d.app(), "This copy of Korvane has no welcome tour.", true));
    EXPECT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Welcome to Korvane"));
    // An assertion and not an expectation, because the lines below read the first step and an
    // empty list has none.
    ASSERT_EQ(d.app().onboarding_desk().tour().steps.size(), 6u) << "the carried tour's steps";
    EXPECT_EQ(d.app().onboarding_desk().tour().step, std::optional<std::size_t>(0));
    EXPECT_EQ(d.app().onboarding_desk().tour().steps.front().id, "welcome");
    // Taking the tour writes it as a show file, in the Shows folder under the bulk media folder
    // that MenuDesk set.
    EXPECT_TRUE(fs::is_regular_file(d.root.path() / "bulk" / "Shows" / "Welcome to Korvane.json"));

    d.frame({"Help"});
    d.frame({"🚀 Quick Start Guide"});
    d.frame();
    EXPECT_TRUE(d.app().main_windows_desk().windows().quick_start_open);
    EXPECT_TRUE(d.ui.drawn.has("1. Connect to OBS")) << "the carried guide, drawn";
    EXPECT_TRUE(d.ui.drawn.has("Switch to Show. Preview is what goes on air next; Program is what is on air now."));
    // This press follows the guide's window being open, with no press on Help before it.
    d.frame({"📖 User Manual (online)"});
    // The page is opened by another program, so its trace is polled for, every 10 ms and for 10
    // seconds at most. When the time runs out the comparison below fails, and the test doesn't
    // hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(desktop.bin / "revealed") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The stub writes down the address it was given with a line end after it, and the comparison
    // includes that line end.
    EXPECT_EQ(test_support::read_file(desktop.bin / "revealed"), "https://korvane.app/docs/korvane-user-manual.pdf\n");
    EXPECT_TRUE(status_said(d.app(), "Opening the User Manual in the browser: https://korvane.app/docs/korvane-user-manual.pdf",
                            false));
    d.frame({"Close"});
    d.frame();
    EXPECT_FALSE(d.app().main_windows_desk().windows().quick_start_open);

    // OBS of this home has never run: its log folder isn't there, and the item says so.
    d.frame({"Help"});
    // Only the beginning of the message is compared, since what follows the colon can differ from
    // one computer to the next.
    d.frame({"🗒 Show OBS Crash Log…"});
    // Reading the last entry of an empty history would be undefined, so this has to hold first.
    ASSERT_FALSE(d.app().status().history.empty());
    EXPECT_TRUE(d.app().status().history.back().text.starts_with("OBS hasn't written a log on this computer yet: "))
        << d.app().status().history.back().text;
}

TEST(QuickStartGuide, TheCarriedTextReadsAsHeadingsPointsAndParagraphs) {
    using Kind = app::GuideLine::Kind;
    // One text runs through the rules: a heading ends with its own line, without a blank one after
    // it; the lines that follow are joined with a single space until a blank line or a new "- ";
    // and the "\r" of a Windows line end is dropped, so "Another\r" gives "Another".
    EXPECT_EQ(app::guide_lines("# Title\nA first line\nand its second.\n\n- A point\nthat goes on\n- Another\r\n\nLast."),
              (std::vector<app::GuideLine>{{Kind::Heading, "Title"},
                                            {Kind::Paragraph, "A first line and its second."},
                                            {Kind::Point, "A point that goes on"},
                                            {Kind::Point, "Another"},
                                            {Kind::Paragraph, "Last."}}));
    // The same reader on the guide the program carries: it has to give at least one line, checked
    // before the first is read, and that line is the title.
    const auto carried = app::guide_lines(app::carried_quick_start());
    ASSERT_FALSE(carried.empty());
    EXPECT_EQ(carried.front(), (app::GuideLine{Kind::Heading, "Korvane in five steps"}));
}

TEST(FileAndHelpMenus, APackIsUnpackedOnAWorkerAndItsShowOpened) {
    MenuDesk d;
    // Setting the name is enough to make a record that can be written as show.json; its contents
    // stay at their defaults.
    show_format::ShowFormat show;
    show.name = "Sunday Service";
    // The two entries under media/ become the "2 files copied" below, and the one name in
    // "missing" becomes the line about a file that wasn't in the pack. That list is only reported:
    // no gone.mov is in the archive.
    const auto pack = test_support::make_pack(
        d.root.path() / "Sunday Service.zip",
        {{"pack.json", R"({"format":1,"show":"Sunday Service","created_by":"Korvane 1.1.17","missing":["gone.mov"]})"},
         {"show.json", *show.to_json()},
         {"media/intro.mov", "movie"},
         {"media/lyrics.txt", "Amazing"}});
    // Called straight with a path, so no file dialog takes part. The job counts as running as soon
    // as the call returns, before another frame is drawn.
    d.app().main_windows_desk().unpack_travel_pack(pack);
    EXPECT_TRUE(d.app().main_windows_desk().travel_pack_running());

    // Frames go on being drawn while the worker unpacks, as they would in use. The limit of 20
    // seconds ends the loop if the job never finishes, and the assertion after it then reports
    // that.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (d.app().main_windows_desk().travel_pack_running() && std::chrono::steady_clock::now() < until) {
        d.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(d.app().main_windows_desk().travel_pack_running());
    EXPECT_TRUE(status_said(d.app(), "Unpacked “Sunday Service”: 2 files copied, 0 already here.", false));
    EXPECT_TRUE(status_said(d.app(), "1 file weren't in the pack - they were missing on the computer it came from.",
                            true));
    EXPECT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Sunday Service"));

    // Not a pack: said, and nothing is opened.
    test_support::write_file(d.root.path() / "text.zip", "not a zip");
    // The second job waits against the same limit as the first, so together they have 20 seconds.
    // This one ends with a reason instead of a summary.
    d.app().main_windows_desk().unpack_travel_pack(d.root.path() / "text.zip");
    while (d.app().main_windows_desk().travel_pack_running() && std::chrono::steady_clock::now() < until) d.frame();
    EXPECT_TRUE(status_said(d.app(), "Travel pack: That file isn't a Korvane travel pack.", true));
}

// File › Pack Show for Travel…: the save dialog names the pack, a worker writes it beside the
// frame, and the status line says what went in and what couldn't be found.
TEST(FileAndHelpMenus, TheSavedShowIsPackedIntoTheFileTheSaveDialogNames) {
    MenuDesk d;
    // MenuDesk opens no show, so the request ends in a message before any dialog: the picker stub
    // isn't made until further down.
    d.app().main_windows_desk().pack_travel_dialog();
    EXPECT_TRUE(status_said(d.app(), "Save the show first - a travel pack is made from a saved show.", true));

    const fs::path shows = d.root.path() / "bulk" / "Shows";
    // 1,500,000 bytes, because the size appears in the status line, where it reads 1.5 MB. The
    // file lies in the folder named after the show, under the media folder; gone.png gets no file
    // at all.
    test_support::write_file(d.root.path() / "media" / "Gig" / "intro.png", std::string(1'500'000, 'p'));
    show::ProjectFile gig;
    gig.version = 1;
    // The shots are added to layers[0], so this layer has to be there first.
    gig.layers.emplace_back();
    // Both shots name their picture by file name alone, and it is looked for in the show's own
    // media folder. One is there and one isn't, which gives both halves of the report.
    for (const char* ref : {"intro.png", "gone.png"}) {
        show::ShotSpec shot;
        shot.name = ref;
        shot.source_type = show::SourceType::Image;
        shot.source_ref = ref;
        gig.layers[0].shots.push_back(shot);
    }
    show_format::ShowFormat record;
    record.name = "Gig";
    record.content = gig.to_value();
    // The show is written to disk and then opened from there, since a travel pack is made from a
    // saved show with a name.
    ASSERT_TRUE(show_format::save(record, shows / "Gig.json"));
    d.app().show_file_desk().open_show_checked(shows / "Gig.json");
    ASSERT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Gig"));
    d.app().main_windows_desk().close_missing_media();  // the menu bar's popup opens over the main window
    d.frame();

    // The chosen name has no extension on purpose: the pack is expected at the same path with
    // ".zip" added.
    const fs::path destination = d.root.path() / "out" / "Gig for the road";
    // The folder is made beforehand, as a place chosen in a real save dialog would already exist.
    fs::create_directories(destination.parent_path());
    // From here on the stub answers the file dialog with this path, so it has to be in place
    // before the menu item is pressed.
    PickerStub picker(destination);
    d.frame({"File"});
    d.frame({"Pack Show for Travel…"});
    const fs::path pack = d.root.path() / "out" / "Gig for the road.zip";
    // One file, because gone.png is reported apart and not counted as packed.
    const std::string packed = "Packed for travel: 1 files, 1.5 MB, in " + pack.string() + ".";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop waits for the message rather than for the job to stop: the message is set when the
    // result has been taken up, and the job is then expected to be over.
    while (!status_said(d.app(), packed, false) && std::chrono::steady_clock::now() < until) {
        d.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Gathers the whole status history so that, if the pack never came, the failure shows what was
    // said instead.
    std::string said;
    for (const auto& line : d.app().status().history) said += line.text + "\n";
    ASSERT_TRUE(status_said(d.app(), packed, false)) << said;
    EXPECT_FALSE(d.app().main_windows_desk().travel_pack_running());
    const auto gone = (d.root.path() / "media" / "Gig" / "gone.png").string();
    EXPECT_TRUE(status_said(d.app(), "1 file couldn't be found and aren't in the pack: " + gone, true));
    EXPECT_TRUE(fs::is_regular_file(pack));
    // The stub keeps the options the dialog was started with, one to a line, so each search
    // includes the line end and can't match a longer option. The suggested file name comes from
    // the show, "Gig travel pack.zip", although another was chosen.
    const auto asked = picker.asked();
    EXPECT_NE(asked.find("--title=Pack Show for Travel\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("--file-filter=Travel pack | *.zip\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("/Gig travel pack.zip\n"), std::string::npos) << asked;
    const auto revealed = picker.bin / "revealed";
    // A file can exist for a moment before anything is written in it, so its size is waited for as
    // well. The time left is what remains of the 30 seconds above.
    while (!(fs::exists(revealed) && fs::file_size(revealed) > 0) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // What is shown is the folder that holds the pack, not the pack itself.
    EXPECT_EQ(test_support::read_file(revealed), pack.parent_path().string() + "\n") << "shown in its folder";

    // Unpacked again here, it is a show of its own with its file beside it.
    d.app().main_windows_desk().unpack_travel_pack(pack);
    while (d.app().main_windows_desk().travel_pack_running() && std::chrono::steady_clock::now() < until) d.frame();
    // A show named Gig is already here, so the unpacked one becomes "Gig (2)" and gets a media
    // folder of that name. One file is copied because the pack held just intro.png.
    EXPECT_TRUE(status_said(d.app(), "Unpacked “Gig (2)”: 1 file copied, 0 already here.", false));
    // Comparing the length shows that the picture went through packing and unpacking whole.
    EXPECT_EQ(test_support::read_file(d.root.path() / "media" / "Gig (2)" / "intro.png").size(), 1'500'000u);
}

}  // namespace

// Help › Check for Updates asks the service named in the environment and opens on its answer;
// the release then stays offered in the menu, and "⬇ Download page…" opens only https pages.
TEST(FileAndHelpMenus, CheckForUpdatesShowsTheNewerReleaseWithItsNotes) {
    test_support::TempDir folder;
    const fs::path manifest = folder.path() / "version.json";
    // The two raw strings join into one JSON object, in which "\n" stays an escape for the JSON
    // reader. The stream is a temporary, closed at the end of this statement, so the file is
    // complete before anything reads it.
    std::ofstream(manifest) << R"({"version": "1.1.18", "url": "http://127.0.0.1:9/Korvane-1.1.18.tar.gz",)"
                            << R"( "notes": "Korvane 1.1.18 — Faster start\n\n- One\n- Two\n\nMore text."})";
    MenuDesk d;  // before the manifest is named: the check at launch finds nothing
    // Set for the rest of the test and undone at its end, so that other tests don't find this
    // manifest.
    test_support::ScopedEnv location("KORVANE_UPDATE_MANIFEST", "file://" + manifest.string());
    test_support::ScopedEnv pretend("KORVANE_UPDATE_PRETEND_VERSION", std::nullopt);
    d.frame({"Help"});
    d.frame({"🔄 Check for Updates…"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The answer comes from outside the frame, so frames are drawn until the window shows it or 30
    // seconds have passed.
    while (!d.ui.drawn.has("Version 1.1.18 is available.") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        d.frame();
    }
    ASSERT_TRUE(d.ui.drawn.has("Version 1.1.18 is available."));
    // The notes are shown in parts: the heading without the "Korvane 1.1.18 — " before it, and the
    // points without their dashes.
    EXPECT_TRUE(d.ui.drawn.has("Faster start"));
    EXPECT_TRUE(d.ui.drawn.has("One"));
    EXPECT_TRUE(d.ui.drawn.has("Two"));
    ASSERT_TRUE(d.ui.drawn.find("⬆ Update to 1.1.18", "button"));
    // The manifest gives a version, an address and notes but no checksum, and the update button is
    // drawn without being usable.
    EXPECT_FALSE(d.ui.drawn.find("⬆ Update to 1.1.18", "button")->enabled) << "no checksum published";

    // The address in the manifest is plain http, so this press is not expected to open a page;
    // what is checked is that the window closes.
    d.frame({"⬇ Download page…"});
    d.frame();
    EXPECT_FALSE(d.ui.drawn.has("Version 1.1.18 is available.")) << "the window closes";
    d.frame({"Help"});
    // One frame after the press is enough here, with no waiting loop, because the release found
    // before is shown again.
    d.frame({"⬆ Update Available (1.1.18)…"});
    d.frame();
    EXPECT_TRUE(d.ui.drawn.has("Version 1.1.18 is available.")) << "the offer reopens the window without asking";
}

// The sample show is unpacked and opened into OBS: without OBS it waits, and says so.
TEST(FileAndHelpMenus, TheSampleShowWaitsForObs) {
    MenuDesk d;
    // A lost connection has two sides in the fake: the flag the App reads and the news it is sent.
    // Both are set, and the frame after them lets the App take the news in.
    d.rig.obs->connected = false;
    d.rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    d.frame();
    // The action is called directly, without going through the menu. It has to refuse before a job
    // starts, which the last line checks.
    d.app().main_windows_desk().help_menu_action(app::MenuAction::SampleShow);
    EXPECT_TRUE(status_said(d.app(), "Connect to OBS first, then open the sample show.", false));
    EXPECT_FALSE(d.app().main_windows_desk().travel_pack_running()) << "nothing was unpacked";
}

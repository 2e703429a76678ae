// The show dialogs on frames of the real App: "Unsaved changes" in front of every opener and of
// a new show, "💾 Save Show As…" (the welcome show's Save, the close dialog's "Save and close"),
// "Clear this show's content?" and "✓ Show created".
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "status_history.h"
#include "app/guests/guest_desk.h"
#include "app/texts.h"
#include "platform/files.h"
#include "support/build_paths.h"

#include "app/show/show_form.h"
#include "app/ui/show_dialogs.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <fstream>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

settings::AppSettings shows_in(const fs::path& root) {
    settings::AppSettings s;
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    return s;
}

// Connected, with the App's own show files behind the close dialog.
struct Desk {
    Headless ui;
    test_support::TempDir root;
    Rig rig{shows_in(root.path()), {}, std::nullopt, [](app::Services& s) { s.show_files.reset(); }};
    Desk() {
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
        rig.app->main_windows_desk().close_start_screen();
    }
    App& app() { return *rig.app; }
    void frame(std::set<std::string> press = {}) { ui.frame(*rig.app, std::move(press)); }
    void type(const std::string& field, const std::string& text) { ui.drawn.type[field] = text; }
    // The open dialog's Cancel, once the media folder's scan and its own Cancel are gone.
    void press_dialog_cancel() {
        let_media_scan_end([&] { frame(); }, ui.drawn);
        frame({"Cancel"});
    }
    fs::path shows() const { return root.path() / "bulk" / "Shows"; }
    void add_shot(const std::string& name) {
        auto rows = app().show().layers;
        rows.front().shots.push_back(app::Shot::make(name, show::SourceType::Image, "/pictures/" + name + ".png"));
        app().show().set_layers(std::move(rows));
    }
    std::size_t shots() const {
        std::size_t n = 0;
        for (const auto& layer : rig.app->show().layers) n += layer.shots.size();
        return n;
    }
    // Writes what is on screen as another show's file; the open show stays as it is.
    void write_other_show(const std::string& name) {
        fs::create_directories(shows());
        auto record = app().show_file_desk().show_format_record(name);
        record.content = app().show_file_desk().project_file().to_value();
        ASSERT_TRUE(show_format::save(record, shows() / (name + ".json")));
    }
    bool shows_window(const std::string& title) const { return ui.drawn.find(title, "window") != nullptr; }
    // Opens the Pre-show window and presses Open on the listed show of this name.
    void open_from_preshow(const std::string& name, const std::string& button) {
        app().main_windows_desk().open_preshow();
        frame({name});
        frame({button});
    }
};

std::vector<std::string> dialog_buttons(const app::ui::Recorder& drawn) {
    std::vector<std::string> out;
    bool inside = false;
    for (const auto& item : drawn.items) {
        if (item.kind == "window") inside = item.label == "Unsaved changes";
        else if (inside && item.kind == "button") out.push_back(item.label);
    }
    return out;
}

TEST(UnsavedChanges, EveryOpenerAsksFirstAndTheAnswerDecides) {
    // Whose changes, which show is asked for, and what the dialog offers.
    struct Case {
        const char* name;
        bool untitled;   // the changes are on a show never saved
        bool same_show;  // the show asked for is the open one
        std::vector<std::string> lines;
        std::vector<std::string> buttons;
    } cases[] = {
        {"another show", false, false, {"A has changes that aren't saved."},
         {"Cancel", "Don't save", "Save, then continue"}},
        {"the same show", false, true,
         {"A has changes that aren't saved.", "Reopening it goes back to the saved show. Those changes are lost."},
         {"Cancel", "Go back to the saved show", "Save changes"}},
        {"an untitled show", true, false,
         {"This untitled show has changes that aren't saved.",
          "It has never been saved. To keep it, cancel and use Save Show first."},
         {"Cancel", "Don't save"}},
    };
    for (const auto& c : cases) {
        Desk d;
        d.add_shot("b1");
        d.write_other_show("B");
        if (!c.untitled) ASSERT_TRUE(d.app().show_file_desk().save_show_as("A"));
        d.add_shot("a1");
        ASSERT_TRUE(d.app().show_file_desk().show_has_unsaved_changes()) << c.name;
        const std::string target = c.same_show ? "A" : "B";
        d.open_from_preshow(target, c.same_show ? "Reopen A" : "Open " + target);
        d.frame();
        ASSERT_TRUE(d.shows_window("Unsaved changes")) << c.name;
        for (const auto& line : c.lines) EXPECT_TRUE(d.ui.drawn.find(line, "text")) << c.name << ": " << line;
        EXPECT_EQ(dialog_buttons(d.ui.drawn), c.buttons) << c.name;
        EXPECT_FALSE(status_said(d.app(), "Opened show \"B\" (1 shot)")) << c.name << ": nothing opened yet";

        // Cancel forgets the request; the changes stay.
        d.press_dialog_cancel();
        d.frame();
        EXPECT_FALSE(d.shows_window("Unsaved changes")) << c.name;
        EXPECT_TRUE(d.app().show_file_desk().show_has_unsaved_changes()) << c.name;
        EXPECT_EQ(d.shots(), 2u) << c.name;
    }
}

// A show just opened is as its file says: closing it, with nothing done, asks nothing, also once
// OBS has told its video. The file is one written by another hand and an older version (the
// fixture: a room and media that aren't there, no views, no places in the sound stack).
TEST(UnsavedChanges, AShowJustOpenedHasNothingToSave) {
    Desk d;
    fs::create_directories(d.shows());
    const auto demo = files::read(test_support::test_data_dir() + "/fixtures/shows/Demo.json");
    ASSERT_TRUE(demo);
    ASSERT_TRUE(files::write_private(d.shows() / "Demo.json", *demo));
    d.open_from_preshow("Demo", "Open Demo");
    ASSERT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Demo"));
    for (int i = 0; i < 5; ++i) d.frame();
    // OBS tells its video after the open (as after a connection or a switch): OBS's, not the show's.
    for (std::uint32_t width : {1280u, 1920u}) {
        d.rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::VideoSettings{30, 1, width, 720, width, 720}});
        for (int i = 0; i < 5; ++i) d.frame();
    }
    EXPECT_FALSE(d.app().show_file_desk().explain_unsaved_changes());
    EXPECT_TRUE(d.app().on_close_requested()) << "closing asks nothing";
    d.frame();
    EXPECT_FALSE(d.shows_window(app::texts::close_title_unsaved));
}

TEST(UnsavedChanges, SaveThenContinueSavesTheOpenShowAndOpensTheOther) {
    Desk d;
    d.add_shot("b1");
    ASSERT_TRUE(d.app().show_file_desk().save_show_as("B"));
    ASSERT_TRUE(d.app().show_file_desk().save_show_as("A"));
    d.add_shot("a2");
    d.app().main_windows_desk().open_show_or_ask(d.shows() / "B.json");
    d.frame();
    ASSERT_TRUE(d.shows_window("Unsaved changes"));
    d.frame({"Save, then continue"});
    auto a = show_format::load(d.shows() / "A.json");
    ASSERT_TRUE(a);
    EXPECT_NE(a->content->dump().find("a2"), std::string::npos) << "A was saved with its new shot";
    EXPECT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("B"));
    EXPECT_TRUE(status_said(d.app(), "Opened show \"B\" (1 shot)", false));
}

TEST(UnsavedChanges, SaveChangesOnTheSameShowSavesWithoutReopening) {
    Desk d;
    ASSERT_TRUE(d.app().show_file_desk().save_show_as("A"));
    d.add_shot("a1");
    d.open_from_preshow("A", "Reopen A");
    d.frame({"Save changes"});
    EXPECT_FALSE(d.app().show_file_desk().show_has_unsaved_changes());
    EXPECT_FALSE(d.app().main_windows_desk().windows().preshow_open);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(d.app().main_windows_desk().windows().pending_show_action));
    EXPECT_FALSE(status_said(d.app(), "Opened show \"A\" (1 shot)")) << "not reopened";
    EXPECT_EQ(d.shots(), 1u);
}

TEST(UnsavedChanges, ANewEmptyShowWaitsAndCancelBringsTheFormBack) {
    Desk d;
    d.add_shot("Logo");
    d.app().show_file_desk().reset_show_schedule(false);
    d.type("Name", "Evening");
    d.frame();
    d.frame({"Create show"});
    d.frame();
    ASSERT_TRUE(d.shows_window("Unsaved changes"));
    EXPECT_FALSE(d.app().main_windows_desk().windows().show_form);
    EXPECT_FALSE(fs::exists(d.shows() / "Evening.json"));
    d.press_dialog_cancel();
    ASSERT_TRUE(d.app().main_windows_desk().windows().show_form);
    EXPECT_EQ(d.app().main_windows_desk().windows().show_form->name, "Evening") << "everything typed comes back";
    // "Don't save" creates it, empty.
    d.frame({"Create show"});
    d.frame({"Don't save"});
    EXPECT_TRUE(fs::exists(d.shows() / "Evening.json"));
    EXPECT_EQ(d.shots(), 0u);
    d.frame();
    EXPECT_TRUE(d.shows_window("✓ Show created"));
    EXPECT_TRUE(d.ui.drawn.find("Starts empty.", "text"));
    d.frame({"🔨 Build the rundown"});
    EXPECT_FALSE(d.app().main_windows_desk().windows().show_created);
}

TEST(SaveShowAs, TheWelcomeShowsSaveAsksForANameAndKeepsItInTheShowsFolder) {
    Desk d;
    d.add_shot("tour");
    // The tours' names are theirs: no show of the operator's is saved under one.
    EXPECT_FALSE(d.app().show_file_desk().save_show_as("Welcome to Korvane"));
    EXPECT_FALSE(d.app().show_file_desk().save_show_as("Korvane Tutorial Menus"));
    EXPECT_FALSE(fs::exists(d.shows() / "Korvane Tutorial Menus.json"));
    d.write_other_show("Welcome to Korvane");
    d.app().show_file_desk().open_show_checked(d.shows() / "Welcome to Korvane.json");
    ASSERT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Welcome to Korvane"));
    d.add_shot("mine");
    EXPECT_FALSE(d.app().show_file_desk().save_show());
    d.frame();
    ASSERT_TRUE(d.shows_window("💾 Save Show As…")) << "the welcome show's Save opens Save As";
    EXPECT_FALSE(d.ui.drawn.find("Save show", "button")->enabled) << "no name yet";
    EXPECT_TRUE(d.ui.drawn.find("Give it a name first", "text"));
    // The typed name survives frames; a name that leaves the folder writes nothing and says why.
    const std::string bad[] = {"../evil", "/tmp/evil", ".."};
    for (const auto& name : bad) {
        d.type("Name", name);
        d.frame();
        d.frame();
        EXPECT_EQ(d.app().show_file_desk().show_file().save_as_prompt, std::optional<std::string>(name));
        d.frame({"Save show"});
        d.frame();
        EXPECT_TRUE(d.shows_window("💾 Save Show As…")) << name;
        EXPECT_TRUE(d.ui.drawn.find(show_format::unusable_show_name_text, "text")) << name;
        EXPECT_FALSE(fs::exists(d.root.path() / "bulk" / "evil.json"));
        EXPECT_FALSE(fs::exists("/tmp/evil.json"));
    }
    d.type("Name", "Youth Night");
    d.frame();
    d.frame({"Save show"});
    d.frame();
    EXPECT_FALSE(d.shows_window("💾 Save Show As…"));
    EXPECT_TRUE(fs::exists(d.shows() / "Youth Night.json"));
    EXPECT_EQ(d.app().show_file_desk().show_name(), std::optional<std::string>("Youth Night"));
}

TEST(SaveShowAs, SaveAndCloseOnTheWelcomeShowClosesOnceSavedAs) {
    Desk d;
    d.write_other_show("Welcome to Korvane");
    d.app().show_file_desk().open_show_checked(d.shows() / "Welcome to Korvane.json");
    d.add_shot("mine");
    EXPECT_FALSE(d.app().on_close_requested());
    d.frame();
    d.frame({"Save and close"});
    d.frame();
    ASSERT_TRUE(d.shows_window("💾 Save Show As…")) << "the save waits for a name it can ask for";
    EXPECT_EQ(d.rig.host.close_requests, 0);
    d.type("Name", "Mine");
    d.frame();
    d.frame({"Save show"});
    d.frame();
    EXPECT_TRUE(fs::exists(d.shows() / "Mine.json"));
    EXPECT_EQ(d.rig.host.close_requests, 1);
}

TEST(SaveShowAs, TheFileMenuOpensItEmptyAndCancelClosesIt) {
    Desk d;
    d.frame({"File"});
    d.frame({"💾 Save Show As…"});
    EXPECT_EQ(d.app().show_file_desk().show_file().save_as_prompt, std::optional<std::string>(""));
    d.press_dialog_cancel();
    d.frame();
    EXPECT_FALSE(d.shows_window("💾 Save Show As…"));
}

TEST(ClearContent, CountsAndPluralsAndStartNewShow) {
    struct Case {
        app::ui::ClearCounts counts;
        std::string keeps, clears;
        bool nothing_marked;
    } cases[] = {
        {{0, 0, 3}, "Keeps 0 shots marked for every show and 0 placeholders.",
         "Clears 3 other shots from OBS — the last show's content.", true},
        {{1, 1, 1}, "Keeps 1 shot marked for every show and 1 placeholder.",
         "Clears 1 other shot from OBS — the last show's content.", false},
        {{2, 0, 0}, "Keeps 2 shots marked for every show and 0 placeholders.",
         "Clears 0 other shots from OBS — the last show's content.", false},
    };
    Headless ui;
    for (const auto& c : cases) {
        app::ui::Recorder drawn;
        app::ui::set_recorder(&drawn);
        ImGui::NewFrame();
        app::ui::clear_content_dialog(c.counts);
        ImGui::Render();
        app::ui::set_recorder(nullptr);
        EXPECT_TRUE(drawn.find(c.keeps, "text")) << c.keeps;
        EXPECT_TRUE(drawn.find(c.clears, "text")) << c.clears;
        EXPECT_EQ(drawn.has("Nothing is marked yet, so this clears everything. File → Show Content is where you mark "
                            "what recurs."),
                  c.nothing_marked);
    }
    Desk d;
    d.add_shot("one");
    d.add_shot("two");
    d.frame({"File"});
    d.frame({"Clear This Show's Content…"});
    d.frame();
    ASSERT_TRUE(d.shows_window("Clear this show's content?"));
    d.frame({"Start New Show"});
    EXPECT_EQ(d.shots(), 0u);
    EXPECT_FALSE(d.app().main_windows_desk().windows().clear_content_open);
}

}  // namespace

namespace {

TEST(PreshowCalendar, TheDayPanelAndTheListOpenAShowThroughTheirMenus) {
    Desk d;
    d.app().show_file_desk().reset_show_schedule(false);
    d.type("Name", "Solo");
    d.frame();
    d.frame({"Create show"});
    ASSERT_TRUE(fs::exists(d.shows() / "Solo.json"));
    d.app().main_windows_desk().open_preshow();
    d.frame();
    const auto today = app::today_local();
    const auto* cell = d.ui.drawn.find(std::to_string(today.day), "day");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->selected) << "today has the show: it is the focus day";
    EXPECT_EQ(cell->value, "1 show");
    const auto* block = d.ui.drawn.find("Solo", "show");
    ASSERT_TRUE(block) << "the day panel has its block";
    EXPECT_EQ(block->value, "10:00 am");

    // A right click offers the entry menu; "Open this show" selects and opens it.
    d.ui.drawn.right_press.insert("Solo");
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("Edit…", "selectable"));
    EXPECT_TRUE(d.ui.drawn.find("Open this show", "selectable"));
    d.frame({"Open this show"});
    EXPECT_TRUE(status_said(d.app(), "Opened show \"Solo\" (0 shots)", false));

    // In the list a double click opens it too; a search that matches nothing says so.
    d.app().main_windows_desk().open_preshow();
    d.frame({"☰ List"});
    d.frame({"All"});
    d.frame();
    ASSERT_TRUE(d.ui.drawn.find("Solo", "row"));
    // The list's headers sort it: newest first at the start, a name click sorts by name A to Z.
    EXPECT_TRUE(d.ui.drawn.find("Last saved ▼", "header"));
    d.frame({"sort:Name"});
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("Name ▲", "header"));
    EXPECT_TRUE(d.ui.drawn.find("Last saved", "header"));
    d.type("Show list search", "zzz");
    d.frame();
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("No shows match.", "text"));
    d.type("Show list search", "");
    d.frame();
    d.ui.drawn.double_press.insert("Solo");
    d.frame();
    EXPECT_EQ(d.app().main_windows_desk().windows().preshow_selected, std::optional<std::size_t>(0));
    EXPECT_FALSE(d.app().main_windows_desk().windows().preshow_open) << "opened, so the window closed";
}

}  // namespace

namespace {

TEST(PreshowCalendar, MonthArrowsTodayAndAPickedDay) {
    Desk d;
    d.app().main_windows_desk().open_preshow();
    d.frame();
    EXPECT_FALSE(d.ui.drawn.find("Today", "button")) << "the current month needs no way back";
    d.frame({"▶"});
    d.frame();
    ASSERT_TRUE(d.ui.drawn.find("Today", "button"));
    EXPECT_EQ(d.app().main_windows_desk().windows().preshow_month_offset, 1);
    EXPECT_TRUE(d.ui.drawn.find("1", "day")->selected) << "a month without shows looks at its 1st";
    d.frame({"15"});
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("15", "day")->selected) << "a picked day";
    d.frame({"Today"});
    d.frame();
    EXPECT_EQ(d.app().main_windows_desk().windows().preshow_month_offset, 0);
    EXPECT_FALSE(d.ui.drawn.find("Today", "button"));
    EXPECT_TRUE(d.ui.drawn.find("Nothing scheduled yet. A show is one broadcast — its shots, its layout, its guest "
                                "room and its regulars, saved together.",
                                "text"));
}

}  // namespace

namespace {

std::optional<std::size_t> listed_index(App& app, const std::string& name) {
    const auto& listed = app.main_windows_desk().windows().listed_shows;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i].name == name) return i;
    return std::nullopt;
}

// A copy saved under another name keeps the open show's colour, not one taken from its new name.
TEST(PreshowSelectedShow, SaveAsKeepsTheShowsColour) {
    Desk d;
    fs::create_directories(d.shows());
    auto record = d.app().show_file_desk().show_format_record("Created");
    record.content = d.app().show_file_desk().project_file().to_value();
    record.color = 0;
    ASSERT_TRUE(show_format::save(record, d.shows() / "Created.json"));
    d.app().show_file_desk().open_show_checked(d.shows() / "Created.json");
    ASSERT_TRUE(d.app().show_file_desk().save_show_as("The copy"));
    const auto copy = show_format::load(d.shows() / "The copy.json");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color, std::optional<std::uint8_t>(0));
}

TEST(PreshowSelectedShow, TheOpenShowIsSelectedWithItsStartTimeAndItsFileIsPreviewed) {
    Desk d;
    d.add_shot("Logo");
    fs::create_directories(d.shows());
    auto record = d.app().show_file_desk().show_format_record("Late");
    record.content = d.app().show_file_desk().project_file().to_value();
    record.recurrence = show_format::Recurrence{};
    record.recurrence->start_minute = 20 * 60 + 30;
    ASSERT_TRUE(show_format::save(record, d.shows() / "Late.json"));
    const auto& w = d.app().main_windows_desk().windows();
    // One listed show and no last show: that one.
    d.app().main_windows_desk().relist_saved_shows();
    d.app().main_windows_desk().select_listed_show();
    EXPECT_EQ(w.preshow_selected, std::optional<std::size_t>(0));
    // Two and no last show: none.
    auto bare = record;
    bare.name = "Broken";
    bare.content.reset();
    ASSERT_TRUE(show_format::save(bare, d.shows() / "Broken.json"));
    d.app().main_windows_desk().relist_saved_shows();
    ASSERT_EQ(w.listed_shows.size(), 2u);
    d.app().main_windows_desk().select_listed_show();
    EXPECT_EQ(w.preshow_selected, std::nullopt);
    // The open show, found by its path, its start time loaded into the open form.
    d.app().show_file_desk().open_show_checked(d.shows() / "Late.json");
    d.app().show_file_desk().reset_show_schedule(false);
    ASSERT_EQ(w.show_form->hour, 10u);
    d.app().main_windows_desk().select_listed_show();
    EXPECT_EQ(w.preshow_selected, listed_index(d.app(), "Late"));
    EXPECT_EQ(w.show_form->hour, 20u);
    EXPECT_EQ(w.show_form->minute, 30u);
    d.app().main_windows_desk().close_show_form();

    // The selected show's panel reads its file: saved content, then an unreadable file.
    d.app().main_windows_desk().open_preshow();
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("Content: media, trims, layers", "text"));
    EXPECT_TRUE(d.ui.drawn.find("Layout: no guest layout", "text"));
    d.app().main_windows_desk().select_listed_row(listed_index(d.app(), "Broken").value());
    d.frame();
    EXPECT_TRUE(d.ui.drawn.find("Content: nothing saved yet", "text"));
    // Spoilt on disk while listed, it is read again at the window's next look at its files (at
    // most once a second) once the shows folder's watch has handed the kernel's news over.
    std::ofstream(d.shows() / "Broken.json") << "{ not json";
    fs::last_write_time(d.shows() / "Broken.json", fs::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(test_support::eventually([&] {
        d.rig.clock += std::chrono::seconds(1);
        d.frame();
        return d.ui.drawn.find("Layout: this show file can't be read", "text") != nullptr;
    }, std::chrono::seconds(20)));
    EXPECT_TRUE(d.ui.drawn.find("The show file couldn't be opened, so there is nothing to draw from.", "text"));
}

TEST(RoomDisplayName, TheShowsNameElseTheRoomBase) {
    Desk d;
    d.app().guest_desk().set_room_base("Friday Room");
    EXPECT_EQ(d.app().guest_desk().room_display_name(), std::optional<std::string>("Friday Room"));
    d.app().guest_desk().set_room_base("   ");
    EXPECT_EQ(d.app().guest_desk().room_display_name(), std::nullopt) << "blank counts as none";
    d.write_other_show("Gig");
    d.app().show_file_desk().open_show_checked(d.shows() / "Gig.json");
    EXPECT_EQ(d.app().guest_desk().room_display_name(), std::optional<std::string>("Gig"));
}

}  // namespace

// The guided tour's and the tutorial run's part of the App's frames: the run's own connect, the
// tour's start on "rec.started", the side dock's areas as rectangles, the rows panel's counts in
// the tally and the show structure in the Preflight window.
#include "app/onboarding/onboarding_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/build/saved_layouts.h"
#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "app/ui/field_focus.h"
#include "fakes.h"
#include "headless.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <fstream>

using namespace app_test;

namespace {

// Reads the log's JSON lines and returns their event names in the order written. A log that
// doesn't exist yet gives an empty list, just as an empty one does, so a test may ask before
// anything is recorded. A line that isn't valid JSON throws and fails the test.
std::vector<std::string> events_of(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
    return events;
}

// A rundown of one cue.
app::Rundown rundown_of(const char* cue_name) {
    // Each call makes a new id, so two rundowns built here stay distinct even under the same
    // title.
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    rundown.cues.push_back(app::Cue{});
    rundown.cues.back().name = cue_name;
    return rundown;
}

// Two frames around the fake OBS's connection.
void connect(Headless& ui, Rig& rig) {
    // The frame before lets the App begin, connect_now completes the connection on the fake, and
    // the frame after lets the App take it in.
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
}

}  // namespace

// Walks the run through its stages: one connect attempt, the connection, the start screen, then
// the tour's first step. The log must stay empty until the connection is there, although the
// marker file exists from the beginning.
TEST(TourFrame, TutorialConnectsThenStartsTheTourOnItsMarker) {
    test_support::TempDir tutorial;
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the App can read it.
    std::ofstream(tutorial / "show.json") << R"({"name":"Korvane Tutorial Menus","content":{"version":1,"layers":[],"tour":[{"area":"file_menu"}]}})";
    // Has to come before the Rig: the App already knows it is a tutorial run before its first
    // frame, as the assertion below shows.
    test_support::ScopedEnv env("KORVANE_TUTORIAL", tutorial.path().string());
    Headless ui;
    settings::AppSettings folders;
    folders.bulk_media_folder = (tutorial / "bulk").string();
    folders.media_folder = (tutorial / "media-root").string();
    Rig rig(folders);
    ASSERT_TRUE(rig.app->onboarding_desk().tutorial());
    const auto log = tutorial.path() / "out" / "events.jsonl";
    // An ofstream creates a file but not its folder, so the marker can be written only now that
    // the run's "out" folder is there.
    std::ofstream(tutorial.path() / "out" / "rec.started");

    // The run connects by itself; the frame that starts the attempt starts no tour.
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), 1u);
    EXPECT_TRUE(events_of(log).empty());
    // The first attempt is still open here, because connect_now hasn't been called. A second frame
    // must not start another, so the count stays at 1.
    ui.frame(*rig.app);
    EXPECT_EQ(rig.obs->connects.size(), 1u) << "one attempt at a time";

    rig.connect_now();
    ui.frame(*rig.app);
    // The start screen is open at this point, and the tour must start all the same within the next
    // two frames.
    ASSERT_TRUE(rig.app->main_windows_desk().windows().start_screen_open);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    const auto events = events_of(log);
    ASSERT_FALSE(events.empty());
    // The opening is the first thing logged, and the count below shows that the further frames
    // don't log it again.
    EXPECT_EQ(events.front(), "open");
    EXPECT_EQ(std::count(events.begin(), events.end(), "open"), 1);
    ASSERT_TRUE(rig.app->onboarding_desk().tour().current());
    EXPECT_EQ(rig.app->onboarding_desk().tour().current()->area, "file_menu");
}

// A key press is logged while no text field has the keyboard and left out while one has. The first
// half shows that logging works at all, without which the silence in the second half would prove
// nothing.
TEST(TourFrame, TheRecorderLeavesOutKeysTypedIntoTheShowFormsName) {
    test_support::TempDir tutorial;
    test_support::ScopedEnv env("KORVANE_TUTORIAL", tutorial.path().string());
    Headless ui;
    Rig rig;
    const auto log = tutorial.path() / "out" / "events.jsonl";
    connect(ui, rig);
    auto& io = ImGui::GetIO();
    // One frame with the key down, one with it up: a press and a release.
    const auto tap = [&](int key) {
        // KeysDown is ImGui's array of held keys, indexed here by the letter's character code. The
        // state has to change between two frames to be seen, so one tap leaves two "key" lines in
        // the log.
        io.KeysDown[key] = true;
        ui.frame(*rig.app);
        io.KeysDown[key] = false;
        ui.frame(*rig.app);
    };
    // Reads the log from its start at each call, so the counts are totals for the whole test and
    // not what was added since the last call.
    const auto lines = [&](const std::string& event) {
        std::ifstream in(log);
        std::vector<nlohmann::json> found;
        for (std::string line; std::getline(in, line);)
            if (auto json = nlohmann::json::parse(line); json["event"] == event) found.push_back(json);
        return found;
    };

    tap('K');
    ASSERT_EQ(lines("key").size(), 2u) << "nothing has the focus: the key is written";
    EXPECT_EQ(lines("key")[0]["key"], "K");

    // The primary button, in a corner where nothing is drawn.
    io.MousePos = ImVec2(1498, 898);
    io.MouseDown[0] = true;
    ui.frame(*rig.app);
    io.MouseDown[0] = false;
    ui.frame(*rig.app);
    const auto pointer = lines("pointer");
    // Press and release are logged as one line each, in that order, the first with the position
    // given above.
    ASSERT_EQ(pointer.size(), 2u);
    EXPECT_EQ(pointer[0]["pos"], nlohmann::json::array({1498, 898}));
    EXPECT_EQ(pointer[0]["pressed"], true);
    EXPECT_EQ(pointer[1]["pressed"], false);

    ui.frame(*rig.app, {"Create a show"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("New show", "window"));
    // Asked for in one frame, taken in the next, known to the frame after.
    app::ui::focus_field("Name");
    for (int i = 0; i < 3; ++i) ui.frame(*rig.app);
    // If the field had not taken the keyboard, the two taps below would raise the count from 2 to
    // 6. Checking the focus first keeps the two failures apart.
    ASSERT_TRUE(io.WantTextInput) << "the name field has the keyboard";
    tap('M');
    tap('Y');
    EXPECT_EQ(lines("key").size(), 2u) << "what is typed into the name stays out";
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

TEST(TourFrame, WithoutTheVariableNothingIsRecorded) {
    // The variable is cleared explicitly, so the outcome doesn't depend on the environment the
    // tests are run from.
    test_support::ScopedEnv env("KORVANE_TUTORIAL", std::nullopt);
    Headless ui;
    Rig rig;
    EXPECT_FALSE(rig.app->onboarding_desk().tutorial());
    ui.frame(*rig.app);
    EXPECT_TRUE(rig.obs->connects.empty()) << "an ordinary run has no timed connect";
}

// The tour points at parts of the window by rectangles noted while they are drawn. Each area is
// therefore looked up only after a frame that shows its panel.
TEST(TourFrame, SideDockAndAudioOutAreasAreRectangles) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    // This frame presses the Build button and the next one draws the Build screen, with its side
    // dock, for the lookups below.
    ui.frame(*rig.app, {"Build"});
    ui.frame(*rig.app);
    for (const char* area : {"properties", "library"}) {
        // The lookup gives null for an area that isn't noted, so the pointer has to be checked
        // before its corners are read.
        const auto* rect = rig.app->onboarding_desk().tour().anchors.find(area);
        ASSERT_NE(rect, nullptr) << area;
        // More than 50 pixels each way means a panel with real room and not an empty or collapsed
        // one. The chips of the Audio tab are small, so 10 is enough for them.
        EXPECT_GT(rect->x1 - rect->x0, 50) << area;
        EXPECT_GT(rect->y1 - rect->y0, 50) << area;
    }
    // The Audio Out tab: the monitor speaker's bus chips and its output row.
    ui.frame(*rig.app, {"🔊 Audio"});
    ui.frame(*rig.app);
    for (const char* area : {"monitor_program", "monitor_preview", "monitor_out"}) {
        const auto* rect = rig.app->onboarding_desk().tour().anchors.find(area);
        ASSERT_NE(rect, nullptr) << area;
        EXPECT_GT(rect->x1 - rect->x0, 10) << area;
        EXPECT_GT(rect->y1 - rect->y0, 10) << area;
    }
}

// Goes from one card to a strip of thirty, then to a tour on its own screens. At each stage the
// anchors must match what can be seen: no anchor for a card out of sight, and "cue_plus" and
// "row_tags" only beside the tour.
TEST(TourFrame, TheRundownsCardsAndButtonsAreAnchors) {
    Headless ui;
    Rig rig;
    connect(ui, rig);
    rig.app->show().set_rundowns({rundown_of("Opening")});
    ui.frame(*rig.app);
    // Held by reference, so each later lookup sees the anchors of the newest frame. The rectangles
    // found in it are looked up again after a frame.
    const auto& anchors = rig.app->onboarding_desk().tour().anchors;
    const auto* card = anchors.find("cue:Opening");
    ASSERT_NE(card, nullptr) << "a cue card under its cue's name";
    EXPECT_GT(card->x1 - card->x0, 20);
    // The bare prefix, without a cue's name after it, must not be an anchor.
    EXPECT_EQ(anchors.find("cue:"), nullptr);
    EXPECT_EQ(anchors.find("cue_plus"), nullptr) << "Show makes no cues";
    EXPECT_EQ(anchors.find("row_tags"), nullptr) << "the row tags show only beside a tour's own screens";

    // A strip longer than its room: cards scrolled out of sight are no place to point at.
    app::edit_rundown_copy(rig.app->show(), 0, [](app::Rundown& rundown) {
        // Counts from 2, because "Opening" is already the first: 29 more cues make 30.
        for (int i = 2; i <= 30; ++i) {
            rundown.cues.push_back(app::Cue{});
            rundown.cues.back().name = "Cue " + std::to_string(i);
        }
    });
    ui.frame(*rig.app);
    ASSERT_NE(anchors.find("cue:Opening"), nullptr);
    EXPECT_EQ(anchors.find("cue:Cue 30"), nullptr);
    // The first card is in full view, so its width is the measure for the others.
    const float full_width = anchors.find("cue:Opening")->x1 - anchors.find("cue:Opening")->x0;
    float right_edge = 0;
    // Cards without an anchor are passed over. One cut off at the strip's end may be narrower than
    // the first but never wider; the 0.01 only allows for float rounding.
    for (int i = 2; i <= 30; ++i)
        if (const auto* card = anchors.find("cue:Cue " + std::to_string(i))) {
            EXPECT_LE(card->x1 - card->x0, full_width + 0.01f);
            right_edge = std::max(right_edge, card->x1);
        }
    const auto* side_panel = anchors.find("library");
    ASSERT_NE(side_panel, nullptr);
    // Without this check the next one would hold for no reason: if no further card had an anchor,
    // right_edge would still be 0.
    EXPECT_GT(right_edge, 0);
    EXPECT_LE(right_edge, side_panel->x0) << "what shows of the cards ends where the strip does";
    // A tour on its own screens builds the rundown in Show.
    rig.app->onboarding_desk().start_tour({show::Step{.id = "plus", .area = "cue_plus"}});
    ui.frame(*rig.app);
    EXPECT_NE(rig.app->onboarding_desk().tour().anchors.find("cue_plus"), nullptr);
    // Beside the cues, the rows a cue picks from by their tags.
    const auto* tags = rig.app->onboarding_desk().tour().anchors.find("row_tags");
    ASSERT_NE(tags, nullptr);
    EXPECT_GT(tags->x1 - tags->x0, 10);
    const auto& show = rig.app->show();
    std::size_t tagged = 0;
    // Rows without a tag and folded rows are passed over. For the others the label is the tag
    // followed by the row's name, or the tag alone when the name is empty.
    for (std::size_t row = 0; row < show.layers.size(); ++row) {
        const auto tag = show.layer_tag(row);
        const std::string name(show.layers[row].name_text());
        if (!tag || show.layers[row].folded) continue;
        ++tagged;
        EXPECT_TRUE(ui.drawn.has(name.empty() ? *tag : *tag + " " + name)) << *tag;
    }
    // Makes sure the loop has checked at least one row and didn't pass by skipping them all.
    EXPECT_GT(tagged, 0u);
}

// Looks at the same spot twice, first without a tour and then with one, so the layout area can
// only come from the tour.
TEST(TourFrame, ATourOnItsOwnScreensOffersPreviewsLayoutAreasInShow) {
    Headless ui;
    Rig rig;
    connect(ui, rig);
    rig.app->main_windows_desk().close_start_screen();  // nothing over Preview
    auto& show = rig.app->show();
    auto shot = app::Shot::make("Slide", show::SourceType::Title, "");
    // The label differs from the name only in its capitals, so the last check can tell which of
    // the two is drawn.
    shot.box_label = "SLIDE";
    show.add_shot(0, shot);
    // The shot in the show has the same id as this local one, so the local id can be used to put
    // it in Preview.
    show.put_in_preview(0, shot.id);
    ui.frame(*rig.app);
    const app::AnchorRect* preview = rig.app->onboarding_desk().tour().anchors.find("preview");
    ASSERT_NE(preview, nullptr);
    // The pointer over Preview's picture: the areas show only while it is there.
    ImGui::GetIO().MousePos = ImVec2((preview->x0 + preview->x1) / 2, (preview->y0 + preview->y1) / 2);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.labels("layout_area").empty()) << "Show offers none of its own";
    rig.app->onboarding_desk().start_tour({show::Step{.id = "preview", .area = "preview"}});
    // The tour's card takes the window's foot: Preview's picture moves up with it.
    ui.frame(*rig.app);
    // Preview has moved since it was last looked up, so its rectangle is fetched again; the old
    // middle might now lie outside the picture.
    preview = rig.app->onboarding_desk().tour().anchors.find("preview");
    ASSERT_NE(preview, nullptr);
    ImGui::GetIO().MousePos = ImVec2((preview->x0 + preview->x1) / 2, (preview->y0 + preview->y1) / 2);
    ui.frame(*rig.app);
    EXPECT_EQ(ui.drawn.labels("layout_area"), std::vector<std::string>{"Slide"})
        << "a Preview row's area is labelled with its shot's name, not its box label";
    // Takes the pointer away again, back to the position ImGui reads as no mouse.
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

TEST(TourFrame, TheTallyCountsGroupsStagedAndSavedFromTheRows) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    auto& show = rig.app->show();
    // Added straight to the show and before the first tally is taken, so making the group plays no
    // part in the differences below.
    show.add_group(app::LayoutGroup{.name = "Interview", .layer = 0});
    const auto start = rig.app->onboarding_desk().tour_tally();
    // As the rows panel hands them over, one request a frame.
    app::RowsPanelRequests stage;
    // back() is the group added above, the last one in the list.
    stage.group_action = app::group_action::StageGroup{show.layout_groups.back().id};
    rig.app->build().carry_out(stage);
    // A second request is needed because group_action carries one action at a time.
    app::RowsPanelRequests save;
    save.group_action = app::group_action::SaveGroup{};
    rig.app->build().carry_out(save);
    const auto now = rig.app->onboarding_desk().tour_tally();
    // Tallies are compared as differences from a starting one, in the same way as is_met takes
    // both, so counts from before the start don't matter.
    EXPECT_EQ(now.groups_selected, start.groups_selected + 1);
    EXPECT_EQ(now.groups_saved, start.groups_saved + 1);
    EXPECT_TRUE(app::until::is_met(show::Until::group_selected, start, now));
    EXPECT_TRUE(app::until::is_met(show::Until::group_saved, start, now));
}

// Each addition counts once, where the operator makes it; opening a show that holds more of
// everything, or undoing a cue, adds nothing.
TEST(TourFrame, TheTallyCountsWhatTheOperatorAddsWhereItIsAdded) {
    // The media folder is "root" inside this one. A file written beside it, such as clip.png, lies
    // outside the media folder and really has to be copied in.
    test_support::TempDir media;
    settings::AppSettings folders;
    folders.media_folder = (media / "root").string();
    Rig rig(folders);
    auto& show = rig.app->show();
    std::size_t plain = 0;
    while (plain < show.layers.size() && !show.layers[plain].is_plain()) ++plain;
    // The search ends at layers.size() when no row is plain. The steps below index the layers with
    // this number, so the test stops here in that case.
    ASSERT_LT(plain, show.layers.size());
    using T = app::TourTally;
    const auto counts = [](const T& t) {
        return std::vector<std::uint64_t>{t.groups_made, t.parts_filled, t.titles_added, t.cues_added, t.files_added};
    };
    // What each step adds to the five counters: groups, parts, titles, cues, files.
    const struct {
        // The steps run in the order listed and build on each other: the camera goes into the slot
        // the title was committed to, the refused one repeats that camera, and the undo needs the
        // cue made before it. Moving one changes what the others add.
        const char* action;
        std::function<void()> run;
        std::vector<std::uint64_t> added;
    } steps[] = {
        {"an empty group", [&] { rig.app->build().make_empty_group(plain); }, {1, 0, 0, 0, 0}},
        {"a title drafted and committed",
         [&] {
             // Committing the draft fills a part and adds a title, so two counters go up by one
             // each.
             show.start_draft(app::ShotDraft{.shot = app::Shot::make("Welcome", show::SourceType::Title, "Welcome"),
                                             .row = plain});
             show.commit_draft_shot();
         },
         {0, 1, 1, 0, 0}},
        {"a camera put into the title's slot",
         [&] {
             // The title was just committed to this row, so it holds the last slot. Its source is
             // replaced there: a part is filled again, but no title is added.
             const auto last = show.layers[plain].shots.size() - 1;
             ASSERT_TRUE(show.set_slot_source(plain, last, show::SourceType::Camera, "cam-1", "Cam").first);
         },
         {0, 1, 0, 0, 0}},
        {"the same camera again, refused", [&] { show.set_slot_source(plain, show.layers[plain].shots.size() - 1, show::SourceType::Camera, "cam-1", "Cam"); },
         {0, 0, 0, 0, 0}},
        {"a new cue", [&] { rig.app->cues().new_cue_from_preview(); }, {0, 0, 0, 1, 0}},
        {"a file added to the library",
         [&] {
             test_support::write_file(media / "clip.png", "picture");
             ASSERT_TRUE(rig.app->copy_into_media_folder((media / "clip.png").string()));
         },
         {0, 0, 0, 0, 1}},
        {"the same file again, already there",
         [&] { rig.app->copy_into_media_folder((media / "clip.png").string()); }, {0, 0, 0, 0, 0}},
        {"a cue undone",
         [&] {
             // The undo is prepared by hand for the cue made earlier, with no former cue to go
             // back to, and then carried out. The count of added cues has to stay as it was and
             // not go down.
             const auto cue = show.rundowns.at(0).cues.at(0).id;
             rig.app->cues().set_cue_undo(cue, std::nullopt, "", "a test");
             rig.app->cues().carry_out_cue_undo();
         },
         {0, 0, 0, 0, 0}},
        {"a show opened with more of everything",
         [&] {
             // Three more titles in each layer, three more groups and two rundowns are put in as a
             // show's content, the way an opened show brings them. None of the operator's own
             // commands is used, so no counter may move.
             app::ShowContent bigger;
             bigger.layers = show.layers;
             for (auto& layer : bigger.layers)
                 for (int i = 0; i < 3; ++i) layer.shots.push_back(app::Shot::make("T", show::SourceType::Title, "T"));
             bigger.layout_groups = show.layout_groups;
             bigger.layout_groups.insert(bigger.layout_groups.end(), 3, app::LayoutGroup{.name = "More", .layer = 0});
             bigger.rundowns = {rundown_of("One"), rundown_of("Two")};
             rig.app->show_file_desk().apply_show_content(app::build_project_file(bigger, std::nullopt), std::nullopt);
             // Four more files in the show's folder, found by a rescan: listed, not added by the operator.
             const auto& listing = rig.app->library_desk().media_library().show.listing;
             // Taken before the files are written. listing is a reference to the library's live
             // list, so its size can be compared with this number once the rescan is through.
             const auto listed = listing.size();
             const auto folder = rig.app->show_file_desk().show_media_folder();
             ASSERT_TRUE(folder);
             for (int i = 0; i < 4; ++i) test_support::write_file(*folder / ("more " + std::to_string(i) + ".png"), "picture");
             rig.app->library_desk().rescan_media_library();
             // The rescan's results are taken in by library_upkeep, so that is called again and
             // again until the four files are listed, for up to 30 seconds. Otherwise the tally
             // could be read before the files had any chance to count.
             ASSERT_TRUE(test_support::eventually([&] {
                 rig.app->library_desk().library_upkeep();
                 return listing.size() >= listed + 4;
             }, std::chrono::seconds(30))) << "the rescan never listed the new files";
         },
         {0, 0, 0, 0, 0}},
    };
    for (const auto& step : steps) {
        const auto before = counts(rig.app->onboarding_desk().tour_tally());
        step.run();
        const auto after = counts(rig.app->onboarding_desk().tour_tally());
        std::vector<std::uint64_t> added;
        // The counters are unsigned, so one that went down would wrap to a huge number and fail
        // the comparison instead of passing as 0.
        for (std::size_t i = 0; i < after.size(); ++i) added.push_back(after[i] - before[i]);
        EXPECT_EQ(added, step.added) << step.action;
    }
    // Counted by the commands alone: the show now holds more than was ever counted.
    EXPECT_GT(show.layout_groups.size(), rig.app->onboarding_desk().tour_tally().groups_made);
}

// Five tries at renaming, of which one counts: "Opening" replaces "Cue 1".
TEST(TourFrame, TheTallyCountsCueRenamesThatChangeTheName) {
    Rig rig;
    auto& show = rig.app->show();
    show.set_rundowns({rundown_of("Cue 1")});
    const auto cue = show.rundowns[0].cues[0].id;
    app::RundownPanelState panel;
    const auto start = rig.app->onboarding_desk().tour_tally();
    // A new name counts; the same name again, a blank one or a cue that is gone does not.
    for (const char* typed : {"Opening", " Opening ", "   "}) app::apply_cue_rename(rig.app->cues(), rig.app->show(), panel, cue, typed);
    // A newly made id belongs to no cue in the show, which stands for a cue deleted while its name
    // was being typed.
    app::apply_cue_rename(rig.app->cues(), rig.app->show(), panel, app::ShotId::new_v4(), "Elsewhere");
    const auto now = rig.app->onboarding_desk().tour_tally();
    // " Opening " with its spaces trimmed is the name the cue already has, and a blank name is
    // refused, so the first one stays.
    EXPECT_EQ(show.rundowns[0].cues[0].name, "Opening");
    EXPECT_EQ(now.cues_renamed, start.cues_renamed + 1);
    EXPECT_TRUE(app::until::is_met(show::Until::cue_renamed, start, now));
}

// Takes a tally before and after a site is picked and asks of the pair which steps a tour would
// regard as done.
TEST(TourFrame, TheTallyFollowsTheDestinationsPanel) {
    Rig rig;
    const auto start = rig.app->onboarding_desk().tour_tally();
    // Neither side of the panel is open at the start, so what is met below comes from picking the
    // site.
    EXPECT_FALSE(start.dest_setup || start.dest_shown);
    rig.app->going_live_desk().select_destination(app::SiteEntry{show::StreamPlatform::Twitch}, true);
    const auto picked = rig.app->onboarding_desk().tour_tally();
    EXPECT_TRUE(app::until::is_met(show::Until::site_picked, start, picked));
    EXPECT_TRUE(app::until::is_met(show::Until::dest_setup, start, picked)) << "a new site opens on its set-up";
    // The panel opens on the set-up side, so a step that waits for the other side must go on
    // waiting.
    EXPECT_FALSE(app::until::is_met(show::Until::dest_show, start, picked));
    // Ending a test that isn't running ends nothing.
    rig.app->going_live_desk().end_destination_test("Test stopped.");
    EXPECT_FALSE(app::until::is_met(show::Until::test_ended, start, rig.app->onboarding_desk().tour_tally()));
}

TEST(TourFrame, TheAddMenuIsOpenWhileItsEntriesAreDrawn) {
    Headless ui;
    Rig rig;
    connect(ui, rig);
    // The anchor is noted by hand, as a drawn menu entry would note it, so the test needs no open
    // menu. The tally reports the menu as open from this mark alone.
    rig.app->tour_marks().note_anchor("add:Video", {0, 0, 10, 10});
    EXPECT_TRUE(rig.app->onboarding_desk().tour_tally().add_opened);
    // Draws a whole frame without the menu. Anchors belong to the frame they were noted in, so the
    // mark is gone and the menu counts as closed.
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->onboarding_desk().tour_tally().add_opened) << "a frame without the menu";
}

TEST(TourFrame, PreflightShowsTheShowStructure) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    // A camera shot by itself doesn't make a guest layout, so the window must still say that none
    // is applied.
    rig.app->show().add_shot(0, app::Shot::make("Host cam", show::SourceType::Camera, "cam"));
    rig.app->main_windows_desk().open_preflight();
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("SHOW STRUCTURE"));
    EXPECT_TRUE(ui.drawn.has("No show open · no guest layout applied"));
    EXPECT_TRUE(ui.drawn.has("Outputs: No outputs"));
    EXPECT_TRUE(ui.drawn.has("No guest layout applied yet, so no overlays are reserved."));
}

// The connection and the marker are both in place, so the unreadable show is the one thing that
// keeps the tour from starting. The operator must be told by an error line that names the file.
TEST(TourFrame, AnUnreadableTourShowSaysSo) {
    test_support::TempDir tutorial;
    // A document without the show file's name around it.
    std::ofstream(tutorial / "show.json") << R"({"version":1,"layers":[],"tour":[{"area":"file_menu"}]})";
    test_support::ScopedEnv env("KORVANE_TUTORIAL", tutorial.path().string());
    Headless ui;
    Rig rig;
    // Written after the Rig is built, since the folder it goes into has to exist first.
    std::ofstream(tutorial.path() / "out" / "rec.started");
    rig.connect_now();
    // Four frames leave room for the connection to be taken in and the start to be tried, which
    // the first test manages in fewer frames after connecting.
    for (int i = 0; i < 4; ++i) ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->onboarding_desk().tour().current());
    const auto& said = rig.app->status().history;
    // Other lines may stand in the history before or after this one, so it is searched for
    // anywhere; the text has to match in full and be marked as an error.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const auto& entry) {
        return entry.text == "The tour's show " + (tutorial / "show.json").string() + " couldn't be read." &&
               entry.is_error;
    }));
}

TEST(TourFrame, BuildsEmptyPropertiesHintFollowsATourOnItsOldScreens) {
    Headless ui;
    Rig rig;
    connect(ui, rig);
    rig.app->build().set_build_mode(true);
    // The hint is drawn only when Properties has nothing selected to show.
    rig.app->show().clear_selection();
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Click a part of the cue, or start its picture with a layout."));
    // A tour made for the screens before cue parts: Properties speaks of shots again.
    rig.app->onboarding_desk().start_tour({show::Step{.id = "props", .area = "properties"}});
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Click a shot, or ➕ Empty for a new one."));
    // The hint for shots takes the place of the one for cue parts; the two never stand together.
    EXPECT_FALSE(ui.drawn.has("Click a part of the cue, or start its picture with a layout."));
}

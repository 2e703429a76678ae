// The guided tour's run on frames of the real App, its clock stepped by the test: starting a tour
// copies its show and media (keeping the operator's changed files), a recorded tutorial runs
// through its steps by itself and closes, the card's Next, Back, Finish, Start over and End tour
// move through the steps, a TAKE step waits for Preview to settle, and Back puts a step's show
// back and replays its staging.
#include "app/onboarding/onboarding_desk.h"
#include "app/onboarding/tour_copy.h"
#include "app/staging/staging_desk.h"
#include "app/cues/cue_desk.h"
#include "fakes.h"
#include "headless.h"
#include "status_history.h"

#include "platform/files.h"
#include "show_format/show_list.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace app_test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

settings::AppSettings tour_folders_in(const fs::path& root) {
    settings::AppSettings s;
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    return s;
}

std::vector<nlohmann::json> event_lines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

nlohmann::json step_json(const std::string& id, const char* until = "next") {
    return {{"id", id}, {"area", "file_menu"}, {"caption", "Step " + id}, {"until", until}};
}

std::string tour_show(const std::string& name, nlohmann::json steps) {
    return nlohmann::json{{"name", name}, {"content", {{"version", 1}, {"layers", nlohmann::json::array()}, {"tour", steps}}}}
        .dump();
}

std::string tour_show(const std::string& name, int steps) {
    nlohmann::json tour = nlohmann::json::array();
    for (int i = 1; i <= steps; ++i) tour.push_back(step_json("s" + std::to_string(i)));
    return tour_show(name, tour);
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Frames with the clock moved by `step` before each, until `done` or `limit` of the rig's time.
bool frames_until(Headless& ui, Rig& rig, const std::function<bool()>& done, std::chrono::milliseconds limit,
                  std::chrono::milliseconds step = 100ms) {
    for (auto spent = 0ms; spent <= limit; spent += step) {
        if (done()) return true;
        rig.clock += step;
        ui.frame(*rig.app);
    }
    return done();
}

void connected(Headless& ui, Rig& rig) {
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
}

std::size_t current_step(const Rig& rig) { return rig.app->onboarding_desk().tour().step.value_or(999); }

// A connected rig on the first step of a card-driven tour of `steps` plain steps.
struct CardTour {
    test_support::TempDir root;
    fs::path folder = root.path() / "tour";
    Headless ui;
    std::unique_ptr<Rig> rig;
    explicit CardTour(const std::string& show_text) {
        write(folder / "show.json", show_text);
        rig = std::make_unique<Rig>(tour_folders_in(root.path()));
        connected(ui, *rig);
        rig->app->onboarding_desk().start_tour(folder, folder / "show.json");
        ui.frame(*rig->app);
    }
};

}  // namespace

// Each tour media file is copied, kept when equal, or copied after the operator's differing file
// is renamed to a free "(before update)" name; a tutorial's prune touches only a folder made for
// the tour, and moves to the Trash.
TEST(TourRun, TourMediaIsCopiedKeptOrRenamedFirst) {
    test_support::TempDir root;
    test_support::ScopedEnv trash("XDG_DATA_HOME", (root.path() / "data").string());
    const auto from = root.path() / "tour" / "media";
    const auto to = root.path() / "show";
    write(from / "intro.mov", "tour intro");
    write(from / "logo.png", "tour logo");
    write(from / "notes", "tour notes");
    auto first = app::copy_tour_media(from, to);
    ASSERT_TRUE(first) << first.error();
    std::vector<std::string> texts;
    for (const auto& line : *first) texts.push_back(app::tour_media_line_text(line));
    EXPECT_EQ(texts, (std::vector<std::string>{"copied intro.mov", "copied logo.png", "copied notes"}));
    EXPECT_TRUE(fs::exists(to / app::tour_media_mark)) << "the folder was made for the tour";

    write(to / "intro.mov", "my own intro");
    write(to / "notes", "my notes");
    write(to / "notes (before update)", "an older keep");
    auto second = app::copy_tour_media(from, to);
    ASSERT_TRUE(second) << second.error();
    texts.clear();
    for (const auto& line : *second) texts.push_back(app::tour_media_line_text(line));
    EXPECT_EQ(texts, (std::vector<std::string>{"renamed intro.mov -> intro (before update).mov", "kept logo.png",
                                               "renamed notes -> notes (before update 2)"}));
    EXPECT_EQ(files::read(to / "intro (before update).mov"), "my own intro");
    EXPECT_EQ(files::read(to / "intro.mov"), "tour intro");
    EXPECT_EQ(files::read(to / "notes (before update)"), "an older keep") << "an earlier keep is never overwritten";
    EXPECT_EQ(files::read(to / "notes (before update 2)"), "my notes");

    // The prune: what the tour lacks goes to the Trash, dot files and the tour's own files stay.
    write(to / ".hidden", "mine");
    const auto pruned = app::prune_tutorial_media(from, to);
    EXPECT_EQ(pruned, (std::vector<std::string>{"intro (before update).mov", "notes (before update 2)",
                                                "notes (before update)"}));
    EXPECT_TRUE(fs::exists(to / ".hidden"));
    EXPECT_TRUE(fs::exists(to / "intro.mov"));
    EXPECT_TRUE(fs::exists(root.path() / "data" / "Trash" / "files" / "intro (before update).mov"));
    // A folder of the operator's, not made for a tour, is never pruned.
    write(root.path() / "own" / "keep.mov", "mine");
    EXPECT_TRUE(app::prune_tutorial_media(from, root.path() / "own").empty());
    EXPECT_TRUE(fs::exists(root.path() / "own" / "keep.mov"));

    EXPECT_TRUE(app::copy_tour_media(root.path() / "none", to)) << "a tour without media copies nothing";
    EXPECT_TRUE(show_format::is_tour_show("Welcome to Korvane"));
    EXPECT_TRUE(show_format::is_tour_show("Korvane Tutorial Menus"));
    EXPECT_FALSE(show_format::is_tour_show("Korvane Tutorial"));
    EXPECT_FALSE(show_format::is_tour_show("Sunday Service"));
}

// KORVANE_TUTORIAL with a three-step tour: "open", each step, each voice done (a voiceless step's
// 2.5 s after its entry), "end", and the window closes by itself 8 s later. Starting it again
// keeps the operator's changed media file as "… (before update)…".
TEST(TourRun, ARecordedTutorialRunsThroughItsStepsAndCloses) {
    test_support::TempDir root;
    const auto tutorial = root.path() / "tutorial";
    write(tutorial / "show.json", tour_show("Korvane Tutorial Three", 3));
    write(tutorial / "media" / "intro.mov", "tour intro");
    test_support::ScopedEnv env("KORVANE_TUTORIAL", tutorial.string());
    Headless ui;
    Rig rig(tour_folders_in(root.path()));
    ASSERT_TRUE(rig.app->onboarding_desk().tutorial());
    std::ofstream(tutorial / "out" / "rec.started");
    connected(ui, rig);
    const auto log = tutorial / "out" / "events.jsonl";
    auto events = [&] {
        std::vector<std::string> names;
        for (const auto& line : event_lines(log))
            for (const char* kept : {"open", "step", "voice", "voice_done", "end"})
                if (line["event"] == kept) names.push_back(kept);
        return names;
    };
    ASSERT_TRUE(frames_until(ui, rig, [&] { return rig.app->onboarding_desk().tour().current() != nullptr; }, 10s));
    const auto media = root.path() / "media" / "Korvane Tutorial Three";
    EXPECT_TRUE(fs::exists(root.path() / "bulk" / "Shows" / "Korvane Tutorial Three.json"));
    EXPECT_EQ(files::read(media / "intro.mov"), "tour intro");
    ASSERT_TRUE(frames_until(ui, rig, [&] { return !events().empty() && events().back() == "end"; }, 40s));
    EXPECT_EQ(events(), (std::vector<std::string>{"open", "step", "voice_done", "step", "voice_done", "step",
                                                  "voice_done", "end"}));
    // Each step moves on 1.2 s after its voice was done, 2.5 s after its entry.
    std::vector<std::int64_t> entries;
    for (const auto& line : event_lines(log))
        if (line["event"] == "step") entries.push_back(line["t_ms"]);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NEAR(static_cast<double>(entries[1] - entries[0]), 3700, 250);
    // All three steps light the File menu where it stays: one ring line, not one a step.
    const auto lines = event_lines(log);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line["event"] == "ring"; }), 1);
    EXPECT_FALSE(rig.app->onboarding_desk().tour().current());
    EXPECT_EQ(rig.host.close_requests, 0) << "the recording runs on a while";
    ASSERT_TRUE(frames_until(ui, rig, [&] { return rig.host.close_requests > 0; }, 9s));

    // A second start refreshes the show and keeps the operator's changed file aside.
    write(media / "intro.mov", "my intro");
    rig.app->onboarding_desk().start_tour(tutorial, tutorial / "show.json");
    ui.frame(*rig.app);
    EXPECT_EQ(files::read(media / "intro (before update).mov"), "my intro");
    EXPECT_EQ(files::read(media / "intro.mov"), "tour intro");
    EXPECT_EQ(current_step(rig), 0u) << "it starts again at step 1";
}

// Outside a recording the card moves: Next, Back to the step before, Finish on the last step; End
// tour ends it anywhere; Start over wants two clicks within 4 s; `next` steps never move on by
// themselves.
TEST(TourRun, TheCardsButtonsMoveThroughTheSteps) {
    CardTour tour(tour_show("Korvane Tutorial Bar", 3));
    auto& ui = tour.ui;
    auto& rig = *tour.rig;
    const auto& folder = tour.folder;
    ASSERT_TRUE(rig.app->onboarding_desk().tour().current());
    EXPECT_TRUE(ui.drawn.has("Step 1 of 3"));
    EXPECT_FALSE(ui.drawn.find("◀ Back", "button")->enabled);
    frames_until(ui, rig, [] { return false; }, 10s, 500ms);
    EXPECT_EQ(current_step(rig), 0u) << "a next step waits for Next";
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Step 2 of 3"));
    ui.frame(*rig.app, {"◀ Back"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Step 1 of 3"));
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Step 3 of 3"));

    // Start over: a first click arms it, a second within 4 s starts over; after 4 s it re-arms.
    ui.frame(*rig.app, {"↺ Start over"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("Sure? Start over", "button"));
    rig.clock += 5s;
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("↺ Start over", "button")) << "4 s without the second click";
    ui.frame(*rig.app, {"↺ Start over"});
    rig.clock += 1s;
    ui.frame(*rig.app, {"Sure? Start over"});
    ui.frame(*rig.app);
    EXPECT_EQ(current_step(rig), 0u);
    EXPECT_TRUE(status_said(*rig.app, "The tour starts over from step 1.", false));

    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("Finish", "button"));
    ui.frame(*rig.app, {"Finish"});
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->onboarding_desk().tour().current()) << "Finish ends the tour";
    EXPECT_FALSE(ui.drawn.has("Step 3 of 3"));

    // Starting it again begins at step 1; End tour ends it there.
    rig.app->onboarding_desk().start_tour(folder, folder / "show.json");
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Step 1 of 3"));
    ui.frame(*rig.app, {"End tour"});
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->onboarding_desk().tour().current());
}

// A TAKE step: after the TAKE it moves on a second after Preview was emptied, never before 0.7 s;
// a TAKE that leaves Preview as it was moves on 4 s after it.
TEST(TourRun, ATakeStepWaitsForPreviewToSettle) {
    CardTour tour(tour_show("Korvane Tutorial Take",
                            nlohmann::json::array({step_json("a", "take"), step_json("b", "take"), step_json("c")})));
    auto& ui = tour.ui;
    auto& rig = *tour.rig;
    ASSERT_EQ(current_step(rig), 0u);
    auto& staging = rig.app->staging();
    // The TAKE, and Preview emptied 300 ms later, when OBS has run it.
    const auto taken = rig.clock;
    staging.take_now();
    ui.frame(*rig.app);
    rig.clock += 300ms;
    rig.run_staging_obs();
    ui.frame(*rig.app);  // OBS's TakeDone reaches the App: Preview is emptied now
    ASSERT_TRUE(frames_until(ui, rig, [&] { return current_step(rig) == 1; }, 3s, 50ms));
    EXPECT_GE(rig.clock - taken, 1300ms) << "a whole second after Preview was emptied";
    EXPECT_LE(rig.clock - taken, 1400ms);

    // A TAKE that never empties Preview (OBS never runs it), once the next step has begun.
    ui.frame(*rig.app);
    const auto second = rig.clock;
    staging.take_now();
    ASSERT_TRUE(frames_until(ui, rig, [&] { return current_step(rig) == 2; }, 6s, 50ms));
    EXPECT_GE(rig.clock - second, 4s);
    EXPECT_LE(rig.clock - second, 4100ms);
}

// A Next that comes as the tour moves on by itself, meant for the step it left, doesn't pass over
// the new step too; a second later Next works again.
TEST(TourRun, ANextMeantForTheStepLeftDoesNotSkipTheNext) {
    CardTour tour(tour_show("Korvane Tutorial Skip",
                            nlohmann::json::array({step_json("a", "take"), step_json("b"), step_json("c")})));
    auto& ui = tour.ui;
    auto& rig = *tour.rig;
    rig.app->staging().take_now();
    rig.run_staging_obs();
    ui.frame(*rig.app);
    ASSERT_TRUE(frames_until(ui, rig, [&] { return current_step(rig) == 1; }, 3s, 50ms));
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    EXPECT_EQ(current_step(rig), 1u) << "the press for step 1 moved step 2 on too";
    rig.clock += 1100ms;
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    EXPECT_EQ(current_step(rig), 2u) << "Next on a step read for a second moves on";
}

// Back to a step with the same show replays only what differs (its cue in Preview, then a TAKE);
// Back to a step whose show differed puts that show back while the tour runs on.
TEST(TourRun, BackReplaysTheStepsCueAndPutsItsShowBack) {
    CardTour tour(tour_show("Korvane Tutorial Back", 3));
    auto& ui = tour.ui;
    auto& rig = *tour.rig;
    ASSERT_EQ(current_step(rig), 0u);
    // Step 2 begins with a rundown whose cue "Open" is in Preview.
    auto& show = rig.app->show();
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    rundown.cues.push_back(app::Cue{});
    rundown.cues.back().name = "Open";
    show.set_rundowns({rundown});
    rig.app->cues().mark_preview_cue(rundown.cues.back().id);
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    ASSERT_EQ(current_step(rig), 1u);
    ASSERT_EQ(rig.app->onboarding_desk().tour().snapshots.at(1)->cue_name, "Open");
    rig.app->cues().mark_preview_cue(std::nullopt);
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    ASSERT_EQ(current_step(rig), 2u);

    const auto takes = rig.app->staging().take_state().take_count;
    ui.frame(*rig.app, {"◀ Back"});
    ui.frame(*rig.app);
    EXPECT_EQ(current_step(rig), 1u);
    ASSERT_TRUE(frames_until(ui, rig, [&] { return rig.app->staging().take_state().take_count > takes; }, 3s))
        << "the cue opened, then the TAKE";
    EXPECT_EQ(show.rundowns.size(), 1u) << "the same show: left as it is";
    // The replay's own TAKE is not the operator's: the step's event watch starts after it.
    frames_until(ui, rig, [] { return false; }, 2s);
    EXPECT_EQ(current_step(rig), 1u);

    ui.frame(*rig.app, {"◀ Back"});
    ui.frame(*rig.app);
    EXPECT_EQ(current_step(rig), 0u);
    EXPECT_TRUE(show.rundowns.empty()) << "step 1's show had no rundown yet";
    EXPECT_TRUE(rig.app->onboarding_desk().tour().current()) << "the tour runs on";
}

// A step's stage cue opens as the step begins; a voice the tour doesn't carry, or one named
// outside its "voice" folder, leaves the step silent with one status line.
TEST(TourRun, AStepOpensItsCueAndAMissingVoiceIsSaidOnce) {
    nlohmann::json steps = nlohmann::json::array({step_json("a"), step_json("b"), step_json("c")});
    steps[1]["stage"] = "Open";
    steps[1]["voice"] = "hello.wav";
    steps[2]["voice"] = "../hello.wav";
    CardTour tour(tour_show("Korvane Tutorial Voice", steps));
    auto& ui = tour.ui;
    auto& rig = *tour.rig;
    write(tour.folder / "hello.wav", "not in the voice folder");
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    rundown.cues.push_back(app::Cue{});
    rundown.cues.back().name = "Open";
    rig.app->show().set_rundowns({rundown});
    const auto opens = rig.app->cues().cue_opens();
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(rig.app->cues().preview_cue(), rundown.cues.back().id) << "the stage cue opened";
    EXPECT_EQ(rig.app->cues().cue_opens(), opens) << "the tour's own cue is no click of the operator's";
    const std::string missing = "The tour's voice \"hello.wav\" isn't in this copy of Korvane.";
    EXPECT_TRUE(status_said(*rig.app, missing, false));
    ui.frame(*rig.app, {"Next ▶"});
    ui.frame(*rig.app);
    EXPECT_TRUE(status_said(*rig.app, "The tour's voice \"../hello.wav\" isn't in this copy of Korvane.", false))
        << "a name that leaves the voice folder is never looked for";
    EXPECT_EQ(current_step(rig), 2u) << "the step still runs";
}

// A tour that can't be set up says why and starts nothing; a show of the operator's is never a
// tour's name.
TEST(TourRun, ATourWithoutItsFoldersSaysWhy) {
    test_support::TempDir root;
    const auto folder = root.path() / "tour";
    write(folder / "show.json", tour_show("Korvane Tutorial Bar", 1));
    write(root.path() / "other.json", tour_show("Sunday Service", 1));
    Headless ui;
    settings::AppSettings no_media;
    no_media.bulk_media_folder = (root.path() / "bulk").string();
    no_media.media_folder = " ";
    Rig rig(no_media);
    ui.frame(*rig.app);
    rig.app->onboarding_desk().start_tour(folder, folder / "show.json");
    EXPECT_TRUE(status_said(*rig.app, "Connect to OBS first, then start the tour.", false));
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->onboarding_desk().start_tour(folder, folder / "show.json");
    EXPECT_TRUE(status_said(*rig.app, "Couldn't find the media folder: set it in Settings.", true));
    rig.app->onboarding_desk().start_tour(folder, root.path() / "other.json");
    EXPECT_TRUE(status_said(*rig.app, "Couldn't set up the tour: \"Sunday Service\" isn't a tour's show name", true));
    rig.app->onboarding_desk().start_tour(folder, root.path() / "missing.json");
    EXPECT_TRUE(status_said(*rig.app, "The tour's show " + (root.path() / "missing.json").string() + " couldn't be read.", true));
    EXPECT_FALSE(rig.app->onboarding_desk().tour().current());
    EXPECT_FALSE(fs::exists(root.path() / "bulk" / "Shows" / "Sunday Service.json"));
}

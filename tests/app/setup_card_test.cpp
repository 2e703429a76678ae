// The set-up card in real frames with fakes: its blocks in order with their gaps and width, the
// rows as the App fills them, and the companion plugin's install, retry and refusal.
#include "app/onboarding/onboarding_desk.h"
#include "fakes.h"
#include "headless.h"

#include "app/onboarding/onboarding.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace app_test;
using namespace std::chrono_literals;

namespace {

// Reads the card only if it was already made, so asking for the names doesn't create one. Without
// a card the list is empty, which fails a comparison with the expected names rather than crashing.
std::vector<std::string> block_names(const App& app) {
    std::vector<std::string> names;
    if (const auto* card = app.onboarding_desk().onboarding_if_made())
        for (const auto& block : card->blocks) names.push_back(block.name);
    return names;
}

// The pointer leads into the desk's own rows and is null when no row has the name. A frame may
// fill the rows anew, so the tests look a row up again after each frame instead of keeping the
// pointer.
const app::SetupRow* card_row_named(const App& app, std::string_view name) {
    for (const auto& row : app.onboarding_desk().setup_rows())
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

TEST(SetupCard, BlocksComeInOrderWithTheirGapsAt380Points) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    const auto& blocks = rig.app->onboarding_desk().onboarding().blocks;
    ASSERT_EQ(block_names(*rig.app),
              (std::vector<std::string>{"heading", "OBS Studio", "Companion Plugin", "WebSocket server", "status"}));
    // Entry i - 1 is the space between block i - 1 and block i: 18 under the heading, 10 between
    // the three rows, 20 above the status. Four gaps fit five blocks, and the ASSERT above on the
    // names keeps the loop from reading past the array.
    const float gaps[] = {18, 10, 10, 20};
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_FLOAT_EQ(blocks[i].top - blocks[i - 1].bottom, gaps[i - 1]) << blocks[i].name;
    for (const auto& block : blocks) EXPECT_LE(block.width, 380.0f) << block.name << " stays within the card";
    EXPECT_FLOAT_EQ(rig.app->onboarding_desk().onboarding().card_width, 380.0f);

    // The long not-found text wraps inside the card instead of widening it.
    Rig missing;
    // An empty app means that OBS wasn't found, which brings up the longest row text.
    missing.readiness->app = std::nullopt;
    for (int i = 0; i < 3; ++i) ui.frame(*missing.app);
    EXPECT_EQ(block_names(*missing.app),
              (std::vector<std::string>{"heading", "OBS Studio", "Companion Plugin", "WebSocket server", "status"}));
    EXPECT_FLOAT_EQ(missing.app->onboarding_desk().onboarding().card_width, 380.0f);
}

TEST(SetupCard, RowsSayWhereObsThePluginAndTheServerStand) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    ASSERT_TRUE(card_row_named(*rig.app, "OBS Studio"));
    EXPECT_EQ(card_row_named(*rig.app, "OBS Studio")->detail, "29.0.2, Korvane's own");
    EXPECT_EQ(card_row_named(*rig.app, "Companion Plugin")->detail, "v1.0, up to date");
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail, "On, port 4475");
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->kind, app::SetupRowKind::Ok);
}

// OBS's settings name a port that another program took since: the row names the port Korvane
// starts OBS on, and the port the connection chose the moment it says so.
TEST(SetupCard, TheServerRowNamesThePortKorvaneStartsObsOn) {
    Headless ui;
    Rig rig;
    // The settings still say 4475; the next free port is 4478, so the row names both.
    rig.readiness->first_free_port = 4478;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    ASSERT_TRUE(card_row_named(*rig.app, "WebSocket server"));
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail,
              "On, port 4478 when Korvane starts OBS (moved from 4475)");
    // The port from the connection replaces the predicted 4478 in the very next frame, without the
    // clock being moved.
    rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::ObsLogin{"pw", 4479}});
    ui.frame(*rig.app);
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail, "On, port 4479");
    // A running OBS listens where its settings say.
    rig.readiness->running = true;
    // Time is the rig's own clock, moved by hand, so nothing here really waits. With OBS running,
    // 4475 from its settings wins over both 4478 and 4479.
    rig.clock += 1s;
    ui.frame(*rig.app);
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail, "On, port 4475");
}

TEST(SetupCard, NoObsAndNoPinnedBuildTakesTheNotFoundRoad) {
    Headless ui;
    Rig rig;
    rig.readiness->app = std::nullopt;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->onboarding_desk().needs_private_obs()) << "this platform has no pinned OBS build to install";
    const auto* obs = card_row_named(*rig.app, "OBS Studio");
    ASSERT_TRUE(obs);
    EXPECT_EQ(obs->kind, app::SetupRowKind::Warning);
    EXPECT_TRUE(obs->detail.starts_with("Not found on this computer."));
    EXPECT_TRUE(ui.drawn.find("⬇ Download OBS (free)", "button"));
    EXPECT_TRUE(ui.drawn.find("Locate OBS…", "button"));
    EXPECT_FALSE(ui.drawn.find("Install OBS for Korvane", "button")) << "nothing to install here";

    // "Locate OBS…" asks the desktop's file picker for the program (here none is on the PATH).
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    // Both frames have to run while PATH leads nowhere: the picker program is searched for there,
    // and on a desktop that has one a real window would open.
    ui.frame(*rig.app, {"Locate OBS…"});
    ui.frame(*rig.app);
    ::setenv("PATH", path.c_str(), 1);
    // back() on an empty history is undefined, so this has to stop the test.
    ASSERT_FALSE(rig.app->status().history.empty());
    EXPECT_EQ(rig.app->status().history.back().text, "Couldn't open a folder picker: no folder picker is installed (zenity).");
}

TEST(SetupCard, AnOutdatedPluginWaitsForObsToQuitAndNothingIsCopied) {
    Headless ui;
    Rig rig;
    // 0.9 is older than the 1.0 the App brings, but OBS is running, so the row reads as Failed
    // without an install having been tried.
    rig.readiness->installed = "0.9";
    rig.readiness->running = true;
    ui.frame(*rig.app);
    const auto* plugin = card_row_named(*rig.app, "Companion Plugin");
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->kind, app::SetupRowKind::Failed);
    EXPECT_EQ(plugin->detail, "An update is ready — quit OBS to install it.");
    EXPECT_EQ(rig.readiness->installs, 0);
    ui.frame(*rig.app, {"🖥 Show OBS"});
    EXPECT_EQ(std::count(rig.calls->begin(), rig.calls->end(), "open_obs_app"), 1);
    // Showing OBS doesn't end it, so the update still waits.
    EXPECT_EQ(rig.readiness->installs, 0);
}

TEST(SetupCard, AFailedInstallShowsRetryAndContinueWithoutUpdating) {
    Headless ui;
    Rig rig;
    rig.readiness->installed = std::nullopt;
    // The fake counts attempts, not successes: the failed one below already makes installs 1.
    rig.readiness->install_ok = false;
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->installs, 1);
    EXPECT_EQ(card_row_named(*rig.app, "Companion Plugin")->detail, "Couldn't install it: disk full");
    rig.clock += 800ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->installs, 1) << "no retry while the failure stands";

    // Retry while OBS runs: the row asks to quit OBS, not the old error.
    rig.readiness->running = true;
    // Retry takes in that OBS now runs without the clock being moved. No attempt is made, as the
    // total of 2 at the end shows.
    ui.frame(*rig.app, {"Retry"});
    ui.frame(*rig.app);
    EXPECT_EQ(card_row_named(*rig.app, "Companion Plugin")->detail, "Quit OBS so Korvane can install it.");

    ui.frame(*rig.app, {"🖥 Show OBS"});
    rig.readiness->running = false;
    rig.readiness->install_ok = true;
    ui.frame(*rig.app);
    // With OBS gone and 800 ms passed, the install goes ahead by itself; Retry isn't pressed a
    // second time.
    rig.clock += 800ms;
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->installs, 2);
    EXPECT_EQ(card_row_named(*rig.app, "Companion Plugin")->detail, "v1.0, up to date");
    EXPECT_EQ(rig.app->status().history.back().text, "Companion Plugin installed.");
}

TEST(SetupCard, ContinueWithoutUpdatingStopsTheAutomaticInstall) {
    Headless ui;
    Rig rig;
    rig.readiness->installed = std::nullopt;
    rig.readiness->install_ok = false;
    ui.frame(*rig.app);
    // The first frame has already tried and failed, which is what puts this button on the card.
    ui.frame(*rig.app, {"Continue without updating"});
    ui.frame(*rig.app);
    const auto* plugin = card_row_named(*rig.app, "Companion Plugin");
    EXPECT_EQ(plugin->kind, app::SetupRowKind::Warning);
    EXPECT_EQ(plugin->detail, "Not updated — features that need the new version stay off until it is.");
    // An install would now succeed and OBS isn't running, so only the operator's choice holds it
    // back. Three steps of 800 ms give it 2.4 s of chances, and the count stays at the first
    // attempt.
    rig.readiness->install_ok = true;
    for (int i = 0; i < 3; ++i) {
        rig.clock += 800ms;
        ui.frame(*rig.app);
    }
    EXPECT_EQ(rig.readiness->installs, 1);
}

TEST(SetupCard, ServerOffWhileObsRunsIsLeftAloneUntilItQuits) {
    Headless ui;
    Rig rig;
    rig.readiness->running = true;
    // The server is off but its settings could be read, so the row gives advice of its own and
    // leaves out this reason.
    rig.readiness->websocket = {app::WebsocketReading::NotUsable, 0, "", "OBS's WebSocket server is off"};
    ui.frame(*rig.app);
    EXPECT_EQ(rig.readiness->prepares, 0) << "OBS would write its settings over Korvane's when it quits";
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail, "Off — quit OBS and Korvane will turn it on.");
    EXPECT_FALSE(ui.drawn.find("Connect to OBS", "button")->enabled);
    rig.readiness->running = false;
    rig.clock += 800ms;
    ui.frame(*rig.app);
    // One preparation follows once OBS has quit and the clock has moved on, with no button
    // pressed.
    EXPECT_EQ(rig.readiness->prepares, 1);
}

TEST(SetupCard, UnreadableServerSettingsShowTheirReason) {
    Headless ui;
    Rig rig;
    // Unlike a server that is merely off, unreadable settings put the reason itself in the row, in
    // brackets, and send the operator to the connection details.
    rig.readiness->websocket = {app::WebsocketReading::Unreadable, 0, "", "obs-websocket config isn't a JSON object"};
    ui.frame(*rig.app);
    EXPECT_EQ(card_row_named(*rig.app, "WebSocket server")->detail,
              "Couldn't read OBS's settings (obs-websocket config isn't a JSON object). Enter them in the connection "
              "details below.");
}

// The set-up card's rows, case by case: OBS Studio, Companion Plugin and WebSocket server, and
// when Korvane's own OBS is still to be installed.
#include "app/ui/setup_rows.h"

#include <gtest/gtest.h>

namespace {

using app::SetupRowKind;
namespace v = private_obs::verdict;
namespace im = private_obs::install_msg;
namespace w = app::websocket_state;

// Reduces a row's buttons to their labels, in order, so one vector comparison in the tests below
// checks the number, wording and order of the buttons together. Hover texts are left out here; the
// one on the plugin row is checked separately.
std::vector<std::string> labels(const app::SetupRow& row) {
    std::vector<std::string> names;
    for (const auto& b : row.buttons) names.push_back(b.label);
    return names;
}

}  // namespace

// A running install is enough by itself. Without one, four facts must hold together: the search is
// done, it found nothing, a pinned build exists and the state was read. The second case has all
// four, and the later cases each turn one of them around, so a wrong answer points at a single
// condition.
TEST(SetupRows, NeedsPrivateObsOnlyWhereABuildCanBeInstalled) {
    // The facts use designated initializers, which must follow the order of the fields'
    // declaration in C++. A field that is left out takes its default, so a changed default in the
    // facts can change what a case means.
    struct Case {
        app::PrivateObsFacts facts;
        bool needs;
    } cases[] = {
        {{.install_running = true}, true},
        {{.searched = true, .found = false, .has_pinned_build = true, .state_read = true}, true},
        {{.searched = true, .found = false, .has_pinned_build = false, .state_read = true}, false},  // NoBuild
        {{.searched = true, .found = false, .has_pinned_build = true, .state_read = false}, false},  // NotRead
        {{.searched = false, .found = false, .has_pinned_build = true, .state_read = true}, false},
        {{.searched = true, .found = true, .has_pinned_build = true, .state_read = true}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::needs_private_obs(c.facts), c.needs);
}

// With needs_private_obs set, the row tells how far the install is and offers no buttons. Without
// it, the row follows the search and then the version verdict. A blank saved path counts as no
// saved path, so "   " gets the long explanation and not the hint about Settings.
TEST(SetupRows, ObsStudioRowEveryCase) {
    struct Case {
        // Progress holds the bytes received and an optional total. 50 of 200 gives 25%, but a
        // total that is missing or 0 cannot give a share, so the row falls back to megabytes:
        // 50'000'000 bytes read as 50 MB.
        app::ObsRowFacts facts;
        SetupRowKind kind;
        std::string detail;
        std::vector<std::string> buttons;
    } cases[] = {
        {{.needs_private_obs = true}, SetupRowKind::Warning, "Not installed yet", {}},
        {{.needs_private_obs = true, .install_progress = im::Progress{0, std::nullopt}}, SetupRowKind::Busy,
         "Downloading OBS… 0 MB", {}},
        {{.needs_private_obs = true, .install_progress = im::Progress{50'000'000, 0}}, SetupRowKind::Busy,
         "Downloading OBS… 50 MB", {}},
        {{.needs_private_obs = true, .install_progress = im::Progress{50, 200}}, SetupRowKind::Busy,
         "Downloading OBS… 25%", {}},
        {{.needs_private_obs = true, .install_progress = im::Checking{}}, SetupRowKind::Busy, "Checking OBS…", {}},
        {{.searched = false}, SetupRowKind::Busy, "Looking for OBS…", {}},
        {{.searched = true, .obs_path_setting = "/opt/obs/bin/obs"}, SetupRowKind::Warning,
         "Not found at the location saved in Settings.", {"⬇ Download OBS (free)", "Locate OBS…"}},
        {{.searched = true, .obs_path_setting = "   "}, SetupRowKind::Warning,
         "Not found on this computer. Korvane needs OBS Studio to run your show — it's free. Install it and this screen "
         "picks it up by itself. Installed somewhere unusual? Locate it.",
         {"⬇ Download OBS (free)", "Locate OBS…"}},
        {{.searched = true, .found_display_path = "~/obs/bin/obs", .verdict = v::Fine{}}, SetupRowKind::Ok,
         "Found at ~/obs/bin/obs", {}},
        {{.searched = true, .found_display_path = "/usr/bin/obs", .version = "29.0.2", .verdict = v::Fine{}},
         SetupRowKind::Ok, "29.0.2, Korvane's own", {}},
        {{.searched = true, .found_display_path = "/usr/bin/obs", .version = "29.0.2", .verdict = v::NoVersion{}},
         SetupRowKind::Ok, "29.0.2, Korvane's own", {}},
        {{.searched = true, .found_display_path = "/usr/bin/obs", .version = "31.0", .verdict = v::Untested{"31.0", "29.0.2"}},
         SetupRowKind::Ok, "31.0 installed — newer than Korvane has been tested with (29.0.2)", {}},
        {{.searched = true, .found_display_path = "/usr/bin/obs", .version = "28.1", .verdict = v::TooOld{"28.1", "29.0"}},
         SetupRowKind::Failed, "OBS 28.1 is too old — Korvane needs 29.0 or newer.", {"⬇ Download OBS (free)"}},
        {{.searched = true, .found_display_path = "/usr/bin/obs", .version = "33.0",
          .verdict = v::NeedsNewerOs{"33.0", "macOS 12", "32.1.2"}},
         SetupRowKind::Failed, "OBS 33.0 can't run on macOS 12. Install OBS 32.1.2, the newest that supports it.",
         {"Get OBS 32.1.2"}},
    };
    for (const auto& c : cases) {
        auto row = app::obs_studio_row(c.facts);
        EXPECT_EQ(row.name, "OBS Studio");
        // The expected detail doubles as the case's name in a failure message, since this table
        // has no separate title field.
        EXPECT_EQ(row.kind, c.kind) << c.detail;
        EXPECT_EQ(row.detail, c.detail);
        EXPECT_EQ(labels(row), c.buttons) << c.detail;
    }
    // The version is the one the NeedsNewerOs case offers on its button. The tag is the bare
    // version number, without a prefix.
    EXPECT_EQ(app::obs_release_page("32.1.2"), "https://github.com/obsproject/obs-studio/releases/tag/32.1.2");
}

TEST(SetupRows, CompanionPluginRowEveryCase) {
    // The starting point for the plugin cases: the folder is known, the build carries the plugin,
    // and neither a present copy nor an error is set. Used unchanged, it gives "Installing…".
    const app::PluginRowFacts base{.plugins_folder = "/p", .carried = true};
    // Applies a change to a copy of the base facts and returns the copy, so no case can leak into
    // the next and each entry shows just what differs from a plain first install.
    auto with = [&](auto change) {
        auto facts = base;
        change(facts);
        return facts;
    };
    using F = app::PluginRowFacts;
    // The cases also fix which fact wins. A declined update hides an install error and its
    // buttons, an install error replaces the busy text, and a running OBS turns "Installing…" or
    // "Updating…" into a request to quit it. Whether a copy is already present chooses between the
    // install and the update wording.
    struct Case {
        F facts;
        SetupRowKind kind;
        std::string detail;
        std::vector<std::string> buttons;
    } cases[] = {
        {with([](F& f) { f.install_error = "disk full"; }), SetupRowKind::Failed, "Couldn't install it: disk full",
         {"Retry", "Continue without updating"}},
        {with([](F& f) { f.install_error = "disk full", f.present = true, f.outdated = true; }), SetupRowKind::Failed,
         "Couldn't update it: disk full", {"Retry", "Continue without updating"}},
        {base, SetupRowKind::Busy, "Installing…", {}},
        {with([](F& f) { f.present = true, f.outdated = true; }), SetupRowKind::Busy, "Updating…", {}},
        {with([](F& f) { f.present = true, f.outdated = true, f.obs_running = true; }), SetupRowKind::Failed,
         "An update is ready — quit OBS to install it.", {"🖥 Show OBS"}},
        {with([](F& f) { f.obs_running = true; }), SetupRowKind::Failed, "Quit OBS so Korvane can install it.",
         {"🖥 Show OBS"}},
        {with([](F& f) { f.declined = true, f.install_error = "disk full"; }), SetupRowKind::Warning,
         "Not updated — features that need the new version stay off until it is.", {}},
        // A blank folder asks for no install.
        {with([](F& f) { f.plugins_folder = "  "; }), SetupRowKind::Neutral, "Not bundled with this build.", {}},
        {with([](F& f) { f.carried = false, f.present = true, f.version = "1.2"; }), SetupRowKind::Ok, "v1.2 installed", {}},
        {with([](F& f) { f.carried = false; }), SetupRowKind::Neutral, "Not bundled with this build.", {}},
        {with([](F& f) { f.present = true, f.version = "1.2"; }), SetupRowKind::Ok, "v1.2, up to date", {}},
    };
    for (const auto& c : cases) {
        auto row = app::companion_plugin_row(c.facts);
        EXPECT_EQ(row.name, "Companion Plugin");
        EXPECT_EQ(row.kind, c.kind) << c.detail;
        EXPECT_EQ(row.detail, c.detail);
        EXPECT_EQ(labels(row), c.buttons) << c.detail;
    }
    // Index 1 is "Continue without updating", relying on the button order the first case of the
    // table fixes.
    auto failed = app::companion_plugin_row(with([](F& f) { f.install_error = "x"; }));
    EXPECT_EQ(failed.buttons[1].hover,
              "Audio metering and mixing depend on the plugin matching this version. You can fix it later in Settings.");
}

// An error matters while the server is being turned on, but is ignored once the state is On. The
// second port of On is the one used when Korvane starts OBS: 4475 with 4475 is shown as a single
// port, while 4475 with 4478 names both.
TEST(SetupRows, WebSocketRowEveryCase) {
    struct Case {
        app::WebSocketState state;
        std::optional<std::string> error;
        SetupRowKind kind;
        std::string detail;
    } cases[] = {
        {w::Checking{}, std::nullopt, SetupRowKind::Busy, "Checking…"},
        {w::TurningOn{}, "~/x is read-only", SetupRowKind::Warning,
         "Couldn't turn it on (~/x is read-only). In OBS: Tools → WebSocket Server Settings → Enable WebSocket server."},
        {w::On{4475}, "ignored", SetupRowKind::Ok, "On, port 4475"},
        {w::On{4475, 4475}, std::nullopt, SetupRowKind::Ok, "On, port 4475"},
        {w::On{4475, 4478}, std::nullopt, SetupRowKind::Ok, "On, port 4478 when Korvane starts OBS (moved from 4475)"},
        {w::TurningOn{}, std::nullopt, SetupRowKind::Busy, "Turning it on…"},
        {w::Off{}, std::nullopt, SetupRowKind::Failed, "Off — quit OBS and Korvane will turn it on."},
        {w::ReadError{"obs-websocket config isn't valid JSON: bad"}, std::nullopt, SetupRowKind::Warning,
         "Couldn't read OBS's settings (obs-websocket config isn't valid JSON: bad). Enter them in the connection details "
         "below."},
    };
    for (const auto& c : cases) {
        auto row = app::websocket_row(c.state, c.error);
        EXPECT_EQ(row.name, "WebSocket server");
        EXPECT_EQ(row.kind, c.kind) << c.detail;
        EXPECT_EQ(row.detail, c.detail);
        // The row has no buttons in these states; what the user can do is said in the detail.
        EXPECT_TRUE(row.buttons.empty());
    }
}

TEST(SetupRows, TheRowNamesTheRelease) {
    EXPECT_EQ(app::release_version("29.0.2.1-1+b1"), "29.0.2");
    EXPECT_EQ(app::release_version("30.1-rc1"), "30.1");
    EXPECT_EQ(app::release_version("31."), "31");
    EXPECT_EQ(app::release_version("unknown"), "unknown");
}

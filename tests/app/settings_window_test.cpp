// The Settings window in the real App frame: its two openers, the pending values that only
// "Save" stores, and the media folder's "Browse…" through the folder picker and the folder
// change's confirmation or refusal.
#include "app/build/build_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "fakes.h"
#include "headless.h"
#include "picker_stub.h"
#include "private_obs/installed.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace app_test;
namespace fs = std::filesystem;

namespace {

// The App connected, the Start screen answered, the Settings window open on `tab`.
void open_settings(Headless& ui, Rig& rig, std::uint8_t tab) {
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->main_windows_desk().close_start_screen();
    rig.app->settings_window_desk().open_settings_window(static_cast<app::SettingsTab>(tab));
    ui.frame(*rig.app);
}

bool any_status_says(const App& app, std::string_view words) {
    for (const auto& line : app.status().history)
        if (line.text.find(words) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SettingsWindow, FileMenuAndTheLibraryOpenTheSameWindow) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->main_windows_desk().close_start_screen();
    rig.app->edit_settings().media_folder.reset();  // the first run's folders made one
    // The Library is Build's: Show's compact strip has none.
    rig.app->build().set_build_mode(true);
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"📚 Library"});
    ASSERT_TRUE(ui.drawn.find("Open Settings…", "button")) << "the Library without a media folder";
    ui.frame(*rig.app, {"Open Settings…"});
    EXPECT_TRUE(rig.app->settings_window_desk().settings_open());
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Settings", "window"));
    EXPECT_TRUE(ui.drawn.has("Video tools (ffmpeg):")) << "the Basic tab is drawn";
    let_media_scan_end([&] { ui.frame(*rig.app); }, ui.drawn);
    ui.frame(*rig.app, {"Cancel"});
    EXPECT_FALSE(rig.app->settings_window_desk().settings_open());

    ImGui::GetIO().MousePos = ImVec2(60, 8);
    ui.frame(*rig.app, {"File"});
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"⚙ Settings…"});
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    EXPECT_TRUE(rig.app->settings_window_desk().settings_open());
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Settings", "window"));
    EXPECT_FALSE(any_status_says(*rig.app, "not available"));
}

TEST(SettingsWindow, PendingValuesReachTheSettingsOnlyThroughSave) {
    settings::AppSettings stored;
    stored.ffmpeg_path = "/usr/bin/ffmpeg";
    Headless ui;
    Rig rig(stored);
    open_settings(ui, rig, 1);
    const auto file = rig.folder / "settings.json";
    const std::string before = test_support::read_file(file);
    ASSERT_TRUE(ui.drawn.find("api-token", "field"));

    ui.drawn.type = {{"ffmpeg-path", "  /opt/ff/ffmpeg  "}};
    ui.frame(*rig.app);
    ui.drawn.type = {{"api-token", "hf_secret"}};
    ui.frame(*rig.app);
    ui.drawn.type = {{"model-override", "   "}};
    ui.frame(*rig.app);
    EXPECT_EQ(ui.drawn.find("api-token", "field")->value, "*********") << "shown masked";
    ui.frame(*rig.app, {"Basic"});
    ui.frame(*rig.app, {"Record into the Media Library"});
    let_media_scan_end([&] { ui.frame(*rig.app); }, ui.drawn);
    ui.frame(*rig.app, {"Cancel"});
    EXPECT_EQ(test_support::read_file(file), before) << "Cancel stores nothing";
    EXPECT_EQ(rig.app->settings().ffmpeg_path, "/usr/bin/ffmpeg");
    EXPECT_FALSE(rig.app->settings().use_media_library_for_recordings);

    // Opened again, the fields show the stored values; Save stores the trimmed texts.
    rig.app->settings_window_desk().open_settings_window(app::SettingsTab::Advanced);
    ui.frame(*rig.app);
    EXPECT_EQ(ui.drawn.find("ffmpeg-path", "field")->value, "/usr/bin/ffmpeg");
    ui.drawn.type = {{"ffmpeg-path", "  /opt/ff/ffmpeg  "}};
    ui.frame(*rig.app);
    ui.drawn.type = {{"api-token", "hf_secret"}};
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"Save"});
    EXPECT_FALSE(rig.app->settings_window_desk().settings_open());
    EXPECT_EQ(rig.app->settings().ffmpeg_path, "/opt/ff/ffmpeg");
    EXPECT_EQ(rig.app->settings().hf_api_token, "hf_secret");
    // The keyring is written off the frame, so the frame never waits for a locked one.
    ASSERT_TRUE(rig.settings_file.settle_credentials(std::chrono::steady_clock::now() + std::chrono::seconds(20)))
        << "the token's keyring write never ended";
    EXPECT_EQ(rig.keyring.items["hf_api_token"], "hf_secret");
    EXPECT_EQ(test_support::read_file(file).find("hf_secret"), std::string::npos) << "the token stays out of the file";
    EXPECT_EQ(rig.settings_file.load().ffmpeg_path, "/opt/ff/ffmpeg");
    EXPECT_TRUE(any_status_says(*rig.app, "Settings saved."));
}

TEST(SettingsWindow, BrowseChangesTheMediaFolderAfterTheConfirmation) {
    test_support::TempDir root;
    fs::create_directories(root / "old-media");
    fs::create_directories(root / "new-media");
    fs::create_directories(root / "archive" / "Bulk");
    settings::AppSettings stored;
    stored.media_folder = (root / "old-media").string();
    stored.bulk_media_folder = (root / "archive" / "Bulk").string();
    PickerStub picker(root / "new-media");
    Headless ui;
    Rig rig(stored);
    open_settings(ui, rig, 0);

    ui.frame(*rig.app, {"Browse…"});
    ASSERT_TRUE(ui.frames_until(*rig.app, [&] { return ui.drawn.has("Change Media Library folder?"); },
                                std::chrono::seconds(20)));
    EXPECT_EQ(rig.app->settings().media_folder, (root / "old-media").string()) << "nothing changes before the answer";
    ui.frame(*rig.app, {"Use new location"});
    EXPECT_EQ(rig.settings_file.load().media_folder, (root / "new-media").string());
    EXPECT_EQ(rig.settings_file.load().path_history["media_folder"],
              std::vector<std::string>{(root / "old-media").string()});
    ui.frame(*rig.app);
    EXPECT_EQ(ui.drawn.find("media-folder-path", "field")->value, (root / "new-media").string());
}

// With ffmpeg's place gone (its folder too), its picker starts in the newest earlier place that
// is still there.
TEST(SettingsWindow, BrowseStartsInTheNewestEarlierPlaceThatStillExists) {
    test_support::TempDir root;
    fs::create_directories(root / "older");
    fs::create_directories(root / "old");
    settings::AppSettings stored;
    stored.ffmpeg_path = (root / "gone" / "ffmpeg").string();
    stored.path_history["ffmpeg_path"] = {(root / "also-gone" / "ffmpeg").string(), (root / "old" / "ffmpeg").string(),
                                          (root / "older" / "ffmpeg").string()};
    PickerStub picker(root / "gone" / "ffmpeg");  // answering the current place changes nothing
    Headless ui;
    Rig rig(stored);
    open_settings(ui, rig, 1);
    ui.frame(*rig.app, {"Browse…"});
    ASSERT_TRUE(ui.frames_until(*rig.app, [&] { return fs::exists(picker.bin / "asked") && !rig.app->main_windows_desk().place_pick_open(); },
                                std::chrono::seconds(20)));
    const auto asked = picker.asked();
    EXPECT_NE(asked.find("--filename=" + (root / "old").string() + "/\n"), std::string::npos) << asked;
}

TEST(SettingsWindow, AMediaFolderAboveTheArchiveThroughALinkIsRefused) {
    test_support::TempDir root;
    fs::create_directories(root / "old-media");
    fs::create_directories(root / "archive" / "Bulk");
    fs::create_directory_symlink(root / "archive", root / "archive-link");
    settings::AppSettings stored;
    stored.media_folder = (root / "old-media").string();
    stored.bulk_media_folder = (root / "archive" / "Bulk").string();
    PickerStub picker(root / "archive-link");
    Headless ui;
    Rig rig(stored);
    open_settings(ui, rig, 0);
    const std::string before = test_support::read_file(rig.folder / "settings.json");

    ui.frame(*rig.app, {"Browse…"});
    ASSERT_TRUE(ui.frames_until(*rig.app, [&] { return ui.drawn.has("Can't use that as the Media Library folder"); },
                                std::chrono::seconds(20)));
    const auto texts = ui.drawn.labels("text");
    EXPECT_TRUE(std::ranges::any_of(texts, [](const std::string& t) {
        return t.starts_with("The bulk media folder can't sit inside the media folder");
    }));
    ui.frame(*rig.app, {"OK"});
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("Can't use that as the Media Library folder"));
    EXPECT_EQ(test_support::read_file(rig.folder / "settings.json"), before);
}

// The companion plugin on disk that the connected OBS says it has no vendor for reads as not
// active, with what to check; a new connection asks again.
TEST(SettingsWindow, APluginOnDiskThatOBSDoesNotRunReadsAsNotActive) {
    Headless ui;
    Rig rig;
    open_settings(ui, rig, 0);
    EXPECT_TRUE(ui.drawn.has("✓ Installed"));
    EXPECT_FALSE(ui.drawn.has("⚠ Not active in OBS right now"));

    rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::CompanionPluginMissing{true}});
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("⚠ Not active in OBS right now"));
    EXPECT_FALSE(ui.drawn.has("✓ Installed"));

    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    rig.connect_now();
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("✓ Installed")) << "a new OBS session is asked anew";
}

// The private OBS row of the Advanced tab, from the installed state the App keeps: "Install" for
// a pinned build not installed yet, greyed while OBS is connected; "Update" for another build.
TEST(SettingsWindow, TheAdvancedTabOffersThePinnedObsOnlyWhileDisconnected) {
    Headless ui;
    Rig rig;
    open_settings(ui, rig, 1);
    const private_obs::Build pinned{.obs = "30.0.0", .platform = "linux-x86_64", .file = "f", .size = 1, .sha256 = "a"};
    rig.app->onboarding_desk().take_private_obs_state(private_obs::NotInstalled{pinned});
    ui.frame(*rig.app);
    const auto* install = ui.drawn.find("Install", "button");
    ASSERT_TRUE(install) << "the row's button";
    EXPECT_FALSE(install->enabled) << "OBS is connected";
    EXPECT_EQ(install->hover, "Disconnect from OBS first.");
    EXPECT_TRUE(ui.drawn.has("OBS 30.0.0 not installed"));

    rig.obs->connected = false;
    rig.obs->news.push_back(app::obs_news::ConnectionLost{});
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("Install", "button"));
    EXPECT_TRUE(ui.drawn.find("Install", "button")->enabled);

    const private_obs::Build system{.obs = "29.0.2", .platform = "system", .file = "/usr/bin/obs", .size = 1, .sha256 = "b"};
    rig.app->onboarding_desk().take_private_obs_state(private_obs::Differs{system, pinned});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Update", "button"));
    EXPECT_TRUE(ui.drawn.has("⚠ OBS 29.0.2 installed, 30.0.0 wanted"));
}

// Here Korvane has no OBS build of its own and runs Debian's, found at /usr/bin/obs: the row
// names it and its version, and its hover the package that installed it, not advice to
// install what is installed and connected.
TEST(SettingsWindow, TheAdvancedTabNamesTheDebianObsInUse) {
    Headless ui;
    Rig rig;
    open_settings(ui, rig, 1);
    EXPECT_TRUE(std::holds_alternative<private_obs::NoBuild>(*rig.app->onboarding_desk().onboarding().private_obs_state));
    const auto* row = ui.drawn.find("✓ Debian's OBS 29.0.2", "text");
    ASSERT_TRUE(row) << "labels: " << testing::PrintToString(ui.drawn.labels("text"));
    EXPECT_TRUE(row->hover.starts_with("Korvane runs OBS Studio from Debian's obs-studio package (29.0.2"))
        << row->hover;
    EXPECT_NE(row->hover.find(", /usr/bin/obs."), std::string::npos) << row->hover;
    EXPECT_FALSE(ui.drawn.has("⚠ No Korvane OBS for this computer"));
}

// The image service's token typed into the Settings window's Advanced tab and saved: kept in the
// real keyring, never in settings.json; Cancel leaves the keyring as it was.
#include "app/fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "platform/credentials.h"
#include "process/child_process.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The test expects empty text for an account without an item. A lookup that fails gives the marker
// instead, so it cannot pass for an empty keyring.
std::string keyring_token() {
    auto out = process::capture_output({"secret-tool", "lookup", "service", "korvane", "account", "hf_api_token"});
    return out ? *out : "<secret-tool failed>";
}

}  // namespace

TEST(SettingsWindowToken, SaveKeepsTheTokenInTheKeyringAndCancelLeavesIt) {
    // Without this, a token left from before would still be there after Cancel and fail the check
    // for an empty keyring.
    ASSERT_TRUE(credentials::system_store().remove("hf_api_token"));
    test_support::TempDir dir;
    settings::SettingsFile real_file(dir / "settings.json", credentials::system_store());
    app_test::Headless ui;
    // The rig gets a plain pointer to the settings file, which is declared earlier and therefore
    // destroyed after the rig.
    app_test::Rig rig(std::nullopt, {}, std::nullopt, [&](app::Services& s) { s.settings_file = &real_file; });
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->main_windows_desk().close_start_screen();
    rig.app->settings_window_desk().open_settings_window(app::SettingsTab::Advanced);
    ui.frame(*rig.app);

    ui.drawn.type = {{"api-token", "hf_window_token"}};
    // The text is typed in one frame and the button pressed in the next, so Cancel has an edit to
    // discard.
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"Cancel"});
    EXPECT_EQ(keyring_token(), "");

    rig.app->settings_window_desk().open_settings_window();
    ui.frame(*rig.app);
    // The spaces around the token are there to be trimmed: "  hf_window_token " must arrive in the
    // keyring as "hf_window_token".
    ui.drawn.type = {{"api-token", "  hf_window_token "}};
    ui.frame(*rig.app);
    ui.frame(*rig.app, {"Save"});
    EXPECT_EQ(keyring_token(), "hf_window_token");
    EXPECT_EQ(test_support::read_file(dir / "settings.json").find("hf_window_token"), std::string::npos);
    ASSERT_TRUE(credentials::system_store().remove("hf_api_token"));
}

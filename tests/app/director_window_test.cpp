// A director page asked for in a window of its own, on a computer with no browser that makes app
// windows: the desktop's browser (a stand-in xdg-open first on PATH) gets the page's address, the
// page shows "Hide", and Hide runs it hidden in OBS again.
#include "app/guests/room_life.h"
#include "app/pictures/picture_desk.h"
#include "app/guests/room_pages.h"
#include "fakes.h"
#include "headless.h"
#include "picker_stub.h"
#include "status_history.h"
#include "support/eventually.h"
#include "vdo_ninja/links.h"
#include "app/guests/guest_desk.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

TEST(DirectorWindow, WithoutAnAppWindowBrowserThePageOpensInTheDesktopsBrowser) {
    PickerStub desktop("");
    test_support::TempDir no_browsers;
    test_support::ScopedEnv browsers("KORVANE_BROWSER_DIRS", no_browsers.path().string());
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Sunday_Ser_0407_a1b2c3";
    settings.vdo_ninja_api_id = "abc123";
    settings.vdo_ninja_waiting_api_id = "def456";
    Rig rig(settings);
    rig.connect_now();
    Headless ui;
    ui.frame(*rig.app);
    ASSERT_TRUE(rig.app->guest_desk().room_life_made());
    const auto& life = *rig.app->guest_desk().room_life_made();
    const auto address = app::room_director_pages(rig.app->settings()).front().address;

    // The page's seat came free: the window opens.
    Sender<std::pair<std::string, app::SeatCheck>>(life.window_seats)
        .send({app::director_page, {app::SeatCheck::Kind::Free, {}}});
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return std::filesystem::exists(desktop.bin / "revealed");
    }));
    EXPECT_EQ(test_support::read_file(desktop.bin / "revealed"), address + "\n");
    EXPECT_TRUE(status_said(*rig.app, "Opened in your browser. Close that tab, then click Hide, to run it hidden again.",
                            false));
    ASSERT_EQ(life.browsers.size(), 1u);
    EXPECT_EQ(life.browsers.front().page, app::director_page);
    EXPECT_FALSE(life.browsers.front().launched);

    // The Guests tab offers Hide for it; Hide drops the window and runs the page hidden again.
    rig.app->picture_desk().show_side_tab(app::SideTab::Guests);
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.has("Hide")) << "no Hide for the page";
    ui.frame(*rig.app, {"Hide"});
    EXPECT_TRUE(life.browsers.empty());
}

}  // namespace

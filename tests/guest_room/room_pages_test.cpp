// The room pages' seat checks as the status line and the log tell them, their browser windows
// given up, and "A guest is in" offering an admitted guest the places waiting for a guest.
#include "../app/fakes.h"
#include "../app/room_with_pages.h"
#include "../app/status_history.h"
#include "app/guests/room_life.h"
#include "app/guests/room_pages.h"
#include "app/show/show_model.h"
#include "support/app_headless.h"
#include "support/eventually.h"
#include "support/temp_dir.h"
#include "app/guests/guest_desk.h"

#include "vdo_ninja/links.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Kind = app::SeatCheck::Kind;

std::string status_now(const App& app) {
    return app.status().history.empty() ? std::string() : app.status().history.back().text;
}

TEST(RoomPages, SeatChecksAreReportedByWhoHeldTheSeat) {
    const std::pair<obs::SeatOutcome, app::SeatCheck> outcomes[] = {
        {obs::SeatOutcome::NobodyHeld, {Kind::Free, {}}},
        {obs::SeatOutcome::Cleared, {Kind::Freed, 2300ms}},
        {obs::SeatOutcome::TimedOut, {Kind::StillHeld, {}}},
        {obs::SeatOutcome::Unreachable, {Kind::Unanswered, {}}},
        {obs::SeatOutcome::PassRefused, {Kind::Unanswered, {}}},
    };
    for (const auto& [outcome, check] : outcomes)
        EXPECT_EQ(app::seat_check_of(outcome, 2300), check) << static_cast<int>(outcome);

    struct Case {
        const char* page;
        app::SeatCheck check;
        std::optional<std::chrono::seconds> own_browser_closed;  // this long ago
        std::string status;                                     // empty: only logged
        bool held_elsewhere;
        std::optional<std::chrono::seconds> hidden_copy_removed{};  // by "Open", this long ago
    };
    const std::string director = app::director_page, waiting = app::waiting_director_page;
    const Case cases[] = {
        {app::director_page, {Kind::StillHeld, {}}, std::nullopt,
         "Another copy of the Director page is open somewhere and did not close: close that tab or window, then Stop "
         "and Start the guest room.",
         true},
        {app::director_page, {Kind::Free, {}}, std::nullopt, "", false},
        {app::waiting_director_page, {Kind::Freed, 2300ms}, std::nullopt,
         "Another copy of the Waiting Room page was open somewhere (a browser tab or window, perhaps on another "
         "computer): Korvane closed it, 3 s.",
         false},
        {app::waiting_director_page, {Kind::Freed, 2300ms}, 9s, "", false},   // Korvane's own window
        {app::waiting_director_page, {Kind::Freed, 2300ms}, 10s, "Another copy of the Waiting Room page was open "
         "somewhere (a browser tab or window, perhaps on another computer): Korvane closed it, 3 s.", false},
        {app::director_page, {Kind::Unanswered, {}}, std::nullopt, "", false},
        // Korvane took its hidden copy out of OBS, and it left the seat it had.
        {app::director_page, {Kind::Freed, 2300ms}, std::nullopt, "", false, 3s},
        {app::director_page, {Kind::Freed, 2300ms}, std::nullopt, "Another copy of the Director page was open "
         "somewhere (a browser tab or window, perhaps on another computer): Korvane closed it, 3 s.", false, 10s},
    };
    for (const auto& c : cases) {
        app_test::Rig rig(app_test::room_with_pages());
        app_test::Headless ui;
        auto& app = *rig.app;
        ASSERT_TRUE(app_test::director_keys_read(app, ui));
        // Started 30 s ago; the page's own window hidden, or its hidden copy taken out of OBS,
        // that long before the check; another copy held its seat at the last check.
        const auto started = rig.clock;
        app.guest_desk().start_guest_room();
        const auto& life = *app.guest_desk().room_life_made();
        const auto now = started + 30s;
        if (c.own_browser_closed) {
            rig.clock = now - *c.own_browser_closed;
            app.guest_desk().hide_director_window(c.page);
        }
        if (c.hidden_copy_removed) {
            rig.clock = now - *c.hidden_copy_removed;
            app.guest_desk().remove_director_pages();
        }
        app.guest_desk().handle_room_seat_result(c.page, {Kind::StillHeld, {}});
        rig.clock = now;
        app.say("before");
        app.guest_desk().handle_room_seat_result(c.page, c.check);
        EXPECT_EQ(status_now(app), c.status.empty() ? "before" : c.status) << c.page;
        EXPECT_EQ(life.pages_held_elsewhere.contains(c.page), c.held_elsewhere) << c.page;
        // A seat the page has is the room answering again: its clock restarts.
        EXPECT_EQ(life.started_at, c.held_elsewhere ? started : rig.clock) << c.page;
    }

    // The seat checks come from OBS's side through the event pump.
    app_test::Rig rig(app_test::room_with_pages());
    app_test::Headless ui;
    ASSERT_TRUE(app_test::director_keys_read(*rig.app, ui));
    rig.app->guest_desk().start_guest_room();  // both pages wait for their checks
    ASSERT_EQ(rig.app->guest_desk().room_life_made()->pending_seat_checks.size(), 2u);
    rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::RoomSeatCheck{waiting, obs::SeatOutcome::TimedOut, {}}});
    rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::RoomSeatCheck{director, obs::SeatOutcome::NobodyHeld, {}}});
    ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->guest_desk().room_life_made()->pages_held_elsewhere.contains(waiting));
    EXPECT_TRUE(rig.app->guest_desk().room_life_made()->pending_seat_checks.empty());
    EXPECT_FALSE(rig.app->guest_desk().room_life_made()->pages_held_elsewhere.contains(director));
}

TEST(RoomPages, APageWindowWhoseBrowserHasGoneRunsHiddenAgain) {
    // A browser that ends at once: the page's window is gone as soon as it opened.
    auto settings = app_test::room_with_pages();
    settings.director_browser = "/bin/true";
    app_test::Rig rig(settings);
    app_test::Headless ui;
    ui.frame(*rig.app);
    ASSERT_TRUE(rig.app->guest_desk().room_life_made());
    const auto& life = *rig.app->guest_desk().room_life_made();
    // The page's seat came free for its window, as the window's seat check says: the window opens.
    Sender<std::pair<std::string, app::SeatCheck>>(life.window_seats).send({app::director_page, {Kind::Free, {}}});
    ui.frame(*rig.app);
    ASSERT_EQ(life.browsers.size(), 1u) << "the window was not opened";
    ASSERT_TRUE(test_support::eventually([&] {
        rig.clock += 2s;  // the profile is searched at most once a second
        ui.frame(*rig.app);
        return life.browsers.empty();
    }));
    EXPECT_TRUE(app_test::status_said(*rig.app, "The Director window closed, so it runs hidden again."));
    EXPECT_EQ(life.page_browsers_closed_at.at(app::director_page), rig.clock);
}

TEST(RoomPages, AGuestIsInOffersThePlacesWaitingForAGuest) {
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Quiz_0101_abcdef";
    settings.vdo_ninja_guests = {{"g1", "Ann"}};
    app_test::Rig rig(settings);
    app_test::Headless ui;
    auto& app = *rig.app;
    auto& show = app.show();
    for (const char* name : {"Left box", "Right box"}) {
        auto box = app::Shot::make(name, show::SourceType::Image, "");
        box.box_wants = show::SourceType::BrowserSource;
        show.add_shot(0, box);
    }
    auto guest_in = [&](const std::string& name) {
        for (const auto& shot : show.layers[0].shots)
            if (shot.name == name) {
                auto link = vdo_ninja::parse_solo_link(shot.source_ref);
                return link ? link->second : std::string();
            }
        return std::string("no such shot");
    };

    // Ann admitted, as the admit's job answers: the next frame offers her the places.
    ui.frame(app);
    const auto& life = *app.guest_desk().room_life_made();
    const auto admitted = [&] { Sender<vdo_ninja::AdmitResult>(life.admit_results).send({"g1", "Ann", std::nullopt}); };
    admitted();
    ui.frame(app);
    ASSERT_EQ(life.guest_to_place, "g1");
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("Ann: into their place?"));
    const auto* left = ui.drawn.find("→ Left box");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->hover, "In Left box: back to the rundown with the cue in Preview, to TAKE");
    EXPECT_TRUE(ui.drawn.has("→ Right box"));
    const auto* later = ui.drawn.find("Not now");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->hover, "They stay in Live guests; their tile's right-click has the places too");

    ui.frame(app, {"→ Right box"});
    EXPECT_FALSE(life.guest_to_place);
    EXPECT_EQ(guest_in("Right box"), "g1");
    EXPECT_EQ(guest_in("Left box"), "");

    admitted();
    ui.frame(app);
    ui.frame(app, {"Not now"});
    EXPECT_FALSE(life.guest_to_place);
    EXPECT_EQ(guest_in("Left box"), "");
    ui.frame(app);
    EXPECT_FALSE(ui.drawn.has("Ann: into their place?"));
}

}  // namespace

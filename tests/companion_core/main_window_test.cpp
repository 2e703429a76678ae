// OBS's main window: the wish to start hidden, and "main_window" before and after OBS has
// finished loading, in a fake OBS whose frontend hands out no window.
#include "fake_host.h"

#include "obs-plugin/main_window.h"
#include "plugin-core/metering.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {
using json = nlohmann::json;

// The tests drive main_window through three entrances: the environment variable read by init(),
// the "main_window" request, and the frontend events that the fake sends. The handler is put
// straight into the fake's request table, so fake::call reaches it without loading the module. The
// wish lives in process-wide flags, so both SetUp and TearDown reset them, and tests call SetUp
// again by hand to start afresh midway.
struct MainWindowTest : ::testing::Test {
    test_support::ScopedEnv env;
    void SetUp() override {
        fake::reset();
        main_window::reset_for_tests();
        fake::host().requests["main_window"] = main_window::handle_main_window;
    }
    void TearDown() override {
        main_window::reset_for_tests();
        metering::shutdown();
        metering::reset_for_tests();
        fake::detach();
    }
};

TEST_F(MainWindowTest, OnlyTheExactWishHidesTheWindowAtStart) {
    for (std::optional<std::string> wish : {std::optional<std::string>("true"), {"0"}, {"11"}, {""}, {std::nullopt}}) {
        // init() acts only once between resets, so each value needs a fresh start before it is
        // read.
        SetUp();
        env.set("KORVANE_HIDE_MAIN_WINDOW", wish);
        main_window::init();
        EXPECT_FALSE(main_window::WANT_HIDDEN.load()) << wish.value_or("(unset)");
        EXPECT_TRUE(fake::log_lines_with("see-through").empty());
        // The event callback is registered even without the wish, since a request may still ask
        // for hiding before loading ends.
        EXPECT_EQ(fake::host().event_callbacks.size(), 1u);
    }
    SetUp();
    env.set("KORVANE_HIDE_MAIN_WINDOW", "1");
    main_window::init();
    main_window::init();  // once only
    EXPECT_EQ(fake::host().event_callbacks.size(), 1u);
    EXPECT_TRUE(main_window::WANT_HIDDEN.load());
    // The wish is kept although the window can't be made see-through: the two flags are
    // independent.
    EXPECT_FALSE(main_window::SEE_THROUGH.load());
    EXPECT_EQ(fake::log_lines_with("main window not made see-through: obs_frontend_get_main_window_handle unavailable").size(),
              1u);
}

TEST_F(MainWindowTest, RequestsBeforeLoadingRecordTheWish) {
    env.set("KORVANE_HIDE_MAIN_WINDOW", "1");
    // Without the frontend's events nothing can hide the window later.
    fake::take_away({"obs_frontend_add_event_callback"});
    main_window::init();
    EXPECT_EQ(fake::log_lines_with("obs_frontend_add_event_callback unavailable: main_window can't hide OBS before it "
                                   "finishes loading").size(),
              1u);
    EXPECT_EQ(fake::call("main_window", {{"show", false}}),
              json({{"ok", false}, {"error", "OBS is still loading and its events can't be followed"}}));

    // The fresh fake has the event function again, while the variable is still "1", so the wish
    // starts out true.
    SetUp();
    main_window::init();
    // "applied" is false because the request only records the wish for the moment loading
    // finishes; ok is true because the callback is there to act on it.
    EXPECT_EQ(fake::call("main_window", {{"show", false}}), json({{"ok", true}, {"applied", false}}));
    EXPECT_TRUE(main_window::WANT_HIDDEN.load());
    EXPECT_EQ(fake::call("main_window", {{"show", true}}), json({{"ok", true}, {"applied", false}}));
    EXPECT_FALSE(main_window::WANT_HIDDEN.load());
    // A request without "show" is refused and leaves the recorded wish as the previous request set
    // it.
    EXPECT_EQ(fake::call("main_window", json::object()), json({{"ok", false}, {"error", "show is required"}}));
    EXPECT_FALSE(main_window::WANT_HIDDEN.load());

    // Loaded: the request changes the window at once, and says why it couldn't here.
    fake::send_frontend_event(OBS_FRONTEND_EVENT_FINISHED_LOADING);
    EXPECT_TRUE(main_window::LOADED.load());
    EXPECT_EQ(fake::call("main_window", {{"show", true}}),
              json({{"ok", false}, {"error", "obs_frontend_get_main_window_handle unavailable"}}));
    // The exit event takes the callback back out of the frontend and clears the flag that says it
    // is registered.
    fake::send_frontend_event(OBS_FRONTEND_EVENT_EXIT);
    EXPECT_FALSE(main_window::CALLBACK_REGISTERED.load());
    EXPECT_TRUE(fake::host().event_callbacks.empty());
}

}  // namespace

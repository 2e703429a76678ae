// Loading, post-loading and unloading the module in a fake OBS.
#include "fake_host.h"

#include "plugin-core/metering.h"
#include "obs-plugin/vendor.h"
#include "obs-plugin/video_tap.h"
#include "support/eventually.h"

#include <obs-module.h>

// The module is driven the way OBS drives it: load, post-load, requests and frontend events, then
// unload, with the fake recording what was registered, connected and logged. Tests remove host
// functions or refuse registrations before loading to see that the rest still comes up. The last
// tests hold back the UI thread's tasks to check how a waiting request ends when OBS exits. A
// loaded module is unloaded before its test ends, and before the fake is reset for another load.
extern "C" uint32_t obs_module_ver(void);

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {
using namespace std::chrono_literals;

struct ModuleTest : ::testing::Test {
    void SetUp() override { fake::reset(); }
    void TearDown() override { fake::detach(); }

    std::vector<std::string> korvane_lines() { return fake::log_lines_with("[korvane] "); }
};

// These three are called with no load before them, so they can't depend on anything that loading
// sets up.
TEST_F(ModuleTest, ThePlainExportsAnswerBeforeLoad) {
    EXPECT_EQ(obs_module_ver(), 0x1E000000u);
    EXPECT_STREQ(obs_module_name(), "Korvane Companion");
    EXPECT_STREQ(obs_module_description(),
                 "Reports real audio levels for Preview-only sources, and provides monitor-speaker audio taps over NDI.");
}

TEST_F(ModuleTest, ALoadedModuleRegistersItsKindsVendorAndRequestsThenUnloadsCleanly) {
    ASSERT_TRUE(obs_module_load());
    // Menu item, vendor and requests are checked after this second step; the vendor needs
    // obs-websocket, which must have been loaded by then.
    obs_module_post_load();
    EXPECT_TRUE(video_tap::OUTPUT_TYPE_REGISTERED.load());
    EXPECT_EQ(fake::host().registered_kinds,
              (std::vector<std::pair<std::string, std::size_t>>{
                  {"korvane_video_feed", 64}, {"korvane_view", 152}, {"korvane_mark", 128}}));
    EXPECT_EQ(fake::host().menu_items, std::vector<std::string>{"Show Korvane"});
    EXPECT_EQ(fake::host().vendors, std::vector<std::string>{"korvane"});
    EXPECT_EQ(fake::host().requests.size(), 41u);
    EXPECT_NE(metering::VENDOR.load(), nullptr);
    EXPECT_EQ(fake::host().connected_signals, std::vector<std::string>{"source_remove"});

    obs_module_unload();
    // A signal left connected would have OBS call into a module that is no longer there.
    EXPECT_EQ(fake::host().connected_signals, std::vector<std::string>{});
    auto lines = korvane_lines();
    ASSERT_GE(lines.size(), 45u);
    // The order is part of the check: the kinds come first, then the loaded message, the menu item
    // and the vendor.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"[korvane] registered the Korvane view source (korvane_view)",
                                        "[korvane] registered the Korvane mark filter (korvane_mark)",
                                        "[korvane] loaded — watching for audio on Preview-only sources",
                                        "[korvane] added Tools > Show Korvane",
                                        "[korvane] registered as obs-websocket vendor \"korvane\" — forwarding audio levels"}));
    auto requests = vendor::requests();
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(lines[5 + i], std::string("[korvane] registered vendor request \"") + requests[i].name + "\"");
    // The request lines follow the five startup lines in the order of vendor::requests(), so
    // request 0 is at index 5. The unload message must come after all other work, hence the last
    // line.
    EXPECT_EQ(lines.back(), "[korvane] unloaded — background threads stopped cleanly");
}

TEST_F(ModuleTest, WithoutObsWebsocketOnlyTheMenuItemIsAdded) {
    fake::host().websocket_loaded = false;
    ASSERT_TRUE(obs_module_load());
    obs_module_post_load();
    // The lines are taken before unloading, which adds one of its own, because the whole log is
    // compared here and not just its start.
    auto lines = korvane_lines();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[korvane] registered the Korvane view source (korvane_view)",
                         "[korvane] registered the Korvane mark filter (korvane_mark)",
                         "[korvane] loaded — watching for audio on Preview-only sources",
                         "[korvane] added Tools > Show Korvane",
                         "[korvane] obs-websocket not installed/loaded — audio levels will only reach OBS's own log, not Korvane"}));
    EXPECT_EQ(metering::VENDOR.load(), nullptr);
    obs_module_unload();
}

TEST_F(ModuleTest, MissingHostFunctionsSwitchOffOnlyTheirFeature) {
    // Names are listed before loading, so the module meets a host that never had these functions.
    fake::host().absent = {"obs_register_output_s", "obs_frontend_add_tools_menu_item"};
    EXPECT_TRUE(obs_module_load());
    obs_module_post_load();
    EXPECT_FALSE(video_tap::OUTPUT_TYPE_REGISTERED.load());
    // The view source and the mark filter remain; only the output kind is gone.
    EXPECT_EQ(fake::host().registered_kinds.size(), 2u);
    EXPECT_EQ(fake::log_lines_with("obs_register_output_s unavailable — Preview video feed disabled").size(), 1u);
    EXPECT_EQ(fake::log_lines_with("obs_frontend_add_tools_menu_item unavailable — no Tools > Show Korvane item").size(), 1u);
    EXPECT_EQ(fake::host().requests.size(), 41u);
    obs_module_unload();

    fake::reset();
    fake::host().absent = {"obs_register_source_s"};
    // Loading succeeds even with neither source kind registered, and each feature logs its own
    // line about the missing function.
    EXPECT_TRUE(obs_module_load());
    EXPECT_EQ(fake::log_lines_with("obs_register_source_s unavailable: no Korvane view source").size(), 1u);
    EXPECT_EQ(fake::log_lines_with("obs_register_source_s unavailable: no Korvane mark").size(), 1u);
    obs_module_unload();
}

TEST_F(ModuleTest, ARefusedRequestIsLoggedAndTheOthersStillRegister) {
    fake::host().refused_requests = {"mono"};
    obs_module_load();
    obs_module_post_load();
    EXPECT_EQ(fake::log_lines_with("[korvane] failed to register vendor request \"mono\"").size(), 1u);
    // One refusal costs one request: 41 - 1 = 40.
    EXPECT_EQ(fake::host().requests.size(), 40u);
    EXPECT_EQ(fake::host().requests.count("main_window"), 1u);
    obs_module_unload();
}

TEST_F(ModuleTest, ConfigurationRequestsWithoutOBSsConfigurationSayWhichIsMissing) {
    obs_module_load();
    obs_module_post_load();
    // This host has no frontend configuration and no private sources.
    EXPECT_EQ(fake::call("renderer", {{"renderer", "OpenGL"}}),
              nlohmann::json({{"ok", false}, {"error", "app config unavailable"}}));
    EXPECT_EQ(fake::call("projector_on_top", {{"enabled", true}}),
              nlohmann::json({{"ok", false}, {"error", "user config unavailable"}}));
    EXPECT_EQ(fake::call("ndi_outputs"), nlohmann::json({{"ok", false}, {"error", "user config unavailable"}}));
    // A failed warm-up is tried again next time, never taken for a warm engine.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(fake::call("warm_browser_engine"),
                  nlohmann::json({{"ok", false}, {"error", "obs_source_create_private unavailable"}}));
    // The function disappears only after loading and after other requests have been answered, and
    // the next request still notices and says so instead of waiting for a task that can't be
    // queued.
    fake::take_away({"obs_queue_task"});
    EXPECT_EQ(fake::call("renderer"), nlohmann::json({{"ok", false}, {"error", "obs_queue_task unavailable"}}));
    EXPECT_TRUE(fake::log_lines_with("PANIC").empty());
    obs_module_unload();
}

TEST_F(ModuleTest, ARequestWaitingForTheUiThreadGivesUpWhenObsExits) {
    // OBS's UI thread, once OBS exits, waits for obs-websocket's request threads: a request
    // still waiting for the UI thread then must answer, or OBS never ends.
    obs_module_load();
    obs_module_post_load();
    fake::host().hold_unwaited_ui_tasks = true;
    // The call blocks until the UI thread answers, so it needs a thread of its own. With a
    // deferred launch, wait_for would report deferred instead of timeout and the request would not
    // have started.
    auto waiting = std::async(std::launch::async, [] { return fake::call("get_current_scenes"); });
    // Still waiting after 200 ms shows that the request really hangs on the held task, so the
    // answer below is brought about by the exit event.
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
    fake::send_frontend_event(OBS_FRONTEND_EVENT_EXIT);
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), nlohmann::json({{"ok", false}, {"error", "OBS is exiting"}}));
    // A request made after the exit is refused without waiting, although the UI tasks are still
    // held.
    EXPECT_EQ(fake::call("get_current_scenes"), nlohmann::json({{"ok", false}, {"error", "OBS is exiting"}}));
    fake::run_pending_ui_tasks();  // the given-up task does nothing when the UI thread reaches it
    EXPECT_TRUE(fake::log_lines_with("PANIC").empty());
    obs_module_unload();
}

TEST_F(ModuleTest, NoUiTaskRunsOnceObsBeginsToExit) {
    // OBS's exit begins with the scripting shutdown; it then removes its scenes and sources and
    // runs posted tasks in between. A task queued before that is not run when the UI thread
    // reaches it, and its request answers at once.
    obs_module_load();
    obs_module_post_load();
    fake::host().hold_unwaited_ui_tasks = true;
    auto waiting = std::async(std::launch::async, [] { return fake::call("get_current_scenes"); });
    // The shutdown must find the task already queued. If the event came first, the request could
    // be turned away on arrival and the queued case would go untested.
    ASSERT_TRUE(test_support::eventually([] {
        std::lock_guard hold(fake::host().lock);
        return !fake::host().pending_ui_tasks.empty();
    }));
    // Taken while the task is queued but has not run, so any later read of the scenes would raise
    // the count.
    const int reads_before = fake::host().frontend_scene_reads;
    fake::send_frontend_event(OBS_FRONTEND_EVENT_SCRIPTING_SHUTDOWN);
    // The event came first and the held task is released only now: it must see that OBS is going
    // down and leave the frontend alone, while its request still gets an answer.
    fake::run_pending_ui_tasks();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), nlohmann::json({{"ok", false}, {"error", "OBS is exiting"}}));
    EXPECT_EQ(fake::host().frontend_scene_reads, reads_before) << "the frontend was read while OBS took its scenes down";
    EXPECT_TRUE(fake::log_lines_with("PANIC").empty());
    obs_module_unload();
}

}  // namespace

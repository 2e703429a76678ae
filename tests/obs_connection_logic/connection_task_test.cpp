// The connection task's decisions before any OBS answers: the launch road, its failure texts
// and the connect loop's limits, with time limits shortened and the private OBS faked.
#include "obs/connection_phase.h"
#include "obs/connection_task.h"

#include "support/obs_instance.h"
#include "support/ui_events.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using test_support::events_of;
namespace asio = boost::asio;
using obs::ObsConnectionPhase;

namespace {

// Collects what one run leaves behind: the events sent to the window and, in order, the fake OBS's
// noted calls. The callbacks hold a reference to it, so it must be declared before any thread pool
// in the same test and outlive it.
struct TaskRun {
    std::shared_ptr<Channel<obs::UiEvent>> channel = std::make_shared<Channel<obs::UiEvent>>();
    std::vector<std::string> calls;
    std::mutex mutex;
    // The callbacks run on pool threads, hence the lock. The tests read `calls` without it, which
    // holds because they do so after the task has ended.
    void note(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }
};

// The order of the limits matters: the phase 1 mark (80ms) lies before the start limit (300ms), so
// a launch that never comes up still shows phase 1 before it gives up.
obs::ConnectTiming quick() {
    obs::ConnectTiming t;
    t.pause = 20ms;
    t.phase1_mark = 80ms;
    t.start_limit = 300ms;
    t.answer_limit = 500ms;
    t.connect_timeout = 1s;
    t.handshake_timeout = 1s;
    return t;
}

// A private OBS that does nothing: no crash, preparation gives `access`, launch succeeds.
obs::LocalObs quiet_local(TaskRun& run, obs::WebsocketAccess access) {
    // `run` is captured by reference and `access` by value. `check_port` and `quit` are not set
    // here; a test about the port or about quitting sets its own.
    obs::LocalObs local;
    // Answering "not running" sends the task down the launch road unless a test replaces this
    // callback.
    local.is_running = [&run] {
        run.note("running?");
        return false;
    };
    local.read_websocket_config = [&run, access]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
        run.note("read config");
        return std::optional(access);
    };
    local.check_crash = [&run] {
        run.note("crash check");
        return std::optional<obs::CrashFinding>();
    };
    local.clear_sentinels = [&run] { run.note("clear sentinels"); };
    local.prepare_profile = [&run, access]() -> korvane::Result<obs::WebsocketAccess> {
        run.note("prepare");
        return access;
    };
    local.tidy_saved_scenes = [&run](const std::vector<std::string>&) -> korvane::Result<std::size_t> {
        run.note("tidy");
        return std::size_t{0};
    };
    // False gives no message. A test that wants the "Companion Plugin installed." status has to
    // return true.
    local.install_plugin = [&run]() -> korvane::Result<bool> {
        run.note("install plugin");
        return false;
    };
    // The port becomes part of the note, as in "launch 4455", so a test can check which port
    // reached the launch, or match the prefix "launch" when the port doesn't matter.
    local.launch = [&run](std::uint16_t port) -> korvane::Result<void> {
        run.note("launch " + std::to_string(port));
        return {};
    };
    local.log = [&run](const std::string& text) { run.note("log: " + text); };
    return local;
}

// Runs one task to its end on the calling thread's time. The event sender and the blocking
// executor are filled in here, so whatever a test put in those two fields is overwritten.
std::vector<obs::UiEvent> run_task(TaskRun& run, obs::ConnectionTaskInputs inputs) {
    asio::thread_pool pool(2), blocking(1);
    inputs.events = obs::UiEventSender(run.channel);
    inputs.blocking = blocking.get_executor();
    // `get()` waits for the coroutine and rethrows an exception that escapes it, so such an escape
    // fails the test instead of being lost. The channel is drained after that, when the task has
    // nothing more to send.
    asio::co_spawn(pool, obs::connection_task(std::move(inputs)), asio::use_future).get();
    return run.channel->drain();
}

// The fake hands out the same port and password as the settings, so nothing differs for the task
// to adopt. A test about a changed login has to replace the config callback.
obs::ConnectionTaskInputs local_inputs(TaskRun& run, std::uint16_t port) {
    obs::ConnectionTaskInputs in;
    in.host = "127.0.0.1";
    in.port = port;
    in.password = "from settings";
    in.local = quiet_local(run, {port, "from settings"});
    in.timing = quick();
    return in;
}

// Keeps order and repeats, so comparing with {0, 1} also fails when a phase is sent twice or out
// of turn.
std::vector<int> phases(const std::vector<obs::UiEvent>& events) {
    std::vector<int> values;
    for (const auto& p : events_of<obs::ui_event::ConnectionPhase>(events)) values.push_back(p.phase);
    return values;
}

// Also checks that the task said goodbye exactly once. The check is an EXPECT because a function
// that returns a value can't use ASSERT; with no Disconnected event the text is empty, and with
// several it is the first one's.
std::string reason(const std::vector<obs::UiEvent>& events) {
    auto gone = events_of<obs::ui_event::Disconnected>(events);
    EXPECT_EQ(gone.size(), 1u);
    return gone.empty() ? "" : gone.front().reason;
}

}  // namespace

// The comparison is by exact text: other case, a stray space or the long form of ::1 counts as
// another machine. Such a host gets no launch and no local work, as the test with "LOCALHOST"
// further down shows.
TEST(ConnectionHost, OnlyThreeExactTextsAreThisMachine) {
    for (auto host : {"localhost", "127.0.0.1", "::1"}) EXPECT_TRUE(obs::is_local_host(host)) << host;
    for (auto host : {"LOCALHOST", " localhost", "127.0.0.1 ", "::1 ", "0:0:0:0:0:0:0:1", "my-mac.local", ""}) {
        EXPECT_FALSE(obs::is_local_host(host)) << host;
    }
}

TEST(ConnectionHost, Ipv6LiteralsAreBracketedInTheAddress) {
    EXPECT_EQ(obs::websocket_address("::1", 4455), "ws://[::1]:4455");
    EXPECT_EQ(obs::websocket_address("fe80::1", 4476), "ws://[fe80::1]:4476");
    EXPECT_EQ(obs::websocket_address("localhost", 4455), "ws://localhost:4455");
    EXPECT_EQ(obs::websocket_address("192.168.1.20", 80), "ws://192.168.1.20:80");
}

// The ellipsis in the expected texts is the single character, so three dots would fail the
// comparison.
TEST(ConnectionPhases, TextsAndTheShowObsButton) {
    EXPECT_EQ(obs::phase_text(ObsConnectionPhase::Starting), "Starting OBS…");
    EXPECT_EQ(obs::phase_text(ObsConnectionPhase::Connecting), "Connecting…");
    EXPECT_TRUE(obs::phase_offers_show_obs(ObsConnectionPhase::WaitingForObs));
    EXPECT_TRUE(obs::phase_offers_show_obs(ObsConnectionPhase::ObsWindowOpen));
    EXPECT_FALSE(obs::phase_offers_show_obs(ObsConnectionPhase::SettingUp));
    EXPECT_FALSE(obs::phase_offers_show_obs(ObsConnectionPhase::Starting));
}

// The launch reports success, but `is_running` stays false and nothing listens on the port. Phase
// 0 comes with the launch, phase 1 during the wait, and the start limit ends it at 300ms.
TEST(ConnectionTask, ANeverStartingObsGivesUpAtTheStartLimitAfterPhaseOne) {
    TaskRun run;
    auto port = static_cast<std::uint16_t>(test_support::free_loopback_port());
    auto started = std::chrono::steady_clock::now();
    auto events = run_task(run, local_inputs(run, port));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reason(events),
              "OBS didn't start. Open OBS once on its own to check it starts, quit it, then click Connect to OBS.");
    EXPECT_EQ(phases(events), (std::vector<int>{0, 1}));
    // Only a lower bound is checked, so a slow machine can't fail the test; it proves that the
    // task didn't give up early.
    EXPECT_GE(took, 300ms);
    auto statuses = events_of<obs::ui_event::Status>(events);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front().text, "OBS isn't running — launching it, this can take a few seconds…");
    // The launch road in its order, the launch with the prepared port.
    std::vector<std::string> road(run.calls.begin(), run.calls.begin() + 7);
    EXPECT_EQ(road, (std::vector<std::string>{"running?", "crash check", "clear sentinels", "prepare", "tidy",
                                              "install plugin", "launch " + std::to_string(port)}));
}

// Traced: the first question gets false, so OBS is launched; the second gets true, so it has been
// seen running; the third gets false, so it has quit. That ending has its own text, apart from the
// one for an OBS that never started.
TEST(ConnectionTask, AnObsSeenRunningThatQuitsEndsAtOnce) {
    TaskRun run;
    auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
    std::atomic<int> asked{0};
    in.local.is_running = [&asked] { return ++asked == 2; };  // not at start, then once, then gone
    // Far beyond the length of the run, so the start limit can't be what ends it.
    in.timing.start_limit = 60s;
    auto events = run_task(run, std::move(in));
    EXPECT_EQ(reason(events), "OBS closed before Korvane could connect. Click Connect to OBS to start it again.");
    // Unlike the ending in a crash loop, this one doesn't hold back a later automatic attempt.
    EXPECT_FALSE(events_of<obs::ui_event::Disconnected>(events).back().held_back);
}

TEST(ConnectionTask, ARunningObsWithItsServerOffEndsBeforeAnyAttempt) {
    TaskRun run;
    auto in = local_inputs(run, 4455);
    in.local.is_running = [] { return true; };
    // A successful result holding an empty optional stands for a server that is turned off; it is
    // not a read error.
    in.local.read_websocket_config = []() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
        return std::optional<obs::WebsocketAccess>();
    };
    // Copied before `in` is moved away. The copy points to the same `launched_obs`, so the test
    // can still see what the task writes there.
    auto cells = in.cells;
    // Set to true beforehand, so that the false expected at the end proves the task cleared it and
    // didn't just leave it untouched.
    cells.launched_obs->store(true);
    auto events = run_task(run, std::move(in));
    EXPECT_EQ(reason(events),
              "OBS's WebSocket server is turned off. Quit OBS and click Connect to OBS — Korvane will turn it on and "
              "start OBS for you.");
    EXPECT_FALSE(cells.launched_obs->load());
    EXPECT_TRUE(phases(events).empty());
}

// The settings say 4455, but the config of the running OBS names another port and the password
// "secret". The task takes both over and reports them as a login before any other event.
TEST(ConnectionTask, ARunningObsOnAnotherPortIsAdoptedBeforeTheFirstAttempt) {
    TaskRun run;
    auto in = local_inputs(run, 4455);
    auto other = static_cast<std::uint16_t>(test_support::free_loopback_port());
    std::atomic<int> asked{0};
    // True for the first two questions and false from the third on, so the run ends because OBS is
    // gone and needs no limit to stop it.
    in.local.is_running = [&asked] { return ++asked < 3; };
    in.local.read_websocket_config = [other]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
        return std::optional(obs::WebsocketAccess{other, "secret"});
    };
    auto events = run_task(run, std::move(in));
    auto logins = events_of<obs::ui_event::ObsLogin>(events);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].port, other);
    EXPECT_EQ(logins[0].password, "secret");
    EXPECT_EQ(std::get_if<obs::ui_event::ObsLogin>(&events.front()) != nullptr, true);
    EXPECT_EQ(reason(events), "OBS closed before Korvane could connect. Click Connect to OBS to start it again.");
    EXPECT_FALSE(events_of<obs::ui_event::Disconnected>(events).back().held_back);
}

// OBS is running from the start, so there is no launch and no phase 0; phase 1 is the only one
// sent. The answer limit of 500ms ends the wait, with a text that blames the server and not the
// start.
TEST(ConnectionTask, ARunningObsThatNeverAnswersGivesUpAtTheAnswerLimit) {
    TaskRun run;
    auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
    in.local.is_running = [] { return true; };
    auto events = run_task(run, std::move(in));
    EXPECT_EQ(reason(events),
              "OBS is running, but its WebSocket server never answered. If OBS is showing a dialog, answer it, then "
              "click Connect to OBS again.");
    EXPECT_EQ(phases(events), (std::vector<int>{1}));
}

// The first flag of the finding marks a crash loop, the second a notice already given. A loop
// stops an automatic attempt but not one the operator asked for; a single crash ({text, false})
// gives the notice and launches all the same.
TEST(ConnectionTask, CrashBookkeepingBeforeTheLaunch) {
    {
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        in.local.check_crash = [] { return std::optional(obs::CrashFinding{"OBS crashed last time.", true}); };
        auto events = run_task(run, std::move(in));
        ASSERT_EQ(events_of<obs::ui_event::ObsCrashNotice>(events).size(), 1u);
        EXPECT_EQ(events_of<obs::ui_event::ObsCrashNotice>(events)[0].text, "OBS crashed last time.");
        EXPECT_EQ(reason(events),
                  "OBS keeps crashing on startup. Korvane has stopped restarting it so you can look at the crash — "
                  "Help > Show OBS Crash Log.");
        // No automatic attempt is to follow: only the operator's Connect starts OBS now.
        ASSERT_FALSE(events_of<obs::ui_event::Disconnected>(events).empty());
        EXPECT_TRUE(events_of<obs::ui_event::Disconnected>(events).back().held_back);
        for (const auto& call : run.calls) EXPECT_FALSE(call.starts_with("launch")) << call;
        // Nothing is launched, so nothing says it is.
        for (const auto& status : events_of<obs::ui_event::Status>(events))
            EXPECT_EQ(status.text.find("launching it"), std::string::npos) << status.text;
    }
    {  // a refusal already told: no second notice
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        in.local.check_crash = [] { return std::optional(obs::CrashFinding{"OBS crashed last time.", true, true}); };
        auto events = run_task(run, std::move(in));
        EXPECT_TRUE(events_of<obs::ui_event::ObsCrashNotice>(events).empty());
        EXPECT_TRUE(reason(events).starts_with("OBS keeps crashing on startup."));
    }
    {  // the operator's own Connect launches during the crash loop
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        in.local.check_crash = [] { return std::optional(obs::CrashFinding{"OBS crashed last time.", true}); };
        in.operator_asked = true;
        // The launch is what this block looks for, so the wait after it is kept short.
        in.timing.start_limit = 50ms;
        auto events = run_task(run, std::move(in));
        EXPECT_EQ(events_of<obs::ui_event::ObsCrashNotice>(events).size(), 1u);
        EXPECT_TRUE(std::any_of(run.calls.begin(), run.calls.end(), [](auto& c) { return c.starts_with("launch"); }));
    }
    {
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        in.local.check_crash = [] { return std::optional(obs::CrashFinding{"OBS crashed once.", false}); };
        in.timing.start_limit = 50ms;
        auto events = run_task(run, std::move(in));
        EXPECT_EQ(events_of<obs::ui_event::ObsCrashNotice>(events).size(), 1u);
        EXPECT_TRUE(std::any_of(run.calls.begin(), run.calls.end(), [](auto& c) { return c.starts_with("launch"); }));
    }
}

// Separates the steps that end the attempt from those it can do without. A failure returned by the
// preparation or the launch is shown word for word; a failed tidy, or a crash check or preparation
// that throws, lets the launch go on.
TEST(ConnectionTask, LaunchRoadFailuresAndStepsWithoutAResult) {
    {  // the preparation fails: its text, OBS not started
        TaskRun run;
        auto in = local_inputs(run, 4455);
        in.local.prepare_profile = []() -> korvane::Result<obs::WebsocketAccess> {
            return korvane::fail("Korvane's OBS isn't installed.");
        };
        auto events = run_task(run, std::move(in));
        EXPECT_EQ(reason(events), "Korvane's OBS isn't installed.");
        EXPECT_TRUE(phases(events).empty());
    }
    {  // the launch fails with its text, after phase 0
        TaskRun run;
        auto in = local_inputs(run, 4455);
        // Phase 0 is sent between the preparation and the launch: a failed preparation leaves no
        // phase, a failed launch leaves {0}.
        in.local.launch = [](std::uint16_t) -> korvane::Result<void> { return korvane::fail("Couldn't start OBS: no"); };
        auto events = run_task(run, std::move(in));
        EXPECT_EQ(reason(events), "Couldn't start OBS: no");
        EXPECT_EQ(phases(events), (std::vector<int>{0}));
    }
    {  // a launch that throws ends with a description of its own
        TaskRun run;
        auto in = local_inputs(run, 4455);
        // The exception's own text, "boom", is not shown to the operator, unlike a failure that is
        // returned.
        in.local.launch = [](std::uint16_t) -> korvane::Result<void> { throw std::runtime_error("boom"); };
        auto events = run_task(run, std::move(in));
        EXPECT_EQ(reason(events), "Starting OBS failed unexpectedly.");
    }
    {  // a failing tidy is only logged; a throwing crash check and preparation are passed over
        TaskRun run;
        auto port = static_cast<std::uint16_t>(test_support::free_loopback_port());
        auto in = local_inputs(run, port);
        in.local.tidy_saved_scenes = [](const std::vector<std::string>&) -> korvane::Result<std::size_t> {
            return korvane::fail("bad file");
        };
        in.local.check_crash = []() -> std::optional<obs::CrashFinding> { throw std::runtime_error("x"); };
        // With no access from the preparation, the launch falls back on the port from the
        // settings, and no login event is sent.
        in.local.prepare_profile = []() -> korvane::Result<obs::WebsocketAccess> { throw std::runtime_error("x"); };
        in.timing.start_limit = 50ms;
        auto events = run_task(run, std::move(in));
        EXPECT_TRUE(std::find(run.calls.begin(), run.calls.end(),
                              "log: couldn't tidy its saved scenes before it started: bad file") != run.calls.end());
        EXPECT_TRUE(std::find(run.calls.begin(), run.calls.end(), "launch " + std::to_string(port)) != run.calls.end());
        EXPECT_TRUE(events_of<obs::ui_event::ObsLogin>(events).empty());
    }
    {  // the plugin is installed on the launch road and said so; a failed install doesn't stop it
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        in.local.install_plugin = []() -> korvane::Result<bool> { return true; };
        in.timing.start_limit = 50ms;
        auto events = run_task(run, std::move(in));
        auto statuses = events_of<obs::ui_event::Status>(events);
        EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(),
                                [](auto& s) { return s.text == "Companion Plugin installed."; }));
    }
}

TEST(ConnectionTask, AnObsElsewhereGetsOneAttemptAndNoLocalWork) {
    TaskRun run;
    obs::ConnectionTaskInputs in;
    // In capitals this is not one of the three local texts, so the task treats the host as another
    // machine.
    in.host = "LOCALHOST";
    in.port = static_cast<std::uint16_t>(test_support::free_loopback_port());
    // The fakes are set although none should run: a local step taken by mistake would show up in
    // `run.calls`.
    in.local = quiet_local(run, {4455, ""});
    in.timing = quick();
    auto cells = in.cells;
    auto events = run_task(run, std::move(in));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(reason(events).empty());
    EXPECT_TRUE(run.calls.empty());
    EXPECT_FALSE(cells.launched_obs->load());
}

// The first task stays on the launch road for about 300ms, so the second start meets it still
// running and is refused. The one Disconnected event shows that the refused start sent nothing to
// the channel both share.
TEST(ConnectionTask, OneTaskAtATime) {
    TaskRun run;
    asio::thread_pool pool(2), blocking(1);
    auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
    in.events = obs::UiEventSender(run.channel);
    in.blocking = blocking.get_executor();
    
    // Has to be copied before `in` is moved into the first start.
    auto second = in;
    EXPECT_TRUE(obs::start_connection_task(pool.get_executor(), std::move(in)));
    EXPECT_FALSE(obs::start_connection_task(pool.get_executor(), std::move(second)));
    while (obs::connection_task_running()) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(events_of<obs::ui_event::Disconnected>(run.channel->drain()).size(), 1u);
}

// A step that throws ends the attempt as a failed one ends: with its reason, so the window stops
// "connecting" and offers Connect again, and a new attempt may start.
TEST(ConnectionTask, AStepThatThrowsEndsWithDisconnectedAndItsReason) {
    TaskRun run;
    asio::thread_pool pool(2), blocking(1);
    auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
    in.events = obs::UiEventSender(run.channel);
    in.blocking = blocking.get_executor();
    // The failed tidy makes the task write to the log, and the log callback below throws. This
    // happens before the launch step, so no launch may be noted.
    in.local.tidy_saved_scenes = [](const std::vector<std::string>&) -> korvane::Result<std::size_t> {
        return korvane::fail("bad file");
    };
    in.local.log = [](const std::string&) { throw std::runtime_error("the log folder is gone"); };
    ASSERT_TRUE(obs::start_connection_task(pool.get_executor(), std::move(in)));
    while (obs::connection_task_running()) std::this_thread::sleep_for(10ms);
    // Reached only once `connection_task_running` has turned false, so a task that threw without
    // giving up its place would hang the loop above.
    auto events = run.channel->drain();
    EXPECT_EQ(reason(events),
              "An unexpected error stopped the connection to OBS (the log folder is gone). Click Connect to OBS to try "
              "again.");
    EXPECT_TRUE(events_of<obs::ui_event::Connected>(events).empty());
    EXPECT_TRUE(std::none_of(run.calls.begin(), run.calls.end(), [](auto& c) { return c.starts_with("launch"); }));
}

// From the fourth attempt on the delay stays at 15. The bare counts also pin the unit of the
// returned duration.
TEST(ConnectionTask, AutomaticReconnectDelays) {
    std::vector<long> delays;
    for (int attempt = 1; attempt <= 5; ++attempt) delays.push_back(obs::reconnect_delay(attempt).count());
    EXPECT_EQ(delays, (std::vector<long>{3, 5, 8, 15, 15}));
}

// Another program on OBS's port: Korvane never connects there. An OBS this task launched is
// quit and started again on a new port, a few times at most; one that ran before is left alone.
TEST(ConnectionTask, APortHeldByAnotherProgramIsNeverConnectedTo) {
    // The returned callback outlives this call but refers to the caller's TaskRun, not to the
    // parameter. Its true reports that OBS has quit.
    auto noted_quit = [](TaskRun& run) {
        return [&run] {
            run.note("quit");
            return true;
        };
    };
    auto count = [](const TaskRun& run, const std::string& prefix) {
        return std::count_if(run.calls.begin(), run.calls.end(), [&](auto& c) { return c.starts_with(prefix); });
    };
    {
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        // Every port is reported as taken, so each new start fails the same way and the limit on
        // restarts is reached.
        in.local.check_port = [](std::uint16_t) { return obs::PortCheck::Taken; };
        in.local.quit = noted_quit(run);
        auto events = run_task(run, std::move(in));
        EXPECT_TRUE(reason(events).starts_with("Korvane's OBS couldn't start its WebSocket server: another program "
                                               "listens on its WebSocket port "))
            << reason(events);
        // One first launch and three restarts: each restart is a quit, a new preparation and a
        // launch, giving 3 quits, 4 preparations and 4 launches. After the fourth launch the task
        // gives up without another quit.
        EXPECT_EQ(count(run, "quit"), 3);
        EXPECT_EQ(count(run, "launch"), 4);
        EXPECT_EQ(count(run, "prepare"), 4);
    }
    {
        TaskRun run;
        auto in = local_inputs(run, static_cast<std::uint16_t>(test_support::free_loopback_port()));
        // Running from the first question on, so this OBS isn't the task's own: it may neither be
        // quit nor started again.
        in.local.is_running = [] { return true; };
        in.local.check_port = [](std::uint16_t) { return obs::PortCheck::ListenFailed; };
        in.local.quit = noted_quit(run);
        auto events = run_task(run, std::move(in));
        EXPECT_TRUE(reason(events).starts_with("Korvane's OBS runs without its WebSocket server: its WebSocket server "
                                               "couldn't listen on port "))
            << reason(events);
        EXPECT_EQ(count(run, "quit"), 0);
        EXPECT_EQ(count(run, "launch"), 0);
    }
}

// OBS's WebSocket server begins to listen during a pause: the attempt follows at once, not when
// the pause has run out.
TEST(ConnectionTask, AServerThatBeginsToListenMidPauseIsTriedAtOnce) {
    // Bound now but not yet listening: the port is reserved and its number known, while a
    // connection to it is still refused.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The port in the zeroed address is 0, so `bind` let the kernel choose one; `getsockname`
    // writes the choice back, in network byte order.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const auto port = ntohs(address.sin_port);

    TaskRun run;
    auto in = local_inputs(run, port);
    // The server begins to listen after 200ms. An attempt that waited out this pause would take
    // about 20s and miss the 10s bound below.
    in.timing.pause = 20s;
    std::atomic<bool> listening = false;
    in.local.check_port = [&](std::uint16_t) { return listening ? obs::PortCheck::Ours : obs::PortCheck::NotListening; };
    // OBS runs until the attempt has reached its server, and then it is gone, which ends the task.
    std::atomic<bool> accepted = false;
    in.local.is_running = [&] { return !accepted.load(); };
    std::thread server([&] {
        std::this_thread::sleep_for(200ms);
        ::listen(listener, 4);
        // Set after `listen`, so the port check can't answer "Ours" while a connection would still
        // be refused.
        listening = true;
        const int peer = ::accept(listener, nullptr, nullptr);
        // Set before the connection is closed, so that when the attempt fails on the closed
        // connection, `is_running` already answers false and the task ends with "OBS closed". A
        // failed `accept` leaves it false.
        accepted = peer >= 0;
        if (peer >= 0) ::close(peer);
    });
    const auto start = std::chrono::steady_clock::now();
    auto events = run_task(run, std::move(in));
    const auto took = std::chrono::steady_clock::now() - start;
    ::shutdown(listener, SHUT_RDWR);
    // If no attempt ever came, the thread would still sit in `accept`; the shutdown above wakes it
    // so the join can finish. The descriptor is closed after the join, when the thread no longer
    // uses it.
    server.join();
    ::close(listener);
    EXPECT_TRUE(accepted);
    EXPECT_LT(took, 10s) << "the attempt waited for the pause to end";
    EXPECT_EQ(reason(events), "OBS closed before Korvane could connect. Click Connect to OBS to start it again.");
}

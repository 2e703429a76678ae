/*
 * Takes a connection to OBS from the request to a session that is set up. connect() gathers the
 * handle's cells and executors, start_connection_task() lets one task run at a time, and Task does
 * the work. For an OBS on this computer it first finds out whether OBS runs, starts it if not, and
 * learns the port and password. It then tries to connect until that works or a limit is passed,
 * sets up the session and hands the client to post_connect. A step that gives up sends
 * Disconnected itself, so its caller just returns.
 */
#include "obs/connection_task.h"

#include "base/frame_wake.h"

#include "obs/connect_error_text.h"
#include "obs/connection_phase.h"
#include "obs/obs_runtime.h"
#include "obs/post_connect.h"
#include "obs/run_blocking.h"
#include "obs/session_setup.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <exception>

namespace obs {
namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// How often one task moves OBS to another port before it gives up.
constexpr int max_port_moves = 3;

constexpr std::string_view server_off_text =
    "OBS's WebSocket server is turned off. Quit OBS and click Connect to OBS — Korvane will turn it on and start OBS "
    "for you.";

ui_event::ConnectionPhase phase_event(ObsConnectionPhase phase) { return {phase_value(phase)}; }

// One attempt to connect, with what its steps share: the port and password in use now, whether OBS
// ran beforehand, and whether the end has been told. The object lives in connection_task's frame,
// so the steps may use its members across their waits.
class Task {
public:
    explicit Task(ConnectionTaskInputs in) : in_(std::move(in)), current_{in_.port, in_.password} {}

    asio::awaitable<void> run();
    // After a step threw: the attempt ends as any failed one does, unless it had already ended
    // or handed its client over.
    void end_after_failure(const std::string& what);

private:
    // The window draws the attempt's news at once: the set-up card's frames are far apart.
    void send(UiEvent event) const {
        in_.events.send(std::move(event));
        frame_wake::wake();
    }
    void disconnected(std::string reason, bool held_back = false) {
        // Set before sending, so that end_after_failure stays silent if something throws
        // afterwards and the operator gets one reason, not two.
        ended_ = true;
        send(ui_event::Disconnected{std::move(reason), held_back});
    }
    void adopt(const WebsocketAccess& access) {
        // Unchanged access sends nothing; a change is reported so that the login held elsewhere
        // follows the port and password used from now on.
        if (access == current_) return;
        current_ = access;
        send(ui_event::ObsLogin{current_.password, current_.port});
    }
    // A check that is missing or ended without a result counts as not running.
    asio::awaitable<bool> obs_running() {
        auto ask_running = [f = in_.local.is_running] { return f ? f() : false; };
        auto running = co_await run_blocking(in_.blocking, ask_running);
        co_return running.value_or(false);
    }
    // The configuration read: a read that ended without a result is a failed read, never "none".
    asio::awaitable<korvane::Result<std::optional<WebsocketAccess>>> read_config() {
        auto read_settings = [f = in_.local.read_websocket_config] {
            return f ? f() : korvane::Result<std::optional<WebsocketAccess>>(korvane::fail("no configuration reader"));
        };
        auto read = co_await run_blocking(in_.blocking, read_settings);
        if (!read) co_return korvane::fail("reading obs-websocket's settings failed");
        co_return std::move(*read);
    }
    asio::awaitable<PortCheck> check_port() {
        // The port is copied when the check starts. Without a checker the answer is Unknown, which
        // connect_loop treats as worth an attempt, unlike NotListening.
        auto check = [f = in_.local.check_port, port = current_.port] { return f ? f(port) : PortCheck::Unknown; };
        auto checked = co_await run_blocking(in_.blocking, check);
        co_return checked.value_or(PortCheck::Unknown);
    }
    asio::awaitable<bool> launch_road();
    asio::awaitable<bool> prepare();
    asio::awaitable<bool> launch();
    asio::awaitable<bool> move_to_another_port(PortCheck why);
    asio::awaitable<std::shared_ptr<obsws::Client>> connect_loop();
    asio::awaitable<void> pause_until_listening();
    asio::awaitable<bool> set_up_session(const std::shared_ptr<obsws::Client>& client);

    ConnectionTaskInputs in_;
    WebsocketAccess current_;
    bool local_ = false;
    bool obs_was_running_ = false;
    bool ended_ = false;
    int port_moves_ = 0;
    // Kept from the moment of connecting, so that end_after_failure can close it if a later step
    // throws.
    std::shared_ptr<obsws::Client> client_;
};

asio::awaitable<void> Task::run() {
    local_ = is_local_host(in_.host);
    // Taken before looking for a running OBS and held until any launch is over. Released in
    // between, another holder of the lock could find no OBS running and start one as well.
    std::optional<std::shared_ptr<void>> launch_lock;
    if (local_ && in_.local.lock) {
        auto take_lock = [f = in_.local.lock] { return f(); };
        launch_lock = co_await run_blocking(in_.blocking, take_lock);
    }
    if (local_) obs_was_running_ = co_await obs_running();  // no co_await inside && (GCC 12)
    // Recorded before the launch, because move_to_another_port reads it to decide whether this OBS
    // may be restarted. It is false for a remote host and for an OBS that was running already.
    in_.cells.launched_obs->store(local_ && !obs_was_running_);
    if (local_ && obs_was_running_) {
        auto config = co_await read_config();
        // Two layers: a read that succeeded and found no access means the server is off, which
        // ends the attempt. A read that failed proves nothing, so the task goes on with the port
        // and password it was given.
        if (config && !*config) {
            disconnected(std::string(server_off_text));
            co_return;
        }
        if (config) adopt(**config);
    } else if (local_) {
        if (!co_await launch_road()) co_return;
    }
    // OBS is running or launched by now, so others need not wait for the connection, which can
    // take much longer.
    launch_lock.reset();
    auto client = co_await connect_loop();
    if (!client) co_return;
    client_ = client;
    if (local_ && in_.local.note_connected) {
        auto note = [f = in_.local.note_connected] {
            f();
            return true;
        };
        co_await run_blocking(in_.blocking, note);
    }
    // The operator has already been told why; closing also makes any set-up request still under
    // way fail.
    if (!co_await set_up_session(client)) {
        client->close();
        co_return;
    }
    PostConnectInputs post{in_.events, in_.show_input_names, in_.show_inputs_now, in_.cells, in_.scene_timing};
    co_await post_connect(client, std::move(post));
}

// Everything that must happen while OBS is not running, in order, with the launch last. False
// means that Disconnected has been sent.
asio::awaitable<bool> Task::launch_road() {
    auto& local = in_.local;
    auto check_crash = [f = local.check_crash] {
        return f ? f() : std::optional<CrashFinding>();
    };
    auto crash = co_await run_blocking(in_.blocking, check_crash);
    if (crash && *crash) {
        if (!(*crash)->already_told) send(ui_event::ObsCrashNotice{(*crash)->notice});
        // Only an automatic attempt is held back here. When the operator asked for the connection,
        // the notice is still shown if it is new, but OBS is started again.
        if ((*crash)->stop_restarting && !in_.operator_asked) {
            disconnected(
                "OBS keeps crashing on startup. Korvane has stopped restarting it so you can look at the crash — Help "
                "> Show OBS Crash Log.",
                true);
            co_return false;
        }
    }
    // Said once OBS is sure to be launched.
    send(ui_event::Status{"OBS isn't running — launching it, this can take a few seconds…"});

    auto clear_body = [f = local.clear_sentinels] {
        if (f) f();
    };
    auto clear_sentinels = [clear_body] {
        clear_body();
        return true;
    };
    co_await run_blocking(in_.blocking, clear_sentinels);
    if (!co_await prepare()) co_return false;

    // The show's inputs as they are now: the operator may have changed the show since the connect.
    auto tidy = [f = local.tidy_saved_scenes, names = in_.show_input_names, now = in_.show_inputs_now] {
        return f ? f(now ? now->get() : names) : korvane::Result<std::size_t>(0);
    };
    auto tidied = co_await run_blocking(in_.blocking, tidy);
    // Failing to tidy is logged and does not stop the launch; the same goes for the plugin below,
    // whose error is shown as a status.
    if (tidied && !*tidied && local.log) {
        local.log(fmt::format("couldn't tidy its saved scenes before it started: {}", tidied->error()));
    }

    // OBS isn't running, so its plugin files can be replaced now.
    auto install_plugin = [f = local.install_plugin] {
        return f ? f() : korvane::Result<bool>(false);
    };
    auto installed = co_await run_blocking(in_.blocking, install_plugin);
    // Three layers: the step ran, it had no error, and it did install something. A plugin that
    // needed no change gives false and no message.
    if (installed && *installed && **installed) send(ui_event::Status{"Companion Plugin installed."});
    if (installed && !*installed) send(ui_event::Status{installed->error()});

    send(phase_event(ObsConnectionPhase::Starting));
    co_return co_await launch();
}

// OBS's profile, with a free port for its WebSocket server.
asio::awaitable<bool> Task::prepare() {
    auto prepare = [f = in_.local.prepare_profile] {
        return f ? f() : korvane::Result<WebsocketAccess>(korvane::fail("Korvane's OBS isn't installed."));
    };
    auto prepared = co_await run_blocking(in_.blocking, prepare);
    // A refusal ends the attempt with its reason, while a step that ended without a result leaves
    // the port and password as they were and lets the launch go on.
    if (prepared) {
        if (!*prepared) {
            disconnected(prepared->error());
            co_return false;
        }
        adopt(**prepared);
    }
    co_return true;
}

asio::awaitable<bool> Task::launch() {
    // Copies the port as it is now, so prepare() has to come first: it may have adopted another
    // one.
    auto launch = [f = in_.local.launch, port = current_.port] {
        return f ? f(port) : korvane::Result<void>(korvane::fail("Korvane's OBS can't be started here."));
    };
    auto launched = co_await run_blocking(in_.blocking, launch);
    if (!launched) {
        disconnected("Starting OBS failed unexpectedly.");
        co_return false;
    }
    if (!*launched) {
        disconnected(launched->error());
        co_return false;
    }
    co_return true;
}

// OBS runs without its WebSocket server, or another program answers on its port: that OBS
// goes, and Korvane's starts again on another port. Only an OBS this task launched is
// restarted; one that ran before may be doing something on its own.
asio::awaitable<bool> Task::move_to_another_port(PortCheck why) {
    // Built before prepare() can change the port, so the messages and the log name the port that
    // failed.
    std::string what = why == PortCheck::Taken
                           ? fmt::format("another program listens on its WebSocket port {}", current_.port)
                           : fmt::format("its WebSocket server couldn't listen on port {}", current_.port);
    if (!in_.cells.launched_obs->load() || !in_.local.quit) {
        disconnected(fmt::format("Korvane's OBS runs without its WebSocket server: {}. Quit OBS and click Connect to "
                                 "OBS — Korvane will choose another port.",
                                 what));
        co_return false;
    }
    // Counted over the whole task, not per launch: the first, second and third moves go ahead, and
    // a fourth ends the attempt.
    if (++port_moves_ > max_port_moves) {
        disconnected(fmt::format("Korvane's OBS couldn't start its WebSocket server: {}. Click Connect to OBS to try "
                                 "again.",
                                 what));
        co_return false;
    }
    if (in_.local.log) in_.local.log(what + "; starting it again on another port");
    auto quit = [f = in_.local.quit] { return f(); };
    auto quitted = co_await run_blocking(in_.blocking, quit);
    // OBS has to be gone before its profile is prepared and it is launched again, so no answer
    // counts the same as a refusal to quit.
    if (!quitted || !*quitted) {
        disconnected(fmt::format("Korvane's OBS runs without its WebSocket server ({}) and didn't quit. Quit it, then "
                                 "click Connect to OBS.",
                                 what));
        co_return false;
    }
    if (!co_await prepare()) co_return false;
    send(phase_event(ObsConnectionPhase::Starting));
    co_return co_await launch();
}

// Tries until a client is connected. A null result means that the reason has been sent already, so
// run() adds nothing.
asio::awaitable<std::shared_ptr<obsws::Client>> Task::connect_loop() {
    auto executor = co_await asio::this_coro::executor;
    auto loop_start = Clock::now();
    // Tells an OBS that has closed from one that has not appeared yet: both are not running, but
    // the first ends the attempt at once and the second has until start_limit.
    bool seen_running = obs_was_running_;
    bool phase1_sent = false;
    bool password_retried = false;
    for (;;) {
        // Korvane identifies only with its own OBS: never with another program on the port.
        auto port = PortCheck::Unknown;  // no co_await inside ?: (GCC 12 mishandles its temporaries)
        if (local_) port = co_await check_port();
        if (port == PortCheck::Taken || port == PortCheck::ListenFailed) {
            if (!co_await move_to_another_port(port)) co_return nullptr;
            // The relaunched OBS gets the full time limits. Forgetting that one was seen matters
            // too, or the gap before the new one appears would be taken for OBS closing.
            loop_start = Clock::now();
            seen_running = false;
            continue;
        }
        // Nothing listens yet, so an attempt would be wasted. A remote host isn't checked and
        // stays Unknown, so it is always tried.
        if (port != PortCheck::NotListening) {
            obsws::ConnectOptions options;
            options.host = in_.host;
            options.port = current_.port;
            options.password = current_.password;
            options.event_subscriptions = obsws::subscription::none;
            options.connect_timeout = in_.timing.connect_timeout;
            options.handshake_timeout = in_.timing.handshake_timeout;
            auto connected = co_await obsws::Client::connect(executor, std::move(options));
            if (connected) co_return std::move(*connected);
            const auto& error = connected.error();

            if (error.kind == obsws::Error::Kind::Closed && error.code == obsws::close_code::authentication_failed) {
                // The password may have changed since it was read, so the configuration is read
                // again, once per loop. If it differs, the next attempt follows without a pause;
                // if it is the same or the new one is refused too, the operator is told.
                if (local_ && !password_retried) {
                    password_retried = true;
                    auto config = co_await read_config();
                    if (config && *config && **config != current_) {
                        adopt(**config);
                        continue;
                    }
                }
                disconnected(connect_error_text(error));
                co_return nullptr;
            }
            // Whether a remote OBS is starting can't be seen from here, so its first failure is
            // final. The waiting below is for a local OBS only.
            if (!local_) {
                disconnected(connect_error_text(error));
                co_return nullptr;
            }
        }

        auto elapsed = Clock::now() - loop_start;
        if (!co_await obs_running()) {
            if (seen_running) {
                disconnected("OBS closed before Korvane could connect. Click Connect to OBS to start it again.");
                co_return nullptr;
            }
            if (elapsed >= in_.timing.start_limit) {
                disconnected(
                    "OBS didn't start. Open OBS once on its own to check it starts, quit it, then click Connect to "
                    "OBS.");
                co_return nullptr;
            }
        } else {
            seen_running = true;
            auto config = co_await read_config();
            // Checked on each round, because an OBS that runs with its server turned off will not
            // start to listen however long the loop waits.
            if (config && !*config) {
                disconnected(std::string(server_off_text));
                co_return nullptr;
            }
            // Counted from the start of the loop or the last relaunch, not from when OBS was first
            // seen running.
            if (elapsed >= in_.timing.answer_limit) {
                disconnected(
                    "OBS is running, but its WebSocket server never answered. If OBS is showing a dialog, answer it, "
                    "then click Connect to OBS again.");
                co_return nullptr;
            }
        }
        // The flag keeps this to one message, however many rounds follow.
        if (!phase1_sent && elapsed >= in_.timing.phase1_mark) {
            phase1_sent = true;
            send(phase_event(ObsConnectionPhase::WaitingForObs));
        }
        // OBS's server coming up ends a pause early, so the attempt goes as soon as it listens;
        // attempts it refused keep their pace.
        if (port == PortCheck::NotListening) co_await pause_until_listening();
        else co_await sleep_for(in_.timing.pause);
    }
}

asio::awaitable<void> Task::pause_until_listening() {
    const auto until = Clock::now() + in_.timing.pause;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        // The last sleep is cut to what is left: with a pause of 1000 ms and a poll of 300 ms, and
        // checks that take no time, the sleeps are 300, 300, 300 and 100 ms.
        co_await sleep_for(std::min<Clock::duration>(in_.timing.listen_poll, until - now));
        // Any other answer ends the pause, also Taken or Unknown; connect_loop checks the port
        // again and decides what it means.
        if (co_await check_port() != PortCheck::NotListening) co_return;
    }
}

// Runs the set-up as a coroutine of its own so that waiting for it can be given up. False means
// that Disconnected has been sent and run() must close the client.
asio::awaitable<bool> Task::set_up_session(const std::shared_ptr<obsws::Client>& client) {
    send(phase_event(ObsConnectionPhase::SettingUp));
    auto executor = co_await asio::this_coro::executor;
    // Owned jointly by this wait and the completion handler. After a timeout this function returns
    // while the set-up may still be ending, and the handler then needs somewhere valid to write.
    struct Run {
        explicit Run(const asio::any_io_executor& ex) : done(ex) {}
        std::mutex mutex;
        std::optional<obsws::Reply<SessionSetupOutcome>> result;
        WakeSignal done;
    };
    auto run = std::make_shared<Run>(executor);
    SessionSetupInputs inputs{in_.events, in_.cells, obs_was_running_, in_.scene_timing, {}};
    asio::co_spawn(executor, session_setup(client, std::move(inputs)),
                   [run](std::exception_ptr failure, obsws::Reply<SessionSetupOutcome> outcome) {
                       {
                           std::lock_guard lock(run->mutex);
                           // When the set-up threw, the outcome argument holds nothing meaningful,
                           // so the failure becomes an ordinary error reply.
                           if (failure) {
                               run->result = obsws::failed(obsws::Error::decode("the scene set-up failed unexpectedly"));
                           } else {
                               run->result = std::move(outcome);
                           }
                       }
                       // Fired after the result is stored and the mutex released, so whoever wakes
                       // finds the result there and the lock free.
                       run->done.fire();
                   });
    bool finished = co_await run->done.wait_for(in_.timing.first_setup_wait);
    // The first wait running out is no failure: it changes the message to say that OBS may be
    // showing a window, and the second wait goes on with the same set-up.
    if (!finished) {
        send(phase_event(ObsConnectionPhase::ObsWindowOpen));
        finished = co_await run->done.wait_for(in_.timing.further_setup_wait);
    }
    if (!finished) {
        // Closing the connection stops the set-up where it stands: its requests fail at once.
        disconnected(
            "OBS stopped answering while Korvane set up its scenes (waited 3 minutes). If OBS is showing a window, "
            "answer it and click Connect to OBS; if it isn't, restart OBS Studio, then reconnect.");
        co_return false;
    }
    obsws::Reply<SessionSetupOutcome> outcome = [&] {
        std::lock_guard lock(run->mutex);
        // The optional surely holds a value here, since the signal fires only after it was filled.
        return std::move(*run->result);
    }();
    if (!outcome) {
        disconnected(outcome.error().text());
        co_return false;
    }
    switch (*outcome) {
        case SessionSetupOutcome::NeedsObsRestart:
            disconnected("Please save your work and close OBS. Then click Connect to OBS.");
            co_return false;
        // A warning only: the connection is kept, and the operator can put the scenes right from
        // the app.
        case SessionSetupOutcome::NotConverged:
            send(ui_event::Error{
                "Preview/Program scene assignment didn't converge on connect — use Fix Scenes if staged content "
                "doesn't show up."});
            break;
        case SessionSetupOutcome::Converged:
            break;
    }
    co_return true;
}

// Does nothing if the end was already told or the client is in the handle's slot, where the
// connection lives on without this task. Otherwise it closes a client that was made and reports
// the failure.
void Task::end_after_failure(const std::string& what) {
    if (ended_) return;
    if (client_) {
        if (in_.cells.client_slot->get() == client_) return;  // connected: the watchers carry on
        client_->close();
    }
    disconnected(fmt::format("An unexpected error stopped the connection to OBS ({}). Click Connect to OBS to try again.",
                             what));
}

}  // namespace

bool is_local_host(std::string_view host) { return host == "localhost" || host == "127.0.0.1" || host == "::1"; }

std::string websocket_address(std::string_view host, std::uint16_t port) {
    bool ipv6_literal = host.find(':') != std::string_view::npos && !host.starts_with('[');
    return ipv6_literal ? fmt::format("ws://[{}]:{}", host, port) : fmt::format("ws://{}:{}", host, port);
}

asio::awaitable<void> connection_task(ConnectionTaskInputs inputs) {
    Task task(std::move(inputs));
    std::string what;
    try {
        co_await task.run();
        // Connected, its last news, is drawn at once.
        frame_wake::wake();
        co_return;
    } catch (const std::exception& e) {
        // Copied, because the exception is gone once its handler ends and the text is used after
        // it.
        what = e.what();
    } catch (...) {
        what = "unknown error";
    }
    task.end_after_failure(what);
}

namespace {
// One flag for the whole process, so two handles can't connect at the same time either.
std::atomic<bool> task_running{false};
}  // namespace

bool connection_task_running() { return task_running.load(); }

bool start_connection_task(const asio::any_io_executor& executor, ConnectionTaskInputs inputs) {
    bool expected = false;
    // Testing and setting in one step lets just one of two simultaneous callers through; the other
    // gets false and its inputs are dropped.
    if (!task_running.compare_exchange_strong(expected, true)) return false;
    // Copied before the inputs are moved into the task, because the completion handler still needs
    // it.
    auto events = inputs.events;
    asio::co_spawn(executor, connection_task(std::move(inputs)), [events](std::exception_ptr failure) {
        // Cleared in the completion handler, so a task that ended by an exception also makes room
        // for the next.
        task_running.store(false);
        if (failure) events.send(ui_event::Log{"the connection task ended unexpectedly"});
    });
    return true;
}

// Returns false when a connection task is already running. The timings are not set here and keep
// the defaults of ConnectionTaskInputs.
bool connect(ObsHandle& handle, ConnectRequest request, LocalObs local) {
    ConnectionTaskInputs inputs;
    inputs.events = handle.events();
    inputs.host = std::move(request.host);
    inputs.port = request.port;
    inputs.password = std::move(request.password);
    inputs.show_input_names = std::move(request.show_input_names);
    inputs.show_inputs_now = std::move(request.show_inputs_now);
    inputs.operator_asked = request.operator_asked;
    inputs.cells = ConnectionCells::of(handle);
    inputs.local = std::move(local);
    inputs.blocking = handle.runtime().blocking_executor();
    return start_connection_task(handle.runtime().executor(), std::move(inputs));
}

// Waits longer with each failed attempt up to a ceiling: 3, 5 and 8 seconds, then 15 from the
// fourth on. Zero or a negative number counts as the first.
std::chrono::seconds reconnect_delay(int attempt) {
    if (attempt <= 1) return std::chrono::seconds(3);
    if (attempt == 2) return std::chrono::seconds(5);
    if (attempt == 3) return std::chrono::seconds(8);
    return std::chrono::seconds(15);
}

}  // namespace obs

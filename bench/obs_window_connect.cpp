// From the operator's press of "Connect to OBS" to the first frame shown that says "● OBS
// Connected": Korvane itself in a real window under Xvfb, in a home of its own, pressed with the
// real pointer (XTest) where its set-up card drew the button; it starts its private OBS (Debian's
// OBS with the companion plugin), connects and sets up the session. The clock stops when the
// window's drawn items (written once the frame is on screen) first hold that text. Against that,
// in the same run, plain OBS started as Korvane starts it (the same command line, environment and
// folder), until its WebSocket server says Hello ("ratio"; goal: within 1.3x). The sides take
// turns; Korvane and OBS are gone between runs.
// Left out: Korvane's start before the press (the press comes once the card has stood a second),
// and the wait for a log name of its own that a start in the same second as the last one makes
// (each side starts in a new second, before its clock starts). Run it from the build folder it
// was built in: it runs itself inside a keyring session.
#include "own_home.h"
#include "keyring_session.h"
#include "library_calls.h"

#include "road/road_fixture.h"
#include "road/road_steps.h"

#include "private_obs/process.h"
#include "private_obs/websocket_config.h"

#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string connected_text = "● OBS Connected";

// Whether a WebSocket on this loopback port sends its first message (obs-websocket's Hello)
// within a second of the upgrade.
bool says_hello(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool hello = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string upgrade =
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Protocol: obswebsocket.json\r\n\r\n";
        if (::send(fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(upgrade.size())) {
            std::string got;
            char buffer[4096];
            for (;;) {
                const auto n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
                const auto head_end = got.find("\r\n\r\n");
                // The upgrade's answer, then at least the head of one frame.
                if (head_end != std::string::npos && got.size() >= head_end + 4 + 2) {
                    hello = got.starts_with("HTTP/1.1 101");
                    break;
                }
            }
        }
    }
    ::close(fd);
    return hello;
}

// OBS names its log by the second it starts in, and Korvane's launch waits for the next second
// when the last run's log has this second's name: each side starts in a second of its own.
void wait_for_a_new_second() {
    const auto now = std::chrono::system_clock::now();
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + 5ms);
}

void quit_obs() {
    private_obs::quit();
    const auto until = clock_type::now() + 30s;
    while (private_obs::running_pid() && clock_type::now() < until) std::this_thread::sleep_for(20ms);
    if (private_obs::running_pid()) throw std::runtime_error("Korvane's OBS didn't quit");
}

struct Connect {
    double seconds = 0;
    double frames_per_s = 0;  // the window's frames shown meanwhile (its calls of glfwSwapBuffers)
    double cpu_s = 0;         // Korvane's processor time meanwhile, all its threads
};

// A process's processor time so far (user and system, every thread), in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// From the press of Connect to the first shown frame that says OBS is connected.
Connect app_connects(road::Road& road) {
    road.start();
    auto& w = road.window();
    const auto button = w.wait_for(road::item("Connect to OBS"), 60s);
    if (!button) throw std::runtime_error("the set-up card drew no Connect to OBS: " + w.last_error());
    std::this_thread::sleep_for(1s);
    w.move_to((button->min_x + button->max_x) / 2, (button->min_y + button->max_y) / 2);
    const pid_t korvane = *road.korvane_pid();
    const bench::LibraryCalls swaps(korvane, korvane, "libglfw", "glfwSwapBuffers");
    wait_for_a_new_second();
    const auto frames_before = swaps.count();
    const double cpu_before = cpu_seconds(korvane);
    const auto start = clock_type::now();
    w.tap();
    while (!w.find_text(connected_text)) {
        if (clock_type::now() - start > 120s) throw std::runtime_error("the window never said OBS Connected");
        std::this_thread::sleep_for(2ms);
    }
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    const auto frames = static_cast<double>(swaps.count() - frames_before);
    const double cpu = cpu_seconds(korvane) - cpu_before;
    road.stop();
    return {seconds, frames / seconds, cpu};
}

// Seconds from starting OBS with the profile and plugin Korvane left, in the environment Korvane
// had, to its Hello.
double plain_obs_says_hello(road::Road& road) {
    auto access = private_obs::read_websocket_config();
    if (!access || !*access) throw std::runtime_error("Korvane left no WebSocket settings for its OBS");
    const auto port = (*access)->port;
    test_support::ScopedEnv display{"DISPLAY", road.window().display()};
    test_support::ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};
    test_support::ScopedEnv logs{"KORVANE_LOG_DIR", (road.home() / "logs").string()};
    wait_for_a_new_second();
    const auto start = clock_type::now();
    if (auto launched = private_obs::launch(port); !launched) throw std::runtime_error(launched.error());
    while (!says_hello(port)) {
        if (clock_type::now() - start > 120s) throw std::runtime_error("OBS never said Hello");
        std::this_thread::sleep_for(5ms);
    }
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    quit_obs();
    return seconds;
}

void BM_ConnectFromThePress(benchmark::State& state) {
    road::Road road;
    // The first start writes OBS's profile and installs the plugin: both sides start from that.
    app_connects(road);
    double app_total = 0, plain_total = 0, frame_rates = 0, cpu_total = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const Connect app = app_connects(road);
        const double app_seconds = app.seconds;
        const double plain_seconds = plain_obs_says_hello(road);
        frame_rates += app.frames_per_s;
        cpu_total += app.cpu_s;
        std::fprintf(stderr, "run %zu: app %.3f s (%.1f frames a second, Korvane's processor %.3f s), plain OBS %.3f s\n",
                     runs + 1, app_seconds, app.frames_per_s, app.cpu_s, plain_seconds);
        state.SetIterationTime(app_seconds);
        app_total += app_seconds;
        plain_total += plain_seconds;
        ++runs;
    }
    state.counters["app_s"] = app_total / static_cast<double>(runs);
    state.counters["plain_obs_s"] = plain_total / static_cast<double>(runs);
    state.counters["ratio"] = app_total / plain_total;
    state.counters["connect_frames_per_s"] = frame_rates / static_cast<double>(runs);
    state.counters["korvane_cpu_s"] = cpu_total / static_cast<double>(runs);
}
BENCHMARK(BM_ConnectFromThePress)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }

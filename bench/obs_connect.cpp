// From the press of Connect to Connected, through the App's own path: the App with its real
// services, in a home of its own, presses Connect as the set-up card's button does; it starts
// Korvane's private OBS (Debian's OBS with the companion plugin), connects and sets up the session,
// and the clock stops when the first frame that knows it is connected has been drawn (not after
// that frame's wait for the next). Against that, in the same run, plain OBS started with the same
// profile, plugins and environment, until its WebSocket server says Hello ("ratio"; goal: within
// 1.5x). The sides take turns; OBS is quit and gone between runs.
// Left out: drawing (the frames run headless, with no renderer, at most 60 a second as a window's
// would) and the App's start before the press (its first frame, with the set-up card's first
// readiness probe, runs before the clock starts), and the wait for a log name of its own that a
// start in the same second as the last one makes (runs here follow each other closely; an
// operator's Connect rarely comes within a second of OBS's last start, so each side starts in a
// new second, before its clock starts).
#include "own_home.h"
#include "quiet_app.h"

#include "app/app.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "private_obs/process.h"
#include "private_obs/websocket_config.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"
#include "ui/headless.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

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

struct Rig {
    test_support::Xvfb xvfb;
    test_support::ScopedEnv display{"DISPLAY", xvfb.display()};
    test_support::ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};
    fs::path root = bench_support::own_home.path() / "connect-bench";
    bench_support::NoKeyring keyring;
    settings::SettingsFile settings_file{root / "settings.json", keyring};

    Rig() {
        bench_support::save_folders_under(root, settings_file);
        headless::create_context(1500, 900);
    }
    ~Rig() { quit_obs(); }
    static Rig& shared() {
        static Rig rig;
        return rig;
    }

    // One frame at most 60 a second; when its drawing ended, before the wait for the next.
    static clock_type::time_point frame(App& app) {
        const auto start = clock_type::now();
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        app.update();
        ImGui::Render();
        const auto drawn = clock_type::now();
        std::this_thread::sleep_until(start + 16ms);
        return drawn;
    }

    // OBS names its log by the second it starts in, and Korvane's launch waits for the next second
    // when the last run's log has this second's name: each side starts in a second of its own.
    static void wait_for_a_new_second() {
        const auto now = std::chrono::system_clock::now();
        std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + 5ms);
    }

    static void quit_obs() {
        private_obs::quit();
        const auto until = clock_type::now() + 30s;
        while (private_obs::running_pid() && clock_type::now() < until) std::this_thread::sleep_for(20ms);
        if (private_obs::running_pid()) throw std::runtime_error("Korvane's OBS didn't quit");
    }

    // Seconds from the press of Connect to the first frame that knows OBS is connected.
    double app_connects() {
        app::Services services = app::default_services();
        services.settings_file = &settings_file;
        services.start_process_services = false;
        auto app = std::make_unique<App>(std::vector<std::string>{}, std::move(services));
        frame(*app);
        wait_for_a_new_second();
        const auto start = clock_type::now();
        app->obs_connection_desk().connect_obs(true);
        auto drawn = start;
        while (!app->obs_connection_desk().obs_view().connected_once) {
            if (clock_type::now() - start > 120s) throw std::runtime_error("the App didn't connect to its OBS");
            drawn = frame(*app);
        }
        const double seconds = std::chrono::duration<double>(drawn - start).count();
        app.reset();
        quit_obs();
        return seconds;
    }

    // Seconds from starting OBS with the profile and plugin the App left to its Hello.
    double plain_obs_says_hello() {
        auto access = private_obs::read_websocket_config();
        if (!access || !*access) throw std::runtime_error("the App left no WebSocket settings for its OBS");
        const auto port = (*access)->port;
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
};

void BM_ConnectFromThePress(benchmark::State& state) {
    auto& rig = Rig::shared();
    // The first start writes OBS's profile and installs the plugin: both sides start from that.
    rig.app_connects();
    double app_total = 0, plain_total = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const double app_seconds = rig.app_connects();
        const double plain_seconds = rig.plain_obs_says_hello();
        state.SetIterationTime(app_seconds);
        app_total += app_seconds;
        plain_total += plain_seconds;
        ++runs;
    }
    state.counters["app_s"] = app_total / static_cast<double>(runs);
    state.counters["plain_obs_s"] = plain_total / static_cast<double>(runs);
    state.counters["ratio"] = app_total / plain_total;
}
BENCHMARK(BM_ConnectFromThePress)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

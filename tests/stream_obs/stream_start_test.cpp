// Start Stream end to end: korvane-dev runs the real App headless on Korvane's private OBS
// (Debian's OBS 29 under Xvfb) with a destination whose key was saved on the keyring (this
// program runs in its own D-Bus session with an unlocked keyring); an ffmpeg RTMP listener on
// 127.0.0.1 takes the stream. While the stream runs the key leaves OBS's files (OBS streams on
// the copy it holds), and afterwards it is back out of OBS and in no file or output.
#include "private_obs_display.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using namespace test_support;

namespace {

constexpr const char* stream_key = "k0rvane-test-key-93f1";

std::uint16_t free_local_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Every regular file under the folder whose bytes hold the text.
std::vector<std::string> files_holding(const std::filesystem::path& folder, const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it){}; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) found.push_back(it->path().string());
    }
    return found;
}

// The listener still runs (a child that ended is a zombie until it is waited for).
bool still_running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    return stat >> pid_field >> name >> state && state != "Z";
}

// Watches the OBS configuration folder from the moment the listener takes the stream until it
// ends: the key must leave every file while the stream still runs and not come back, and the
// files with secrets must be the user's alone by then.
struct KeyAtRestWatch {
    std::filesystem::path folder;
    std::string key;
    std::filesystem::path listener_log;
    pid_t listener = -1;

    std::atomic<bool> stop{false};
    bool heard = false;                 // the listener took the stream
    bool gone_while_streaming = false;  // no file held the key while it still streamed
    std::vector<std::string> came_back;
    std::vector<std::string> open_to_others;
    std::thread thread;

    void start() {
        thread = std::thread([this] {
            for (; !stop && !heard; std::this_thread::sleep_for(50ms)) {
                std::ifstream in(listener_log);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                heard = text.find("Input #0") != std::string::npos;
            }
            for (; !stop && still_running(listener); std::this_thread::sleep_for(50ms)) {
                auto holding = files_holding(folder, key);
                if (!gone_while_streaming) {
                    gone_while_streaming = holding.empty();
                    if (gone_while_streaming) open_to_others = secret_files_open_to_others();
                } else if (!holding.empty()) {
                    came_back = holding;
                }
            }
        });
    }
    void finish() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    std::vector<std::string> secret_files_open_to_others() const {
        std::vector<std::string> open;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it){};
             it.increment(ec)) {
            auto name = it->path().filename().string();
            if (!name.starts_with("service.json")) continue;
            auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
            if ((it->status(ec).permissions() & others) != std::filesystem::perms::none) open.push_back(it->path().string());
        }
        return open;
    }
};

}  // namespace

TEST(StreamStart, StreamsToTheDestinationAndTakesItsKeyBack) {
    stream_obs::PrivateObsDisplay screen;
    const auto dev = built_program("korvane-dev");
    const auto home = std::filesystem::path(std::getenv("HOME"));
    const auto port = free_local_port();
    const std::string server = "rtmp://127.0.0.1:" + std::to_string(port) + "/live";

    TempDir scratch;
    const auto listener_log = scratch.path() / "ffmpeg.log";
    int log_fd = ::open(listener_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    process::SpawnOptions listener;
    listener.argv = {"ffmpeg", "-nostdin", "-hide_banner", "-listen", "1", "-i", server + "/" + stream_key, "-f", "null", "-"};
    listener.stdin_null = true;
    listener.stdout_fd = log_fd;
    listener.stderr_fd = log_fd;
    listener.parent_death_signal = SIGKILL;
    auto ffmpeg = process::spawn(listener);
    ::close(log_fd);
    ASSERT_TRUE(ffmpeg) << ffmpeg.error();

    auto added = run_program({dev, "destinations", "add", "Custom", "--name", "Local", "--server", server});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    const std::string id = added.out.substr(6, 36);
    auto keyed = run_program({dev, "destinations", "key", id, "landscape", stream_key});
    ASSERT_EQ(keyed.exit_code, 0) << keyed.out << keyed.err;
    auto lookup = process::capture_output({"secret-tool", "lookup", "service", "Korvane stream key", "account", id});
    ASSERT_TRUE(lookup);
    EXPECT_EQ(*lookup, stream_key);

    // The stream's health goes into a history file of this test's own.
    const auto health_dir = scratch.path() / "health";
    ::setenv("KORVANE_STREAM_HEALTH_DIR", health_dir.c_str(), 1);
    KeyAtRestWatch watch{.folder = home, .key = stream_key, .listener_log = listener_log, .listener = *ffmpeg};
    watch.start();
    auto run = run_program({dev, "stream", "start", "--destination", id, "--seconds", "8"}, {}, 300s);
    watch.finish();
    EXPECT_TRUE(watch.heard) << "the listener never took the stream";
    EXPECT_TRUE(watch.gone_while_streaming) << "the key stayed in OBS's files while it streamed";
    EXPECT_EQ(watch.came_back, std::vector<std::string>{}) << "the key came back into OBS's files during the stream";
    EXPECT_EQ(watch.open_to_others, std::vector<std::string>{});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    auto on = run.out.find("streaming=1");
    ASSERT_NE(on, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("streaming=0", on), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(stream_key), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(stream_key), std::string::npos) << run.err;

    // The listener took a stream: it read its header, then the publisher went away.
    EXPECT_TRUE(process::wait_for(*ffmpeg, 30s));
    std::ifstream in(listener_log);
    std::string heard((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(heard.find("Input #0"), std::string::npos) << heard;

    // OBS's stream service kept its server; its key is gone, from OBS's profile and everywhere else.
    auto services = files_holding(home, "\"server\"");
    EXPECT_TRUE(std::any_of(services.begin(), services.end(), [](const std::string& f) { return f.ends_with("service.json"); }))
        << "OBS's stream service was written";
    EXPECT_EQ(files_holding(home, stream_key), std::vector<std::string>{});

    // The stream was recorded for next time, and the history shows it.
    EXPECT_EQ(run.out.find("Couldn't save stream health"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Stream health recorded for next time (" + (health_dir / "stream-health.json").string() + ")."),
              std::string::npos)
        << run.out;
    auto shown = run_program({dev, "health", "show"});
    ::unsetenv("KORVANE_STREAM_HEALTH_DIR");
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_NE(shown.out.find("stream-health.json: 1 stream\n"), std::string::npos) << shown.out;
}

#pragma once
// Steps of going live from the window: the transition chosen in Show, a Custom RTMP destination
// with its key typed in Preflight, a real RTMP receiver on 127.0.0.1 and what reached it.
#include "road_steps.h"

#include "process/child_process.h"
#include "support/eventually.h"
#include "support/obs_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <regex>

namespace road {

// A sound server of the test's own with a null sink, so OBS has sound to mix and stream.
struct PulseNullSink {
    test_support::TempDir dir;
    pid_t pid = -1;
    PulseNullSink() {
        process::SpawnOptions pulse;
        pulse.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--load=module-native-protocol-unix socket=" + socket().string() + " auth-anonymous=1",
                      "--load=module-null-sink sink_name=road"};
        pulse.env = {{"HOME", dir.path().string()}, {"XDG_RUNTIME_DIR", dir.path().string()}};
        pulse.quiet = true;
        pulse.stdin_null = true;
        pulse.parent_death_signal = SIGKILL;
        if (auto started = process::spawn(pulse)) pid = *started;
        test_support::eventually([&] { return fs::exists(socket()); }, 10s);
    }
    ~PulseNullSink() {
        if (pid > 0) process::stop(pid, SIGTERM, 5s);
    }
    fs::path socket() const { return dir.path() / "native"; }
};

// ffmpeg listening for one RTMP stream on 127.0.0.1, keeping what arrives in a file.
class RtmpReceiver {
public:
    RtmpReceiver(const fs::path& folder, const std::string& name, int port, const std::string& key) :
        file_(folder / (name + ".flv")), log_(folder / (name + ".log")), progress_(folder / (name + ".progress")),
        server_(fmt::format("rtmp://127.0.0.1:{}/live", port)), port_(port) {
        int log_fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        process::SpawnOptions listener;
        listener.argv = {"ffmpeg", "-nostdin", "-hide_banner", "-y", "-progress", progress_.string(), "-listen", "1",
                         "-i", server_ + "/" + key, "-c", "copy", "-f", "flv", file_.string()};
        listener.stdin_null = true;
        listener.stdout_fd = log_fd;
        listener.stderr_fd = log_fd;
        listener.parent_death_signal = SIGKILL;
        if (auto started = process::spawn(listener)) pid_ = *started;
        ::close(log_fd);
    }
    ~RtmpReceiver() {
        if (pid_ > 0) process::stop(pid_, SIGKILL, 5s);
    }
    RtmpReceiver(const RtmpReceiver&) = delete;
    RtmpReceiver& operator=(const RtmpReceiver&) = delete;

    bool started() const { return pid_ > 0; }
    // ffmpeg takes a while to listen on a busy machine; a publisher that comes sooner is refused.
    bool listening_within(std::chrono::seconds limit) const {
        return started() && test_support::eventually([&] { return test_support::listening_on(port_); }, limit);
    }
    const std::string& server() const { return server_; }
    // The publisher's stream header arrived.
    bool heard() const { return test_support::read_file(log_).find("Input #0") != std::string::npos; }
    // Ends by itself once the publisher went away.
    bool ended_within(std::chrono::seconds limit) {
        if (pid_ <= 0 || !process::wait_for(pid_, limit)) return false;
        pid_ = -1;
        return true;
    }
    // How much of the stream ffmpeg has written to its file, in seconds, by its own progress
    // report (-progress: a block of key=value lines every half second).
    double seconds_received() const {
        const std::string report = test_support::read_file(progress_);
        const std::string key = "out_time_us=";
        const auto at = report.rfind(key);
        if (at == std::string::npos) return 0;
        return std::atof(report.c_str() + at + key.size()) / 1e6;
    }
    std::string log() const { return test_support::read_file(log_); }
    const fs::path& file() const { return file_; }

private:
    fs::path file_, log_, progress_;
    std::string server_;
    int port_;
    pid_t pid_ = -1;
};

// The codecs of a file's streams and its length in seconds, by ffprobe: "h264 aac 12.3".
inline std::string probed(const fs::path& file) {
    auto codecs = process::capture_output({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of",
                                           "csv=p=0", file.string()});
    auto length = process::capture_output({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                           "csv=p=0", file.string()});
    std::string text;
    if (codecs)
        for (char c : *codecs) text += c == '\n' ? ' ' : c;
    return text + (length ? *length : std::string("?"));
}

inline double probed_seconds(const fs::path& file) {
    auto length = process::capture_output({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                           "csv=p=0", file.string()});
    return length ? std::atof(length->c_str()) : 0.0;
}

inline bool has_codecs(const fs::path& file, std::initializer_list<const char*> wanted) {
    const std::string seen = probed(file);
    for (const char* codec : wanted)
        if (seen.find(codec) == std::string::npos) return false;
    return true;
}

// The mean loudness of a recorded stream's sound, by ffmpeg's volumedetect; -100 with none.
inline double mean_volume(const fs::path& file) {
    auto out = process::capture_output(
        {"sh", "-c", "ffmpeg -nostdin -hide_banner -i \"$0\" -map 0:a -af volumedetect -f null - 2>&1", file.string()});
    static const std::regex mean(R"(mean_volume: (-?[0-9.]+) dB)");
    std::smatch m;
    if (!out || !std::regex_search(*out, m, mean)) return -100;
    return std::stod(m[1]);
}

// OBS's current transition, as OBS itself says.
inline std::string obs_transition(Road& road) {
    try {
        return road.obs().call("GetCurrentSceneTransition").value("transitionName", std::string());
    } catch (const std::exception& e) {
        return std::string("(no answer: ") + e.what() + ")";
    }
}

// Show's transition combo opened with the pointer and `name` picked in its list.
inline void choose_transition(Road& road, const std::string& name) {
    auto& w = road.window();
    ROAD_STEP(road, "open the transitions", w.click(of_kind("transition_combo", "combo")), w.last_error());
    ROAD_STEP(road, "pick " + name, w.click(item(name, "Combo")), w.last_error());
    ROAD_STEP(road, name + " in OBS", test_support::eventually([&] { return obs_transition(road) == name; }, 20s),
              "OBS's transition is " + obs_transition(road));
}

inline bool obs_output_active(Road& road, const char* request) {
    try {
        return road.obs().call(request).value("outputActive", false);
    } catch (const std::exception&) {
        return false;
    }
}

// How long OBS's stream or recording has run, in milliseconds, as OBS says.
inline std::int64_t obs_output_ms(Road& road, const char* request) {
    try {
        return road.obs().call(request).value("outputDuration", std::int64_t{0});
    } catch (const std::exception&) {
        return 0;
    }
}

// Monitors › Preflight Checklist.
inline void open_preflight(Road& road) {
    auto& w = road.window();
    bool open = false;
    for (int attempt = 0; attempt < 4 && !open; ++attempt) {
        if (!w.click(item("Monitors", "top"))) break;
        if (w.wait_for(item("🩺 Preflight Checklist…", "Popup"), 3s)) {
            w.click(item("🩺 Preflight Checklist…", "Popup"));
            open = w.wait_for(item("📡 Streaming", "Preflight Checklist"), 10s).has_value();
        } else {
            w.key("Escape");
        }
    }
    ROAD_STEP(road, "preflight", open, "Monitors › Preflight Checklist never opened: " + w.last_error());
}

// Monitors › Preflight Checklist, on its Streaming tab.
inline void open_preflight_streaming(Road& road) {
    open_preflight(road);
    ROAD_STEP(road, "streaming tab", road.window().click(item("📡 Streaming", "Preflight Checklist")),
              road.window().last_error());
}

// A Custom RTMP destination made in Preflight: its server and landscape key typed, and selected
// for the show. The key goes to the keyring.
inline void add_custom_destination(Road& road, const std::string& server, const std::string& key) {
    auto& w = road.window();
    open_preflight_streaming(road);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string pre = "Preflight Checklist";
    ROAD_STEP(road, "+ Custom RTMP", w.click(item("+ Custom RTMP", pre)), w.last_error());
    // Once per site: its server and key are set in its Setup view.
    ROAD_STEP(road, "setup view", w.click(item("Setup", pre)), w.last_error());
    ROAD_STEP(road, "server field", w.click(of_kind("Server", "field", pre)), w.last_error());
    w.key("ctrl+a");
    w.type(server);
    w.key("Return");
    ROAD_STEP(road, "server typed", test_support::eventually([&] {
                  auto field = w.find(of_kind("Server", "field", pre));
                  return field && field->value == server;
              }, 10s),
              "the Server field does not hold " + server);
    ROAD_STEP(road, "add key", w.click(item("Add key", pre)), w.last_error());
    ROAD_STEP(road, "key field", w.click(of_kind("Landscape key", "field", pre)), w.last_error());
    w.type(key);
    ROAD_STEP(road, "save key", w.click(item("Save", pre)), w.last_error());
    ROAD_STEP(road, "key in the keyring", test_support::eventually([&] {
                  return !w.find(of_kind("Landscape key", "field", pre)) && w.find(item("Change", pre));
              }, 30s),
              "the key was never saved");
    // It is in the keyring, and in no settings file.
    std::string stored;
    auto in_keyring = [&] {
        stored = process::capture_output({"secret-tool", "search", "--all", "service", "Korvane stream key"}).value_or("");
        return stored.find("secret = " + key + "\n") != std::string::npos;
    };
    ROAD_STEP(road, "the key in the keyring", test_support::eventually(in_keyring, 20s),
              "the keyring holds no such key: " + stored);
    ROAD_STEP(road, "no key in the settings",
              test_support::read_file(road.home() / ".local/share/korvane/settings.json").find(key) == std::string::npos,
              "the settings file holds the key");
    ROAD_STEP(road, "show view", w.click(item("Show", pre)), w.last_error());
    // The check box's note says whether it is ticked; ImGui's own item is where it is drawn.
    auto ticked = [&] {
        for (const auto& widget : w.widgets())
            if (widget.kind == "checkbox" && widget.label == "Selected for this show" &&
                widget.window.find(pre) != std::string::npos)
                return widget.selected;
        return false;
    };
    ROAD_STEP(road, "its check box", w.wait_for(item("Selected for this show", pre), 10s).has_value(), w.last_error());
    if (!ticked()) ROAD_STEP(road, "select for the show", w.click(item("Selected for this show", pre)), w.last_error());
    ROAD_STEP(road, "selected", test_support::eventually(ticked, 10s),
              "the destination is not selected for the show");
}

}  // namespace road

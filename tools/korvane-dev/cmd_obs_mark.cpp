// obs mark FILE [--scene NAME] [--permille N]: adds or updates the Korvane mark filter on a scene
// (without --scene on "Korvane A" and "Korvane B") with the picture FILE, then prints the lines
// the companion plugin logged meanwhile.
#include "obs_command.h"

#include "obs/mark_overlay.h"
#include "private_obs/folders.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace asio = boost::asio;
namespace fs = std::filesystem;

namespace {

// The private OBS's newest log and its size now, to read what is written after.
struct LogMark {
    std::optional<fs::path> file;
    std::uintmax_t size = 0;
};

LogMark log_now() {
    LogMark mark;
    if (auto folder = private_obs::logs_dir()) mark.file = private_obs::newest_log(*folder);
    std::error_code error;
    if (mark.file) mark.size = fs::file_size(*mark.file, error);
    return mark;
}

void print_plugin_lines_since(const LogMark& mark) {
    if (!mark.file) return;
    std::ifstream in(*mark.file);
    in.seekg(static_cast<std::streamoff>(mark.size));
    for (std::string line; std::getline(in, line);)
        if (line.find("[korvane]") != std::string::npos) std::printf("%s\n", line.c_str());
}

ObsSubcommand mark_command(
    "mark", "obs mark FILE [--scene NAME] [--permille N]  put the Korvane mark on a scene, print the plugin's log lines",
    [](const ObsDevOptions& o) {
        std::vector<std::string> scenes;
        std::optional<std::int64_t> permille;
        std::optional<std::string> file;
        for (std::size_t i = 0; i < o.rest.size(); ++i) {
            const auto& arg = o.rest[i];
            if (arg == "--scene" && i + 1 < o.rest.size()) {
                scenes.push_back(o.rest[++i]);
            } else if (arg == "--permille" && i + 1 < o.rest.size()) {
                const auto& text = o.rest[++i];
                std::int64_t value = 0;
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size()) {
                    std::fprintf(stderr, "korvane-dev obs mark: --permille takes a whole number, not '%s'\n", text.c_str());
                    return 1;
                }
                permille = value;
            } else if (!file && !arg.starts_with("--")) {
                file = arg;
            } else {
                std::fprintf(stderr, "usage: korvane-dev obs mark FILE [--scene NAME] [--permille N]\n");
                return 2;
            }
        }
        if (!file) {
            std::fprintf(stderr, "usage: korvane-dev obs mark FILE [--scene NAME] [--permille N]\n");
            return 2;
        }
        std::error_code error;
        const std::string path = fs::absolute(*file, error).lexically_normal().string();
        if (auto problem = obs::mark_picture_problem(path)) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            return 1;
        }
        if (scenes.empty()) scenes = {"Korvane A", "Korvane B"};
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        const LogMark before = log_now();
        obs::MarkAsk ask{scenes, path, permille};
        auto failure = asio::co_spawn(pool, obs::apply_mark(*client, std::move(ask)), asio::use_future).get();
        if (failure) {
            std::fprintf(stderr, "%s\n", failure->c_str());
            return 1;
        }
        // OBS writes its log as it goes: a moment for the plugin's lines to land.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (const auto& scene : scenes) std::printf("mark on '%s': %s\n", scene.c_str(), path.c_str());
        print_plugin_lines_since(before);
        return 0;
    });

}  // namespace

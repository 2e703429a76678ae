// ui build-prompt video-tools: the body of the "Video tools needed" window as the window draws
// it, downloading or after a failure; its texts and buttons are printed, and a --press prints
// what the window would then do (a download is shown as started, never run).
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/settings_window/video_tools_prompt.h"
#include "geometry_args.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

namespace {

void print_prompt(const app::ui::Recorder& drawn) {
    for (const auto& item : drawn.items) {
        if (item.kind == "button") fmt::print("button {}\n", item.label);
        else if (item.kind == "text") fmt::print("text {}\n", item.label);
        else if (item.kind == "spinner") fmt::print("spinner\n");
    }
}

}  // namespace

int ui_build_prompt(const std::vector<std::string>& args) {
    constexpr const char* usage =
        "usage: korvane-dev ui build-prompt video-tools [--downloading] [--failed TEXT] [--press LABEL] [--png FILE]\n";
    if (args.size() < 2 || args[1] != "video-tools") return std::fputs(usage, stderr), 2;
    const auto opts = geometry_args::options(args, 2, {"--failed", "--press", "--png"}, {"--downloading"});
    if (!opts) return std::fputs(usage, stderr), 2;
    bool downloading = opts->flag("--downloading");
    std::optional<std::string> failure = opts->value("--failed");
    const auto png = opts->value("--png");
    PanelRunner runner(480, 170, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    app::ui::VideoToolsPromptAsk ask;
    auto body = [&] { ask = app::ui::video_tools_prompt(downloading, failure); };
    runner.frame(body, drawn);
    print_prompt(drawn);
    if (const auto label = opts->value("--press")) {
        drawn.press.insert(*label);
        runner.frame(body, drawn);
        if (drawn.press.erase(*label)) return std::fprintf(stderr, "ui: no \"%s\" in the prompt\n", label->c_str()), 1;
        fmt::print("pressed {}\n", *label);
        if (ask.download) {
            // As the window starts it: the failure goes, the spinner row comes.
            fmt::print("request: download the video tools (Debian's ffmpeg and ffprobe first)\n");
            downloading = true;
            failure.reset();
        }
        if (ask.open_manual_page) fmt::print("request: open the manual install page in the browser\n");
        if (ask.show_folder) fmt::print("request: make the ffmpeg folder and open it in the file manager\n");
        runner.frame(body, drawn);
        print_prompt(drawn);
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}

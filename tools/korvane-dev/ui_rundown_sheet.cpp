// ui rundown-sheet DONE TOTAL: the "Rundown sheet" window with DONE of TOTAL cues photographed
// (--writing: the file being written); prints what was drawn, --press Cancel presses it and
// prints whether the window answered, --png draws it into a picture.
#include "ui_panels.h"

#include "app/cues/rundown_sheet_window.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

namespace {

std::optional<std::size_t> count_arg(const std::string& text) {
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int ui_rundown_sheet(const std::vector<std::string>& args) {
    if (args.size() < 3) return 2;
    const auto done = count_arg(args[1]), total = count_arg(args[2]);
    if (!done || !total) {
        std::fprintf(stderr, "ui: rundown-sheet takes two counts, not '%s' '%s'\n", args[1].c_str(), args[2].c_str());
        return 1;
    }
    const auto opts = geometry_args::options(args, 3, {"--press", "--png"}, {"--writing"});
    if (!opts) return 2;
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(520, 260, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    bool cancelled = false;
    auto body = [&] { cancelled = app::ui::rundown_sheet_window(opts->flag("--writing"), *done, *total) || cancelled; };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    for (const auto& item : drawn.items)
        fmt::print("{} '{}' {}\n", item.kind, item.label, item.enabled ? "enabled" : "disabled");
    if (png && !runner.write_png()) return 1;
    if (auto label = opts->value("--press")) {
        drawn.press = {*label};
        runner.frame(body, drawn);
        fmt::print("answer: {}\n", cancelled ? "cancel" : "none");
    }
    return 0;
}

// ui settings: the Settings window as File › "⚙ Settings…" draws it, over the user's settings
// (HOME's settings.json and keyring). --press clicks a button by its label and --type fills a
// field ("LABEL=TEXT"), in the order given, each in a frame of its own; a press that opens the
// folder picker waits for its answer. --dump prints the items of the last frame, --png draws it.
#include "ui_panels.h"

#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/harness/panel_runner.h"
#include "app/keyring_jobs.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <thread>

namespace {

constexpr const char* tab_names[] = {"basic", "advanced", "diagnostics", "midi"};

void print_new_status(const App& app, std::size_t& seen) {
    const auto& history = app.status().history;
    for (; seen < history.size(); ++seen) fmt::print("status: {}\n", history[seen].text);
}

}  // namespace

std::unique_ptr<App> settings_window_app() {
    app::Services services = app::default_services();
    services.start_process_services = false;
    services.maker_service_origin.clear();
    services.update_service_origin.clear();
    auto app = std::make_unique<App>(std::vector<std::string>{}, std::move(services));
    // The saved credentials come from the keyring off the frame; this window shows them once read.
    app->keyring().settle(std::chrono::steady_clock::now() + std::chrono::seconds(30));
    app->going_live_desk().keyring_answers();
    app->main_windows_desk().close_start_screen();
    app->settings_window_desk().open_settings_window();
    return app;
}

int ui_settings(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--tab", "--press", "--type", "--png"}, {"--dump"});
    if (!opts) return 2;
    std::optional<std::uint8_t> tab;
    if (auto name = opts->value("--tab")) {
        for (std::uint8_t i = 0; i < 4; ++i)
            if (*name == tab_names[i]) tab = i;
        if (!tab) {
            std::fprintf(stderr, "ui: no tab \"%s\" (basic, advanced, diagnostics, midi)\n", name->c_str());
            return 1;
        }
    }
    const auto [width, height] = panel_size(*opts, {900, 1000});
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    auto app_owned = settings_window_app();
    App& app = *app_owned;
    if (tab) app.settings_window_desk().open_settings_window(static_cast<app::SettingsTab>(*tab));
    std::size_t seen = app.status().history.size();

    app::ui::Recorder drawn;
    auto body = [&] { app.settings_window_desk().settings_window_frame(); };
    runner.frame(body, drawn);
    for (const auto& [name, value] : opts->values) {
        if (name == "--press") {
            drawn.press = {value};
            runner.frame(body, drawn);
            if (!drawn.press.empty()) {
                std::fprintf(stderr, "ui: no button \"%s\" in the window\n", value.c_str());
                return 1;
            }
            fmt::print("pressed {}\n", value);
            // A picker runs beside the frame; its answer is taken in a later frame.
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (app.main_windows_desk().place_pick_open() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                runner.frame(body, drawn);
            }
        } else if (name == "--type") {
            const auto eq = value.find('=');
            if (eq == std::string::npos) return 2;
            drawn.type = {{value.substr(0, eq), value.substr(eq + 1)}};
            runner.frame(body, drawn);
            if (!drawn.type.empty()) {
                std::fprintf(stderr, "ui: no field \"%s\" in the window\n", value.substr(0, eq).c_str());
                return 1;
            }
            fmt::print("typed into {}\n", value.substr(0, eq));
        }
        runner.frame(body, drawn);
        print_new_status(app, seen);
    }
    runner.frame(body, drawn);
    print_new_status(app, seen);
    if (!app.settings_window_desk().settings_open()) fmt::print("window closed\n");
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items)
            fmt::print("{}\t{}\t{}{}{}\n", item.kind, item.label, item.enabled ? "enabled" : "disabled",
                       item.value.empty() ? "" : "\t" + item.value, item.hover.empty() ? "" : "\thover: " + item.hover);
    if (png && !runner.write_png()) return 1;
    return 0;
}

// ui destinations: Preflight's streaming destinations section (the sites, the summary, the
// details panel) of a headless App on the user's settings and keyring, or on the destinations
// of a fixture (a settings file's "destinations" and "last_destinations", kept in a temporary
// folder so the user's settings stay as they are). --click NAME clicks a site, --press LABEL a
// button, tick or switch, --set LABEL=TEXT types into the field of that label or hint; in the
// order given, one per frame. --live draws it as while streaming. --dump prints what the last
// frame drew (a key shown in clear prints as •••), --png draws it.
#include "ui_panels.h"

#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/harness/panel_runner.h"
#include "app/keyring_jobs.h"
#include "geometry_args.h"
#include "input_file.h"
#include "panel_show.h"
#include "platform/credentials.h"
#include "settings/settings_file.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string hidden(std::string text, const std::optional<std::pair<std::string, std::string>>& revealed) {
    if (!revealed || revealed->second.empty()) return text;
    for (std::size_t at = text.find(revealed->second); at != std::string::npos; at = text.find(revealed->second, at))
        text.replace(at, revealed->second.size(), "•••");
    return text;
}

struct FixtureHome {
    std::filesystem::path folder;
    std::unique_ptr<settings::SettingsFile> file;
    ~FixtureHome() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

int ui_destinations(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--fixture", "--click", "--press", "--set", "--png"},
                                             {"--live", "--dump"});
    if (!opts) return 2;
    FixtureHome fixture;
    if (auto file = opts->value("--fixture")) {
        auto text = read_input_text(*file);
        if (!text) return std::fprintf(stderr, "ui: %s\n", text.error().c_str()), 1;
        char name[] = "/tmp/korvane-destinations-XXXXXX";
        if (!::mkdtemp(name)) return std::fprintf(stderr, "ui: no temporary folder for the fixture\n"), 1;
        fixture.folder = name;
        std::FILE* out = std::fopen((fixture.folder / "settings.json").c_str(), "w");
        if (!out) return std::fprintf(stderr, "ui: the fixture can't be copied\n"), 1;
        std::fwrite(text->data(), 1, text->size(), out);
        std::fclose(out);
        fixture.file = std::make_unique<settings::SettingsFile>(fixture.folder / "settings.json", credentials::system_store());
        for (const auto& notice : fixture.file->take_notices()) std::fprintf(stderr, "%s\n", notice.text.c_str());
        const auto loaded = fixture.file->load();
        // A keyring that doesn't answer is told, not fatal: the destinations come from the file.
        for (const auto& notice : fixture.file->take_notices())
            std::fprintf(stderr, "%s: %s\n", file->c_str(), notice.text.c_str());
        if (loaded.destinations.empty()) return std::fprintf(stderr, "ui: %s holds no destinations\n", file->c_str()), 1;
    }
    const auto [width, height] = panel_size(*opts, {620, 900});
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;

    app::Services services = app::default_services();
    services.start_process_services = false;
    services.maker_service_origin.clear();
    services.update_service_origin.clear();
    services.reachability_targets.clear();
    if (fixture.file) services.settings_file = fixture.file.get();
    App app({}, std::move(services));
    app.main_windows_desk().close_start_screen();
    // As OBS's stream status says when the stream runs.
    if (opts->flag("--live")) app.going_live_desk().on_stream_state(true);
    std::size_t seen = app.status().history.size();
    auto print_status = [&] {
        const auto& history = app.status().history;
        const auto& revealed = app.going_live_desk().going_live().revealed_key;
        for (; seen < history.size(); ++seen) fmt::print("status: {}\n", hidden(history[seen].text, revealed));
    };

    app::ui::Recorder drawn;
    // Each step's keyring work is answered before the next frame, as the window's event pump
    // would take it in.
    auto body = [&] {
        app.keyring().settle(std::chrono::steady_clock::now() + std::chrono::seconds(30));
        app.going_live_desk().keyring_answers();
        app.going_live_desk().preflight_destinations();
    };
    runner.frame(body, drawn);
    for (const auto& [name, value] : opts->values) {
        if (name == "--click" || name == "--press") {
            drawn.press = {value};
            runner.frame(body, drawn);
            if (!drawn.press.empty()) {
                std::fprintf(stderr, "ui: nothing called \"%s\" to %s\n", value.c_str(), name == "--click" ? "click" : "press");
                return 1;
            }
            fmt::print("{} {}\n", name == "--click" ? "clicked" : "pressed", value);
        } else if (name == "--set") {
            const auto eq = value.find('=');
            if (eq == std::string::npos) return 2;
            drawn.type = {{value.substr(0, eq), value.substr(eq + 1)}};
            runner.frame(body, drawn);
            if (!drawn.type.empty()) {
                std::fprintf(stderr, "ui: no field \"%s\"\n", value.substr(0, eq).c_str());
                return 1;
            }
            fmt::print("set {}\n", value.substr(0, eq));
        } else {
            continue;
        }
        runner.frame(body, drawn);
        print_status();
    }
    runner.frame(body, drawn);
    print_status();
    if (opts->flag("--dump")) {
        const auto& revealed = app.going_live_desk().going_live().revealed_key;
        print_drawn_items(drawn, {.hover = true, .shown = [&](const std::string& text) { return hidden(text, revealed); }});
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}

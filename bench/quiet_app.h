#pragma once
// A connected, quiet App for benchmarks: OBS answers nothing, the plugin is current, settings
// live in a file of the bench's own and no keyring is asked.
#include "app/app.h"
#include "app/show/obs_port.h"
#include "platform/credentials.h"
#include "settings/settings_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_support {

// OBS connected and quiet.
struct QuietObs : app::ObsControl {
    bool is_connected() const override { return true; }
    void connect(const app::ConnectForm&) override {}
    std::vector<app::ObsNews> take_news() override { return {}; }
    void show_obs_window(bool) override {}
    void release_live_guest_sources(app::milliseconds) override {}
    void remove_inputs_blocking(const std::vector<std::string>&, const std::vector<std::string>&, app::milliseconds) override {}
    void stop_media_inputs_blocking(const std::vector<std::string>&, app::milliseconds) override {}
};

// The show's requests to that OBS, taken and dropped: the App does all its own work for them (a
// shot made ready for OBS, the inputs it shares), as against the handle-less port, which writes a
// log line for each and so would time the log instead.
struct QuietShotPort : app::ShotObsPort {
    bool is_connected() const override { return true; }
    bool program_is_b() const override { return false; }
    app::Canvas canvas_size() const override { return {}; }
    void create_shot(const app::Shot&, std::optional<app::CreateOption>) override {}
    void update_shot_sources(const app::Shot&, std::vector<app::SceneSide>) override {}
    void apply_shot_look(const app::Shot&, std::vector<app::SceneSide>, std::optional<show::Placement>, bool) override {}
    void remove_shot(std::string, std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                     std::optional<app::SecondInput>) override {}
    void remove_scene_item(std::optional<app::ObsItemId>, std::optional<app::ObsItemId>,
                           std::optional<app::SecondInput>) override {}
    void remove_input(std::string, std::optional<app::SecondInput>) override {}
    void hide_scene_item(app::SceneSide, app::ObsItemId) override {}
    void set_item_transforms(const app::ShotId&, app::ObsItemId) override {}
    void apply_masks(const app::Shot&, std::vector<app::SceneSide>) override {}
    void refresh_device_lists(std::string) override {}
};

struct PluginCurrent : app::ObsReadiness {
    bool obs_running() override { return true; }
    std::optional<std::string> locate_obs_app(const std::optional<std::string>&) override { return "/usr/bin/obs"; }
    std::optional<std::string> obs_app_version(const std::string&) override { return "29.0.2"; }
    bool app_exists(const std::string&) override { return true; }
    app::WebsocketFacts read_websocket_config() override { return {app::WebsocketReading::Ready, 4475, "x", ""}; }
    void settings_rewritten() override {}
    std::optional<std::uint16_t> launch_port() override { return 4475; }
    korvane::Result<std::pair<app::WebsocketFacts, bool>> prepare_profile() override { return korvane::fail("unused"); }
    std::string plugins_folder() override { return "/tmp/plugins"; }
    bool carries_plugin() override { return true; }
    std::optional<std::string> installed_plugin_version() override { return "1.0"; }
    bool installed_plugin_present() override { return true; }
    std::string carried_plugin_version() override { return "1.0"; }
    korvane::Result<void> install_companion_plugin() override { return {}; }
};

// The bench keeps its settings apart from the user's: a file in a folder of its own, no keyring.
struct NoKeyring : credentials::CredentialStore {
    korvane::Result<std::optional<std::string>> get(std::string_view) override { return std::nullopt; }
    korvane::Result<void> set(std::string_view, std::string_view) override { return {}; }
    korvane::Result<void> remove(std::string_view) override { return {}; }
};

// Settings whose Bulk Media and show media folders lie under `root`, saved into `file`.
inline void save_folders_under(const std::filesystem::path& root, settings::SettingsFile& file) {
    std::filesystem::create_directories(root);
    settings::AppSettings settings;
    settings.bulk_media_folder = (root / "bulk").string();
    settings.media_folder = (root / "media").string();
    file.save(settings);
}

inline std::filesystem::path bench_settings_path() {
    auto folder = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / "settings.json";
}

struct QuietApp {
    NoKeyring keyring;
    std::filesystem::path settings_path = bench_settings_path();
    settings::SettingsFile settings_file{settings_path, keyring};
    std::unique_ptr<App> app;

    explicit QuietApp(settings::AppSettings settings = {}) {
        settings_file.save(settings);
        app::Services s = app::default_services();
        s.obs = std::make_unique<QuietObs>();
        s.shot_obs = std::make_unique<QuietShotPort>();
        s.readiness = std::make_unique<PluginCurrent>();
        s.settings_file = &settings_file;
        s.start_process_services = false;
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(s));
    }
    ~QuietApp() {
        app.reset();
        std::filesystem::remove_all(settings_path.parent_path());
    }
};

// A show of `rows` rows of `shots_per_row` picture shots.
inline std::vector<app::Layer> picture_rows(std::size_t rows, std::size_t shots_per_row) {
    std::vector<app::Layer> layers(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        layers[r].name = "Row " + std::to_string(r + 1);
        for (std::size_t i = 0; i < shots_per_row; ++i)
            layers[r].shots.push_back(app::Shot::make("Shot " + std::to_string(r * shots_per_row + i + 1),
                                                      show::SourceType::Image, "/media/picture.png"));
    }
    return layers;
}

}  // namespace bench_support

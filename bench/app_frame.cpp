// One idle frame of a connected App, headless (no renderer): what every frame costs when
// nothing happens. Goal: under 1 ms for an empty show.
#include "app/app.h"
#include "ui/fonts.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace {

// OBS connected and quiet.
struct QuietObs : app::ObsControl {
    bool is_connected() const override { return true; }
    void connect(const app::ConnectForm&) override {}
    std::vector<app::ObsNews> take_news() override { return {}; }
    void show_obs_window(bool) override {}
    void release_live_guest_sources(app::milliseconds) override {}
    void remove_inputs_blocking(const std::vector<std::string>&, app::milliseconds) override {}
    void stop_media_inputs_blocking(const std::vector<std::string>&, app::milliseconds) override {}
};

struct PluginCurrent : app::ObsReadiness {
    bool obs_running() override { return true; }
    std::optional<std::string> locate_obs_app(const std::optional<std::string>&) override { return "/usr/bin/obs"; }
    std::optional<std::string> obs_app_version(const std::string&) override { return "29.0.2"; }
    bool app_exists(const std::string&) override { return true; }
    app::WebsocketFacts read_websocket_config() override { return {app::WebsocketReading::Ready, 4475, "x", ""}; }
    korvane::Result<std::pair<app::WebsocketFacts, bool>> prepare_profile() override { return korvane::fail("unused"); }
    std::string plugins_folder() override { return "/tmp/plugins"; }
    bool carries_plugin() override { return true; }
    std::optional<std::string> installed_plugin_version() override { return "1.0"; }
    std::string carried_plugin_version() override { return "1.0"; }
    korvane::Result<void> install_companion_plugin() override { return {}; }
};

void BM_IdleFrameEmptyShow(benchmark::State& state) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1500, 900);
    fonts::install_font_definitions();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    theme::apply_dark_theme();

    app::Services s = app::default_services();
    s.obs = std::make_unique<QuietObs>();
    s.readiness = std::make_unique<PluginCurrent>();
    s.start_process_services = false;
    App app({}, std::move(s));
    for (auto _ : state) {
        io.DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        app.update();
        ImGui::Render();
    }
    ImGui::DestroyContext();
}
BENCHMARK(BM_IdleFrameEmptyShow)->Unit(benchmark::kMicrosecond);

}  // namespace

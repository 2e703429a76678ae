#pragma once
// Fakes of the services around the application object, each recording what it was asked into
// one shared call log so that tests can check the order across them.
#include "app/app.h"
#include "app/show/recovery_snapshot.h"
#include "app/staging/desk_show_services.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "headless.h"
#include "platform/credentials.h"
#include "settings/settings_file.h"
#include "support/eventually.h"
#include "support/memory_keyring.h"
#include "support/temp_dir.h"
#include "streamdeck/deck_controller.h"
#include "streamdeck/fake_hid.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app_test {

using Calls = std::shared_ptr<std::vector<std::string>>;

struct FakeObs : app::ObsControl {
    Calls calls;
    bool connected = false;
    std::vector<app::ObsNews> news;
    std::vector<app::ConnectForm> connects;
    explicit FakeObs(Calls c) : calls(std::move(c)) {}
    bool is_connected() const override { return connected; }
    void connect(const app::ConnectForm& form) override {
        connects.push_back(form);
        calls->push_back("connect");
    }
    std::vector<app::ObsNews> take_news() override { return std::exchange(news, {}); }
    void show_obs_window(bool show) override { calls->push_back(show ? "show_obs_window" : "hide_obs_window"); }
    void release_live_guest_sources(app::milliseconds limit) override {
        calls->push_back("release_live_guest_sources " + std::to_string(limit.count()));
    }
    void remove_inputs_blocking(const std::vector<std::string>& guest_inputs, const std::vector<std::string>& hidden,
                                app::milliseconds limit) override {
        std::string line = "remove_inputs " + std::to_string(limit.count());
        for (auto& n : guest_inputs) line += " guest:" + n;
        for (auto& n : hidden) line += " " + n;
        calls->push_back(line);
    }
    void stop_media_inputs_blocking(const std::vector<std::string>& names, app::milliseconds limit) override {
        std::string line = "stop_media_inputs " + std::to_string(limit.count());
        for (auto& n : names) line += " " + n;
        calls->push_back(line);
    }
    void set_guest_page(const app::ShotId&, const std::string& input, const std::optional<std::string>& link) override {
        calls->push_back("guest_page " + input + " " + link.value_or("about:blank"));
    }
};

struct FakePrivateObs : app::PrivateObs {
    Calls calls;
    explicit FakePrivateObs(Calls c) : calls(std::move(c)) {}
    void quit() override { calls->push_back("quit_obs"); }
    void quit_unless_live() override { calls->push_back("quit_obs_unless_live"); }
    // The flags of the last restart's quit; the test sets `gone` when "OBS" has gone.
    std::shared_ptr<private_obs::RestartQuit> restart_quit;
    void quit_for_restart(std::shared_ptr<private_obs::RestartQuit> quit) override {
        calls->push_back("quit_for_restart");
        restart_quit = std::move(quit);
    }
    // The process id "OBS" runs as; a test changes it to stand for a new OBS process.
    std::optional<pid_t> pid;
    std::optional<pid_t> running_pid() override { return pid; }
    void open_obs_app() override { calls->push_back("open_obs_app"); }
    void show_obs_not_connected() override { calls->push_back("show_obs_not_connected"); }
};

struct FakeReadiness : app::ObsReadiness {
    Calls calls;
    bool running = false;
    std::optional<std::string> app = "/usr/bin/obs";
    std::string version = "29.0.2";
    app::WebsocketFacts websocket{app::WebsocketReading::Ready, 4475, "secret", ""};
    // The first free port of the private OBS's range; none: the one its settings name.
    std::optional<std::uint16_t> first_free_port;
    std::string folder = "/tmp/plugins";
    bool carries = true;
    std::optional<std::string> installed = "1.0";
    std::string carried = "1.0";
    bool install_ok = true;
    int reads = 0, locates = 0, version_reads = 0, installs = 0, prepares = 0;
    explicit FakeReadiness(Calls c) : calls(std::move(c)) {}
    bool obs_running() override { return running; }
    std::optional<std::uint16_t> launch_port() override { return first_free_port.value_or(websocket.port); }
    std::optional<std::string> locate_obs_app(const std::optional<std::string>&) override {
        ++locates;
        return app;
    }
    std::optional<std::string> obs_app_version(const std::string&) override {
        ++version_reads;
        return version;
    }
    bool app_exists(const std::string&) override { return true; }
    app::WebsocketFacts read_websocket_config() override {
        ++reads;
        return websocket;
    }
    void settings_rewritten() override {}  // each read above is of the facts as they stand
    korvane::Result<std::pair<app::WebsocketFacts, bool>> prepare_profile() override {
        ++prepares;
        return std::pair{app::WebsocketFacts{app::WebsocketReading::Ready, 4476, "made", ""}, true};
    }
    std::string plugins_folder() override { return folder; }
    bool carries_plugin() override { return carries; }
    std::optional<std::string> installed_plugin_version() override { return installed; }
    bool installed_plugin_present() override { return installed.has_value(); }
    std::string carried_plugin_version() override { return carried; }
    korvane::Result<void> install_companion_plugin() override {
        ++installs;
        calls->push_back("install_plugin");
        if (!install_ok) return korvane::fail("disk full");
        installed = carried;
        return {};
    }
};

struct FakeShowFiles : app::ShowFiles {
    Calls calls;
    bool unsaved = false;
    app::SaveOutcome outcome = app::SaveOutcome::Saved;
    bool saving = false;
    explicit FakeShowFiles(Calls c) : calls(std::move(c)) {}
    bool has_unsaved_changes() const override { return unsaved; }
    app::SaveOutcome save_show() override {
        calls->push_back("save_show");
        if (outcome == app::SaveOutcome::Saved) unsaved = false;
        if (outcome == app::SaveOutcome::Pending) saving = true;
        return outcome;
    }
    bool save_in_progress() const override { return saving; }
    void delete_recovery_snapshot() override { calls->push_back("delete_recovery"); }
    void write_recovery_snapshot() override { calls->push_back("write_recovery"); }
};

using MemoryKeyring = test_support::MemoryKeyring;

// Browser shots whose address starts with "https://guest.test/" show a remote guest.
struct GuestLinks : app::DeskShowServices {
    bool is_solo_link(const std::string& text) override { return text.starts_with("https://guest.test/"); }
};

struct FakeHost : window_shell::WindowHost {
    std::vector<std::string> titles;
    int close_requests = 0;
    bool is_focused = true;
    int focus_requests = 0;
    void set_title(const std::string& title) override { titles.push_back(title); }
    void request_close() override { ++close_requests; }
    bool focused() const override { return is_focused; }
    void take_focus() override { ++focus_requests; }
};

// The services around an App under test: the OBS control and the private OBS are the caller's,
// the others fakes recording into `calls` (reachable through the pointers) or stand-ins.
struct FakeServices {
    FakeReadiness* readiness = nullptr;
    FakeShowFiles* show = nullptr;
    app::Services services;

    FakeServices(const Calls& calls, std::unique_ptr<app::ObsControl> obs, std::unique_ptr<app::PrivateObs> private_obs,
                 settings::SettingsFile& settings_file) {
        auto& s = services;
        s.obs = std::move(obs);
        s.private_obs = std::move(private_obs);
        auto r = std::make_unique<FakeReadiness>(calls);
        readiness = r.get();
        s.readiness = std::move(r);
        auto f = std::make_unique<FakeShowFiles>(calls);
        show = f.get();
        s.show_files = std::move(f);
        // A deck that is never plugged in: Connect ends with the "No Stream Deck found" error.
        s.stream_deck = std::make_unique<streamdeck::StreamDeckController>([] {
            auto deck = streamdeck::fake_deck_with_keys(15);
            deck->plugged = false;
            return streamdeck::fake_hid_backend(deck);
        });
        s.ndi_finder = app::controller_not_available("NDI finder");
        s.settings_file = &settings_file;
        s.start_process_services = false;
    }
};

// An App with every service faked, a host, and a clock the test moves.
struct Rig {
    Calls calls = std::make_shared<std::vector<std::string>>();
    FakeObs* obs;
    FakePrivateObs* private_obs;
    FakeReadiness* readiness;
    FakeShowFiles* show;
    // OBS as staging and TAKE see it; its answers arrive here and reach the App through `obs`.
    std::shared_ptr<obs::UiEventChannel> staging_answers = std::make_shared<obs::UiEventChannel>();
    app::RecordingStagingObs* staging_obs;
    FakeHost host;
    app::Clock::time_point clock = app::Clock::time_point{} + std::chrono::hours(1);
    // "settings.json" of this rig (written first when the rig is given settings) and its keyring.
    test_support::TempDir folder;
    MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    std::unique_ptr<App> app;
    // The App ends without its exit step, as a crash does, and leaves its recovery snapshot for
    // the next App; only a test of that recovery keeps it.
    bool keep_recovery_snapshot = false;

    // `adjust` changes the services before the App is made of them.
    explicit Rig(std::optional<settings::AppSettings> settings = std::nullopt, std::vector<std::string> args = {},
                 std::optional<std::string> settings_text = std::nullopt,
                 const std::function<void(app::Services&)>& adjust = {}) {
        isolate_logs();
        if (settings) settings_file.save(*settings);
        if (settings_text) test_support::write_file(folder.path() / "settings.json", *settings_text);
        auto o = std::make_unique<FakeObs>(calls);
        obs = o.get();
        auto p = std::make_unique<FakePrivateObs>(calls);
        private_obs = p.get();
        FakeServices faked(calls, std::move(o), std::move(p), settings_file);
        readiness = faked.readiness;
        show = faked.show;
        app::Services& s = faked.services;
        s.show_services = std::make_unique<GuestLinks>();
        auto staging = std::make_unique<app::RecordingStagingObs>(obs::UiEventSender(staging_answers));
        staging_obs = staging.get();
        s.staging_obs = std::move(staging);
        s.now = [this] { return clock; };
        if (adjust) adjust(s);
        app = std::make_unique<App>(std::move(args), std::move(s));
        app->set_host(&host);
    }

    ~Rig() {
        app.reset();
        if (!keep_recovery_snapshot) app::RecoverySnapshot::remove();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // OBS works off its staging queue; its answers go where the App's OBS handle puts them.
    void run_staging_obs() {
        staging_obs->run_queue();
        for (auto& event : staging_answers->drain()) obs->news.push_back(app::obs_news::Event{std::move(event)});
    }

    // Makes the rows the show's, each with two image shots ("{row name} 0" and "… 1") that OBS
    // has made: items from 10 on in both show scenes, hidden.
    void set_rows_with_shots(std::vector<app::Layer> rows) {
        app::ObsItemId item = 10;
        for (auto& row : rows)
            for (int i = 0; i < 2; ++i) {
                auto shot = app::Shot::make(std::string(row.name_text()) + " " + std::to_string(i),
                                            show::SourceType::Image, "");
                shot.item_a = item++;
                shot.item_b = item++;
                staging_obs->add_item(app::scene_a, *shot.item_a, shot.name);
                staging_obs->add_item(app::scene_b, *shot.item_b, shot.name);
                row.shots.push_back(shot);
            }
        app->show().set_layers(std::move(rows));
    }

    // Marks OBS connected, as the event pump learns it.
    void connect_now() {
        obs->connected = true;
        obs->news.push_back(app::obs_news::Connected{});
    }
};

// Runs `frame` until the Library's scan of the media folder has ended: while it runs it draws
// a "Cancel" of its own before any dialog, which a press of the dialog's "Cancel" would hit.
template <class Frame>
void let_media_scan_end(Frame frame, const app::ui::Recorder& drawn) {
    EXPECT_TRUE(test_support::eventually([&] {
        frame();
        return !drawn.has("Scanning media folder…");
    })) << "the media folder's scan never ended";
}

}  // namespace app_test

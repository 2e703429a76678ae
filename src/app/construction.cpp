// Building the application object, in the order its parts depend on each other. Construction
// never connects to OBS: the first frames do that when the set-up is complete.
#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/show_content/show_content_desk.h"
#include "app/show_structure/show_structure_desk.h"
#include "app/tools/tools_desk.h"
#include "app/monitors/monitor_desk.h"

#include "app/audio/audio_desk.h"
#include "app/audio/audio_obs_port.h"
#include "app/bulk_media/bulk_media_desk.h"
#include "app/cues/cue_desk.h"
#include "app/cues/cue_undo_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/deck/deck_desk.h"
#include "app/feeds/feeds_desk.h"
#include "app/guests/guest_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/going_live/going_live_desk.h"
#include "app/going_live/outside_hosts.h"
#include "app/desk_hooks/stream_health_state.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/monitors/ndi_controller.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "app/settings_window/settings_window_desk.h"
#include "streamdeck/deck_controller.h"
#include "app/show/box_content.h"
#include "app/show/group_building.h"
#include "app/show/mask_pictures.h"
#include "app/show/obs_shot_form.h"
#include "app/show/show_model.h"
#include "app/titles/lower_third_band.h"
#include "app/titles/title_desk.h"
#include "app/build/build_desk.h"
#include "app/build/rows_header_requests.h"
#include "app/staging/desk_show_services.h"
#include "app/staging/staging_desk.h"
#include "app/desk_hooks/staging_obs_port.h"

#include "obs/render_probe.h"
#include "obs/shots/names.h"
#include "private_obs/process.h"
#include "self_update/update_check.h"
#include "settings/settings_file.h"
#include "settings/startup_changes.h"
#include "vdo_ninja/links.h"
#include "vdo_ninja/service_switch.h"
#include "web_services/maker_service_client.h"
#include "web_services/reachability.h"
#include "web_services/speed_test.h"

#include <fmt/format.h>

#include <cstdlib>
#include <utility>

namespace app {

Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

Services default_services() {
    Services s;
    s.obs = obs_link();
    s.private_obs = private_obs_process();
    s.readiness = obs_readiness_probe();
    s.stream_deck = std::make_unique<streamdeck::StreamDeckController>(streamdeck::hidapi_backend);
    s.ndi_finder = ndi_runtime_controller();
    s.maker_service_origin = maker_service::api_origin();
    s.update_service_origin = std::string(self_update::default_update_origin);
    // The shipped outside hosts; the settings' keys point them elsewhere. The environment
    // variables keep programs a test starts off the internet (an empty value: no check, no test).
    if (const char* targets = std::getenv("KORVANE_REACH_TARGETS")) s.reachability_targets = {targets};
    else s.reachability_targets.assign(std::begin(reachability::default_targets), std::end(reachability::default_targets));
    const char* endpoint = std::getenv("KORVANE_SPEED_TEST_URL");
    s.upload_test_endpoint = endpoint ? std::string(endpoint) : std::string(speed_test::default_endpoint);
    s.image_service_origin = s.maker_service_origin;
    s.image_inference_origin = "https://router.huggingface.co";
    return s;
}

namespace {

bool env_set(const char* name) { return std::getenv(name) != nullptr; }

// The show model's neighbours: outcomes reach the status line, staging goes to the App's
// staging desk, everything else is the model's default.
class StatusOnlyShowServices final : public DeskShowServices {
public:
    explicit StatusOnlyShowServices(App& app) : app_(app) {}
    void set_status(const std::string& text, bool error) override { app_.set_status(text, error); }
    std::optional<std::string> shot_mask_image(const Shot& shot) override {
        return app::shot_mask_image(app_.show(), shot);
    }
    std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const Shot& shot) override {
        return app::shot_mask_line_image(app_.show(), shot);
    }
    bool is_solo_link(const std::string& text) override { return vdo_ninja::parse_solo_link(text).has_value(); }
    std::optional<std::string> scroll_page_for(const Shot& shot) override { return app_.title_desk().scroll_page_for(shot); }
    std::optional<std::string> pages_refusal() override {
        if (!app_.title_desk().obs_lacks_browser_source()) return std::nullopt;
        const auto* onboarding = app_.onboarding_desk().onboarding_if_made();
        if (onboarding && onboarding->check_facts.render_probe_result) return onboarding->check_facts.render_probe_result->detail;
        return std::string(obs::no_browser_source_verdict);
    }
    // The OBS layer decides it (the plugin's view kind, a camera with a device); the show follows.
    bool shot_uses_shared_view(const Shot& shot) override {
        // Only a camera ever does, and its copy for OBS keeps its kind: others are told without one.
        if (shot.source_type != show::SourceType::Camera) return false;
        return obs::shot_uses_shared_view(app::to_obs_shot(app_.show().shot_for_obs(shot)));
    }
    // Files for shots: names from the media indexes, the Library's highlight, a shot's new file.
    std::string media_display_name(const std::string& path) override { return app_.library_desk().media_library().display_name(path); }
    void sync_library_selection(const std::optional<std::string>& path) override {
        (void)app_.library_desk().focus_library_file(path ? std::optional<std::filesystem::path>(*path) : std::nullopt);
    }
    void set_shot_media(std::size_t row, std::size_t shot, const std::string& path) override {
        app_.library_desk().set_shot_media(row, shot, path);
    }
    void add_sound_or_badge_slot(std::size_t row) override { app_.build().add_sound_or_badge_slot(row); }
    void set_show_layout(std::size_t layout) override { app_.build().restructure_for_show_layout(layout); }
    // A guest layout just applied: the rows panel's view filter goes, every row shows.
    void show_all_rows() override { app_.build().show_all_rows(); }
    // Titles: a text file's words into the Text tab, a lower third's band picture.
    void load_words_into_text_tab(const std::string& path) override { app_.title_desk().load_words_into_text_tab(path); }
    void render_lower_third(const Shot& shot, Shot& ready) override { app::render_lower_third(app_.show(), shot, ready); }
    std::filesystem::path lower_third_picture_path() override { return app_.title_desk().lower_third_picture_path(); }
    // A file into a box; without a pinned group the one Build works on is staged again.
    void assign_box_content(std::size_t row, std::size_t shot, const std::string& path) override {
        app::assign_box_content(app_.show(), focused_layout_group(app_.show(), app_.staging().groups()), row, shot, path);
    }
    // A box filled by a pick, and a source chosen after Show's Build tab gave way: back to it.
    void box_pick_done() override {
        if (app_.show().take_box_pick_pending()) back_to_build_tab();
    }
    bool follow_return_to_looks() override {
        if (app_.show().take_return_to_looks()) back_to_build_tab();
        return app_.guest_desk().live_guests_mode_on();
    }

private:
    // Show's Build tab, unless the live guests hold it.
    void back_to_build_tab() {
        if (app_.mode() == AppMode::Show && !app_.guest_desk().live_guests_mode_on())
            app_.picture_desk().show_side_tab(SideTab::Build);
    }
    App& app_;
};

}  // namespace

}  // namespace app

App::App(std::vector<std::string> args) : App(std::move(args), app::default_services()) {}

App::~App() = default;

App::App(std::vector<std::string> args, app::Services services)
    : services_(std::move(services)), args_(std::move(args)) {
    using namespace app;
    if (!services_.now) services_.now = [] { return Clock::now(); };
    // The show's shot operations go through the OBS control handle the App holds.
    if (!services_.shot_obs) services_.shot_obs = shot_obs_port(*services_.obs);
    // 1. The show: its three default rows. The OBS control handle and the controllers come
    // ready-made in `services_` (the handle first, the Stream Deck stopped).
    ShowServices* show_services = services_.show_services.get();
    if (!show_services) {
        auto own = std::make_unique<StatusOnlyShowServices>(*this);
        own_show_services_ = std::move(own);
        show_services = own_show_services_.get();
    }
    show_services_ = show_services;
    show_ = std::make_unique<ShowModel>(*services_.shot_obs, *show_services);
    show_->set_layers(ShowModel::default_layers());
    show_file_hooks_ = show_file_hooks(*this);
    // The desks that change the show are handed the model besides their read-only view of it.
    show_file_desk_ = std::make_unique<ShowFileDesk>(*this, *show_, *show_file_hooks_);
    if (!services_.show_files) services_.show_files = show_files_of(*show_file_desk_);
    diagnostics_hooks_ = diagnostics_hooks(*this);
    diagnostics_desk_ = std::make_unique<DiagnosticsDesk>(*this, *diagnostics_hooks_);
    tools_hooks_ = tools_hooks(*this);
    tools_desk_ = std::make_unique<ToolsDesk>(*this, *tools_hooks_);
    show_structure_hooks_ = show_structure_hooks(*this);
    show_structure_desk_ = std::make_unique<ShowStructureDesk>(*this, *show_, *show_structure_hooks_);
    bulk_media_desk_ = std::make_unique<BulkMediaDesk>(*this, bulk_media_hooks());
    library_desk_ = std::make_unique<LibraryDesk>(*this, *show_, *bulk_media_desk_, library_hooks());
    if (!services_.staging_obs) services_.staging_obs = staging_obs_port(*services_.obs);
    staging_hooks_ = staging_hooks(*this);
    staging_ = std::make_unique<StagingDesk>(*show_, *services_.staging_obs, *staging_hooks_,
                                             [this] { return services_.now(); });
    // Services that forward staging to a desk (the App's own, or a test's) get this one.
    if (auto* desk_services = dynamic_cast<DeskShowServices*>(show_services)) desk_services->desk = staging_.get();
    cue_hooks_ = cue_hooks(*this);
    cues_ = std::make_unique<CueDesk>(*show_, *staging_, *services_.staging_obs, *cue_hooks_);
    cue_undo_desk_ = std::make_unique<CueUndoDesk>(*cues_);
    if (auto* desk_services = dynamic_cast<DeskShowServices*>(show_services)) desk_services->cues = cues_.get();
    if (auto* answering = dynamic_cast<CueAnsweringHooks*>(staging_hooks_.get())) answering->cues = cues_.get();
    audio_desk_ = make_audio_desk(*this);
    ptz_desk_ = std::make_unique<PtzDesk>(*this, *show_, *staging_, *cues_, ptz_hooks(*this));
    ptz_desk().start_camera_moves();
    feeds_desk_ = std::make_unique<FeedsDesk>(*this, *show_, *cues_, *ptz_desk_, feeds_hooks(*this));
    deck_desk_ = std::make_unique<DeckDesk>(*this, *staging_, *cues_, deck_hooks(*this));
    guest_desk_ = std::make_unique<GuestDesk>(*this, *show_, *staging_, *cues_, *show_file_desk_, *library_desk_, *feeds_desk_,
                                              *services_.staging_obs, guest_hooks(*this));
    settings_window_hooks_ = settings_window_hooks(*this);
    settings_window_desk_ = std::make_unique<SettingsWindowDesk>(*this, *settings_window_hooks_);
    obs_connection_hooks_ = obs_connection_hooks(*this);
    obs_connection_desk_ = std::make_unique<ObsConnectionDesk>(*this, *show_, *staging_, *audio_desk_, *show_file_desk_,
                                                               *obs_connection_hooks_);
    show_content_desk_ = std::make_unique<ShowContentDesk>(*this, *show_);
    main_windows_hooks_ = main_windows_hooks(*this);
    main_windows_desk_ = std::make_unique<MainWindowsDesk>(*this, *show_, *main_windows_hooks_, *settings_window_desk_,
                                                           *obs_connection_desk_, *show_file_desk_, *tools_desk_,
                                                           *show_structure_desk_, *bulk_media_desk_, *show_content_desk_);
    going_live_desk_ = std::make_unique<GoingLiveDesk>(*this, *show_, *staging_, *deck_desk_, *show_file_desk_,
                                                       *main_windows_desk_, going_live_hooks(*this));
    onboarding_hooks_ = onboarding_hooks(*this);
    onboarding_desk_ = std::make_unique<OnboardingDesk>(*this, *show_, *show_file_desk_, *main_windows_desk_, *staging_, *cues_,
                                                        *library_desk_, *audio_desk_, *onboarding_hooks_);
    title_desk_ = std::make_unique<TitleDesk>(*this, *show_, *staging_, *library_desk_, *bulk_media_desk_, *show_file_desk_,
                                              *settings_window_desk_, title_hooks(*this));
    picture_desk_ = std::make_unique<PictureDesk>(*this, *show_, *staging_, *cues_, *show_file_desk_, *onboarding_desk_,
                                                  *going_live_desk_, *obs_connection_desk_, *title_desk_, *guest_desk_,
                                                  *library_desk_, *audio_desk_, *feeds_desk_, picture_hooks(*this));
    monitor_desk_ = std::make_unique<MonitorDesk>(*this, *show_, *staging_, *cues_, *ptz_desk_, *audio_desk_, *obs_connection_desk_,
                                                  *going_live_desk_, *onboarding_desk_, *show_file_desk_, monitor_hooks(*this));
    rundown_sheet_desk_ = std::make_unique<RundownSheetDesk>(*this, *staging_, *cues_, *services_.staging_obs, *show_file_desk_,
                                                             *obs_connection_desk_, *going_live_desk_, *picture_desk_,
                                                             *monitor_desk_, rundown_sheet_hooks(*this));
    build_hooks_ = build_hooks(*this);
    build_desk_ = std::make_unique<app::BuildDesk>(
        *show_, app::BuildNeighbours{*this, *cues_, *title_desk_, *library_desk_, *guest_desk_, *onboarding_desk_, *show_file_desk_,
                        *main_windows_desk_, *obs_connection_desk_, *feeds_desk_, *ptz_desk_},
        *staging_, *audio_desk_, *build_hooks_);

    // 4. The settings, then the changes every start makes to them (Korvane always runs its own
    // private OBS; a stored room password goes; a room on plain VDO.Ninja moves to Korvane's
    // own guest service; a media folder without a parent folder goes).
    settings_file_ = services_.settings_file ? services_.settings_file : &settings::user_settings_file();
    // The file now, its credentials when the keyring answers: a locked keyring may wait for its
    // password for as long as the operator takes, and the window draws meanwhile.
    settings_ = settings_file_->load_without_credentials();
    // Saved from the frames from now on: a keyring waiting for its password mustn't hold them.
    settings_file_->write_credentials_in_background();
    read_settings_credentials();
    const bool plain_vdo_ninja = vdo_ninja::plain_vdo_ninja_requested();
    auto startup_changes = settings::apply_startup_changes(settings_, *settings_file_, plain_vdo_ninja);
    // Links sent for a room on plain VDO.Ninja no longer reach it: the Guests tab says so.
    if (startup_changes.guest_service_moved) guest_desk_->note_guests_moved();
    // The guest service links are made on, before any link is made.
    vdo_ninja::set_current_service(plain_vdo_ninja ? vdo_ninja::GuestService::VdoNinja
                                                   : vdo_ninja::GuestService::Korvane);
    vdo_ninja::set_own_site(settings_.vdo_ninja_own_site);
    if (auto refused = vdo_ninja::set_guest_service_origin(settings_.guest_service_origin)) set_status(*refused, true);
    show_->set_new_parts_in_portrait(settings_.new_parts_in_portrait);
    audio_desk_->load_camera_mics();

    // 5. The private OBS's housekeeping.
    if (services_.start_process_services) private_obs::start_housekeeping();

    // 10. The connection form. The password is the stored one; Korvane's own OBS hands its
    // login over when its WebSocket settings are read.
    obs_connection_desk_->fill_connection_form(settings_);

    // The companion plugin in OBS's plugins folder.
    std::string plugins = services_.readiness->plugins_folder();
    if (!plugins.empty()) {
        auto installed = services_.readiness->installed_plugin_version();
        obs_connection_desk_->take_companion_plugin(installed.has_value(),
                                                    installed && *installed != services_.readiness->carried_plugin_version());
    }

    // The previous run: its crash, and the report written because of it.
    diagnostics_desk_->check_previous_run(args_, services_.start_process_services);

    // The streams this computer ran before, and the internet checked in the background.
    going_live_desk_->load_stream_health();
    going_live_desk_->start_internet_check(app::reachability_targets(settings_, services_.reachability_targets));

    // The update check at launch, when the settings allow it.
    onboarding_desk_->start_launch_update_check();

    // The sites chosen last carry over until a show file brings its own.
    going_live_desk_->take_show_destinations(settings_.last_destinations);

    // The work an interrupted run left in the recovery snapshot.
    show_file_desk_->load_recovery_snapshot();

    // A tutorial run records into the folder KORVANE_TUTORIAL names.
    onboarding_desk_->set_tutorial(app::make_tutorial_run(std::getenv("KORVANE_TUTORIAL")));
    audio_expanded_ = env_set("KORVANE_AUDIO_EXPANDED");
    audio_desk_->widen_mixer(audio_expanded_);
    if (const char* mock = std::getenv("KORVANE_MOCK_MONITORS")) {
        mock_monitors_ = true;
        mock_monitors_side_by_side_ = std::string_view(mock) != "stacked";
    }

    // OBS discovery: which OBS, its version, and whether it suits this computer.
    obs_connection_desk_->take_located_obs_app(services_.readiness->locate_obs_app(settings_.obs_path));
    obs_connection_desk_->judge_obs_version();

    // 37-38. On a first run, the archive and media folders are made and kept in the settings.
    onboarding_desk_->make_first_run_folders();

    // The show's media folder is listed from the start.
    library_desk_->use_ffmpeg(settings_.ffmpeg_path);
    library_desk_->rescan_media_library();

    // 40. The start-up changes that the log must hear of.
    settings::log_startup_changes(startup_changes);
    settings_notices();
}

void App::save_settings() { settings_file_->save(settings_); }

// The set-up card's three rows and what their buttons do: OBS Studio (and the install of
// Korvane's own OBS where a pinned build exists), the companion plugin and OBS's WebSocket server.
#include "app/onboarding/onboarding_desk.h"
#include "app/desk_context.h"
#include "app/controllers.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/app_state.h"
#include "app/ui/setup_rows.h"
#include "app/desk_hooks/main_windows_port.h"

#include "settings/folder_setting.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/open_link.h"
#include "app/onboarding/setup_row_widget.h"
#include "app/status_line.h"
#include "app/ui/text_fit.h"
#include "diagnostics/log.h"
#include "platform/paths.h"
#include "private_obs/folders.h"
#include "private_obs/obs_log.h"
#include "private_obs/plugin_install.h"

#include <fmt/format.h>
#include <imgui.h>

#include <filesystem>

using namespace std::chrono_literals;

// Creates the state on first use, so the non-const methods can rely on having one. Const readers
// such as setup_rows and needs_private_obs can't create it and test the pointer instead.
app::OnboardingState& app::OnboardingDesk::onboarding_state() {
    if (!onboarding_) onboarding_ = std::make_shared<app::OnboardingState>();
    return *onboarding_;
}

void app::OnboardingDesk::take_private_obs_state(private_obs::InstalledState state) {
    onboarding_state().private_obs_state = std::move(state);
}

// Has to run before the row methods of a drawing pass: each of them appends its row, so without
// this clearing the three rows would pile up pass after pass. Until then the last pass's rows stay
// readable through setup_rows.
void app::OnboardingDesk::begin_setup_card() {
    auto& card = onboarding_state();
    card.rows.clear();
    card.blocks.clear();
}

void app::OnboardingDesk::keep_card_block(CardBlock block) { onboarding_state().blocks.push_back(std::move(block)); }

void app::OnboardingDesk::keep_card_width(float width) { onboarding_state().card_width = width; }

void app::OnboardingDesk::forget_check_facts() { onboarding_state().check_facts = {}; }

void app::OnboardingDesk::take_check_facts(const obs::UiEvent& event) { app::keep_check_facts(onboarding_state(), event); }

// Only stores where the logs lie; no log is opened or read here.
void app::OnboardingDesk::note_obs_crash() { onboarding_state().obs_log_dir = private_obs::logs_dir(); }

// Returns a reference, so the empty case needs a vector that outlives the call, hence the static
// one. The referenced rows change with the next begin_setup_card, so a caller that needs them
// longer must copy them.
const std::vector<app::SetupRow>& app::OnboardingDesk::setup_rows() const {
    static const std::vector<app::SetupRow> none;
    return onboarding_ ? onboarding_->rows : none;
}

// Gathers the facts and leaves the decision to the free function of the same name. It works before
// any state exists: install_running is then false and the state counts as not read. A state read
// as NoBuild sets state_read to true and has_pinned_build to false, which keeps "no build for this
// computer" apart from "not looked yet".
bool app::OnboardingDesk::needs_private_obs() const {
    auto& readiness = hooks_.readiness();
    app::PrivateObsFacts facts{.install_running = onboarding_ && onboarding_->obs_install_job,
                               .searched = readiness.probed,
                               .found = readiness.located_app.has_value()};
    if (onboarding_ && onboarding_->private_obs_state) {
        facts.state_read = true;
        facts.has_pinned_build = !std::holds_alternative<private_obs::NoBuild>(*onboarding_->private_obs_state);
    }
    return app::needs_private_obs(facts);
}

// The settings argument is not used: the folder comes from private_obs, and an empty string stands
// for having none.
std::string app::OnboardingDesk::obs_plugins_folder(const settings::AppSettings&) {
    auto folder = private_obs::plugins_dir();
    return folder ? folder->string() : std::string();
}

void app::OnboardingDesk::obs_status_row() {
    auto& obs_view = hooks_.obs_view();
    auto& readiness = hooks_.readiness();
    auto& card = onboarding_state();
    const bool masking = context_.settings().mask_private_info;
    std::optional<std::string> home;
    if (auto h = paths::home_dir()) home = h->string();
    // Progress is passed on only while a job exists. obs_install_progress keeps its last message
    // after the job is dropped, so without that test the row would go on telling of an install
    // that has ended.
    app::ObsRowFacts facts{.needs_private_obs = needs_private_obs(),
                           .install_progress = card.obs_install_job ? card.obs_install_progress : std::nullopt,
                           .searched = readiness.probed,
                           .found_display_path = std::nullopt,
                           .version = obs_view.obs_version ? std::optional(app::release_version(*obs_view.obs_version))
                                                       : std::nullopt,
                           .verdict = obs_view.obs_compat,
                           .obs_path_setting = context_.settings().obs_path};
    if (readiness.located_app) facts.found_display_path = app::display_path(*readiness.located_app, masking, home);
    app::SetupRow row = app::obs_studio_row(facts);
    // The card keeps a copy for setup_rows, while drawing and click handling go on with the local
    // row.
    card.rows.push_back(row);
    auto clicked = app::setup_row_with_buttons(row);
    if (!clicked) return;
    namespace t = app::setup_texts;
    // Clicks are told apart by the button's label, so the labels must come from the same texts.
    // The release button carries its version in the label: "Get OBS " is 8 characters long, and
    // what follows them picks the release page.
    if (*clicked == t::download_obs) app::open_https_link(t::download_page);
    else if (*clicked == t::locate_obs) card.locate_obs_clicked = true;
    else if (clicked->starts_with("Get OBS ")) app::open_https_link(app::obs_release_page(clicked->substr(8)));
    // The picker opens after the row, outside the card's drawing.
    if (std::exchange(card.locate_obs_clicked, false)) main_windows_.start_place_pick(app::FolderKind::ObsPath);
}

app::PluginRowFacts app::OnboardingDesk::plugin_row_facts() const {
    auto& obs_view = hooks_.obs_view();
    auto& readiness = hooks_.readiness();
    auto& obs_readiness = hooks_.obs_readiness();
    app::PluginRowFacts facts{.plugins_folder = obs_readiness.plugins_folder(),
                              .carried = obs_readiness.carries_plugin(),
                              .present = obs_view.companion_installed,
                              .outdated = obs_view.companion_outdated,
                              .version = readiness.installed_plugin_version,
                              .install_error = std::nullopt,
                              .declined = readiness.plugin_dismissed,
                              .obs_running = readiness.obs_running};
    // An error text can contain a path under the home folder, which often shows the user's name,
    // so it is masked when private details are hidden.
    if (readiness.plugin_install_error)
        facts.install_error = context_.settings().mask_private_info ? app::mask_home_dir(*readiness.plugin_install_error)
                                                          : *readiness.plugin_install_error;
    return facts;
}

void app::OnboardingDesk::companion_plugin_row() {
    app::SetupRow row = app::companion_plugin_row(plugin_row_facts());
    onboarding_state().rows.push_back(row);
    // Holds a label only in the frame of the click, so each action below runs once per click.
    auto clicked = app::setup_row_with_buttons(row);
    if (!clicked) return;
    namespace t = app::setup_texts;
    if (*clicked == t::retry) {
        hooks_.retry_plugin_install();
    } else if (*clicked == t::continue_without) {
        diagnostics::log("First run: Continue without updating the companion plugin");
        hooks_.dismiss_plugin_update();
    } else if (*clicked == t::show_obs) {
        hooks_.note_obs_shown();
        hooks_.private_obs().open_obs_app();
    }
}

namespace {

// What the readiness check found of OBS's WebSocket server, as the row tells it.
app::WebSocketState websocket_state_of(const app::Readiness& r) {
    namespace w = app::websocket_state;
    // Each state but Reason gives its answer at once. Reason leaves the switch, because its answer
    // also depends on whether OBS is running.
    switch (r.websocket) {
    case app::WebsocketState::NotProbed: return w::Checking{};
    // Port 0 stands for a port that isn't remembered.
    case app::WebsocketState::Ready: return w::On{r.remembered_port.value_or(0), r.launch_port};
    case app::WebsocketState::Unreadable:
    case app::WebsocketState::Busy:
        return w::ReadError{r.websocket_reason.empty() ? "its settings file couldn't be read" : r.websocket_reason};
    case app::WebsocketState::NotLocal: return w::NotLocal{};
    case app::WebsocketState::Reason: break;
    }
    // With OBS running the server is told as off; with OBS closed it is told as being turned on.
    if (r.obs_running) return w::Off{};
    return w::TurningOn{};
}

}  // namespace

void app::OnboardingDesk::websocket_server_status() {
    auto& readiness = hooks_.readiness();
    std::optional<std::string> error = readiness.pending_profile_error;
    // Masked on a local copy, so the readiness state keeps the full text.
    if (error && context_.settings().mask_private_info) error = app::mask_home_dir(*error);
    app::SetupRow row = app::websocket_row(websocket_state_of(readiness), error);
    onboarding_state().rows.push_back(row);
    app::setup_row_with_buttons(row);
}

// The outcome goes to the hooks as an optional error: a text when it failed, nullopt when it
// worked, which also replaces an earlier error. A folder setting of blanks alone counts as no
// folder and ends the call before anything is installed.
void app::OnboardingDesk::install_companion_plugin() {
    std::string folder(obs_plugins_folder_trimmed());
    if (folder.empty()) {
        hooks_.take_plugin_install(app::setup_texts::no_plugins_folder);
        return;
    }
    auto installed = hooks_.obs_readiness().install_companion_plugin();
    if (installed) {
        hooks_.take_plugin_install(std::nullopt);
        context_.say(app::setup_texts::plugin_installed);
        diagnostics::log("Companion Plugin installed.");
    } else {
        hooks_.take_plugin_install(installed.error());
        diagnostics::log(fmt::format("Couldn't install the companion plugin: {}", installed.error()));
    }
    // Runs after a failure too, so the row tells what is installed now and not what the attempt
    // was meant to leave.
    refresh_plugin_state();
}

// For "  /a/b" with a line break after it, first is 2 and last is 5, so 4 characters are kept:
// "/a/b". Text of blanks alone returns before the subtraction, which would have no valid positions
// to work with.
std::string app::OnboardingDesk::obs_plugins_folder_trimmed() const {
    std::string folder = hooks_.obs_readiness().plugins_folder();
    auto first = folder.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    auto last = folder.find_last_not_of(" \t\r\n");
    return folder.substr(first, last - first + 1);
}

// Any difference from the carried version counts as out of date, a newer copy included. A missing
// plugin is reported as neither installed nor outdated.
void app::OnboardingDesk::refresh_plugin_state() {
    auto& r = hooks_.obs_readiness();
    const auto version = r.installed_plugin_version();
    hooks_.take_installed_plugin_version(version);
    // Presence is asked for separately, so a copy that is there but gives no version still counts
    // as installed.
    const bool installed = version.has_value() || r.installed_plugin_present();
    // A copy whose version can't be read counts as out of date.
    hooks_.take_companion_plugin(installed, installed && version != r.carried_plugin_version());
}

// The pins are loaded before the card is touched, so an unreadable list reports its error and
// leaves no job behind for poll_obs_install to wait on.
void app::OnboardingDesk::start_obs_install(bool connect_when_installed) {
    diagnostics::log(connect_when_installed ? "First run: Install OBS for Korvane clicked"
                                            : "Settings: Install OBS clicked");
    auto& card = onboarding_state();
    auto pins = private_obs::load_pins();
    if (!pins) {
        hooks_.take_obs_install_error(fmt::format("Korvane's list of OBS builds is unreadable: {}", pins.error()));
        return;
    }
    // The channel is shared: the installer writes through its Sender, and the card reads the other
    // end in poll_obs_install. A job being set is also what marks an install as running.
    card.obs_install_job = std::make_shared<Channel<private_obs::ObsInstallMsg>>();
    private_obs::spawn_obs_install(*pins, Sender<private_obs::ObsInstallMsg>(card.obs_install_job));
    // Overwrites the result of an earlier install, which poll_obs_install would otherwise take for
    // the outcome of this one. It also gives the poll something to show, and a reason to ask for
    // repaints, before the first message arrives.
    card.obs_install_progress = private_obs::install_msg::Progress{0, std::nullopt};
    card.connect_when_installed = connect_when_installed;
    hooks_.obs_install_started(connect_when_installed);
}

// Meant to be called again and again while the card is in use: it never waits, and takes only what
// has arrived since the last call.
void app::OnboardingDesk::poll_obs_install() {
    auto& card = onboarding_state();
    // Without a pinned build for this computer there is nothing Korvane could install.
    if (!card.private_obs_state) {
        // Looked up once and then kept, until a failed install clears it.
        auto pinned = private_obs::pinned_build();
        take_private_obs_state(pinned ? private_obs::installed_state(pinned, private_obs::read_installed())
                                      : private_obs::InstalledState{private_obs::NoBuild{}});
    }
    if (!card.obs_install_job) return;
    // Only the newest message counts. If three arrive between two polls, the first two are
    // overwritten, so the installer's closing message has to be its last.
    for (auto& message : card.obs_install_job->drain()) card.obs_install_progress = std::move(message);
    if (!card.obs_install_progress) return;
    namespace im = private_obs::install_msg;
    if (auto* done = std::get_if<im::Installed>(&*card.obs_install_progress)) {
        // Set from the message itself, so the build needn't be read again. done points into
        // obs_install_progress, which dropping the job leaves alone.
        card.private_obs_state = private_obs::UpToDate{done->build};
        card.obs_install_job.reset();
        // The search starts again for the new OBS, and its WebSocket server is read anew.
        hooks_.obs_installed();
        refresh_plugin_state();
    } else if (auto* failed = std::get_if<im::Failed>(&*card.obs_install_progress)) {
        hooks_.obs_install_failed(failed->text);
        card.obs_install_job.reset();
        // Cleared so that the next poll reads afresh what is installed, as a failed install may
        // have changed it.
        card.private_obs_state.reset();
        card.connect_when_installed = false;
    } else {
        // Asks for another frame, so messages are picked up about five times a second even when
        // the user does nothing.
        hooks_.request_repaint_after(200ms);
    }
}

// The "Connect to OBS" card of the set-up screen, and the "🖥 Show OBS" button.
#include "app/app.h"

#include "app/texts.h"
#include "app/widgets.h"
#include "diagnostics/log.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

// ImVec4 wants channels from 0 to 1, so the 0–255 values are divided by 255.0f: 230 becomes about
// 0.90.
const ImVec4 amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1.0f);
const ImVec4 red(220 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f);

// Dummy counts as an item, so ImGui adds its item spacing too: gap(6) moves the next row by
// somewhat more than 6 points.
void gap(float points) { ImGui::Dummy(ImVec2(0, points)); }

// Null comes back for Reason alone and tells the caller to build the row from websocket_reason.
// NotProbed leaves the switch for the "checking" text. The texts are literals, so the pointer
// stays valid.
const char* websocket_row(const app::Readiness& r) {
    switch (r.websocket) {
    case app::WebsocketState::Ready: return "✓ WebSocket server: ready";
    case app::WebsocketState::Unreadable: return "WebSocket server: settings not found yet";
    case app::WebsocketState::Busy: return "WebSocket server: OBS is running — its settings are in use";
    case app::WebsocketState::NotLocal: return "WebSocket server: OBS runs on another computer";
    case app::WebsocketState::Reason: return nullptr;
    case app::WebsocketState::NotProbed: break;
    }
    return "WebSocket server: checking…";
}

}  // namespace

// Draws an empty backdrop over the whole work area, then the card on top of it. The rows show what
// readiness_ and obs_ hold at this frame; connection_card_actions runs before the card's End, so
// that its items land in the same window.
void App::draw_setup_screen(const app::SetupInputs& in) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    // NoBringToFrontOnFocus keeps a click on the backdrop from lifting it over the card.
    ImGui::Begin("##central_panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::End();

    // The pivot of 0.5, 0.5 puts the card's middle on the point given. In a work area 1280 wide
    // starting at 0 that is x = 640, so the 520-point card begins at 380. It is set every frame
    // because the card's height changes with its rows.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x / 2, viewport->WorkPos.y + viewport->WorkSize.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 leaves that axis to fit the content, while the width stays at 520.
    ImGui::SetNextWindowSize(ImVec2(520, 0));
    ImGui::Begin("Connect to OBS###setup_card", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    app::ui::note_window("setup_card");
    app::ui::text(app::texts::connect_to_obs, std::nullopt, fonts::TextStyle::Heading);
    gap(6);
    app::ui::weak_text(app::texts::card_intro, fonts::TextStyle::Small);
    gap(6);

    // The status rows: OBS Studio, then (unless Korvane installs its own OBS) the companion
    // plugin and the WebSocket server.
    if (readiness_.located_app)
        app::ui::text(fmt::format("✓ OBS Studio {}", obs_.obs_version.value_or("")));
    else if (readiness_.probed)
        app::ui::text("OBS Studio: not found");
    else
        app::ui::text("OBS Studio: checking…");
    if (!in.install_here) {
        // An install outcome outranks what obs_ says about the plugin and stays up for as long as
        // it is set. An installed but outdated plugin falls through to the update row.
        if (readiness_.plugin_install_outcome) app::ui::text(*readiness_.plugin_install_outcome);
        else if (obs_.companion_installed && !obs_.companion_outdated) app::ui::text("✓ Companion Plugin: installed");
        else if (obs_.companion_outdated) app::ui::text("Companion Plugin: needs an update");
        else app::ui::text("Companion Plugin: not installed yet");
        if (const char* row = websocket_row(readiness_)) app::ui::text(row);
        else app::ui::text(fmt::format("WebSocket server: {}", readiness_.websocket_reason));
        if (readiness_.pending_profile_error) app::ui::text(*readiness_.pending_profile_error, red);
    }
    gap(12);
    connection_card_actions(in);
    ImGui::End();
}

// One branch of the chain is drawn per frame. The notice above it and the hint and error below it
// stand apart, so they can accompany it.
void App::connection_card_actions(const app::SetupInputs& in) {
    namespace t = app::texts;
    if (in.waits_for_obs_to_quit) {
        app::ui::text(t::quit_obs_to_finish, amber);
        app::ui::weak_text(t::carries_on_after_quit, fonts::TextStyle::Small);
        gap(12);
    }
    if (services_.obs->is_connected()) {
        app::ui::text(t::connected_finishing);
    } else if (obs_.connecting || obs_.reconnecting()) {
        app::ui::spinner();
        ImGui::SameLine(0, 4);
        // Reconnecting wins over the phase text. The phase is clamped to the table's first five
        // entries: 7 would read entry 4, and -1 entry 0, instead of reaching outside it.
        if (obs_.reconnecting()) app::ui::text(fmt::format(t::reconnecting, obs_.reconnect_attempt));
        else app::ui::text(t::phases[std::clamp(obs_.phase, 0, 4)]);
        // The request goes through private_obs because this branch is reached only without a
        // connection.
        if (obs_.phase == 1 || obs_.phase == 3) {
            ImGui::SameLine(0, 6);
            if (app::ui::button(fmt::format("{}##card", t::show_obs), true, t::show_obs_card_hover))
                services_.private_obs->show_obs_not_connected();
        }
    } else if (!in.install_here) {
        if (app::ui::button(t::connect_to_obs, !in.connect_held, nullptr, ImVec2(170, 30))) connect_obs(true);
        note_anchor("setup_connect");
    } else if (readiness_.obs_install_running) {
        app::ui::spinner();
        ImGui::SameLine(0, 4);
        app::ui::text(t::installing_obs);
    } else {
        if (app::ui::button(t::install_obs, true, t::install_obs_hover)) start_obs_install();
        if (readiness_.obs_install_error) {
            gap(6);
            app::ui::text(t::install_failed, red, fonts::TextStyle::Body, readiness_.obs_install_error->c_str());
        }
    }
    // Left out while a connection is being made, and where the card offers the install itself.
    if (in.install_hint && !in.install_here && !obs_.connecting) {
        gap(6);
        app::ui::text(t::install_obs_first);
    }
    if (obs_.connect_error) {
        gap(10);
        app::ui::text(*obs_.connect_error, red);
    }
}

// The install job belongs to the private OBS installer; until it is wired to the window the
// click says so instead of pretending to install.
void App::start_obs_install() {
    diagnostics::log("First run: Install OBS for Korvane clicked");
    readiness_.obs_install_error = "Installing OBS from the window isn't available in this build yet.";
}

// The press is counted before a route is chosen. A private OBS that is still starting gets the
// request that needs no connection; otherwise OBS is opened as an app, and a private one is first
// asked over the connection to show its window.
void App::show_obs_button() {
    if (app::ui::button(app::texts::show_obs, true, app::texts::show_obs_menu_hover)) {
        ++obs_.show_obs_presses;
        // While OBS starts or waits on a dialog there is no connection to ask the plugin through.
        const bool starting = !services_.obs->is_connected() && obs_.connecting && (obs_.phase == 1 || obs_.phase == 3);
        if (settings_.private_obs && starting) {
            services_.private_obs->show_obs_not_connected();
        } else {
            if (settings_.private_obs) services_.obs->show_obs_window(true);
            services_.private_obs->open_obs_app();
        }
    }
    note_anchor("show_obs");
}

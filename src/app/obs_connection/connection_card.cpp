// The "Connect to OBS" card of the set-up screen, and the "🖥 Show OBS" button.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/desk_hooks/update_checks_state.h"
#include "app/texts.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <functional>

namespace {

const ImVec4 amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1.0f);
const ImVec4 red(220 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f);

constexpr float card_width = 380;

// ImGui adds its own item spacing around the dummy, so the visible distance is larger than the
// points given.
void gap(float points) { ImGui::Dummy(ImVec2(0, points)); }

}  // namespace

// Draws two windows: an empty one filling the work area, then the card. The first isn't brought to
// the front on focus, so a click on it can't cover the card.
void app::ObsConnectionDesk::draw_setup_screen(const app::SetupInputs& in) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::Begin("##central_panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::End();

    // The pivot of one half puts the card's middle, not its corner, on this point: 640, 360 for a
    // 1280 by 720 area at the origin. Set every frame, it keeps the card centred as its height
    // changes with its rows.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x / 2, viewport->WorkPos.y + viewport->WorkSize.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Connect to OBS###setup_card", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    app::ui::note_window("setup_card");
    connect_card_body(in);
    // The width inside the padding: a window 396 wide with 8 on each side gives 380.
    hooks_.keep_card_width(ImGui::GetWindowWidth() - 2 * ImGui::GetStyle().WindowPadding.x);
    ImGui::End();
}

// Heading, 18, OBS Studio, [10, Companion Plugin, 10, WebSocket server,] 20, status block; the
// blocks' own spacing is left out of the gaps, and the width stays 380 whatever the texts.
void app::ObsConnectionDesk::connect_card_body(const app::SetupInputs& in) {
    const auto& card = hooks_.onboarding();
    hooks_.begin_setup_card();
    const float left = ImGui::GetCursorScreenPos().x;
    // The wrap position is measured from the window, unlike the screen position in left, hence the
    // separate cursor call.
    ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + card_width);
    // Places a block at an exact distance below the last one kept, then keeps its own extent for
    // the next. A block ending at 100 with a gap of 18 puts the next at 118. The heading passes no
    // gap, as there is no earlier block to measure from, so it has to be drawn first.
    auto block = [&](const char* name, std::optional<float> gap_before, const std::function<void()>& draw) {
        if (gap_before) ImGui::SetCursorScreenPos(ImVec2(left, card.blocks.back().bottom + *gap_before));
        ImGui::BeginGroup();
        draw();
        ImGui::EndGroup();
        hooks_.keep_card_block(app::CardBlock{name, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().y, ImGui::GetItemRectSize().x});
    };
    block("heading", std::nullopt, [] {
        app::ui::text(app::texts::connect_to_obs, std::nullopt, fonts::TextStyle::Heading);
        // The cursor already stands one item spacing below the heading; taking that off and adding
        // 6 leaves exactly 6 between the two texts.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + 6);
        app::ui::weak_text(app::texts::card_intro, fonts::TextStyle::Small);
    });
    block("OBS Studio", 18, [&] { hooks_.obs_status_row(); });
    if (!hooks_.needs_private_obs()) {
        block("Companion Plugin", 10, [&] { hooks_.companion_plugin_row(); });
        block("WebSocket server", 10, [&] { hooks_.websocket_server_status(); });
    }
    block("status", 20, [&] { connection_card_actions(in); });
    // Holds the card at its width when every text inside is narrower.
    ImGui::SetCursorScreenPos(ImVec2(left, card.blocks.back().bottom));
    ImGui::Dummy(ImVec2(card_width, 0));
    ImGui::PopTextWrapPos();
}

// The first chain shows one state by priority: connected, attempt under way, connect button,
// install running, install button. The quit notice, install hint, error and update offer stand
// outside it and can appear alongside.
void app::ObsConnectionDesk::connection_card_actions(const app::SetupInputs& in) {
    namespace t = app::texts;
    if (in.waits_for_obs_to_quit) {
        app::ui::text(t::quit_obs_to_finish, amber);
        app::ui::weak_text(t::carries_on_after_quit, fonts::TextStyle::Small);
        gap(12);
    }
    if (ctx_.obs_control().is_connected()) {
        app::ui::text(t::connected_finishing);
    } else if (obs_.connecting || obs_.reconnecting()) {
        app::ui::spinner();
        ImGui::SameLine(0, 4);
        // Reconnecting wins over the phase text, and the clamp keeps the index inside the table: a
        // phase of 7 would read entry 4.
        if (obs_.reconnecting()) app::ui::text(fmt::format(t::reconnecting, obs_.reconnect_attempt));
        else app::ui::text(t::phases[std::clamp(obs_.phase, 0, 4)]);
        if (obs_.phase == 1 || obs_.phase == 3) {
            ImGui::SameLine(0, 6);
            // The part after ## isn't displayed but gives this button an ImGui identity apart from
            // one with the same label.
            if (app::ui::button(fmt::format("{}##card", t::show_obs), true, t::show_obs_card_hover))
                hooks_.private_obs()->show_obs_not_connected();
        }
    } else if (!in.install_here) {
        if (app::ui::button(t::connect_to_obs, !in.connect_held, nullptr, ImVec2(170, 30))) connect_obs(true);
        hooks_.note_anchor("setup_connect");
    } else if (hooks_.onboarding().obs_install_job) {
        app::ui::spinner();
        ImGui::SameLine(0, 4);
        app::ui::text(t::installing_obs);
    } else {
        if (app::ui::button(t::install_obs, true, t::install_obs_hover)) hooks_.start_obs_install();
        if (readiness_.obs_install_error) {
            gap(6);
            app::ui::text(t::install_failed, red, fonts::TextStyle::Body, readiness_.obs_install_error->c_str());
        }
    }
    if (in.install_hint && !in.install_here && !obs_.connecting) {
        gap(6);
        app::ui::text(t::install_obs_first);
    }
    // Stays up until connect_obs clears it at the start of the next attempt or a connection is
    // made.
    if (obs_.connect_error) {
        gap(10);
        app::ui::text(*obs_.connect_error, red);
    }
    // A newer release heard of at launch is offered here too, before anything is connected.
    if (hooks_.update_checks().offer) {
        gap(8);
        if (hooks_.update_banner()) hooks_.open_update_offer();
    }
}

// Every press is counted first, whichever way is taken; count_obs_shown is reached only on the
// second.
void app::ObsConnectionDesk::show_obs_button() {
    if (app::ui::button(app::texts::show_obs, true, app::texts::show_obs_menu_hover)) {
        ++obs_.show_obs_presses;
        // While OBS starts or waits on a dialog there is no connection to ask the plugin through.
        const bool starting = !ctx_.obs_control().is_connected() && obs_.connecting && (obs_.phase == 1 || obs_.phase == 3);
        if (ctx_.settings().private_obs && starting) {
            hooks_.private_obs()->show_obs_not_connected();
        } else {
            // Only the private OBS is asked over the connection to show its window; open_obs_app
            // follows for either kind.
            if (ctx_.settings().private_obs) ctx_.obs_control().show_obs_window(true);
            hooks_.private_obs()->open_obs_app();
            hooks_.count_obs_shown();
        }
    }
    hooks_.note_anchor("show_obs");
}

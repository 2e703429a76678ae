// A connect attempt with the connection form's texts: the port checked, the attempt's progress
// reset, and the show's OBS inputs handed over for the clean-up of an earlier session's shots.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_hooks/going_live.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/show_file_port.h"
#include "settings/app_settings.h"

#include <string_view>

namespace {

// A port as the connection form holds it: an optional "+", then decimal digits up to 65535.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

namespace app {

void ObsConnectionDesk::fill_connection_form(const settings::AppSettings& settings) {
    obs_.obs_path_text = settings.obs_path.value_or("");
    obs_.ffmpeg_path_text = settings.ffmpeg_path.value_or("");
    obs_.obs_host_text = settings.obs_host_or_default();
    obs_.obs_port_text = std::to_string(settings.obs_port_or_default());
    obs_.obs_password_text = settings.obs_password.value_or("");
}

std::vector<std::string> ObsConnectionDesk::show_input_names() const {
    std::vector<std::string> names;
    for (const auto& layer : show_.layers)
        for (const auto& shot : layer.shots) {
            if (!shot.input_name.empty()) names.push_back(shot.input_name);
            if (!shot.background_input_name.empty()) names.push_back(shot.background_input_name);
        }
    for (auto& name : show_files_.shot_inputs_to_restore()) names.push_back(std::move(name));
    return names;
}

void ObsConnectionDesk::connect_obs(bool operator_asked) {
    readiness_.finish_after_quit = false;
    auto port = parse_port(obs_.obs_port_text);
    if (!port) {
        ctx_.say("Port must be a number.");
        return;
    }
    obs_.connecting = true;
    obs_.connect_error.reset();
    obs_.phase = 4;
    obs_.was_active_at_connect = hooks_.window_focused();
    // What the last OBS told Quick Status goes now: this one reports before it is handed over.
    hooks_.forget_check_facts();
    // Korvane's own OBS runs on this computer.
    auto names = show_input_names();
    obs_.show_inputs_now->set(names);
    ConnectForm form{std::string(obs_connect_host), std::to_string(*port), obs_.obs_password_text,
                     ctx_.settings().obs_path, std::move(names), operator_asked, obs_.show_inputs_now};
    ctx_.obs_control().connect(form);
}

}  // namespace app

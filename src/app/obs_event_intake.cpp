// The OBS layer's messages beyond the connection's own (frame.cpp applies those): each goes to
// the part of the window that keeps what it carries. A message whose part is not here yet is
// only noted in the log when it reports a failure.
#include "app/app.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

void App::apply_obs_event(obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    if (take_staging_event(event)) return;
    if (auto e = std::get_if<ui_event::ObsLogin>(&event))
        remember_obs_login(e->port, e->password);
    else if (auto e = std::get_if<ui_event::PluginRequestFailed>(&event))
        diagnostics::log(fmt::format("companion plugin: {} failed: {}", e->request, e->error));
}

// The login of Korvane's own OBS goes into the connection form only: its WebSocket settings
// are the place it is kept, never the settings file.
void App::remember_obs_login(std::uint16_t port, const std::string& password) {
    obs_.obs_port_text = std::to_string(port);
    obs_.obs_password_text = password;
}

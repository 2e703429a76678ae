// The OBS layer's messages beyond the connection's own (frame.cpp applies those): each goes to
// the part of the window that keeps what it carries. Until that part is here, a message is
// only noted in the log when it reports a failure.
#include "app/app.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

void App::apply_obs_event(obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    if (auto e = std::get_if<ui_event::PluginRequestFailed>(&event))
        diagnostics::log(fmt::format("companion plugin: {} failed: {}", e->request, e->error));
}

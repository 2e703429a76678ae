#pragma once
// OBS reporting its scene transitions to the staging desk, as the OBS layer's event carries them.
#include "app/staging/staging_desk.h"
#include "obs/ui_event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

inline void report_transitions(app::StagingDesk& desk, std::vector<obs::ui_event::Transition> list,
                               std::string current, std::optional<std::uint64_t> duration_ms = std::nullopt) {
    obs::UiEvent reported{obs::ui_event::Transitions{std::move(current), duration_ms, std::move(list)}};
    bool push = false;
    desk.handle_event(reported, push);
}

}  // namespace test_support

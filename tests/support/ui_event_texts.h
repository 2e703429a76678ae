#pragma once
// What OBS work reported, as tests compare it: the texts of the UiEvent::Error values waiting
// on a channel (the channel is drained).
#include "obs/ui_event.h"

#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> drain_error_texts(obs::UiEventChannel& channel) {
    std::vector<std::string> out;
    for (auto& e : channel.drain())
        if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back(error->text);
    return out;
}

}  // namespace test_support

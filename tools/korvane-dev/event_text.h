#pragma once
// One line of text for a UiEvent, as the korvane-dev commands print what the OBS layer reports:
// the variant's name, then what it carries where that helps someone watching by hand. Secrets
// (the stream key, OBS's password) are only said to be set.
#include "obs/ui_event.h"

#include <string>

std::string describe_event(const obs::UiEvent& event);

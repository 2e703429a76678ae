#pragma once
// A drafted screen capture learns the window the operator picks in OBS's own properties dialog.
// obs-websocket before 5.4 (Debian's OBS 29) sends no InputSettingsChanged, so the input's
// settings are read again every second instead, and the first window that differs from the one
// it started with is reported as that event would have been.
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace obs {

// Whether an obs-websocket of that version ("5.1.0") sends InputSettingsChanged.
bool sends_input_settings_changed(std::string_view websocket_version);

struct CaptureTargetPollTiming {
    std::chrono::milliseconds every{1000};
    std::chrono::milliseconds at_most{120'000};
};

// The window the input's settings name now, if any (none too when they can't be read).
boost::asio::awaitable<std::optional<nlohmann::json>> capture_target_of(obsws::Client& client, std::string input);

// Reports the first window other than `start` as InputSettingsChanged. Ends then, when the input
// is gone (its settings can't be read) or when the time is up.
boost::asio::awaitable<void> poll_capture_target(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                                 std::string input, std::optional<nlohmann::json> start,
                                                 CaptureTargetPollTiming timing = {});

}  // namespace obs

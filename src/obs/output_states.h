#pragma once
// Whether OBS streams and records, as the window must know it before it lets OBS quit: read
// after each connection, then followed through OBS's StreamStateChanged and RecordStateChanged.
#include "base/result.h"
#include "obs/one_off_request.h"
#include "obs/ui_event.h"
#include "private_obs/process.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// The replies of GetStreamStatus and GetRecordStatus; none without "outputActive".
std::optional<ui_event::StreamStatus> stream_status_of(const nlohmann::json& reply);
std::optional<ui_event::RecordStatus> record_status_of(const nlohmann::json& reply);

// The events' data. An output counts from "starting" until "stopped": while it starts, stops,
// reconnects or pauses, quitting OBS would still cut it.
ui_event::StreamStatus stream_state_of_event(const nlohmann::json& data);
ui_event::RecordStatus record_state_of_event(const nlohmann::json& data);

// The live outputs of a GetOutputList reply, by name. Korvane's video feeds and NDI outputs run
// whenever OBS does: they don't count. A reply without its list can't tell.
korvane::Result<std::vector<std::string>> live_outputs_of(const nlohmann::json& reply);

// Asks Korvane's OBS over a connection of its own which outputs are live.
private_obs::LiveOutputsQuestion one_off_live_outputs_question(OneOffLimits limits = {});

// Asks OBS for both and reports what it answered; a failed request reports nothing.
boost::asio::awaitable<void> report_output_states(obsws::Client& client, const UiEventSender& events);

}  // namespace obs

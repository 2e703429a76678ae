#pragma once
// Reading a source's filters back for the user interface after an edit of its filter stack:
// exactly one message, the list (InputFilters) or the failure (FilterEditorNote), carrying the
// caller's tag so the panel can drop answers to edits it has moved past.
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace obs {

// The entries of a "GetSourceFilterList" answer in OBS's order (malformed entries skipped).
std::vector<ui_event::FilterInfo> filter_entries(const nlohmann::json& reply);

// Sends InputFilters, or FilterEditorNote "Refresh filters failed on '{}': {}".
boost::asio::awaitable<void> refresh_filter_list(obsws::Client& client, UiEventSender events, std::string source,
                                                 std::uint64_t tag);

}  // namespace obs

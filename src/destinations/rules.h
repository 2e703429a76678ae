#pragma once
// What a stream to a destination uses: the ingest address, the key text sent live and in a
// test, the name it is shown under, the page to open and the portrait stream's delay.
#include "show_records/destination.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace destinations {

// The trimmed server; an RTMP(S) address on Kick's ingest domain without a path gets "/app".
std::string ingest_server(const show::Destination& d);
// The key with the trimmed `stream_extra` appended once.
std::string key_with_extra(const show::Destination& d, std::string_view key);
// The name, marked "(private test)" or "(key + extra)" when `stream_extra` says so.
std::string stream_label(const show::Destination& d);
// The key a destination test sends: "?bandwidthtest=true" appended in BandwidthTest mode.
std::string test_key(const show::Destination& d, std::string_view key);
// `page_url` when it isn't blank, else the platform's dashboard; none for a Custom site.
std::optional<std::string> page_to_open(const show::Destination& d);
// `portrait_delay_s`, else 5 for YouTube and 0 for the others.
std::uint32_t portrait_delay_s(const show::Destination& d);
show::TestMode effective_test_mode(const show::Destination& d);

// Set up: a server, at least one shape, and a key for every shape it takes (`has_key` is asked
// with the key name).
bool is_set_up(const show::Destination& d, const std::function<bool(const std::string&)>& has_key);

// What the key field says of a typed key too short to be told from ordinary words (it is then
// masked in messages only where it stands alone); none for a blank or long enough key.
std::optional<std::string> short_key_warning(std::string_view typed);

}  // namespace destinations

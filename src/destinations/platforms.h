#pragma once
// What each streaming platform brings by default: its name, ingest server, dashboard page,
// test behaviour and the wait before its portrait stream starts.
#include "show_records/destination.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace destinations {

struct PlatformDefaults {
    std::string_view display_name;
    std::string_view server;                  // empty for Custom
    std::optional<std::string_view> page;     // none for Custom
    show::TestMode test_mode;
    std::uint32_t portrait_delay_s;
};

const PlatformDefaults& platform_defaults(show::StreamPlatform platform);

// The domain of Kick's default ingest host: ingest addresses on it need the "/app" application.
inline constexpr std::string_view kick_ingest_domain = "live-video.net";

// A new record for the platform: a fresh id, the platform's name and server, the landscape
// stream on.
show::Destination new_destination(show::StreamPlatform platform);

// The shapes as the operator reads them: "▭ Landscape", "▯ Portrait".
std::string_view shape_label(show::StreamShape shape);

}  // namespace destinations

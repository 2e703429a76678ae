/*
 * Looks a platform's defaults up in one constant table and copies them into new destination
 * records. The table is built on the first call and lives until the program ends, so the returned
 * reference stays valid.
 */
#include "destinations/platforms.h"

#include <array>

namespace destinations {

const PlatformDefaults& platform_defaults(show::StreamPlatform platform) {
    using show::TestMode;
    // Rows are found by the enum's numeric value, so they must stand in the order of
    // show::StreamPlatform; a new platform needs a row and a larger array size.
    static const std::array<PlatformDefaults, 5> table{{
        {"YouTube", "rtmp://a.rtmp.youtube.com/live2", "https://studio.youtube.com", TestMode::Preview, 5},
        {"Twitch", "rtmp://live.twitch.tv/app", "https://dashboard.twitch.tv/stream-manager", TestMode::BandwidthTest, 0},
        {"Facebook", "rtmps://live-api-s.facebook.com:443/rtmp/", "https://www.facebook.com/live/producer",
         TestMode::Preview, 0},
        {"Kick", "rtmps://fa723fc1b171.global-contribute.live-video.net/app", "https://kick.com/dashboard/stream",
         TestMode::ForReal, 0},
        {"Custom RTMP", "", std::nullopt, TestMode::ForReal, 0},
    }};
    return table[static_cast<std::size_t>(platform)];
}

show::Destination new_destination(show::StreamPlatform platform) {
    const auto& defaults = platform_defaults(platform);
    show::Destination d;
    d.id = korvane::Uuid::new_v4();
    d.name = std::string(defaults.display_name);
    d.platform = platform;
    // Empty for Custom RTMP, so is_set_up refuses such a record until a server is entered.
    d.server = std::string(defaults.server);
    d.landscape = true;
    d.portrait = false;
    return d;
}

std::string_view shape_label(show::StreamShape shape) {
    return shape == show::StreamShape::Landscape ? "▭ Landscape" : "▯ Portrait";
}

}  // namespace destinations

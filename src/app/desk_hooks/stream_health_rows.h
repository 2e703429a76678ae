#pragma once
// Preflight's "Stream Health" figures, worked out without drawing: what the show's streams need
// against the measured upload, and one row per site and shape selected for the show with how its
// stream stands.
#include "app/desk_hooks/destination_views.h"
#include "app/desk_hooks/going_live.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

struct UploadVerdict {
    double ratio = 0;
    std::string_view words;
    std::uint32_t colour = 0;
};
// `needed_kbps` / 1000 against the measured Mbps (at least 0.001): up to 0.65 room to spare,
// up to 0.9 close to the limit, else won't stream steadily.
UploadVerdict upload_verdict(std::uint32_t needed_kbps, double measured_mbps);

struct StreamNeeds {
    std::uint32_t kbps = 0;
    bool bitrate_unknown = false;
    std::string needed_for;
};
// L landscape and P portrait sites (none selected: one landscape, OBS's own stream); the
// landscape stream's video and audio kb/s (video 0: not known, 6160 counted).
StreamNeeds stream_needs(const std::vector<show::Destination>& selected, std::uint32_t video_kbps,
                         std::uint32_t audio_kbps, std::uint32_t portrait_kbps);
// "≈{:.1} Mbps{} for {}".
std::string needs_text(const StreamNeeds& needs);

// How the streams stand, as the rows read them.
struct StreamHealthFacts {
    std::vector<show::Destination> selected;  // in selection order
    KeyCache cache;
    std::set<korvane::Uuid> ready;
    bool streaming = false;
    // OBS's own stream.
    bool reconnecting = false;
    std::uint64_t bytes = 0;
    std::uint64_t duration_secs = 0;
    std::uint64_t skipped_frames = 0;
    std::uint64_t total_frames = 0;
    double congestion = 0;
    // The portrait stream and the site outputs.
    bool portrait_streaming = false;
    PortraitOutput portrait;
    std::vector<SiteOutput> site_outputs;
    Clock::time_point now{};
    std::uint32_t video_kbps = 0;
    std::uint32_t portrait_kbps = 0;
};

struct StreamHealthRow {
    std::string site;
    std::optional<korvane::Uuid> destination;  // none for OBS's own stream
    void* icon = nullptr;                       // the site's icon, once loaded (a texture)
    std::uint32_t dot_colour = destination_colours::quiet;
    bool portrait = false;
    bool tested = false;
    DestinationStatus status;
    std::optional<std::string> status_extra;
    std::string bitrate;
    std::string dropped;
};
std::vector<StreamHealthRow> stream_health_rows(const StreamHealthFacts& facts);

}  // namespace app

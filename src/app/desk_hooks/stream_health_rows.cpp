/*
 * Works out what the health list shows for each outgoing stream, and how much upload the chosen
 * destinations need. stream_health_rows walks the selected destinations and, while streaming,
 * hands each row to the function for the output that carries it: OBS's own stream, the portrait
 * output or a separate site output. stream_needs counts landscape and portrait streams apart in
 * the same way; needs_text puts its result into words, and upload_verdict weighs a need against a
 * measured speed. All of it is computed from the arguments, with no state kept between calls.
 */
#include "app/desk_hooks/stream_health_rows.h"

#include "base/text_lines.h"
#include "destinations/rules.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

using Kind = DestinationStatusKind;

// An average since the start, not the current rate: 7,500,000 bytes over 10 s give ≈6000 kbps.
// Counting at least one second avoids dividing by zero when a stream has only just begun or has no
// start time.
std::string rate_text(std::uint64_t bytes, double secs) {
    return fmt::format("≈{:.0f} kbps", static_cast<double>(bytes) * 8 / std::max(secs, 1.0) / 1000);
}

double seconds_after(const std::optional<Clock::time_point>& since, Clock::time_point now) {
    if (!since) return 0;
    return std::chrono::duration<double>(now - *since).count();
}

// OBS's own stream, while it runs.
void obs_stream_row(const StreamHealthFacts& facts, StreamHealthRow& row) {
    row.status = {facts.reconnecting ? Kind::Reconnecting : Kind::Connected, {}};
    row.bitrate = rate_text(facts.bytes, static_cast<double>(facts.duration_secs));
    row.dropped = fmt::format("{} / {}", facts.skipped_frames, facts.total_frames);
    row.status_extra = fmt::format("Congestion {:.0f}%.", facts.congestion * 100);
}

// The configured bitrate stands until the output is active, when the measured one replaces it. A
// missing message and an empty one both read as Connecting; only a message with text makes an
// inactive output NotSending.
void portrait_row(const StreamHealthFacts& facts, StreamHealthRow& row, const std::string& set_bitrate) {
    const auto& out = facts.portrait;
    row.bitrate = set_bitrate;
    if (!facts.portrait_streaming) row.status = {Kind::Waiting, {}};
    else if (!out.message) row.status = {Kind::Connecting, {}};
    else if (out.active) {
        row.status = {Kind::Connected, {}};
        row.bitrate = rate_text(out.bytes, seconds_after(out.started, facts.now));
        row.dropped = fmt::format("{} / {}", out.dropped_frames, out.total_frames);
    } else if (!out.message->empty()) {
        row.status = {Kind::NotSending, *out.message};
        row.bitrate.clear();
    } else {
        row.status = {Kind::Connecting, {}};
    }
}

void site_output_row(const StreamHealthFacts& facts, const std::string& id, StreamHealthRow& row,
                     const std::string& set_bitrate) {
    row.bitrate = set_bitrate;
    auto found = std::find_if(facts.site_outputs.begin(), facts.site_outputs.end(),
                              [&](const SiteOutput& o) { return o.id == id; });
    if (found == facts.site_outputs.end()) {
        row.status = {Kind::Waiting, {}};
        return;
    }
    const auto& out = *found;
    const auto& status = out.status;
    auto running_figures = [&] {
        row.bitrate = rate_text(status->bytes, seconds_after(out.started_at, facts.now));
        row.dropped = fmt::format("{} / {}", status->dropped_frames, status->total_frames);
    };
    // The order matters: an error hides everything else, and a running output counts as connected
    // only once bytes have gone out. Running with 0 bytes falls through to the failure test, then
    // to Connecting or Waiting, depending on whether there is a start time.
    if (out.error) row.status = {Kind::NotSending, *out.error};
    else if (status && status->running && status->reconnecting) {
        row.status = {Kind::Reconnecting, {}};
        running_figures();
    } else if (status && status->running && status->bytes > 0) {
        row.status = {Kind::Connected, {}};
        running_figures();
    } else if (status && status->failed) {
        row.status = {Kind::NotSending, status->failed->empty() ? "the site couldn't be reached" : *status->failed};
    } else {
        row.status = {out.started_at ? Kind::Connecting : Kind::Waiting, {}};
    }
}

}  // namespace

UploadVerdict upload_verdict(std::uint32_t needed_kbps, double measured_mbps) {
    // 6160 kbps against 10 Mbps is 0.616, room to spare; against 8 Mbps it is 0.77, close to the
    // limit. The floor of 0.001 keeps a measured 0 from dividing by zero.
    const double ratio = needed_kbps / 1000.0 / std::max(measured_mbps, 0.001);
    if (ratio <= 0.65) return {ratio, "room to spare", 0x5ac85a};
    if (ratio <= 0.9) return {ratio, "close to the limit", 0xe6a028};
    return {ratio, "won't stream steadily", 0xdc5050};
}

StreamNeeds stream_needs(const std::vector<show::Destination>& selected, std::uint32_t video_kbps,
                         std::uint32_t audio_kbps, std::uint32_t portrait_kbps) {
    std::uint32_t landscape = 0, portrait = 0;
    for (const auto& d : selected) {
        landscape += d.landscape ? 1 : 0;
        portrait += d.portrait ? 1 : 0;
    }
    // With no destination chosen OBS still has its own stream, so one landscape stream is counted.
    if (selected.empty()) landscape = 1;
    StreamNeeds needs;
    needs.bitrate_unknown = video_kbps == 0;
    const std::uint32_t wide = needs.bitrate_unknown ? 6160 : video_kbps + audio_kbps;
    // Two landscape streams and one portrait, at 6000 + 160 kbps wide and 6000 kbps portrait, need
    // 2 × 6160 + 6160 = 18480 kbps, which needs_text shows as ≈18.5 Mbps for 3 streams.
    needs.kbps = landscape * wide + portrait * (portrait_kbps + 160);
    const auto streams = landscape + portrait;
    needs.needed_for = selected.empty() ? std::string("OBS's own stream")
                       : streams == 1   ? std::string("1 stream")
                                        : fmt::format("{} streams", streams);
    return needs;
}

std::string needs_text(const StreamNeeds& needs) {
    return fmt::format("≈{:.1f} Mbps{} for {}", needs.kbps / 1000.0,
                       needs.bitrate_unknown ? " (OBS's bitrate not read yet)" : "", needs.needed_for);
}

std::vector<StreamHealthRow> stream_health_rows(const StreamHealthFacts& facts) {
    std::vector<StreamHealthRow> rows;
    const std::string landscape_bitrate = facts.video_kbps ? fmt::format("{} kbps", facts.video_kbps) : std::string();
    const std::string portrait_bitrate = fmt::format("{} kbps", facts.portrait_kbps);
    if (facts.selected.empty()) {
        StreamHealthRow row;
        row.site = "OBS's own stream";
        if (facts.streaming) obs_stream_row(facts, row);
        else {
            row.status = {Kind::Ready, {}};
            row.bitrate = landscape_bitrate;
        }
        rows.push_back(std::move(row));
        return rows;
    }
    // The order of the selection decides who carries what. With A and B both in landscape and
    // portrait, A's rows show OBS's own stream and the portrait output, and B's two rows show site
    // outputs.
    bool first_landscape = true, first_portrait = true;
    for (const auto& d : facts.selected) {
        for (bool portrait : {false, true}) {
            if (!(portrait ? d.portrait : d.landscape)) continue;
            StreamHealthRow row;
            row.site = destinations::stream_label(d);
            row.destination = d.id;
            row.dot_colour = platform_colour(d.platform);
            row.portrait = portrait;
            row.tested = facts.ready.contains(d.id);
            const std::string& set_bitrate = portrait ? portrait_bitrate : landscape_bitrate;
            // A reference, so clearing it at the end of the pass changes the flag of this
            // orientation alone.
            bool& first = portrait ? first_portrait : first_landscape;
            if (!facts.streaming) {
                row.bitrate = set_bitrate;
                // The server is tested before the key, so a row lacking both reads NoServer. The
                // key is looked up per orientation, so one destination can be Ready in landscape
                // and NoKey in portrait.
                if (text_lines::trim(d.server).empty()) row.status = {Kind::NoServer, {}};
                else if (!facts.cache.contains(destinations::key_name(d.id, portrait))) row.status = {Kind::NoKey, {}};
                else row.status = {Kind::Ready, {}};
            } else if (first && !portrait) {
                obs_stream_row(facts, row);
            } else if (first) {
                portrait_row(facts, row, set_bitrate);
            } else {
                // This id has to match the one in facts.site_outputs exactly; without a match the
                // row stays at Waiting.
                site_output_row(facts, fmt::format("site-{}-{}", d.id.to_string(), portrait ? "tall" : "wide"), row,
                                set_bitrate);
            }
            first = false;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace app

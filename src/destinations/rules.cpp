/*
 * Turns a stored destination into the values a stream is started with: address, key text, label,
 * page and delay. For the test mode and the page, the record's own setting wins and the platform
 * table fills in when it is unset. The functions leave the record unchanged and keep no state
 * between calls, so their order doesn't matter.
 */
#include "destinations/rules.h"

#include "base/text_lines.h"
#include "destinations/platforms.h"
#include "diagnostics/stream_key_scrub.h"

#include <fmt/format.h>

namespace destinations {

namespace {

constexpr std::string_view bandwidth_test_suffix = "?bandwidthtest=true";

bool ends_with_kick_domain(std::string_view host) {
    // The added dot ties the match to a whole label: "a.live-video.net" passes,
    // "notlive-video.net" doesn't.
    std::string tail = "." + std::string(kick_ingest_domain);
    return host.ends_with(tail);
}

}  // namespace

bool is_set_up(const show::Destination& d, const std::function<bool(const std::string&)>& has_key) {
    if (text_lines::trim(d.server).empty() || (!d.landscape && !d.portrait)) return false;
    // has_key is asked about a shape only when that shape is on, and a missing landscape key ends
    // the check before the portrait one is looked up.
    if (d.landscape && !has_key(key_name(d.id, false))) return false;
    if (d.portrait && !has_key(key_name(d.id, true))) return false;
    return true;
}

std::string ingest_server(const show::Destination& d) {
    std::string_view server = text_lines::trim(d.server);
    std::string_view rest;
    if (server.starts_with("rtmps://")) rest = server.substr(8);
    else if (server.starts_with("rtmp://")) rest = server.substr(7);
    else return std::string(server);
    auto slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    host = host.substr(0, host.find(':'));
    if (!ends_with_kick_domain(host) || path.find_first_not_of('/') != std::string_view::npos)
        return std::string(server);
    while (server.ends_with('/')) server.remove_suffix(1);
    return std::string(server) + "/app";
}

std::string key_with_extra(const show::Destination& d, std::string_view key) {
    if (!d.stream_extra) return std::string(key);
    std::string_view extra = text_lines::trim(*d.stream_extra);
    // A key that already ends with the extra isn't given it twice.
    if (extra.empty() || key.ends_with(extra)) return std::string(key);
    return std::string(key) + std::string(extra);
}

std::string stream_label(const show::Destination& d) {
    std::string_view extra = d.stream_extra ? text_lines::trim(*d.stream_extra) : std::string_view{};
    if (extra == bandwidth_test_suffix) return d.name + " (private test)";
    if (!extra.empty()) return d.name + " (key + extra)";
    return d.name;
}

show::TestMode effective_test_mode(const show::Destination& d) {
    return d.test_mode.value_or(platform_defaults(d.platform).test_mode);
}

std::string test_key(const show::Destination& d, std::string_view key) {
    if (effective_test_mode(d) == show::TestMode::BandwidthTest && !key.ends_with(bandwidth_test_suffix))
        return std::string(key) + std::string(bandwidth_test_suffix);
    return std::string(key);
}

std::optional<std::string> page_to_open(const show::Destination& d) {
    // Trimming serves the blank test; the address goes back as stored.
    if (d.page_url && !text_lines::trim(*d.page_url).empty()) return *d.page_url;
    auto page = platform_defaults(d.platform).page;
    if (!page) return std::nullopt;
    return std::string(*page);
}

std::uint32_t portrait_delay_s(const show::Destination& d) {
    // The 5 is written here as well as in the YouTube row of the platform table, so the two must
    // change together.
    return d.portrait_delay_s.value_or(d.platform == show::StreamPlatform::YouTube ? 5u : 0u);
}

std::optional<std::string> short_key_warning(std::string_view typed) {
    const auto key = text_lines::trim(typed);
    // A blank field gives no warning, so the message counts at least one character; the count is
    // in bytes after trimming.
    if (key.empty() || key.size() >= diagnostics::key_masked_inside_words) return std::nullopt;
    return fmt::format("A short key ({} character{}): the keys streaming sites hand out are far longer, so check it "
                       "was pasted whole. Korvane hides a key this short in its messages only where it stands on its own.",
                       key.size(), key.size() == 1 ? "" : "s");
}

}  // namespace destinations

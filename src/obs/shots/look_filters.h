#pragma once
// The named filters that make part of a shot's look: "Opacity", "Mask", "Mask line 1" and
// "Mask line 2", a lower third band's "Rounded Corners", and the NDI send filters. Each sync reads
// the source's filter list first (or is given the list a batch read), then adds, updates or removes
// its filter to match the shot. Each looks only at its own filters, which the others leave alone,
// so one list read before them serves them all.
#include "obs/shots/obs_shot.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obs {

using Outcome = obsws::Reply<void>;

nlohmann::json mask_filter_settings(std::string_view effect, const std::string& path);

// The "CreateSourceFilter" data of a filter.
nlohmann::json create_filter_request(const std::string& source, const std::string& filter, const std::string& kind,
                                     const nlohmann::json& settings);
// The "Opacity" filter's settings for an opacity; none when the shot is opaque (no filter).
std::optional<nlohmann::json> opacity_filter_settings(float opacity);

// Updates the filter (overlay) when known to exist, else creates it (601: updates it instead).
boost::asio::awaitable<Outcome> upsert_filter(nlohmann::json settings, std::string source, std::string filter,
                                              std::string kind, obsws::Client& client, bool exists);
// Removes the filter; one already gone (600) is done.
boost::asio::awaitable<Outcome> remove_filter(obsws::Client& client, std::string source, std::string filter);
// Creates the filter with its kind's defaults; one already there (601) is done.
boost::asio::awaitable<Outcome> create_filter(obsws::Client& client, std::string source, std::string filter,
                                              std::string kind);

// The source's filter list as read before (`listed`), else read now.
using FilterList = obsws::Reply<nlohmann::json>;
using FilterLists = std::map<std::string, FilterList>;

boost::asio::awaitable<Outcome> sync_opacity_filter(obsws::Client& client, std::string source, float opacity,
                                                    const FilterList* listed = nullptr);
boost::asio::awaitable<Outcome> sync_mask_filter(obsws::Client& client, std::string source,
                                                 std::optional<std::string> picture, const FilterList* listed = nullptr);
boost::asio::awaitable<Outcome> sync_mask_line_filters(obsws::Client& client, std::string source,
                                                       std::optional<std::pair<std::string, std::string>> pictures,
                                                       const FilterList* listed = nullptr);
// The rounded-corner mask of a band box (canvas pixels) with a corner radius as a share of its width.
boost::asio::awaitable<Outcome> sync_rounded_corners(obsws::Client& client, std::string source, float width,
                                                     float height, float radius);
// The height of the 1024-wide rounded-corner mask for a box, at least 1.
std::uint32_t rounded_corner_mask_height(float width, float height);
// "Send to NDI" ("Send to NDI (Audio)" for sound shots) on the shot's input while it is sent.
boost::asio::awaitable<Outcome> sync_ndi_send_filters(obsws::Client& client, const ObsShot& shot,
                                                      const FilterList* listed = nullptr);

// The filter names of a source, in OBS's order, or the list request's error.
boost::asio::awaitable<FilterList> filter_list(obsws::Client& client, const std::string& source);
// The filter lists of the sources (each once), in one request batch; each source's list or the
// refusal of its read.
boost::asio::awaitable<FilterLists> filter_lists(obsws::Client& client, std::vector<std::string> sources);
// The list given, else the one OBS gives now.
boost::asio::awaitable<FilterList> listed_or_read(obsws::Client& client, const std::string& source,
                                                  const FilterList* listed);
// The list in `lists` for the source; null when none was read.
const FilterList* listed_for(const FilterLists& lists, const std::string& source);
bool has_filter(const nlohmann::json& filters, std::string_view name);

}  // namespace obs

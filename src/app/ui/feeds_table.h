#pragma once
// The Feeds tab's table: one row for every camera and NDI source OBS lists, and one for every
// feed a shot uses that OBS does not list now. A row says what the feed is, whether it appeared
// a moment ago and which shot uses it; with a camera or NDI place selected a last column offers
// "Use" on every listed feed of that kind.
//
//     auto rows = feeds_table::rows(cameras, ndi_sources, uses, first_seen, now);
//     if (auto pick = feeds_table::show(rows, FeedKind::Camera, busy, current)) use(pick->second);
#include "app/show/show_model.h"
#include "library/library_item.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace feeds_table {

enum class FeedKind : std::uint8_t { Camera = 0, Ndi = 1 };

using DeviceList = std::vector<app::NamedDevice>;
using FirstSeen = std::map<std::string, std::chrono::steady_clock::time_point>;

// One camera or NDI shot of the show, in layer and shot order.
struct FeedUse {
    std::string source_ref;
    FeedKind kind = FeedKind::Camera;
    library_table::Usage usage;  // shot name, cue label, layer, more (0), on-air state
};

struct FeedRow {
    std::string name;
    std::string id;
    std::string type_text;
    std::string display_name;
    std::optional<library_table::Usage> usage;
    FeedKind kind = FeedKind::Camera;
    bool listed = true;
    bool is_new = false;
    bool operator==(const FeedRow&) const = default;
};

// Listed cameras, missing cameras, listed NDI sources, missing NDI sources; a kind whose list
// OBS has not given yet has no rows at all.
std::vector<FeedRow> rows(const std::optional<DeviceList>& cameras, const std::optional<DeviceList>& ndi_sources,
                          const std::vector<FeedUse>& uses, const FirstSeen& first_seen,
                          std::chrono::steady_clock::time_point now);

// The Type column's text and the Name column's shorter name: ("Capture card", "Cam Link 4K").
std::pair<std::string, std::string> device_kind(FeedKind kind, const std::string& name, const std::string& id);

// Draws the table; the (name, id) of the row whose "Use" was clicked now. `busy` holds the ids
// the selected place may not take, with the reason; `current` the place's (id, shot name).
std::optional<std::pair<std::string, std::string>> show(const std::vector<FeedRow>& rows,
                                                        std::optional<FeedKind> pick_kind,
                                                        const std::map<std::string, std::string>& busy,
                                                        const std::optional<std::pair<std::string, std::string>>& current);

// A row as one line of text: "ICON NAME[ ✥] | TYPE | USED BY | listed, new or missing"; `ptz` marks a
// camera that can be aimed.
std::string row_line(const FeedRow& row, bool ptz);

}  // namespace feeds_table

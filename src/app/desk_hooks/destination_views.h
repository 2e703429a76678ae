#pragma once
// What Preflight's streaming destinations show, worked out without drawing: the platform colours,
// a site's name and key cells, the tiles' texts, whether the other sites are unfolded, and the
// summary line that says where Start Stream will go.
#include "app/desk_hooks/going_live.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Colours as 0xRRGGBB.
namespace destination_colours {
inline constexpr std::uint32_t good = 0x5ac85a;      // 90, 200, 90
inline constexpr std::uint32_t warning = 0xe6a028;   // 230, 160, 40
inline constexpr std::uint32_t quiet = 0x7f849c;     // 127, 132, 156
inline constexpr std::uint32_t danger = 0xdc5050;    // 220, 80, 80
inline constexpr std::uint32_t step = 0xb4befe;      // 180, 190, 254
inline constexpr std::uint32_t key_text = 0xbac2de;  // 186, 194, 222
inline constexpr std::uint32_t hint = 0xa6adc8;      // 166, 173, 200
inline constexpr std::uint32_t dim = 0x6c7086;       // 108, 112, 134
inline constexpr std::uint32_t tick = 0xa6e3a1;      // 166, 227, 161
}  // namespace destination_colours

std::uint32_t platform_colour(show::StreamPlatform platform);
// The platform colour of a site that is not set up: each channel × 0.45, rounded.
std::uint32_t dimmed_colour(std::uint32_t colour);

const show::Destination* find_destination(const std::vector<show::Destination>& list, const korvane::Uuid& id);

struct KeyCell {
    std::string text;
    std::uint32_t colour = destination_colours::dim;
    bool operator==(const KeyCell&) const = default;
};
struct KeyCells {
    std::string name;
    show::StreamPlatform platform = show::StreamPlatform::Custom;
    KeyCell landscape, portrait;
    bool set_up = false;  // an existing destination, not a platform without one
};
using KeyCache = std::map<std::string, std::string>;
// Keys the keyring couldn't be read for: key name → the keyring's reason.
using UnreadKeys = std::map<std::string, std::string>;
// What a key the keyring couldn't read shows: "⚠ keyring locked" for a locked keyring.
std::string unread_key_text(const std::string& reason);
// One shape of a destination (0 landscape, 1 portrait): "off" when it doesn't take the shape, the
// cache's status text for the shape's stored key (never the key), the keyring's trouble when it
// couldn't be read, else "⚠ no key".
struct KeyStatusColours {
    std::uint32_t present = destination_colours::key_text;
    std::uint32_t missing = destination_colours::warning;
    std::uint32_t off = destination_colours::dim;
};
KeyCell destination_key_status(const show::Destination& destination, std::uint8_t shape, const KeyCache& cache,
                               const KeyStatusColours& colours = {}, const UnreadKeys& unread = {});
// None when the entry names a destination the settings no longer have.
std::optional<KeyCells> destination_key_cells(const SiteEntry& entry, const std::vector<show::Destination>& list,
                                              const KeyCache& cache, const UnreadKeys& unread = {});

// A tile's name, whether its site has a key, and its tooltip.
struct TileFacts {
    std::string name;
    show::StreamPlatform platform = show::StreamPlatform::Custom;
    bool set_up = false;
    bool ready = false;
    std::string tooltip;
};
// A site without a key the keyring could read says why, as its key row does ("⚠ keyring locked").
std::optional<TileFacts> tile_facts(const SiteEntry& entry, const std::vector<show::Destination>& list,
                                    const KeyCache& cache, bool ready, const UnreadKeys& unread = {});

// Unfolded: the operator's choice once made, else while nothing is selected.
bool other_sites_unfolded(const std::optional<bool>& choice, bool any_selected);
// The list view's scrolling part below its header: 200 points unfolded, else 22 per row plus
// the header row of the other sites, at most 200.
float destinations_list_height(std::size_t site_rows, bool unfolded);

enum class SummaryIcon { Good = 0, Warning = 1, Quiet = 3 };
struct SummaryLine {
    std::string text;
    std::optional<std::string> tooltip;
    std::uint32_t colour = destination_colours::quiet;
    SummaryIcon icon = SummaryIcon::Quiet;
    bool operator==(const SummaryLine&) const = default;
};
// `selected`: the selected destinations in selection order.
SummaryLine destinations_summary(bool editable, const std::vector<show::Destination>& selected, const KeyCache& cache,
                                 const std::optional<ObsStreamService>& obs_service);
std::vector<show::Destination> selected_destinations(const std::vector<show::Destination>& list,
                                                     const std::vector<korvane::Uuid>& show_destinations);

// The Show view's page button and the hint after it, per platform.
struct PagePrompt {
    std::string_view button;
    std::string_view hint;
};
PagePrompt page_prompt(show::StreamPlatform platform);
// "▭ then ▯", "▭", "▯" or "" after "Test this site".
std::string test_shapes_text(const show::Destination& d);

// The Setup view's choices.
std::string_view test_mode_label(show::TestMode mode);
std::string_view test_mode_tooltip(show::TestMode mode);
inline constexpr std::string_view private_test_extra = "?bandwidthtest=true";
// The text typed into an optional field: none when blank, else as typed.
std::optional<std::string> typed_or_none(const std::string& text);

}  // namespace app

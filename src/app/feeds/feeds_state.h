#pragma once
// What the Feeds tab keeps between frames (the device lists are the show model's): when each
// feed was first listed, when the lists were last asked for, and the feed whose picture is
// shown. Nothing here is saved.
#include "app/feeds/feed_picker.h"
#include "app/ui/feeds_table.h"
#include "app/ui/ptz_chip.h"
#include "app/ui/still_texture.h"
#include "app/desk_hooks/ptz_panel_view.h"
#include "app/show/show_model.h"
#include "ptz/ptz_thread.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct FeedsTabState {
    feeds_table::FirstSeen first_seen;
    std::optional<std::chrono::steady_clock::time_point> last_refresh;
    std::optional<std::string> chosen;
    std::uint8_t chosen_slot = 0;
    std::optional<std::pair<std::string, float>> picture_width;  // (device, points) of the last picture drawn
    // The list or table view drawn last, and its rows: what korvane-dev prints.
    bool table_view = false;
    std::vector<std::string> lines;
    // The guest tile chosen last (never cleared: ignored while it names no tile), and the tiles'
    // stills as textures by OBS input, each with the picture it was made from.
    std::optional<PickerPlace> tile_selection;
    struct TileStill {
        const void* from = nullptr;
        std::optional<StillTexture> texture;
        bool drawn = false;
    };
    std::map<std::string, TileStill> tile_stills;
};

// Notes the ids of a new list: now for ids not seen before, an hour ago for those of the first
// list of its kind (`first_list`), so devices present at start are never "New". Never forgets.
void note_first_seen(feeds_table::FirstSeen& first_seen, const std::vector<NamedDevice>& devices, bool first_list,
                     std::chrono::steady_clock::time_point now);

// One feed of the list view.
struct FeedListRow {
    std::string name;
    std::string value;
    bool is_ndi = false;
};
// What the list view knows of a feed when choosing which one to show.
struct FeedFacts {
    bool ptz = false;      // a camera whose pan and tilt are usable
    bool in_show = false;  // a shot uses it
};

// The feed shown: the chosen one while listed, else the first PTZ camera the show uses, else the
// first feed the show uses, else the first row; none without rows.
std::optional<std::string> feed_to_show(const std::vector<FeedListRow>& rows, const std::optional<std::string>& chosen,
                                        const std::vector<FeedFacts>& facts);

// The list column's width beside the picture in the wide layout.
float feeds_list_width(float area_width, std::optional<float> picture_width);
// The wide layout from 620 points up.
constexpr float feeds_wide_from = 620;

// The Feeds tab's view: the table while building a show (unless a tour runs from a show without
// current screens), the list otherwise.
bool feeds_table_view(bool build_mode, bool tour, bool tour_current_screens);

// The tour anchors of the PTZ panel's parts, in the order they are recorded.
const std::vector<std::pair<PtzTarget, const char*>>& ptz_anchor_names();

// The places of a cue that take a camera: a camera placeholder, or a camera shot that stands in
// for no other source; in pick order (a group's parts in its order), each once.
std::vector<std::pair<std::size_t, std::size_t>> retain_camera_places(std::vector<std::pair<std::size_t, std::size_t>> places,
                                                                      const std::vector<Layer>& layers);

}  // namespace app

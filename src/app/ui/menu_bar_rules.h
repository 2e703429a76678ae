#pragma once
// The menu bar's rules that need no drawing: the preflight light's label, the stream quality
// figure's label, and whether an open menu stays open where the pointer is.
#include <optional>
#include <string>

namespace app {

struct CheckCounts {
    unsigned failed = 0;
    unsigned warnings = 0;
    unsigned not_checked = 0;
    unsigned rows = 0;  // every row, passing ones included
};

struct BarLabel {
    std::string text;
    unsigned color = 0;  // 0xRRGGBB
    std::string hover;
};

BarLabel preflight_light(const CheckCounts& counts);

// None when there is no overall figure to show.
std::optional<BarLabel> quality_label(std::optional<double> overall, std::optional<double> rendering,
                                      std::optional<double> encoder, std::optional<double> upload);

// The guest room's indicator: "on" while either of its hidden pages was heard from within the
// last 10 seconds, "starting…" while its pages are in OBS and neither was heard yet, "not
// answering" once the room's settling time (`past_settling`) passed without a word; else none.
std::optional<BarLabel> guest_room_indicator(bool room_fresh, bool waiting_fresh, bool pages_in_obs,
                                             bool past_settling = false);

struct Area {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool contains(float x, float y, float margin) const {
        return x >= min_x - margin && x <= max_x + margin && y >= min_y - margin && y <= max_y + margin;
    }
};

// An open menu stays open while the window has keyboard focus and the pointer is within 24
// points of the bar or of the open menu (edges included).
bool menu_stays_open(bool focused, std::optional<std::pair<float, float>> pointer, const Area& bar,
                     const std::optional<Area>& menu);

}  // namespace app

#pragma once
// The places a guided tour may point at: while a frame draws, panels record the screen rectangle
// of each under a stable id; at the frame's end the tour lights the current step's area among
// them. Nothing survives the frame. The ring's shape and the click on the lit area are worked
// out here too, so that drawing is only painting.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// Window points: min corner (x0, y0), max corner (x1, y1).
struct AnchorRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const AnchorRect&) const = default;
    AnchorRect widened(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A per-item id with nothing after its prefix ("cue:", "cue:   "): an item without a name, which
// a tour cannot point at.
bool is_item_anchor_id(std::string_view id);

// How a scrolled region should move to show a step's area: centred when it fits, else its top.
struct ScrollInto {
    float top = 0, bottom = 0;  // the area, unclipped
    bool centre = true;
};

class TourAnchors {
public:
    // Empties the map, keeping its room: the start of every frame.
    void clear() { rects_.clear(); }
    // The last recording of an id in a frame wins.
    void note(std::string_view id, AnchorRect rect);
    // A widget inside a scrolled or clipped region (`clip` its visible part): only the visible
    // part is kept, nothing when none shows; `keep_first` keeps the frame's first rectangle.
    // `scroll_wanted` says the id is the current step's area and its scroll is still pending:
    // the answer then says how to scroll the region (none when the area already shows).
    std::optional<ScrollInto> note_clipped(AnchorRect clip, std::string_view id, AnchorRect rect, bool keep_first,
                                           bool scroll_wanted);
    const AnchorRect* find(std::string_view id) const;
    const std::unordered_map<std::string, AnchorRect>& all() const { return rects_; }

private:
    std::unordered_map<std::string, AnchorRect> rects_;
};

// What was lit in the last frame, for a click that moved the layout.
struct LastLit {
    std::size_t step = 0;
    AnchorRect rect;
};
// Whether a click at (x, y) hits this frame's lit area or the last frame's of the same step, each
// widened by 3 points.
bool lit_click_counts(float x, float y, const AnchorRect* lit, const std::optional<LastLit>& last, std::size_t step);

// The pulsing ring at `seconds` of input time: a fixed inner ring and a halo that grows as it fades.
struct RingShape {
    AnchorRect inner;        // the area widened by 3, radius 8, 3 points wide
    AnchorRect halo;         // widened by 3 to 6, radius 9, 2 points wide
    unsigned halo_rgba = 0;  // the ring's colour at the halo's opacity, (1 - pulse) × 0.7
};
inline constexpr unsigned ring_rgba = 0xFFEBDC89;  // RGB 89 DC EB, opaque, in ImGui's ABGR order
RingShape ring_shape(AnchorRect lit, double seconds);

}  // namespace app

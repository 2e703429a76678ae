/*
 * Keeps the frame's rectangles by id and works out what the tour needs from them. Panels record
 * through note or note_clipped, which both turn away prefixed ids with a blank name, and find
 * reads back what was kept. lit_click_counts and ring_shape hold no state and use only the
 * rectangles and times they are given.
 */
#include "app/ui/tour_anchors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

// The length of the white space character at the start of `text` (Unicode's White_Space), or 0.
std::size_t white_space_at(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty()) return 0;
    if (std::string_view(" \t\n\v\f\r").find(text[0]) != std::string_view::npos) return 1;
    if (text.size() >= 2 && byte(0) == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (text.size() < 3) return 0;
    // Joins the payload bits of a three-byte UTF-8 sequence: E3 80 80 gives 0x3000. The lead byte
    // test below discards the value when the sequence has another length.
    const unsigned code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    if ((byte(0) & 0xF0) != 0xE0) return 0;
    const bool space = code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
                       code == 0x202F || code == 0x205F || code == 0x3000;
    return space ? 3 : 0;
}

// True for empty text too, which is what makes a bare "cue:" an id without a name.
bool only_white_space(std::string_view text) {
    while (!text.empty()) {
        const auto length = white_space_at(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// A NaN side of `rect` takes the clip's value.
float clip_min(float value, float clip) { return std::isnan(value) ? clip : std::max(value, clip); }
// The NaN test is needed because std::min and std::max return their first argument when a
// comparison with NaN fails.
float clip_max(float value, float clip) { return std::isnan(value) ? clip : std::min(value, clip); }

}  // namespace

bool is_item_anchor_id(std::string_view id) {
    static constexpr std::array<std::string_view, 10> prefixes = {"group:",  "cue:",    "site:",   "add:",  "file:",
                                                                  "portrait:", "layout:", "place:", "kind:", "part:"};
    for (auto prefix : prefixes)
        if (id.starts_with(prefix)) return only_white_space(id.substr(prefix.size()));
    return false;
}

void TourAnchors::note(std::string_view id, AnchorRect rect) {
    if (is_item_anchor_id(id)) return;
    rects_.insert_or_assign(std::string(id), rect);
}

std::optional<ScrollInto> TourAnchors::note_clipped(AnchorRect clip, std::string_view id, AnchorRect rect,
                                                    bool keep_first, bool scroll_wanted) {
    if (is_item_anchor_id(id)) return std::nullopt;
    const std::string key(id);
    if (keep_first && rects_.contains(key)) return std::nullopt;
    std::optional<ScrollInto> scroll;
    const bool inside = rect.x0 >= clip.x0 && rect.y0 >= clip.y0 && rect.x1 <= clip.x1 && rect.y1 <= clip.y1;
    // Judged on the unclipped rectangle. With a clip from y 0 to 100, an item from 90 to 130 asks
    // for a centred scroll, since its 40 points fit, while only 90 to 100 is recorded.
    if (scroll_wanted && !inside) scroll = ScrollInto{rect.y0, rect.y1, rect.y1 - rect.y0 <= clip.y1 - clip.y0};
    const AnchorRect seen{clip_min(rect.x0, clip.x0), clip_min(rect.y0, clip.y0), clip_max(rect.x1, clip.x1),
                          clip_max(rect.y1, clip.y1)};
    // Without a visible overlap nothing is stored, and an earlier rectangle under the same id
    // stays.
    if (seen.x0 < seen.x1 && seen.y0 < seen.y1) rects_.insert_or_assign(key, seen);
    return scroll;
}

const AnchorRect* TourAnchors::find(std::string_view id) const {
    // The pointer stays valid while other ids are added, but not past clear().
    auto found = rects_.find(std::string(id));
    return found == rects_.end() ? nullptr : &found->second;
}

bool lit_click_counts(float x, float y, const AnchorRect* lit, const std::optional<LastLit>& last, std::size_t step) {
    if (lit && lit->widened(3).contains(x, y)) return true;
    // The step must match, so an area lit for the previous step doesn't count for this one.
    return last && last->step == step && last->rect.widened(3).contains(x, y);
}

RingShape ring_shape(AnchorRect lit, double seconds) {
    constexpr double pi = 3.14159265358979323846;
    // The pulse runs from 0 to 1 and back every 1.6 s. At 0 s it is 0.5, so the halo is widened by
    // 4.5 with alpha 89; at 0.4 s it is 1, widened by 6 and fully transparent.
    const double a = 0.5 + 0.5 * std::sin(2 * pi * seconds / 1.6);
    // ImGui blends with straight alpha: the colour keeps its channels and only its alpha fades.
    const auto alpha = static_cast<unsigned>(std::clamp(std::lround(255 * (1 - a) * 0.7), 0L, 255L));
    return {lit.widened(3), lit.widened(static_cast<float>(3 + 3 * a)), (ring_rgba & 0x00FFFFFFu) | (alpha << 24)};
}

}  // namespace app

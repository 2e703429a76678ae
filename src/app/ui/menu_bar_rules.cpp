/*
 * Turns plain facts about checks, stream quality and the guest room into a label's text, colour
 * and hover text, and decides whether a menu stays open. The functions keep no state and depend on
 * their arguments alone. The labels are picked by tests in a fixed order where the first match
 * returns, so moving a test changes which condition wins.
 */
#include "app/ui/menu_bar_rules.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {
const char* bar_plural(unsigned n) { return n == 1 ? "" : "s"; }
}  // namespace

// Failures hide warnings, and warnings hide checks that haven't run: 2 failed with 3 warnings
// reads "● Preflight: 2 failed".
BarLabel preflight_light(const CheckCounts& c) {
    if (c.failed > 0)
        return {fmt::format("● Preflight: {} failed", c.failed), 0xdc5a5a,
                "Something in the pipeline is broken. Click to see what."};
    if (c.warnings > 0)
        return {fmt::format("● Preflight: {} warning{}", c.warnings, bar_plural(c.warnings)), 0xe6a028,
                "Nothing is broken, but something isn't set up. Click for detail."};
    // Without any check rows nothing has been checked at all.
    if (c.rows == 0)
        return {"○ Preflight: not fully checked", 0x9696a0, "No Quick Status check has run yet. Click to run them."};
    if (c.not_checked > 0)
        return {"○ Preflight: not fully checked", 0x9696a0,
                fmt::format("Nothing has failed, but {} check{} haven't run — including whether browser sources "
                            "actually render, which is how every guest and screen share arrives. Click to run them.",
                            c.not_checked, bar_plural(c.not_checked))};
    // Reached with at least one row and no failed, warning or unchecked count.
    return {"● Preflight OK", 0x5ac85a,
            "Every Quick Status check passed, including a live test that browser sources render. Click to review."};
}

std::optional<BarLabel> quality_label(std::optional<double> overall, std::optional<double> rendering,
                                      std::optional<double> encoder, std::optional<double> upload) {
    if (!overall) return std::nullopt;
    const double q = *overall;
    // Colour and cause go by the unrounded figure: 84.6 reads "Quality 85%" but gets the middle
    // colour and may name a cause.
    const unsigned color = q < 60 ? 0xf38ba8 : q < 85 ? 0xfab387 : 0xa6e3a1;
    std::string text = fmt::format("Quality {:.0f}%", q);
    if (q < 85) {
        std::optional<std::pair<double, const char*>> weakest;
        // Upload wins a tie with the encoder, while rendering must be strictly lower to replace
        // either. With overall 70, rendering 80 and encoder and upload both 65, the text is
        // "Quality 70% · upload".
        if (upload && (!encoder || *upload <= *encoder)) weakest = std::pair{*upload, "upload"};
        else if (encoder) weakest = std::pair{*encoder, "encoder"};
        if (rendering && (!weakest || *rendering < weakest->first)) weakest = std::pair{*rendering, "rendering"};
        // A low overall figure stays without a cause when no known part is below 85 itself.
        if (weakest && weakest->first < 85) text = fmt::format("Quality {:.0f}% · {}", q, weakest->second);
    }
    return BarLabel{std::move(text), color,
                    "Rendering, encoder and upload, weighted into one figure. Click for the detail behind it."};
}

// A fresh page wins over everything else, even when `pages_in_obs` is false. `past_settling`
// matters only while the pages are in OBS.
std::optional<BarLabel> guest_room_indicator(bool room_fresh, bool waiting_fresh, bool pages_in_obs, bool past_settling) {
    if (room_fresh || waiting_fresh)
        return BarLabel{"● Guest room on", 0x5ac85a,
                        "The guest room is open: its hidden pages in OBS are connected to the guest service, and "
                        "guests can join. It closes when Korvane closes. Click to stop it now."};
    // The Guests tab gives up waiting at the same moment and says the same.
    if (pages_in_obs && past_settling)
        return BarLabel{"● Guest room not answering", 0xdc5a5a,
                        "The guest room's hidden pages in OBS haven't answered since it was started. Start it again "
                        "on the Guests tab, or click to stop it."};
    if (pages_in_obs)
        return BarLabel{"● Guest room starting…", 0xe6a028,
                        "The guest room's hidden pages are loading in OBS. Click to stop it."};
    return std::nullopt;
}

// Without an open menu the bar alone counts: with its lower edge at 30, a pointer at y 54 keeps
// the menu open and one at 55 doesn't. Both areas reach out by 24, so the pointer can cross a gap
// of up to 48 between them.
bool menu_stays_open(bool focused, std::optional<std::pair<float, float>> pointer, const Area& bar,
                     const std::optional<Area>& menu) {
    if (!focused || !pointer) return false;
    const auto [x, y] = *pointer;
    return bar.contains(x, y, 24) || (menu && menu->contains(x, y, 24));
}

}  // namespace app

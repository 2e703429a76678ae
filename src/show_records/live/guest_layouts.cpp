/*
 * Builds the fixed table of layouts once and answers questions about it by index, name or content.
 * The family and the guest count are worked out from the roles of a layout's boxes, and
 * next_larger_layout combines them to step up by one guest. Stored placements are final except for
 * guests drawn over a full-picture host: guest_layout_box_placements computes those on request,
 * since they depend on the chosen orientation.
 */
#include "show_records/live/guest_layouts.h"

#include <algorithm>

namespace app {

namespace {

using show::Placement;

GuestLayoutBox host(Placement placement) { return {"Host", placement, show::LayerRole::Host{}}; }
GuestLayoutBox guest(Placement placement) { return {"Guest", placement, show::LayerRole::Guest{}}; }
GuestLayoutBox share(Placement placement) { return {"Screen Share", placement, show::LayerRole::ScreenShare{}}; }
Placement custom(float x, float y, float w, float h) { return Placement::Custom{x, y, w, h}; }
Placement full() { return Placement::Fullscreen{}; }
Placement bottom_right_pip() { return Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}}; }

// The order of these entries is the index by which a layout is known, so inserting or moving one
// changes what a kept index means. It also settles ties: from "1-Guest Fullscreen",
// next_larger_layout takes the side-by-side layout because it stands before the stacked one.
std::vector<GuestLayout> make_table() {
    constexpr float third = 1.0f / 3.0f;
    constexpr float two_thirds = 2.0f / 3.0f;
    std::vector<GuestLayout> table;
    table.push_back({"Solo", {host(full())}, false});
    table.push_back({"1-Guest Fullscreen", {guest(full())}, false});
    table.push_back({"2-Guest Side-by-Side", {guest(custom(0, 0, 0.5f, 1)), guest(custom(0.5f, 0, 0.5f, 1))}, false});
    table.push_back({"2-Guest Stacked", {guest(custom(0, 0, 1, 0.5f)), guest(custom(0, 0.5f, 1, 0.5f))}, false});
    table.push_back({"3-Guest Grid",
                     {guest(custom(0, 0, third, 1)), guest(custom(third, 0, third, 1)),
                      guest(custom(two_thirds, 0, third, 1))},
                     false});
    table.push_back({"4-Guest Grid",
                     {guest(custom(0, 0, 0.5f, 0.5f)), guest(custom(0.5f, 0, 0.5f, 0.5f)),
                      guest(custom(0, 0.5f, 0.5f, 0.5f)), guest(custom(0.5f, 0.5f, 0.5f, 0.5f))},
                     false});
    table.push_back({"Screen Share + Host PiP", {host(bottom_right_pip()), share(full())}, false});
    table.push_back({"Screen Share + Guest PiP", {guest(bottom_right_pip()), share(full())}, false});
    // Adds indexes 8 to 11, "Host + 1 Guest PIP" to "Host + 4 Guest PIP". The guests' full
    // placement is only a filler: the true flag makes guest_layout_box_placements replace it.
    for (std::size_t guests = 1; guests <= 4; ++guests) {
        GuestLayout layout{"Host + " + std::to_string(guests) + " Guest PIP", {host(full())}, true};
        for (std::size_t i = 0; i < guests; ++i) layout.boxes.push_back(guest(full()));
        table.push_back(std::move(layout));
    }
    return table;
}

template <class R>
bool has_role(const GuestLayout& layout) {
    return std::any_of(layout.boxes.begin(), layout.boxes.end(),
                       [](const GuestLayoutBox& box) { return std::holds_alternative<R>(box.role.value); });
}

}  // namespace

std::span<const GuestLayout> guest_layouts() {
    // Built on the first call and kept until the program ends, so the spans handed out stay valid.
    static const std::vector<GuestLayout> table = make_table();
    return table;
}

std::optional<std::size_t> guest_layout_index(std::string_view name) {
    const auto table = guest_layouts();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return i;
    return std::nullopt;
}

LayoutFamily layout_family(const GuestLayout& layout) {
    // The share is tested first because "Screen Share + Host PiP" has a Host box too and must
    // count as Screen.
    if (has_role<show::LayerRole::ScreenShare>(layout)) return LayoutFamily::Screen;
    if (has_role<show::LayerRole::Host>(layout)) return LayoutFamily::Host;
    return LayoutFamily::Guests;
}

std::size_t guest_box_count(const GuestLayout& layout) {
    return static_cast<std::size_t>(std::count_if(layout.boxes.begin(), layout.boxes.end(), [](const GuestLayoutBox& box) {
        return std::holds_alternative<show::LayerRole::Guest>(box.role.value);
    }));
}

std::vector<show::Placement> guest_layout_box_placements(const GuestLayout& layout, show::PipOrientation orientation) {
    std::vector<show::Placement> placements;
    std::uint32_t k = 0;
    for (const auto& box : layout.boxes) {
        if (layout.host_pip && std::holds_alternative<show::LayerRole::Guest>(box.role.value)) {
            // Boxes 0.2 wide and high with a 0.02 gap: the fourth guest (k = 3) starts at 0.68 and
            // ends at 0.88, inside the picture. Only guest boxes advance k, so the host leaves no
            // hole in the row or column.
            const float step = 0.22f * static_cast<float>(k);
            if (orientation == show::PipOrientation::Top)
                placements.push_back(Placement::Custom{0.02f + step, 0.02f, 0.2f, 0.2f});
            else
                placements.push_back(Placement::Custom{0.78f, 0.02f + step, 0.2f, 0.2f});
            ++k;
        } else {
            placements.push_back(box.placement);
        }
    }
    return placements;
}

// Fills gaps before counting on: {1, 3} gives 2, and {1, 2, 3, 4} gives none. Order, duplicates
// and numbers outside the range make no difference.
std::optional<std::uint32_t> free_guest_number(std::span<const std::uint32_t> numbers) {
    for (std::uint32_t n = 1; n <= max_guests; ++n)
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) return n;
    return std::nullopt;
}

// Takes the first match in table order: "2-Guest Stacked" leads to "3-Guest Grid", and "Solo" to
// "Host + 1 Guest PIP". An index past the table gives none, as does a layout already at its
// family's largest.
std::optional<std::size_t> next_larger_layout(std::size_t current) {
    const auto table = guest_layouts();
    if (current >= table.size()) return std::nullopt;
    const auto& from = table[current];
    const auto family = layout_family(from);
    const bool with_host = has_role<show::LayerRole::Host>(from);
    const bool with_share = has_role<show::LayerRole::ScreenShare>(from);
    const auto guests = guest_box_count(from);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& candidate = table[i];
        // The family alone is not enough: both screen layouts are Screen, and without the host
        // test "Screen Share + Host PiP" (no guests) would step to "Screen Share + Guest PiP" and
        // lose its host.
        if (layout_family(candidate) == family && has_role<show::LayerRole::Host>(candidate) == with_host &&
            has_role<show::LayerRole::ScreenShare>(candidate) == with_share && guest_box_count(candidate) == guests + 1)
            return i;
    }
    return std::nullopt;
}

}  // namespace app

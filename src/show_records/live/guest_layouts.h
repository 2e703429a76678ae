#pragma once
// The built-in guest layouts: where the host, up to four guests and a shared screen sit in the
// picture. A layout is known everywhere by its index in the table (0 to 11). Also the state the
// show keeps about applied layouts and the pure helpers choosing among them.
#include "show_records/live/shot_id.h"
#include "show_records/geometry.h"
#include "show_records/source_kinds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct GuestLayoutBox {
    std::string name;  // "Host", "Guest" or "Screen Share"
    show::Placement placement;
    show::LayerRole role;
};

struct GuestLayout {
    std::string name;
    std::vector<GuestLayoutBox> boxes;
    bool host_pip = false;  // the guest boxes are laid out as PiP boxes over the host
};

enum class LayoutFamily : std::uint8_t { Screen, Host, Guests };

// The twelve layouts, in index order.
std::span<const GuestLayout> guest_layouts();
// The index of the layout with this name.
std::optional<std::size_t> guest_layout_index(std::string_view name);

LayoutFamily layout_family(const GuestLayout& layout);
std::size_t guest_box_count(const GuestLayout& layout);

// One placement per box, in box order: the stored ones, except the guest boxes of a host-PiP
// layout, which form a row along the top or a column down the right edge.
std::vector<show::Placement> guest_layout_box_placements(const GuestLayout& layout, show::PipOrientation orientation);

// Guests are numbered 1 to 4: each has one name-band row among the six after the host's.
inline constexpr std::uint32_t max_guests = 4;
constexpr bool valid_guest_number(std::uint32_t n) { return n >= 1 && n <= max_guests; }

// The lowest of 1..4 not in the list, or none.
std::optional<std::uint32_t> free_guest_number(std::span<const std::uint32_t> numbers);

// The layout of the same family as `current`, with a Host box and a Screen Share box exactly when
// it has them and one more guest box; none when there is none.
std::optional<std::size_t> next_larger_layout(std::size_t current);

// A box the last applied layout placed: its label ("HOST", the guest number, "SHARE"), the row it
// was given to and its placement.
struct GuestLayoutLabel {
    std::string label;
    std::size_t row = 0;
    show::Placement placement;
    bool operator==(const GuestLayoutLabel&) const = default;
};

// What the show keeps about guest layouts.
struct GuestLayoutState {
    std::vector<GuestLayoutLabel> labels;                           // boxes of the last applied layout
    std::vector<std::pair<std::size_t, std::string>> overlay_row_names;  // name-band row -> its automatic name
    show::PipOrientation pip_orientation = show::PipOrientation::Right;
    std::optional<std::size_t> current;  // the show's layout
    std::vector<std::size_t> recent;     // the layouts used lately, most recent first
    std::optional<std::size_t> pending;  // waiting for the operator to pick its guests
    std::vector<std::uint32_t> picked_guests;
    bool apply_layout_open = false;
    bool rows_view_reset = false;  // set when applying a layout asks the rows panel to show all rows
};

}  // namespace app

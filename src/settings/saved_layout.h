#pragma once
// The operator's own layouts: arrangements of boxes on the picture, kept for any show in the
// settings (`my_layouts`). A box keeps its place, mask, name band and what it is for, never what
// it holds. The list is keyed by name (byte for byte): storing under a name that exists replaces
// that entry where it stands; a new name is appended.
#include "json/json.h"
#include "show_records/banner_look.h"
#include "show_records/geometry.h"
#include "show_records/source_kinds.h"
#include "show_records/text_style.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

using Rect = std::array<float, 4>;  // x, y, w, h in fractions (of the picture, or of a box)

// What a box is for: any content, a camera of this machine, or a remote guest.
enum class BoxJob : std::uint8_t { Any, Camera, Guest };

// The saved look of a box's name band.
struct SavedBand {
    Rect place{};  // the band's rectangle in fractions of its box
    show::BannerLook banner;
    show::TitleStyle style;
    std::string graphic;  // a picture file the band shows; empty for none
    bool operator==(const SavedBand&) const = default;
};

// A named box without a saved band gets the full width of the box over its bottom 22 %.
inline constexpr Rect default_band_place{0.0f, 0.78f, 1.0f, 0.22f};

struct SavedBox {
    std::string label;
    Rect rect{};
    BoxJob job = BoxJob::Any;
    show::CustomStack stack = show::CustomStack::InFrontOfPeople;
    show::MaskShape mask = show::MaskShape::None;
    show::MaskFit mask_fit;
    bool named = false;
    std::optional<SavedBand> band;
    bool operator==(const SavedBox&) const = default;
};

struct SavedLayout {
    std::string name;
    std::vector<SavedBox> boxes;  // in stacking order: a later box lies over the earlier ones
    bool operator==(const SavedLayout&) const = default;
};

// Stores the layout by its name; true when it replaced an entry of the same name.
bool store_saved_layout(std::vector<SavedLayout>& layouts, SavedLayout layout);

// Removes the entry at `position`, keeping the others in order; none past the end.
std::optional<SavedLayout> delete_saved_layout(std::vector<SavedLayout>& layouts, std::size_t position);

// The rectangle of the first box labelled `label` in the first layout named `layout_name`
// (both compared byte for byte); none when there is no such box.
std::optional<Rect> box_rect_in_saved_layouts(const std::vector<SavedLayout>& layouts, std::string_view layout_name,
                                              std::string_view label);

}  // namespace settings

template <>
struct json::Enum<settings::BoxJob> {
    static constexpr std::array<std::string_view, 3> names{"Any", "Camera", "Guest"};
};

template <>
struct json::Record<settings::SavedBand> {
    static constexpr std::string_view name = "SavedBand";
    static auto fields() {
        using B = settings::SavedBand;
        return json::fields(json::field("place", &B::place), json::field("banner", &B::banner),
                            json::field("style", &B::style), json::field("graphic", &B::graphic, ""));
    }
};

template <>
struct json::Record<settings::SavedBox> {
    static constexpr std::string_view name = "SavedBox";
    static auto fields() {
        using B = settings::SavedBox;
        return json::fields(json::field("label", &B::label), json::field("rect", &B::rect),
                            json::field("job", &B::job),
                            json::field("stack", &B::stack, show::CustomStack::InFrontOfPeople),
                            json::field("mask", &B::mask, show::MaskShape::None),
                            json::field("mask_fit", &B::mask_fit, show::MaskFit{}),
                            json::field("named", &B::named, false), json::field("band", &B::band, std::nullopt));
    }
};

template <>
struct json::Record<settings::SavedLayout> {
    static constexpr std::string_view name = "SavedLayout";
    static auto fields() {
        using L = settings::SavedLayout;
        return json::fields(json::field("name", &L::name), json::field("boxes", &L::boxes));
    }
};

#pragma once
// Layout groups in file form: a named arrangement of boxes (parts) on one row, each part playing
// a role and holding shots by position. Also the roles (`LayoutPart`), how a part fills its
// 9:16 box (`GapFill`), and the settings' layout templates and layout chooser set.
#include "json/json.h"
#include "show_records/geometry.h"
#include "show_records/shot_ref.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace app {
struct Layer;
struct LayoutGroup;
}  // namespace app

namespace show {

// The role a part plays. `Guest` and `CustomN` carry a number; two parts are the same part when
// their kinds and numbers are equal.
struct LayoutPart {
    struct Background {
        bool operator==(const Background&) const = default;
    };
    struct Screen {
        bool operator==(const Screen&) const = default;
    };
    struct Host {
        bool operator==(const Host&) const = default;
    };
    struct Guest {
        std::uint32_t number = 1;  // guests are numbered from 1
        bool operator==(const Guest&) const = default;
    };
    struct Custom {
        bool operator==(const Custom&) const = default;
    };
    struct Title {
        bool operator==(const Title&) const = default;
    };
    struct LowerThird {
        bool operator==(const LowerThird&) const = default;
    };
    struct CustomN {
        std::uint32_t number = 2;  // the second custom part is 2, the third 3, …
        bool operator==(const CustomN&) const = default;
    };

    std::variant<Background, Screen, Host, Guest, Custom, Title, LowerThird, CustomN> value;

    LayoutPart() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    LayoutPart(V&& v) : value(std::forward<V>(v)) {}
    bool operator==(const LayoutPart&) const = default;
};

enum class GapFill : std::uint8_t { Blurred, Black, Fill };

enum class LayoutSet : std::uint8_t { General, Ttrpg, Mine };

// "no place set": the position of a group that does not stand among its row's shots.
inline constexpr std::uint64_t no_position = std::numeric_limits<std::uint64_t>::max();

struct PartSpec {
    LayoutPart part;
    std::optional<ShotRef> shot;
    std::optional<Placement> placement;
    std::optional<Placement> portrait;
    std::optional<Crop> portrait_crop;
    bool in_portrait = true;
    GapFill portrait_gap = GapFill::Blurred;
    std::array<float, 2> portrait_pan{0.0f, 0.0f};
    std::optional<ShotRef> banner;

    bool operator==(const PartSpec&) const = default;
};

struct LayoutShotSpec {
    std::string name;
    std::string preset;
    std::uint64_t layer = 0;
    std::uint64_t position = no_position;
    std::vector<PartSpec> parts;
    std::vector<LayoutPart> order;

    bool operator==(const LayoutShotSpec&) const = default;

    // The stored form of an in-memory group: shots and name bands by their first position in
    // the rows (none when no row holds them); the group's own identifier is not stored.
    static LayoutShotSpec from_group(const app::LayoutGroup& group, std::span<const app::Layer> layers);
    // A new in-memory group from the stored form, against the rows already built from the same
    // document: a new identifier, `layer` brought back to the last row, positions that name no
    // shot dropped. Never fails.
    app::LayoutGroup to_group(std::span<const app::Layer> layers) const;
};

// A part of a template: a part's arrangement without its shots.
struct TemplatePart {
    LayoutPart part;
    std::optional<Placement> placement;
    std::optional<Placement> portrait;
    std::optional<Crop> portrait_crop;
    bool in_portrait = true;
    GapFill portrait_gap = GapFill::Blurred;
    std::array<float, 2> portrait_pan{0.0f, 0.0f};

    bool operator==(const TemplatePart&) const = default;
};

struct LayoutTemplate {
    std::string name;
    std::string preset;
    std::vector<TemplatePart> parts;

    bool operator==(const LayoutTemplate&) const = default;
};

}  // namespace show

// ---- JSON forms -------------------------------------------------------------------------------

// A shot reference: [row, index], "a tuple of size 2".
template <>
struct json::Codec<show::ShotRef> {
    static const std::string& expected() {
        static const std::string text = "a tuple of size 2";
        return text;
    }
    static void write(Writer& w, const show::ShotRef& ref) {
        w.begin_array();
        w.u64(ref.row);
        w.u64(ref.index);
        w.end_array();
    }
    static bool read(TextReader& r, show::ShotRef& out) {
        return detail::read_fixed_text(r, 2, expected(), [&](std::size_t i) {
            return Codec<std::uint64_t>::read(r, i == 0 ? out.row : out.index);
        });
    }
    static bool read(ValueReader& r, const nlohmann::json& v, show::ShotRef& out) {
        return detail::read_fixed_value(r, v, 2, expected(), [&](std::size_t i, const nlohmann::json& element) {
            return Codec<std::uint64_t>::read(r, element, i == 0 ? out.row : out.index);
        });
    }
};

template <>
struct json::Variants<show::LayoutPart> {
    static constexpr std::string_view name = "LayoutPart";
    static auto alternatives() {
        using P = show::LayoutPart;
        return std::make_tuple(json::unit("Background"), json::unit("Screen"), json::unit("Host"),
                               json::newtype("Guest", &P::Guest::number), json::unit("Custom"), json::unit("Title"),
                               json::unit("LowerThird"), json::newtype("CustomN", &P::CustomN::number));
    }
};

template <>
struct json::Enum<show::GapFill> {
    static constexpr std::array<std::string_view, 3> names{"Blurred", "Black", "Fill"};
};

template <>
struct json::Enum<show::LayoutSet> {
    static constexpr std::array<std::string_view, 3> names{"General", "Ttrpg", "Mine"};
};

// Optional fields take none also when an array form ends before them.
template <>
struct json::Record<show::PartSpec> {
    static constexpr std::string_view name = "PartSpec";
    static auto fields() {
        using P = show::PartSpec;
        return json::fields(json::field("part", &P::part), json::field("shot", &P::shot, std::nullopt),
                            json::field("placement", &P::placement, std::nullopt), json::field("portrait", &P::portrait, std::nullopt),
                            json::field("portrait_crop", &P::portrait_crop, std::nullopt), json::field("in_portrait", &P::in_portrait, true),
                            json::field("portrait_gap", &P::portrait_gap, show::GapFill::Blurred),
                            json::field("portrait_pan", &P::portrait_pan, std::array<float, 2>{0.0f, 0.0f}),
                            json::field("banner", &P::banner, std::nullopt));
    }
};

template <>
struct json::Record<show::LayoutShotSpec> {
    static constexpr std::string_view name = "LayoutShotSpec";
    static auto fields() {
        using L = show::LayoutShotSpec;
        return json::fields(json::field("name", &L::name), json::field("preset", &L::preset),
                            json::field("layer", &L::layer, std::uint64_t{0}),
                            json::field("position", &L::position, show::no_position),
                            json::field("parts", &L::parts, std::vector<show::PartSpec>{}),
                            json::field("order", &L::order, std::vector<show::LayoutPart>{})
                                .skip_if(json::is_empty<std::vector<show::LayoutPart>>));
    }
};

template <>
struct json::Record<show::TemplatePart> {
    static constexpr std::string_view name = "TemplatePart";
    static auto fields() {
        using P = show::TemplatePart;
        return json::fields(json::field("part", &P::part), json::field("placement", &P::placement, std::nullopt),
                            json::field("portrait", &P::portrait, std::nullopt), json::field("portrait_crop", &P::portrait_crop, std::nullopt),
                            json::field("in_portrait", &P::in_portrait, true),
                            json::field("portrait_gap", &P::portrait_gap, show::GapFill::Blurred),
                            json::field("portrait_pan", &P::portrait_pan, std::array<float, 2>{0.0f, 0.0f}));
    }
};

template <>
struct json::Record<show::LayoutTemplate> {
    static constexpr std::string_view name = "LayoutTemplate";
    static auto fields() {
        using L = show::LayoutTemplate;
        return json::fields(json::field("name", &L::name), json::field("preset", &L::preset),
                            json::field("parts", &L::parts, std::vector<show::TemplatePart>{}));
    }
};

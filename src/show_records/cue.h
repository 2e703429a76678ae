#pragma once
// Cues and rundowns in file form. A cue holds its shots and layout groups by position (a shot as
// [row, index], a group by its place in "layout_shots"); a song run points at a cue by its place
// in the same rundown. The records carry no identifiers of their own.
#include "json/json.h"
#include "show_records/layout_shot.h"
#include "show_records/shot_ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace show {

// One item of a cue: a shot by position, or a layout group by its place in "layout_shots".
struct CueItemSpec {
    struct Shot {
        ShotRef shot;
        bool operator==(const Shot&) const = default;
    };
    struct Group {
        std::uint64_t index = 0;
        bool operator==(const Group&) const = default;
    };

    std::variant<Shot, Group> value;

    CueItemSpec() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    CueItemSpec(V&& v) : value(std::forward<V>(v)) {}
    static CueItemSpec of_shot(ShotRef ref) { return Shot{ref}; }
    static CueItemSpec of_group(std::uint64_t index) { return Group{index}; }
    bool operator==(const CueItemSpec&) const = default;
};

// What the AUDIO row's music and sounds do while a cue is on air.
struct Background {
    struct Full {
        bool operator==(const Full&) const = default;
    };
    struct Lower {
        float db = 0.0f;  // how far down, in decibels, as a positive number
        bool operator==(const Lower&) const = default;
    };
    struct Off {
        bool operator==(const Off&) const = default;
    };

    std::variant<Full, Lower, Off> value;

    Background() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    Background(V&& v) : value(std::forward<V>(v)) {}
    static Background full() { return Full{}; }
    static Background lower(float db) { return Lower{db}; }
    static Background off() { return Off{}; }
    bool is_full() const { return std::holds_alternative<Full>(value); }
    // The factor on the background audio: 1 full, 10^(−max(db, 0)/20) lowered, 0 off.
    float gain() const;
    bool operator==(const Background&) const = default;
};

struct CuePtzSpec {
    ShotRef shot;
    std::uint8_t preset = 0;  // 0 is the shot's home position, 1 to 4 its presets
    bool operator==(const CuePtzSpec&) const = default;
};

struct MusicRunSpec {
    ShotRef shot;
    std::uint64_t to = 0;  // the cue of the same rundown the song runs up to
    float fade_secs = 0.0f;
    bool operator==(const MusicRunSpec&) const = default;
};

struct CueSpec {
    std::string name;
    std::vector<CueItemSpec> items;
    bool live_guests = false;
    std::string notes;
    std::optional<std::uint32_t> planned_secs;
    std::vector<MusicRunSpec> runs;
    std::vector<CuePtzSpec> ptz;
    Background background;
    bool operator==(const CueSpec&) const = default;
};

struct CueListSpec {
    std::string name;
    std::vector<CueSpec> cues;
    bool operator==(const CueListSpec&) const = default;
};

}  // namespace show

// ---- JSON forms -------------------------------------------------------------------------------

template <>
struct json::Variants<show::CueItemSpec> {
    static constexpr std::string_view name = "CueItemSpec";
    static auto alternatives() {
        using C = show::CueItemSpec;
        return std::make_tuple(json::newtype("Shot", &C::Shot::shot), json::newtype("Group", &C::Group::index));
    }
};

template <>
struct json::Record<show::Background::Lower> {
    static constexpr std::string_view name = "Background::Lower";
    static constexpr bool struct_variant = true;
    static auto fields() { return json::fields(json::field("db", &show::Background::Lower::db)); }
};

template <>
struct json::Variants<show::Background> {
    static constexpr std::string_view name = "Background";
    static auto alternatives() {
        return std::make_tuple(json::unit("full"), json::struct_variant("lower"), json::unit("off"));
    }
};

template <>
struct json::Record<show::CuePtzSpec> {
    static constexpr std::string_view name = "CuePtzSpec";
    static auto fields() {
        using P = show::CuePtzSpec;
        return json::fields(json::field("shot", &P::shot), json::field("preset", &P::preset, std::uint8_t{0}));
    }
};

template <>
struct json::Record<show::MusicRunSpec> {
    static constexpr std::string_view name = "MusicRunSpec";
    static auto fields() {
        using M = show::MusicRunSpec;
        return json::fields(json::field("shot", &M::shot), json::field("to", &M::to),
                            json::field("fade_secs", &M::fade_secs, 0.0f));
    }
};

template <>
struct json::Record<show::CueSpec> {
    static constexpr std::string_view name = "CueSpec";
    static auto fields() {
        using C = show::CueSpec;
        return json::fields(
            json::field("name", &C::name), json::field("items", &C::items, std::vector<show::CueItemSpec>{}),
            json::field("live_guests", &C::live_guests, false).skip_if(json::is_false),
            json::field("notes", &C::notes, std::string()).skip_if(json::is_empty<std::string>),
            json::field("planned_secs", &C::planned_secs, std::nullopt).skip_if(json::is_none<std::uint32_t>),
            json::field("runs", &C::runs, std::vector<show::MusicRunSpec>{})
                .skip_if(json::is_empty<std::vector<show::MusicRunSpec>>),
            json::field("ptz", &C::ptz, std::vector<show::CuePtzSpec>{})
                .skip_if(json::is_empty<std::vector<show::CuePtzSpec>>),
            json::field("background", &C::background, show::Background::full())
                .skip_if([](const show::Background& b) { return b.is_full(); }));
    }
};

template <>
struct json::Record<show::CueListSpec> {
    static constexpr std::string_view name = "CueListSpec";
    static auto fields() {
        using L = show::CueListSpec;
        return json::fields(json::field("name", &L::name), json::field("cues", &L::cues, std::vector<show::CueSpec>{}));
    }
};

/*
 * Describes one row as plain values and, beside them, the field list that ties each member to its
 * JSON key. Defaults stand in both places, the member initialisers and the field list, and must
 * agree; otherwise a row made in code would differ from one read without that key. Only "shots" is
 * listed without a default.
 */
#pragma once
// One layer row in file form: its name, its shots and the row's own settings.
#include "json/json.h"
#include "show_records/color.h"
#include "show_records/geometry.h"
#include "show_records/shot_record.h"
#include "show_records/source_kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace show {

struct LayerSpec {
    std::optional<std::string> name;
    std::vector<ShotSpec> shots;
    bool auto_advance = false;
    // Older documents without the key read as "Program", as they always behaved.
    AutoAdvanceTarget auto_advance_target = AutoAdvanceTarget::Program;
    bool auto_advance_loop = true;
    float group_advance_secs = 10.0f;
    bool shot_layer = false;  // the audio-row flag
    std::optional<Rgb> color;
    std::uint64_t audio_rank = 0;
    std::uint32_t row = 0;
    bool badge = false;
    bool folded = false;
    std::optional<Placement> default_placement;
    std::optional<std::string> group;
    std::optional<std::int64_t> priority;
    std::optional<LayerRole> role;

    // Floats are compared exactly, and a NaN in group_advance_secs makes a row unequal even to its
    // own copy.
    bool operator==(const LayerSpec&) const = default;
};

}  // namespace show

template <>
struct json::Record<show::LayerSpec> {
    static constexpr std::string_view name = "LayerSpec";
    static auto fields() {
        using L = show::LayerSpec;
        // Each skip_if test matches its field's default, which is what lets a left-out key read
        // back unchanged: row 0 is not written and returns as 0. Changing the default of such a
        // field alone would alter rows on their next reading.
        return json::fields(
            json::field("name", &L::name, std::nullopt), json::field("shots", &L::shots),
            json::field("auto_advance", &L::auto_advance, false),
            json::field("auto_advance_target", &L::auto_advance_target, show::AutoAdvanceTarget::Program),
            json::field("auto_advance_loop", &L::auto_advance_loop, true),
            json::field("group_advance_secs", &L::group_advance_secs, 10.0f),
            json::field("shot_layer", &L::shot_layer, false).skip_if(json::is_false),
            json::field("color", &L::color, std::nullopt).skip_if(json::is_none<show::Rgb>),
            json::field("audio_rank", &L::audio_rank, std::uint64_t{0}).skip_if(json::is_zero<std::uint64_t>),
            json::field("row", &L::row, std::uint32_t{0}).skip_if(json::is_zero<std::uint32_t>),
            json::field("badge", &L::badge, false).skip_if(json::is_false),
            json::field("folded", &L::folded, false).skip_if(json::is_false),
            json::field("default_placement", &L::default_placement, std::nullopt),
            json::field("group", &L::group, std::nullopt), json::field("priority", &L::priority, std::nullopt),
            json::field("role", &L::role, std::nullopt));
    }
};

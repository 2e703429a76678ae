#pragma once
// The audio filter model shared by the global stack and a layer's own stack: a filter as Korvane
// keeps it and OBS reports it, the edits the editor records, each kind's settings for a new
// filter, and the fixed order the editor shows names in.
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct AudioFilter {
    std::string name;
    std::string kind;
    nlohmann::json settings = nlohmann::json::object();
    bool enabled = true;
    bool operator==(const AudioFilter&) const = default;
};

// One of the five kinds the editor offers, in its order.
struct FilterKindEntry {
    std::string_view label;  // the checkbox
    std::string_view kind;   // OBS's filter kind
    std::string_view name;   // the filter's name in OBS
};
inline constexpr FilterKindEntry filter_kinds[] = {
    {"Noise Suppression", "noise_suppress_filter_v2", "Noise Suppression"},
    {"Gain (volume)", "gain_filter", "Gain"},
    {"Compressor", "compressor_filter", "Compressor"},
    {"Limiter", "limiter_filter", "Limiter"},
    {"Noise Gate", "noise_gate_filter", "Noise Gate"},
};

namespace filter_change {
struct Add {
    std::string kind;
    std::string name;
    bool operator==(const Add&) const = default;
};
struct Remove {
    std::string name;
    bool operator==(const Remove&) const = default;
};
struct SetEnabled {
    std::string name;
    bool enabled = true;
    bool operator==(const SetEnabled&) const = default;
};
struct SetSettings {
    std::string name;
    nlohmann::json settings;
    bool operator==(const SetSettings&) const = default;
};
}  // namespace filter_change
using FilterChange =
    std::variant<filter_change::Add, filter_change::Remove, filter_change::SetEnabled, filter_change::SetSettings>;

// A new filter's settings; integers stay JSON integers (OBS keeps what it is given). An unknown
// kind gets an empty object.
nlohmann::json audio_filter_default_settings(std::string_view kind);
// The place of a filter name in the editor's order; names outside the five come last.
std::size_t filter_display_position(std::string_view name);
// The names of `filters` in display order (stable: other names keep the list's order).
std::vector<std::string> filter_display_names(const std::vector<AudioFilter>& filters);
// Writes every key of `update` into `stored` when both are objects; otherwise replaces it.
void merge_filter_settings(nlohmann::json& stored, const nlohmann::json& update);

// A change in its JSON form: {"Add": {"kind": K, "name": N}}, {"Remove": {"name": N}},
// {"SetEnabled": {"name": N, "enabled": B}}, {"SetSettings": {"name": N, "settings": {…}}}.
korvane::Result<FilterChange> filter_change_from_json(const nlohmann::json& json);
// One line for a filter: "NAME(KIND, on|off) SETTINGS".
std::string filter_text(const AudioFilter& filter);

}  // namespace app

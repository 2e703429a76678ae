#pragma once
// The guided tour a show may carry: its steps, the pointer's later places while a step's
// narration runs, and the events that end a step. The application keeps steps in this form.
#include "json/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show {

// The event that ends a step. Names are read byte for byte; every other name reads as `unknown`
// (so a tour with newer events still reads), which is written back as "unknown".
enum class Until : std::uint8_t {
    next, take, build_mode, show_mode, badge_on, group_selected, chooser_open, group_made, add_opened,
    part_filled, title_added, group_saved, cue_added, show_saved, preflight_open, preflight_outputs,
    upload_tested, cue_clicked, obs_shown, in_front, site_picked, dest_setup, others_open, site_selected,
    lit_clicked, file_added, cue_renamed, dest_show, portrait_changed, portrait_program, portrait_preview,
    test_ended, preset_named, unknown,
};

namespace until {
// The variant whose name is exactly the text; `unknown` for any other text.
Until identify_variant(std::string_view name);
std::string_view name(Until event);
}  // namespace until

// One later place of the pointer: an area, from `at` seconds into the narration.
struct Light {
    std::string area;
    float at = 0.0f;
    bool operator==(const Light&) const = default;
};

struct Step {
    std::string id;
    std::string area;
    std::string caption;
    std::string script;
    std::string voice;
    Until until = Until::next;
    std::optional<std::string> stage;
    std::vector<Light> then;
    std::optional<std::string> close;

    // Where the pointer is after `seconds` of narration (0 while none plays): the area of the
    // last light, in list order, whose `at` is not later, else the step's own area.
    const std::string& area_at(float seconds) const;
    bool operator==(const Step&) const = default;
};

}  // namespace show

// ---- JSON forms -------------------------------------------------------------------------------

template <>
struct json::Enum<show::Until> {
    static constexpr std::array<std::string_view, 34> names{
        "next", "take", "build_mode", "show_mode", "badge_on", "group_selected", "chooser_open", "group_made",
        "add_opened", "part_filled", "title_added", "group_saved", "cue_added", "show_saved", "preflight_open",
        "preflight_outputs", "upload_tested", "cue_clicked", "obs_shown", "in_front", "site_picked", "dest_setup",
        "others_open", "site_selected", "lit_clicked", "file_added", "cue_renamed", "dest_show",
        "portrait_changed", "portrait_program", "portrait_preview", "test_ended", "preset_named", "unknown"};
    static constexpr show::Until catch_all = show::Until::unknown;
};

template <>
struct json::Record<show::Light> {
    static constexpr std::string_view name = "Light";
    static auto fields() {
        return json::fields(json::field("area", &show::Light::area), json::field("at", &show::Light::at));
    }
};

template <>
struct json::Record<show::Step> {
    static constexpr std::string_view name = "Step";
    static auto fields() {
        using S = show::Step;
        return json::fields(
            json::field("id", &S::id, std::string()), json::field("area", &S::area),
            json::field("caption", &S::caption, std::string()), json::field("script", &S::script, std::string()),
            json::field("voice", &S::voice, std::string()).skip_if(json::is_empty<std::string>),
            json::field("until", &S::until, show::Until::next),
            json::field("stage", &S::stage, std::nullopt).skip_if(json::is_none<std::string>),
            json::field("then", &S::then, std::vector<show::Light>{}).skip_if(json::is_empty<std::vector<show::Light>>),
            json::field("close", &S::close, std::nullopt).skip_if(json::is_none<std::string>));
    }
};

/*
 * Runs scripted steps against the same transport functions and model that the live controls use,
 * and reports slide changes as text. A step goes through run_transport_step, which checks the JSON
 * fully before it touches anything; slide_frame_lines then advances the slide timers to a given
 * time and formats the file changes that come out.
 */
#include "app/staging/transport_scenario.h"

#include "app/show/shot_zoom.h"

#include <fmt/format.h>

namespace app {

// There are three outcomes: true when the step ran, an error when it was recognised but could not
// run, and false when the name belongs to neither kind, so the caller can try other handlers.
korvane::Result<bool> run_transport_step(Transport& transport, const std::string& name, const nlohmann::json& value) {
    if (name == "transport") {
        if (!value.is_string()) return korvane::fail("\"transport\" names a key, not " + value.dump());
        const auto key = transport_key_named(value.get<std::string>());
        if (!key) return korvane::fail("no transport key \"" + value.get<std::string>() + "\"");
        const auto state = transport_state(transport, *key);
        // Checked before the action, so a disabled key fails the step with its own hover text as
        // the reason.
        if (!state.enabled) return korvane::fail(fmt::format("{} {} is disabled: {}", state.icon, state.label, state.hover_disabled));
        transport_action(transport, *key);
        return true;
    }
    if (name == "zoom") {
        // The typed reads further down depend on this check. Requiring unsigned numbers rejects a
        // negative row or shot, which would otherwise become a huge index.
        const bool shaped = value.is_array() && value.size() == 6 && value[0].is_number_unsigned() &&
                            value[1].is_number_unsigned() && value[2].is_string() && value[3].is_number() &&
                            value[4].is_number() && value[5].is_number();
        if (!shaped) return korvane::fail("\"zoom\" is [row, shot, \"A\" | \"B\", zoom, cx, cy]");
        const auto side = value[2].get<std::string>();
        if (side != "A" && side != "B") return korvane::fail("a scene side is \"A\" or \"B\", not \"" + side + "\"");
        const auto row = value[0].get<std::size_t>(), index = value[1].get<std::size_t>();
        auto& model = transport.model;
        if (row >= model.layers.size() || index >= model.layers[row].shots.size())
            return korvane::fail(fmt::format("no shot at [{}, {}]", row, index));
        set_shot_zoom(model, model.layers[row].shots[index].id, side == "B" ? scene_b : scene_a, value[3].get<float>(),
                      {value[4].get<float>(), value[5].get<float>()});
        return true;
    }
    return false;
}

std::vector<std::string> slide_frame_lines(const ShowModel& model, SlideTimers& slides, Clock::time_point now) {
    std::vector<std::string> lines;
    // Other kinds of update in the batch are passed over; only file changes become lines, in batch
    // order.
    for (const auto& update : time_slide_shows(model, slides, now).batch)
        if (auto* file = std::get_if<obs::live_update::SetFile>(&update))
            lines.push_back(fmt::format("slide {} → {}", file->source, file->file));
    return lines;
}

}  // namespace app

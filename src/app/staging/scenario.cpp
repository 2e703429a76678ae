/*
 * Builds a show from JSON and plays a script of steps against the staging desk, printing after
 * each step what was sent to OBS and what the rows then hold. Rows must be in the model before
 * groups, and groups before rundowns, since the later ones look up shots and groups already there.
 * A step is offered to a chain of handlers until one takes it, then a frame works off the OBS
 * queue, drains events and does the upkeep. Time is the script's own clock, moved by "advance_ms".
 * Bad input comes back as a failed result.
 */
#include "app/staging/scenario.h"

#include "app/staging/transport_scenario.h"
#include "app/desk_hooks/build_port.h"
#include "app/show/cue_labels.h"
#include "app/show/group_building.h"
#include "obs/portrait_scenes.h"

#include "json/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace app {

namespace {

using korvane::fail;

std::optional<show::SourceType> kind_named(const std::string& name) {
    // The position in this table is cast to the enum, so the names must stand in the order of the
    // enum's values, numbered from 0 without gaps.
    const auto& names = json::Enum<show::SourceType>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<show::SourceType>(i);
    return std::nullopt;
}

std::optional<show::LayoutPart> part_named(const std::string& text) {
    if (text == "Host") return show::LayoutPart::Host{};
    if (text == "Screen") return show::LayoutPart::Screen{};
    if (text == "Background") return show::LayoutPart::Background{};
    if (text == "Title") return show::LayoutPart::Title{};
    if (text == "LowerThird") return show::LayoutPart::LowerThird{};
    if (text == "Custom") return show::LayoutPart::Custom{};
    // The plain names have returned above, so "Custom" never gets here, but "Custom 3" does and
    // gives CustomN{3}. "Guest" without a number reads no value and ends as nothing.
    unsigned n = 0;
    if (std::sscanf(text.c_str(), "Guest %u", &n) == 1) return show::LayoutPart::Guest{n};
    if (std::sscanf(text.c_str(), "Custom %u", &n) == 1) return show::LayoutPart::CustomN{n};
    return std::nullopt;
}

// A shot is either a bare string, which is short for an Image of that name, or an object with a
// "name" and optional settings. Other settings left out keep what Shot::make gave. A setting of
// the wrong JSON type throws here and is caught in scenario_rows, so this has to run under such a
// catch.
korvane::Result<Shot> scenario_shot(const nlohmann::json& spec) {
    if (spec.is_string()) return Shot::make(spec.get<std::string>(), show::SourceType::Image, "");
    if (!spec.is_object() || !spec.contains("name")) return fail("a shot needs a name");
    const auto kind_text = spec.value("kind", std::string("Image"));
    const auto kind = kind_named(kind_text);
    if (!kind) return fail("unknown shot kind \"" + kind_text + "\"");
    auto shot = Shot::make(spec["name"].get<std::string>(), *kind, spec.value("source", std::string()));
    if (spec.contains("wants")) {
        const auto wants = kind_named(spec["wants"].get<std::string>());
        if (!wants) return fail("unknown placeholder kind");
        shot.box_wants = wants;
    }
    if (spec.value("mic_input", false)) shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    if (spec.contains("volume")) shot.volume = spec["volume"].get<float>();
    if (spec.contains("auto_hide_secs")) shot.lower_third_hide_after_secs = spec["auto_hide_secs"].get<float>();
    if (spec.contains("auto_advance_secs")) shot.auto_advance_seconds = spec["auto_advance_secs"].get<float>();
    if (spec.contains("looping")) shot.looping = spec["looping"].get<bool>();
    if (spec.contains("mic")) {
        shot.mic_device = spec["mic"].get<std::string>();
    }
    if (spec.contains("level")) {
        auto level = json::from_value<show::Level>(spec["level"]);
        if (!level) return fail("\"level\": " + level.error());
        shot.level = *level;
    }
    if (spec.contains("placement")) {
        auto placement = json::from_value<show::Placement>(spec["placement"]);
        if (!placement) return fail("\"placement\": " + placement.error());
        shot.placement = *placement;
    }
    // One "slide_secs" holds for the whole slideshow: slides ["a", "b"] with slide_secs 8 give two
    // slides of 8 seconds each, or 5 seconds each if it is left out.
    for (const auto& slide : spec.value("slides", nlohmann::json::array()))
        shot.slideshow.slides.push_back({slide.get<std::string>(), spec.value("slide_secs", 5.0f)});
    shot.slideshow.loops = spec.value("loops", shot.slideshow.loops);
    const auto presets = spec.value("presets", nlohmann::json::array());
    // Checked before the loop because ptz_presets is written by index. Each preset is a list of
    // two numbers, and at() throws if one is missing.
    if (presets.size() > 4) return fail("a camera has at most four presets");
    for (std::size_t i = 0; i < presets.size(); ++i)
        shot.ptz_presets[i] = show::Pair{presets[i].at(0).get<float>(), presets[i].at(1).get<float>()};
    return shot;
}

// The way a script names a shot: [2, 0] is the first shot of the third row. The result has been
// checked against the model, so callers may index layers and shots with it straight away, as long
// as the rows do not change in between.
korvane::Result<std::pair<std::size_t, std::size_t>> shot_position(const ShowModel& model, const nlohmann::json& at) {
    // nlohmann marks a parsed number as unsigned only if it is a whole number of 0 or more, so -1
    // and 1.5 are refused here, before the conversion to size_t could turn them into something
    // else.
    if (!at.is_array() || at.size() != 2 || !at[0].is_number_unsigned() || !at[1].is_number_unsigned())
        return fail("a shot position is [row, index]");
    const auto row = at[0].get<std::size_t>();
    const auto index = at[1].get<std::size_t>();
    if (row >= model.layers.size() || index >= model.layers[row].shots.size())
        return fail(fmt::format("no shot at [{}, {}]", row, index));
    return std::pair{row, index};
}

// A row number of the show: {"unstage": 1}.
korvane::Result<std::size_t> row_of(const ShowModel& model, const nlohmann::json& value) {
    if (!value.is_number_unsigned()) return fail("a row is a number, not " + value.dump());
    const auto row = value.get<std::size_t>();
    if (row >= model.layers.size()) return fail(fmt::format("no row {}", row));
    return row;
}

// One bad row fails the whole list, so a caller never acts on part of it. An empty list passes and
// gives no rows, and repeated numbers are kept.
korvane::Result<std::vector<std::size_t>> rows_of(const ShowModel& model, const nlohmann::json& value) {
    if (!value.is_array()) return fail("rows are a list of numbers, not " + value.dump());
    std::vector<std::size_t> rows;
    for (const auto& item : value) {
        auto row = row_of(model, item);
        if (!row) return fail(row.error());
        rows.push_back(*row);
    }
    return rows;
}

// nlohmann's message without its "[json.exception.type_error.302] " tag.
std::string json_error_text(const nlohmann::json::exception& error) {
    std::string text = error.what();
    if (text.starts_with("[json.exception.")) {
        const auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

// `row` must be a row of the model; staging_lines passes only such rows. A dash stands for an
// empty slot, and "(gone)" for an id that no shot of this row has.
std::string slot_text(const ShowModel& model, std::size_t row, const StagingSlot& slot) {
    if (!slot) return "-";
    for (const auto& shot : model.layers[row].shots)
        if (shot.id == *slot) return shot.name;
    return "(gone)";
}

// Makes the event that OBS would have reported, without sending it; the "event" step puts it into
// the channel. Shots are given by position and turned into the input name or the id bytes that the
// event carries.
korvane::Result<obs::UiEvent> scenario_event(const ShowModel& model, const nlohmann::json& spec) {
    if (!spec.is_object() || spec.size() != 1) return fail("an event is {\"Name\": payload}");
    const auto& [name, payload] = *spec.items().begin();
    if (name == "TakeDone") {
        obs::ui_event::TakeDone done;
        if (payload.is_array()) done.rows = payload.get<std::vector<std::size_t>>();
        return obs::UiEvent{done};
    }
    if (name == "Error") return obs::UiEvent{obs::ui_event::Error{payload.get<std::string>()}};
    if ((name == "RecordingStopped" || name == "ReplaySaved") && !payload.is_string())
        return fail("\"" + name + "\" names the saved file, not " + payload.dump());
    if (name == "RecordingStopped") return obs::UiEvent{obs::ui_event::RecordingStopped{payload.get<std::string>()}};
    if (name == "ReplaySaved") return obs::UiEvent{obs::ui_event::ReplaySaved{payload.get<std::string>()}};
    if (name == "MediaEnded") {
        // The clip's input by name, or the input of the shot at [row, index].
        if (payload.is_string()) return obs::UiEvent{obs::ui_event::MediaEnded{payload.get<std::string>()}};
        auto at = shot_position(model, payload);
        if (!at) return fail(at.error());
        return obs::UiEvent{obs::ui_event::MediaEnded{model.layers[at->first].shots[at->second].input_name}};
    }
    if (name == "ShotCreated") {
        auto at = shot_position(model, payload.value("shot", nlohmann::json()));
        if (!at) return fail(at.error());
        obs::ui_event::ShotCreated created;
        created.shot = model.layers[at->first].shots[at->second].id.bytes;
        created.item_a = payload.value("item_a", ObsItemId{0});
        created.item_b = payload.value("item_b", ObsItemId{0});
        return obs::UiEvent{created};
    }
    if (name == "ShotRefused") {
        auto at = shot_position(model, payload.value("shot", nlohmann::json()));
        if (!at) return fail(at.error());
        const auto reason = payload.value("reason", nlohmann::json());
        if (!reason.is_string()) return fail("\"ShotRefused\" needs a \"reason\" text");
        return obs::UiEvent{obs::ui_event::ShotRefused{model.layers[at->first].shots[at->second].id.bytes,
                                                       reason.get<std::string>()}};
    }
    return fail("unknown event \"" + name + "\"");
}

// Builds the layers in list order, so a row's place in the JSON is its row number in the steps.
// Nothing reaches a model here: a failure in one row drops the rows read so far.
korvane::Result<std::vector<Layer>> read_rows(const nlohmann::json& rows) {
    std::vector<Layer> layers;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& spec = rows[r];
        Layer layer;
        layer.name = spec.value("name", "Layer " + std::to_string(r + 1));
        // Earlier rows get the higher priority by default: three rows get 3, 2 and 1. The cast
        // makes value() return a signed number, so a priority given in the JSON may be negative.
        layer.priority = spec.value("priority", static_cast<std::int64_t>(rows.size() - r));
        if (spec.contains("group")) layer.group = spec["group"].get<std::string>();
        layer.audio = spec.value("audio", false);
        layer.badge = spec.value("badge", false);
        layer.auto_advance = spec.value("auto_advance", false);
        if (spec.value("advance_on_air", false)) layer.auto_advance_target = show::AutoAdvanceTarget::Program;
        layer.auto_advance_loop = spec.value("advance_wraps", layer.auto_advance_loop);
        layer.row = spec.value("number", std::uint32_t{0});
        if (spec.contains("role")) {
            const auto role = spec["role"].get<std::string>();
            // Only "Guest 1" to "Guest 4" are guest roles; "Guest 5" falls through to the error.
            // The range tests on n count only after sscanf has read a number, so the 0 set here is
            // never taken for a guest.
            unsigned n = 0;
            if (role == "Host")
                layer.role = show::LayerRole{show::LayerRole::Host{}};
            else if (role == "ScreenShare")
                layer.role = show::LayerRole{show::LayerRole::ScreenShare{}};
            else if (std::sscanf(role.c_str(), "Guest %u", &n) == 1 && n >= 1 && n <= 4)
                layer.role = show::LayerRole{show::LayerRole::Guest{n}};
            else
                return fail("unknown role \"" + role + "\"");
        }
        for (const auto& shot_spec : spec.value("shots", nlohmann::json::array())) {
            auto shot = scenario_shot(shot_spec);
            if (!shot) return fail(fmt::format("row {}: {}", r, shot.error()));
            layer.shots.push_back(std::move(*shot));
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

// The model's rows must be in place first, as parts point at shots by position. Groups are added
// one by one, so those before a failing one stay in the model.
korvane::Result<void> read_groups(ShowModel& model, const nlohmann::json& groups) {
    for (const auto& spec : groups) {
        LayoutGroup group;
        group.name = spec.value("name", std::string("Group"));
        group.preset = spec.value("preset", std::string());
        group.layer = spec.value("row", std::uint64_t{0});
        for (const auto& part_spec : spec.value("parts", nlohmann::json::array())) {
            const auto part = part_named(part_spec.value("part", std::string()));
            if (!part) return fail("unknown part \"" + part_spec.value("part", std::string()) + "\"");
            GroupPart entry;
            entry.part = *part;
            if (part_spec.contains("shot")) {
                auto at = shot_position(model, part_spec["shot"]);
                if (!at) return fail(at.error());
                entry.shot = model.layers[at->first].shots[at->second].id;
            }
            group.parts.push_back(entry);
            group.order.push_back(*part);
        }
        if (spec.value("pinned", false)) model.pin_group(group.id);
        model.add_group(std::move(group));
    }
    return {};
}

// The first group of that name wins. The pointer leads into model.layout_groups and is good only
// until that list changes, so it is not to be kept across a change to the groups.
const LayoutGroup* group_named(const ShowModel& model, const std::string& name) {
    auto group = std::find_if(model.layout_groups.begin(), model.layout_groups.end(),
                              [&](const LayoutGroup& g) { return g.name == name; });
    return group == model.layout_groups.end() ? nullptr : &*group;
}

// If a pick has both keys, "group" wins. The groups must already be in the model, which is why
// rundowns are read after them.
korvane::Result<CuePick> scenario_pick(const ShowModel& model, const nlohmann::json& spec) {
    if (spec.contains("group")) {
        const auto name = spec["group"].get<std::string>();
        const LayoutGroup* group = group_named(model, name);
        if (!group) return fail("no layout group \"" + name + "\"");
        return CuePick{CuePick::Kind::Group, group->id};
    }
    auto at = shot_position(model, spec.value("shot", nlohmann::json()));
    if (!at) return fail("a pick is {\"group\": name} or {\"shot\": [row, index]}: " + at.error());
    return CuePick{CuePick::Kind::Shot, model.layers[at->first].shots[at->second].id};
}

// Each rundown is built in two passes, cues first and runs second, and joins the model only when
// both are through. Rundowns before a failing one stay in the model.
korvane::Result<void> read_rundowns(ShowModel& model, const nlohmann::json& rundowns) {
    if (!rundowns.is_array()) return fail("\"rundowns\" is a list");
    for (const auto& spec : rundowns) {
        Rundown rundown;
        rundown.name = spec.value("name", "Rundown " + std::to_string(model.rundowns.size() + 1));
        const auto cues = spec.value("cues", nlohmann::json::array());
        for (const auto& cue_spec : cues) {
            Cue cue;
            cue.name = cue_spec.value("name", std::string());
            cue.live_guests = cue_spec.value("live_guests", false);
            for (const auto& pick_spec : cue_spec.value("picks", nlohmann::json::array())) {
                auto pick = scenario_pick(model, pick_spec);
                if (!pick) return fail(fmt::format("cue \"{}\": {}", cue.name, pick.error()));
                cue.picks.push_back(*pick);
            }
            rundown.cues.push_back(std::move(cue));
        }
        // Runs name their last cue, which may come later in the rundown.
        for (std::size_t i = 0; i < cues.size(); ++i)
            for (const auto& run_spec : cues[i].value("runs", nlohmann::json::array())) {
                auto at = shot_position(model, run_spec.value("shot", nlohmann::json()));
                if (!at) return fail(fmt::format("cue \"{}\": {}", rundown.cues[i].name, at.error()));
                const auto to = run_spec.value("to", std::string());
                // Searches this rundown only, and the first cue of that name wins, so cue names
                // that runs point at should be unique. Index i means the same cue in the JSON and
                // in `rundown`, because the first pass adds one cue per entry.
                auto target = std::find_if(rundown.cues.begin(), rundown.cues.end(),
                                           [&](const Cue& c) { return c.name == to; });
                if (target == rundown.cues.end()) return fail("a run goes to no cue \"" + to + "\" of its rundown");
                rundown.cues[i].runs.push_back(
                    {model.layers[at->first].shots[at->second].id, target->id, run_spec.value("fade_secs", 0.0f)});
            }
        model.add_rundown(std::move(rundown));
    }
    return {};
}

}  // namespace

// Walks the same JSON that scenario_rows read and matches it to the model by row and shot
// position, so the model must still hold those rows in that order. Anything but a list gives an
// empty map, and only shots with the key get an entry. The "take" step reads such a map from the
// context.
korvane::Result<std::map<ShotId, float>> scenario_fade_outs(const ShowModel& model, const nlohmann::json& rows) {
    std::map<ShotId, float> fade_outs;
    if (!rows.is_array()) return fade_outs;
    for (std::size_t r = 0; r < rows.size() && r < model.layers.size(); ++r) {
        const auto shots = rows[r].is_object() ? rows[r].value("shots", nlohmann::json::array()) : nlohmann::json::array();
        for (std::size_t i = 0; i < shots.size() && i < model.layers[r].shots.size(); ++i) {
            if (!shots[i].is_object() || !shots[i].contains("fade_out_secs")) continue;
            const auto& secs = shots[i]["fade_out_secs"];
            // Written as not >= 0 rather than as < 0, which refuses NaN as well. A fade of 0 is
            // allowed.
            if (!secs.is_number() || !(secs.get<float>() >= 0))
                return fail(fmt::format("row {}: \"fade_out_secs\" is a number of seconds, not {}", r, secs.dump()));
            fade_outs[model.layers[r].shots[i].id] = secs.get<float>();
        }
    }
    return fade_outs;
}

// Needs at least one row. The catch is what lets read_rows call get and value without testing each
// type itself.
korvane::Result<std::vector<Layer>> scenario_rows(const nlohmann::json& rows) {
    if (!rows.is_array() || rows.empty()) return fail("\"rows\" lists the show's rows");
    try {
        return read_rows(rows);
    } catch (const nlohmann::json::exception& error) {
        // A value of the wrong type, such as "priority": "2".
        return fail("\"rows\": " + json_error_text(error));
    }
}

// What read_groups added before an exception stays added; the catch changes only how the failure
// is reported.
korvane::Result<void> add_scenario_groups(ShowModel& model, const nlohmann::json& groups) {
    try {
        return read_groups(model, groups);
    } catch (const nlohmann::json::exception& error) {
        return fail("\"groups\": " + json_error_text(error));
    }
}

// Has to come after add_scenario_groups if a pick names a group, and after the rows in any case
// where picks or runs name shots.
korvane::Result<void> add_scenario_rundowns(ShowModel& model, const nlohmann::json& rundowns) {
    try {
        return read_rundowns(model, rundowns);
    } catch (const nlohmann::json::exception& error) {
        return fail("\"rundowns\": " + json_error_text(error));
    }
}

// Hands the transition to the desk as if OBS had reported it: one event whose list has a single
// entry, named like the current transition so that the two match. For example, {"name": "Cut"}
// reports Cut with 0 ms and not fixed.
void set_scenario_transition(StagingDesk& desk, const nlohmann::json& transition) {
    const auto name = transition.value("name", std::string("Fade"));
    obs::UiEvent reported{obs::ui_event::Transitions{
        name, transition.value("duration_ms", std::uint64_t{0}), {{name, transition.value("fixed", false)}}}};
    bool push = false;
    desk.handle_event(reported, push);
}

// One line per row of the model, even an empty one, so the output of two steps can be compared row
// by row. Names are padded to 12 characters, and longer ones are not cut.
std::vector<std::string> staging_lines(const ShowModel& model) {
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        // The staging lists can be shorter than the model's rows; a row beyond their end counts as
        // empty and prints as a dash.
        const auto program = row < model.program().rows.size() ? model.program().rows[row] : std::nullopt;
        const auto preview = row < model.preview().rows.size() ? model.preview().rows[row] : std::nullopt;
        lines.push_back(fmt::format("row {} {:<12} program {:<12} preview {}", row,
                                    std::string(model.layers[row].name_text()), slot_text(model, row, program),
                                    slot_text(model, row, preview)));
    }
    return lines;
}

std::string cue_line(const CuePort& cues) {
    // There are three outcomes: no cue prints a dash, a cue that cue_in_view finds prints its
    // name, and an id that it does not find prints "(elsewhere)".
    auto name = [&](const std::optional<ShotId>& id) {
        if (!id) return std::string("-");
        const Cue* cue = cues.cue_in_view(id);
        return cue ? cue->name : std::string("(elsewhere)");
    };
    return fmt::format("cues: preview={} program={} build={} next={}", name(cues.preview_cue()),
                       name(cues.program_cue()), name(cues.build_cue()), name(cues.next_cue()));
}

// Gives no line when no cue is open in Build or when its id is not found, and run_scenario then
// prints nothing for it.
std::optional<std::string> build_cue_line(const CuePort& cues, const ShowModel& model, const GroupStagingState& groups) {
    const Cue* cue = cues.build_cue() ? cues.find_cue(*cues.build_cue()) : nullptr;
    if (!cue) return std::nullopt;
    return fmt::format("build cue \"{}\": {}", cue->name, cue_summary(model, groups, *cue));
}

namespace {

// The cue of the rundown in view named `value`.
korvane::Result<ShotId> cue_named(CuePort& cues, const nlohmann::json& value) {
    if (!value.is_string()) return fail("a cue is named by its name, not " + value.dump());
    const auto wanted = value.get<std::string>();
    for (const auto& cue : cues.active_rundown())
        if (cue.name == wanted) return cue.id;
    return fail("no cue \"" + wanted + "\" in the rundown in view");
}

// The cue steps; false when the step is none of them.
korvane::Result<bool> run_cue_step(ScenarioContext& context, const std::string& name, const nlohmann::json& value) {
    // This list and the branches below must agree. A name missing here is passed on as not a cue
    // step, and a name listed here without a branch of its own would be handled as
    // "restage_group", which is the final else.
    static constexpr std::string_view cue_steps[] = {"open_cue", "open_cue_and_select", "swap", "new_cue_from_preview",
                                                     "new_rundown", "mode", "restage_group", "undo"};
    if (std::find(std::begin(cue_steps), std::end(cue_steps), name) == std::end(cue_steps)) return false;
    // Tested only after the name has matched, so scripts without cues can still run the other
    // steps.
    if (!context.cues || !context.cue_hooks) return fail("this run has no cues");
    auto& cues = *context.cues;
    if (name == "open_cue" || name == "open_cue_and_select") {
        auto id = cue_named(cues, value);
        if (!id) return fail(id.error());
        if (name == "open_cue")
            cues.open_cue(*id);
        else
            cues.open_cue_and_select(*id);
    } else if (name == "swap") {
        cues.swap_in_preview();
    } else if (name == "undo") {
        // Edit › Undo, as Ctrl+Z in Build asks for it.
        if (value != true) return fail("\"undo\" takes true");
        // Outside Build, or with nothing to undo, the step does nothing and still counts as done.
        if (context.cue_hooks->current == AppMode::Build && cues.cue_undo_ready()) cues.carry_out_cue_undo();
    } else if (name == "new_cue_from_preview") {
        cues.new_cue_from_preview();
    } else if (name == "new_rundown") {
        cues.new_rundown();
    } else if (name == "mode") {
        if (value == "Build") {
            context.cue_hooks->current = AppMode::Build;
        } else if (value == "Show") {
            context.cue_hooks->current = AppMode::Show;
            cues.forget_build_cue_picks();
        } else {
            return fail("a mode is \"Build\" or \"Show\", not " + value.dump());
        }
    } else {
        if (!value.is_string()) return fail("a layout group is named by its name, not " + value.dump());
        const LayoutGroup* group = group_named(*context.model, value.get<std::string>());
        if (!group) return fail("no layout group " + value.dump());
        context.desk->restage_layout_group(group->id);
    }
    return true;
}

// The PTZ steps: a placeholder, the light sweep ready, a settle still.
korvane::Result<void> ptz_step(ScenarioContext& context, const std::string& name, const nlohmann::json& value) {
    auto& model = *context.model;
    auto& moves = *context.camera_moves;
    if (name == "light_sweep_ready") {
        // The time is set 1.5 seconds back on the script's clock, so the sweep counts as ready
        // since before this step.
        moves.set_light_sweep_ready(*context.clock - std::chrono::milliseconds(1500));
        return {};
    }
    if (!value.is_array() || value.size() != 3) return fail("\"" + name + "\" takes [row, index, " +
                                                            (name == "motion_still" ? "\"same\" | \"moved\"]" : "slot]"));
    auto at = shot_position(model, nlohmann::json::array({value[0], value[1]}));
    if (!at) return fail(at.error());
    const auto& shot = model.layers[at->first].shots[at->second];
    if (name == "ptz_placeholder") {
        // The range is tested before the value is narrowed to eight bits for stage_placeholder;
        // without the test, 256 would become 0, which is Home.
        if (!value[2].is_number_unsigned() || value[2].get<unsigned>() > 4) return fail("a slot is 0 (Home) to 4");
        if (!moves.stage_placeholder(shot.id, value[2].get<std::uint8_t>()))
            return fail("the shot has no item in the Preview scene");
        return {};
    }
    const auto how = value[2].is_string() ? value[2].get<std::string>() : std::string();
    if (how != "same" && how != "moved") return fail("a motion still is \"same\" or \"moved\", not " + value[2].dump());
    // The camera's last still again, or every pixel 10 brighter.
    obs::GreyPicture still =
        moves.cover_still(shot.input_name).value_or(obs::GreyPicture{16, 10, std::vector<std::uint8_t>(160, 100)});
    // With no earlier still, the picture is 16 by 10, so 160 grey pixels of 100: "same" sends 100
    // and "moved" sends 110.
    if (how == "moved")
        for (auto& pixel : still.pixels) pixel = std::uint8_t(pixel + 10);
    obs::UiEvent event = obs::ui_event::PtzSnapshotPng{shot.input_name, std::move(still)};
    // Given straight to the camera moves and not through the event channel, so it is taken in
    // before this step's frame runs.
    moves.take_event(event);
    return {};
}

// The time since the script's start in seconds and milliseconds: 1533 ms gives "[t=1.533] " and 33
// ms gives "[t=0.033] ". Without a start the clock is measured against itself, which gives zero.
std::string at_time(const ScenarioContext& context) {
    const auto start = context.started.value_or(*context.clock);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*context.clock - start).count();
    return fmt::format("[t={}.{:03}] ", ms / 1000, ms % 1000);
}

// The lines of a frame that ran while time passed, with the time of the frame.
void take_timed_lines(ScenarioContext& context) {
    // Made once, so the frame's lines share one time. This has to run before the clock moves on,
    // or the lines would carry the time of a later frame. Without "times" the stamp is empty but
    // the lines are still gathered, which keeps them in frame order.
    const auto stamp = context.print_times ? at_time(context) : std::string();
    if (context.take_calls)
        for (auto& line : context.take_calls()) context.timed_calls.push_back(stamp + line);
    // The exchange empties the source, so run_scenario does not print the same lines again.
    if (context.iso)
        for (auto& line : std::exchange(context.iso->lines, {})) context.timed_calls.push_back(stamp + line);
    if (context.portrait)
        for (auto& line : std::exchange(context.portrait->lines, {})) context.timed_calls.push_back(stamp + line);
    if (context.take_statuses)
        for (auto& line : context.take_statuses()) context.timed_statuses.push_back(stamp + line);
}

// The separate-file plan of the frame, through the App's own planning, its sends as lines.
void iso_frame(ScenarioContext& context) {
    auto& iso = *context.iso;
    // iso.plan carries the planning state from frame to frame. No result means that nothing has to
    // be sent in this frame.
    auto send = plan_iso(iso.plan, *context.model, {iso.separate_files, iso.recording, false}, *context.clock);
    if (!send) return;
    for (const auto& track : send->tracks) iso.lines.push_back(fmt::format("set_tracks {} {}", track.input, track.mask));
    if (!send->entries) return;
    // The old set is disarmed before the new one is armed, and an empty new set leaves just the
    // disarm line.
    iso.lines.push_back("disarm_isos");
    for (const auto& entry : *send->entries)
        iso.lines.push_back(fmt::format("arm_iso \"{}\" track {} source {}", entry.name, entry.track, entry.source));
}

// Every input of the show stands as a 16:9 still: a script takes no pictures.
InputStills stand_in_stills(const ShowModel& model) {
    InputStills stills;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            for (const auto* input : {&shot.input_name, &shot.background_input_name})
                if (!input->empty()) stills.set(*input, obs::StillPicture{16, 9, std::vector<std::uint8_t>(16 * 9 * 4)});
    return stills;
}

// The portrait refresh of the frame, through the App's own refresh; the stand-in builds each
// plan at once.
void portrait_frame(ScenarioContext& context) {
    auto& portrait = *context.portrait;
    PortraitFacts facts;
    facts.wanted = portrait.wanted;
    facts.connected = true;
    facts.scenes_built = portrait.built;
    facts.program_b = context.staging_obs && context.staging_obs->program_is_b();
    // `stills` must outlive the call to portrait_refresh_frame, because `sources` holds only its
    // address.
    const auto stills = stand_in_stills(*context.model);
    TileSources sources;
    sources.stills = &stills;
    sources.source_sizes = &context.model->known_source_sizes();
    auto sends = portrait_refresh_frame(portrait.refresh, facts, *context.clock, [&](PictureMode mode) {
        return portrait_picture_plan(*context.model, context.desk->groups(), sources, mode, facts.program_b, {},
                                     std::nullopt);
    });
    // Removal comes before the plans, so a frame that has both ends with the scenes built.
    if (sends.remove_scenes) {
        portrait.lines.push_back(fmt::format("remove scenes \"{}\", \"{}\"", obs::portrait_scene(false),
                                             obs::portrait_scene(true)));
        portrait.built = false;
    }
    for (const auto& send : sends.plans) {
        portrait.lines.push_back(
            fmt::format("sync_portrait_scenes \"{}\" {} items", obs::portrait_scene(send.side), send.plan.size()));
        for (auto& line : portrait_plan_lines(send.plan)) portrait.lines.push_back("  " + line);
        portrait.built = true;
        portrait_synced(portrait.refresh, send.side, send.build, false, *context.clock);
    }
}

// One frame of the window as a script sees it: OBS works off its queue, the pump drains the
// channel, the desk's upkeep runs (timers, clears, fades), then what the frame queued runs too.
void run_frame(ScenarioContext& context, bool obs_runs) {
    auto& model = *context.model;
    auto& desk = *context.desk;
    // An event goes to the first taker: camera moves, then audio, then whatever the caller
    // supplied. A taker that returns true ends the search, so the order matters if two would
    // accept the same event.
    auto others = [&](obs::UiEvent& event) {
        if (context.camera_moves && context.camera_moves->take_event(event)) return;
        if (context.audio && context.audio->take_event(event)) return;
        if (context.other_events) context.other_events(event);
    };
    // `obs_runs` may be true only if run_obs is set; the callers test both together.
    if (obs_runs) context.run_obs();
    desk.pump(*context.events, others);
    // The order shapes the result: events are taken in before frame_tick so that its upkeep sees
    // their effects, and the ISO and portrait plans come after it so that they see the staging
    // this frame ends up with.
    desk.frame_tick();
    if (context.iso) iso_frame(context);
    if (context.portrait) portrait_frame(context);
    if (context.cues) context.cues->follow_preview_in_build();
    if (context.slides)
        for (auto& line : slide_frame_lines(model, *context.slides, *context.clock))
            context.slide_lines.push_back(std::move(line));
    if (context.camera_moves) context.camera_moves->upkeep();
    if (context.audio) {
        const bool layer_mode = !context.cue_hooks || context.cue_hooks->current == AppMode::Build;
        context.audio->scenario_frame(layer_mode);
    }
    if (obs_runs) {
        // What the frame queued runs too, and its answers are taken in the same frame.
        context.run_obs();
        // With "hold_obs" neither this pump nor the queue run before it takes place, so the
        // answers to what the step queued wait for a later frame.
        desk.pump(*context.events, others);
    }
}

korvane::Result<void> run_step(ScenarioContext& context, const nlohmann::json& step) {
    auto& model = *context.model;
    auto& desk = *context.desk;
    if (!step.is_object()) return fail("a step is an object such as {\"take\": true}");
    // The action is the step's one key besides "hold_obs" (OBS does not run its queue after it)
    // and "shift" (a select with Shift held).
    std::string name;
    nlohmann::json value;
    for (const auto& [key, v] : step.items())
        if (key != "hold_obs" && key != "shift") {
            // A step such as {"take": true, "frame": true} is refused here, before either action
            // has run.
            if (!name.empty()) return fail("a step names one action");
            name = key;
            value = v;
        }
    // A handler answers in one of three ways: an error ends the step, true means it was done, and
    // false passes it on. Cue steps are asked first, then audio, build, transport and overlay. The
    // branches below come last, so a name taken earlier never reaches them.
    auto cue_step = run_cue_step(context, name, value);
    if (!cue_step) return fail(cue_step.error());
    korvane::Result<bool> audio_step = false;
    // The step is offered only while no handler has taken it, and only if the run has this part;
    // otherwise the false set above stands.
    if (!*cue_step && context.audio) audio_step = context.audio->run_scenario_step(name, value);
    if (!audio_step) return fail(audio_step.error());
    const bool shift = step.value("shift", false);
    if (shift && name != "select") return fail("\"shift\" goes with \"select\"");
    korvane::Result<bool> build_step = false;
    if (!*cue_step && !*audio_step && context.build)
        build_step = context.build->run_build_step(name, value, shift);
    if (!build_step) return fail(build_step.error());
    korvane::Result<bool> transport_step = false;
    // Transport works on the cues, the slides and the OBS scenes together, so all three must be
    // there; otherwise its step names fall through to the next handler.
    if (!*cue_step && !*audio_step && !*build_step && context.cues && context.slides && context.staging_obs) {
        TimerSlideKeys slide_keys{*context.slides};
        Transport transport{model, desk, *context.cues, slide_keys, *context.staging_obs, *context.clock};
        transport_step = run_transport_step(transport, name, value);
    }
    if (!transport_step) return fail(transport_step.error());
    korvane::Result<bool> overlay_step = false;
    if (!*cue_step && !*audio_step && !*build_step && !*transport_step && context.overlay_step)
        overlay_step = context.overlay_step(name, value, context.overlay_lines);
    if (!overlay_step) return fail(overlay_step.error());
    if (*cue_step || *audio_step || *build_step || *transport_step || *overlay_step) {
        // Done above.
    } else if (name == "monitor_frames") {
        // The frames the monitors draw: each asks for the source sizes they are about to show.
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 1000)
            return fail("\"monitor_frames\" takes a number of frames, 0 to 1000");
        for (std::uint64_t i = 0; i < value.get<std::uint64_t>(); ++i) ask_shown_source_sizes(model, desk.groups());
    } else if (name == "stage") {
        auto at = shot_position(model, value);
        if (!at) return fail(at.error());
        desk.stage_shot(at->first, at->second);
    } else if (name == "stage_group" || name == "delete_group") {
        if (!value.is_string()) return fail("a layout group is named by its name, not " + value.dump());
        const auto wanted = value.get<std::string>();
        const LayoutGroup* group = group_named(model, wanted);
        if (!group) return fail("no layout group \"" + wanted + "\"");
        // Copied, because `group` points into the model's list, and that list changes when the
        // group is deleted.
        const auto id = group->id;
        if (name == "stage_group")
            desk.stage_layout_group(id);
        else
            desk.delete_layout_group(id);
    } else if (name == "detach_row") {
        auto row = row_of(model, value);
        if (!row) return fail(row.error());
        desk.detach_row_from_layout_groups(*row);
    } else if (name == "unstage") {
        // One row, or several in the same frame.
        bool changed = false;
        for (const auto& one : value.is_array() ? value : nlohmann::json::array({value})) {
            auto row = row_of(model, one);
            if (!row) return fail(row.error());
            // The call stands before `changed` because || stops at the first true: the other way
            // round, rows after the first change would not be unstaged.
            changed = desk.unstage_preview_row(*row) || changed;
        }
        // One push for all the rows, and none if no row changed.
        if (changed) desk.push_staging_to_obs();
    } else if (name == "take") {
        // Songs that fade out rather than stop: those on Program that the TAKE would take off.
        for (const auto& [id, seconds] : context.fade_outs) {
            const auto at = model.find_shot(id);
            // Passes over a song that no longer exists or is not on Program, since the TAKE has
            // nothing of it to stop.
            if (!at || !model.program().holds(id)) continue;
            // The same shot staged on its row in Preview stays on through the TAKE and needs no
            // fade.
            if (at->first < model.preview().rows.size() && model.preview().rows[at->first] == id) continue;
            const bool fading = std::any_of(desk.fades().songs.begin(), desk.fades().songs.end(),
                                            [&](const SongFade& f) { return f.shot == id; });
            if (!fading) desk.hold_song_for_fade(at->first, at->second, seconds);
        }
        // Comes after the loop, because the songs must be held for their fade before the TAKE
        // would take them off.
        desk.take_pressed();
    } else if (name == "take_rows") {
        auto rows = rows_of(model, value);
        if (!rows) return fail(rows.error());
        desk.take_rows(*rows);
    } else if (name == "take_without_them") {
        if (!desk.take_state().pending_unfilled) return fail("no \"Not filled yet\" prompt is open");
        desk.prompt_take_without(*desk.take_state().pending_unfilled);
    } else if (name == "cancel_prompt") {
        desk.prompt_cancel();
    } else if (name == "advance_ms") {
        if (!value.is_number_integer()) return fail("\"advance_ms\" is a number of milliseconds, not " + value.dump());
        // The frames of the time that passes, one every 33 ms; the step's own frame is the last.
        auto remaining = std::chrono::milliseconds(std::max<std::int64_t>(value.get<std::int64_t>(), 0));
        // With frames 33 ms apart, 100 ms moves the clock by 33, 33, 33 and 1. A frame runs here
        // after each of the first three, and the fourth is the run_frame at the end of the step. A
        // value of 0 or less moves nothing and runs just that last frame.
        while (remaining > std::chrono::milliseconds(0)) {
            const auto d = std::min(remaining, scenario_frame_every);
            *context.clock += d;
            remaining -= d;
            if (remaining > std::chrono::milliseconds(0)) {
                // "hold_obs" holds for these frames too, so OBS works off nothing during the whole
                // wait.
                run_frame(context, context.run_obs && !step.value("hold_obs", false));
                take_timed_lines(context);
            }
        }
    } else if (name == "event") {
        auto event = scenario_event(model, value);
        if (!event) return fail(event.error());
        // Only queued here; the desk gets it when this step's frame pumps the channel.
        context.events->send(std::move(*event));
    } else if (name == "push") {
        desk.push_staging_to_obs();
    } else if (name == "clear_row") {
        auto row = row_of(model, value);
        if (!row) return fail(row.error());
        desk.clear_row(*row);
    } else if (name == "standby") {
        desk.clear_to_standby();
    } else if (name == "play_song") {
        auto at = shot_position(model, value);
        if (!at) return fail(at.error());
        desk.play_or_fade_song(at->first, at->second);
    } else if (name == "fade_hold") {
        // What opening a cue that keeps a song would leave for the next TAKE.
        auto at = shot_position(model, value.value("shot", nlohmann::json()));
        if (!at) return fail(at.error());
        desk.plan_song_fade({model.layers[at->first].shots[at->second].id, at->first, value.value("seconds", 2.0f)});
    } else if ((name == "program_level_db" || name == "preview_level_db") && !value.is_number()) {
        return fail("\"" + name + "\" is a level in dB, not " + value.dump());
    } else if (name == "program_level_db") {
        model.set_program_level_db(value.get<float>());
        desk.restore_program_levels();
    } else if (name == "preview_level_db") {
        model.set_preview_level_db(value.get<float>());
        desk.apply_master_level();
    } else if (name == "ptz_placeholder" || name == "light_sweep_ready" || name == "motion_still") {
        if (!context.camera_moves) return fail("this scenario has no PTZ cameras");
        auto ptz = ptz_step(context, name, value);
        if (!ptz) return ptz;
    } else if (name == "record") {
        if (!value.is_boolean()) return fail("\"record\" is true or false, not " + value.dump());
        if (!context.iso) return fail("this scenario has no separate-file plan");
        context.iso->recording = value.get<bool>();
    } else if (name == "portrait") {
        if (!value.is_boolean()) return fail("\"portrait\" is true or false, not " + value.dump());
        // Made on first use and kept when portrait is switched off, because a later frame may
        // still have to remove the scenes.
        if (!context.portrait) context.portrait.emplace();
        context.portrait->wanted = value.get<bool>();
    } else if (name == "frame") {
        // Nothing but a frame's upkeep.
    } else {
        return fail("unknown step \"" + name + "\"");
    }
    // A frame: OBS works off its queue, the pump drains the channel, due clears run.
    run_frame(context, context.run_obs && !step.value("hold_obs", false));
    return {};
}

}  // namespace

std::vector<std::string> portrait_plan_lines(const PortraitPlan& plan) {
    std::vector<std::string> lines;
    for (const auto& entry : plan) {
        const auto& r = entry.frame_rect;
        const auto& w = entry.visible_part;
        lines.push_back(fmt::format("{} at {:g},{:g} {:g}x{:g} shows {:g},{:g},{:g},{:g}", entry.source, r[0], r[1], r[2],
                                    r[3], w[0], w[1], w[2], w[3]));
    }
    return lines;
}

// What a step did before an exception stays done, and the rest of it is skipped, which can include
// its frame.
korvane::Result<void> run_scenario_step(ScenarioContext& context, const nlohmann::json& step) {
    try {
        return run_step(context, step);
    } catch (const nlohmann::json::exception& error) {
        // A value of the wrong type the checks above do not cover, such as "seconds": "2".
        return fail(json_error_text(error));
    }
}

// Runs the steps in order and stops at the first that fails. Output goes to `print` line by line,
// in a fixed order after each step: calls to OBS, statuses, staging, then the lines of the parts
// that are present. The context keeps its state between calls, so a second script carries on where
// the first ended.
korvane::Result<void> run_scenario(ScenarioContext& context, const nlohmann::json& script,
                                   const std::function<void(const std::string&)>& print) {
    const auto steps = script.value("steps", nlohmann::json::array());
    // Set once, so that the times of a later script on the same context still count from the first
    // start.
    if (!context.started && context.clock) context.started = *context.clock;
    context.print_times = script.value("times", context.print_times);
    if (script.value("separate_files", false) && !context.iso) {
        context.iso.emplace();
        context.iso->separate_files = true;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        print(fmt::format("step {}: {}", i + 1, steps[i].dump()));
        auto done = run_scenario_step(context, steps[i]);
        if (!done) {
            print("  refused: " + done.error());
            return fail(fmt::format("step {}: {}", i + 1, done.error()));
        }
        // A step that let time pass prints every line with the time of its frame.
        const bool timed = context.print_times && steps[i].is_object() && steps[i].contains("advance_ms");
        // The last frame of a wait has not been through take_timed_lines yet. With times on, its
        // lines are stamped and moved here; with times off, they stay where they are and the loops
        // below print them after the lines of the earlier frames.
        if (timed) take_timed_lines(context);
        for (const auto& line : std::exchange(context.timed_calls, {})) print("  obs: " + line);
        if (context.take_calls)
            for (const auto& line : context.take_calls()) print("  obs: " + line);
        if (context.iso)
            for (const auto& line : std::exchange(context.iso->lines, {})) print("  obs: " + line);
        if (context.portrait)
            for (const auto& line : std::exchange(context.portrait->lines, {})) print("  obs: " + line);
        for (const auto& line : std::exchange(context.slide_lines, {})) print("  obs: " + line);
        for (const auto& line : std::exchange(context.timed_statuses, {})) print("  status: " + line);
        if (context.take_statuses)
            for (const auto& line : context.take_statuses()) print("  status: " + line);
        for (const auto& line : staging_lines(*context.model)) print("  " + line);
        if (context.build)
            for (const auto& line : context.build->build_step_lines()) print("  " + line);
        for (const auto& line : std::exchange(context.overlay_lines, {})) print("  " + line);
        if (context.cues) print("  " + cue_line(*context.cues));
        if (context.cues)
            if (auto line = build_cue_line(*context.cues, *context.model, context.desk->groups())) print("  " + *line);
        if (context.audio)
            for (const auto& line : context.audio->scenario_step_lines()) print("  " + line);
        if (context.audio_lines)
            for (const auto& line : context.audio_lines()) print("  " + line);
    }
    return {};
}

}  // namespace app

/*
 * Reads one step of a scripted show from JSON and has the Build desk carry it out through the same
 * request structs the panels fill. Small readers turn indexes, names and enum words into typed
 * values, and two setters, one per panel, put them into the slots of a request struct. A reader
 * that meets a wrong value returns a message, which is passed up unchanged in most places. The
 * step functions answer true for a step that ran, false for a name that is not theirs and an error
 * for a bad value, so a caller can offer the same step elsewhere. Indexes are mostly checked for
 * form only, not against the show.
 */
#include "app/build/build_scenario.h"

#include "app/show/row_queries.h"
#include "app/build/saved_layouts.h"
#include "json/json.h"
#include "settings/app_settings.h"
#include "settings/saved_layout.h"

#include <fmt/format.h>

#include <set>

#include <algorithm>

namespace app {

namespace {

using korvane::fail;

// Finds the text in the enum's name table and returns the position as the enum value, so the table
// must list the names in the order of the values, starting at 0. The match is exact, including
// upper and lower case. `what` only words the message.
template <class E>
korvane::Result<E> enum_named(const nlohmann::json& value, std::string_view what) {
    if (!value.is_string()) return fail(fmt::format("{} is named, not {}", what, value.dump()));
    const auto& names = json::Enum<E>::names;
    const auto text = value.get<std::string>();
    // The index is the value: a text equal to names[2] comes back as static_cast<E>(2).
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return fail(fmt::format("unknown {} \"{}\"", what, text));
}

// Accepts only JSON's unsigned numbers, so -1, 2.0 and "2" are refused. A number parsed from text
// such as 3 counts as unsigned, but a json value built in C++ from a plain int does not. Whether
// the row or shot exists is not looked at here.
korvane::Result<std::size_t> index_of(const nlohmann::json& value) {
    if (!value.is_number_unsigned()) return fail("a row or shot is an index, not " + value.dump());
    return value.get<std::size_t>();
}

korvane::Result<RowShot> row_shot_of(const nlohmann::json& value) {
    // The size is tested before value[0] and value[1] are read, because operator[] on a const json
    // array does not check its range. [2, 0] becomes row 2, shot 0.
    if (!value.is_array() || value.size() != 2) return fail("a shot is [row, index], not " + value.dump());
    auto row = index_of(value[0]);
    auto shot = index_of(value[1]);
    if (!row) return fail(row.error());
    if (!shot) return fail(shot.error());
    return RowShot{*row, *shot};
}

// Looks the group up by its shown name and returns its id, which the requests use. When two groups
// share a name, the first in layout_groups is taken.
korvane::Result<ShotId> group_id_named(const ShowModel& model, const nlohmann::json& value) {
    if (!value.is_string()) return fail("a layout group is named by its name, not " + value.dump());
    const auto name = value.get<std::string>();
    for (const auto& group : model.layout_groups)
        if (group.name == name) return group.id;
    return fail("no layout group \"" + name + "\"");
}

// [row, VALUE]: the row and the second item.
korvane::Result<std::pair<std::size_t, nlohmann::json>> row_and(const nlohmann::json& value) {
    // Splits the pair but leaves the second item as JSON, since its type depends on the field;
    // set_field checks it afterwards.
    if (!value.is_array() || value.size() != 2) return fail("this field takes [row, value], not " + value.dump());
    auto row = index_of(value[0]);
    if (!row) return fail(row.error());
    return std::pair{*row, value[1]};
}

// Reads the object form of a group action, whose single key is the action and whose value holds
// its arguments. Groups are resolved to ids against the model as it stands now, so a name that is
// not there fails here, before the desk is asked for anything.
korvane::Result<GroupAction> group_action_of(const ShowModel& model, const nlohmann::json& spec) {
    namespace ga = group_action;
    // Exactly one key is required because the next line takes the first item without looking
    // further; an empty object would have none.
    if (!spec.is_object() || spec.size() != 1) return fail("a group action is {\"action\": value}");
    const auto& [name, value] = *spec.items().begin();
    // These four share one argument, a group's name, so the lookup and its error are written once
    // and the name then picks the type.
    if (name == "stage_group" || name == "save_as_template" || name == "rename_group" || name == "delete_group") {
        auto group = group_id_named(model, value);
        if (!group) return fail(group.error());
        if (name == "stage_group") return GroupAction{ga::StageGroup{*group}};
        if (name == "save_as_template") return GroupAction{ga::SaveAsTemplate{*group}};
        if (name == "rename_group") return GroupAction{ga::RenameGroup{*group}};
        return GroupAction{ga::DeleteGroup{*group}};
    }
    // The next four actions take no argument; whatever value stands beside the name is ignored.
    if (name == "save_group") return GroupAction{ga::SaveGroup{}};
    if (name == "fit_guest_layout") return GroupAction{ga::FitGuestLayout{}};
    if (name == "reset_layout") return GroupAction{ga::ResetLayout{}};
    if (name == "clear_group") return GroupAction{ga::ClearGroup{}};
    if (name == "set_pip_side") {
        auto side = enum_named<show::PipOrientation>(value, "PiP side");
        if (!side) return fail(side.error());
        return GroupAction{ga::SetPipSide{*side}};
    }
    if (name == "add_part_of_kind") {
        auto kind = enum_named<show::SourceType>(value, "kind");
        if (!kind) return fail(kind.error());
        return GroupAction{ga::AddPartOfKind{*kind}};
    }
    if (name == "delete_template") {
        auto index = index_of(value);
        if (!index) return fail(index.error());
        return GroupAction{ga::DeleteTemplate{*index}};
    }
    // From here on value[0] and value[1] are read freely. An action that takes one value or none
    // has to be matched above this test, or it would be turned away here.
    if (!value.is_array() || value.size() != 2) return fail("\"" + name + "\" takes two values");
    if (name == "move_group_to_row") {
        auto group = group_id_named(model, value[0]);
        auto row = index_of(value[1]);
        if (!group) return fail(group.error());
        if (!row) return fail(row.error());
        return GroupAction{ga::MoveGroupToRow{*group, *row}};
    }
    // The template is given by index and the group by name, in that order: [1, "Panel"] applies
    // template 1 to the group called Panel. move_group_to_row has them the other way round, with
    // the group first.
    if (name == "apply_template") {
        auto index = index_of(value[0]);
        auto group = group_id_named(model, value[1]);
        if (!index) return fail(index.error());
        if (!group) return fail(group.error());
        return GroupAction{ga::ApplyTemplate{*index, *group}};
    }
    if (name == "move_part") {
        auto row = index_of(value[0]);
        if (!row) return fail(row.error());
        // The boolean is the direction, true for toward the front, so [4, true] moves the part of
        // row 4 one way and [4, false] the other.
        if (!value[1].is_boolean()) return fail("\"move_part\" is [row, toward the front]");
        return GroupAction{ga::MovePart{*row, value[1].get<bool>()}};
    }
    return fail("unknown group action \"" + name + "\"");
}

// Sets one request from its name. The three tables pair a name with the address of its slot in
// `r`, so a new field of one of those shapes needs only a table row. A slot is written after its
// value has been read whole, so an error leaves `r` as it was.
korvane::Result<void> set_field(const ShowModel& model, RowsPanelRequests& r, const std::string& name,
                                const nlohmann::json& value) {
    // Fields that name a shot.
    const std::pair<const char*, std::optional<RowShot>*> shot_fields[] = {
        {"stage_shot", &r.stage_shot},         {"toggle_in_selection", &r.toggle_in_selection},
        {"select_shot", &r.select_shot},       {"remove_shot", &r.remove_shot},
        {"play_or_fade_song", &r.play_or_fade_song}, {"toggle_mute", &r.toggle_mute},
        {"badge_switch", &r.badge_switch},     {"drop_target", &r.drop_target}};
    // The pointer in the table is to the optional itself; assigning through it is what makes the
    // request present for the desk.
    for (const auto& [field, slot] : shot_fields)
        if (name == field) {
            auto at = row_shot_of(value);
            if (!at) return fail(at.error());
            *slot = *at;
            return {};
        }
    // Fields that name a row.
    const std::pair<const char*, std::optional<std::size_t>*> row_fields[] = {
        {"unstage_preview_row", &r.unstage_preview_row}, {"drop_row_from_group", &r.drop_row_from_group},
        {"unstage_group_row", &r.unstage_group_row},     {"stage_group_row", &r.stage_group_row},
        {"take_row_off_air", &r.take_row_off_air},       {"empty_layer", &r.empty_layer},
        {"add_to_row", &r.add_to_row},                   {"grow_layer", &r.grow_layer},
        {"delete_layer", &r.delete_layer},               {"raise_layer", &r.raise_layer}};
    for (const auto& [field, slot] : row_fields)
        if (name == field) {
            auto row = index_of(value);
            if (!row) return fail(row.error());
            *slot = *row;
            return {};
        }
    // Flags.
    const std::pair<const char*, bool*> flags[] = {{"open_live_audio_sources", &r.open_live_audio_sources},
                                                   {"restart_badges", &r.restart_badges},
                                                   {"save_show", &r.save_show},
                                                   {"toggle_float", &r.toggle_float}};
    for (const auto& [field, slot] : flags)
        if (name == field) {
            // Numbers are not taken as flags: 1 is refused, and false is a valid value that leaves
            // the request off.
            if (!value.is_boolean()) return fail("\"" + name + "\" is true or false");
            *slot = value.get<bool>();
            return {};
        }
    if (name == "group_action") {
        auto action = group_action_of(model, value);
        if (!action) return fail(action.error());
        r.group_action = *action;
        return {};
    }
    if (name == "place_pick") {
        if (!value.is_array() || value.size() != 3) return fail("\"place_pick\" is [row, \"Box\" | \"Slot\", shot]");
        auto row = index_of(value[0]);
        auto shot = index_of(value[2]);
        // The word in the middle is checked here against both spellings, which lets the next line
        // treat all that is not "Box" as Slot.
        if (!row || !shot || !value[1].is_string() || (value[1] != "Box" && value[1] != "Slot"))
            return fail("\"place_pick\" is [row, \"Box\" | \"Slot\", shot]");
        r.place_pick = RowsPanelRequests::PlacePick{*row, value[1] == "Box" ? PickTarget::Box : PickTarget::Slot, *shot};
        return {};
    }
    // The names whose value is [row, something]. They are checked first so that an unknown name is
    // reported as such, not as a badly formed pair. A new field of this kind must be added both
    // here and to the chain below.
    static const std::set<std::string> pair_fields = {"rename_layer",     "set_layer_group",   "set_layer_color",
                                                      "set_auto_advance", "set_advance_loop",  "set_advance_target",
                                                      "set_group_advance"};
    if (!pair_fields.contains(name)) return fail("unknown rows request \"" + name + "\"");
    auto pair = row_and(value);
    if (!pair) return fail(pair.error());
    const auto& [row, second] = *pair;
    if (name == "rename_layer") {
        if (!second.is_string()) return fail("\"rename_layer\" is [row, name]");
        r.rename_layer = {row, second.get<std::string>()};
    } else if (name == "set_layer_group") {
        // Null is a value of its own: [3, null] sets the request for row 3 with no group in it,
        // which differs from leaving the request unset.
        if (!second.is_string() && !second.is_null()) return fail("\"set_layer_group\" is [row, name or null]");
        r.set_layer_group = {row, second.is_null() ? std::nullopt : std::optional(second.get<std::string>())};
    } else if (name == "set_layer_color") {
        // As with the group, null sets the request with an empty colour, while three items give a
        // colour in the order red, green, blue.
        if (second.is_null()) {
            r.set_layer_color = {row, std::nullopt};
        } else {
            if (!second.is_array() || second.size() != 3) return fail("\"set_layer_color\" is [row, [r, g, b] or null]");
            r.set_layer_color = {row, show::Rgb{second[0].get<std::uint8_t>(), second[1].get<std::uint8_t>(),
                                                second[2].get<std::uint8_t>()}};
        }
    } else if (name == "set_auto_advance" || name == "set_advance_loop") {
        // The two fields have the same form, so one check serves both and the name only chooses
        // which slot receives the pair.
        if (!second.is_boolean()) return fail("\"" + name + "\" is [row, true or false]");
        (name == "set_auto_advance" ? r.set_auto_advance : r.set_advance_loop) = std::pair{row, second.get<bool>()};
    } else if (name == "set_advance_target") {
        auto target = enum_named<show::AutoAdvanceTarget>(second, "auto-advance target");
        if (!target) return fail(target.error());
        r.set_advance_target = {row, *target};
    } else if (name == "set_group_advance") {
        if (!second.is_number()) return fail("\"set_group_advance\" is [row, seconds]");
        r.set_group_advance = {row, second.get<float>()};
    } else {
        return fail("unknown rows request \"" + name + "\"");
    }
    return {};
}

// The side panel's fields: true when `name` is one of them.
korvane::Result<bool> set_side_field(const ShowModel& model, SidePanelRequests& r, const std::string& name,
                                     const nlohmann::json& value) {
    // These flags belong to the side panel's own request struct. Since run_build_step asks this
    // function first, a name listed here never reaches the rows panel's tables.
    const std::pair<const char*, bool*> flags[] = {
        {"commit_draft", &r.commit_draft},     {"drop_draft", &r.drop_draft},
        {"microphones_refresh_a", &r.microphones_refresh_a}, {"microphones_refresh_b", &r.microphones_refresh_b},
        {"window_probe", &r.window_probe},     {"display_list", &r.display_list},
        {"device_lists_wanted", &r.device_lists_wanted}};
    for (const auto& [field, slot] : flags)
        if (name == field) {
            if (!value.is_boolean()) return fail("\"" + name + "\" is true or false");
            *slot = value.get<bool>();
            return true;
        }
    const std::pair<const char*, std::optional<RowShot>*> shot_fields[] = {
        {"camera_mic_remember", &r.camera_mic_remember}, {"scroll_page", &r.scroll_page},
        {"update_both_sides", &r.update_both_sides}};
    for (const auto& [field, slot] : shot_fields)
        if (name == field) {
            auto at = row_shot_of(value);
            if (!at) return fail(at.error());
            *slot = *at;
            return true;
        }
    // The shot at [row, shot], which must exist when the step is read.
    const auto shot_at = [&](const nlohmann::json& place) -> korvane::Result<const Shot*> {
        // Unlike row_shot_of alone, this also checks the place against the show. The row is tested
        // first because the second test indexes by it. The pointer goes into the model's own
        // layers, so the callers below copy out the id or input name at once and do not keep it.
        auto at = row_shot_of(place);
        if (!at) return fail(at.error());
        if (at->first >= model.layers.size() || at->second >= model.layers[at->first].shots.size())
            return fail("no shot at " + place.dump());
        return &model.layers[at->first].shots[at->second];
    };
    // Checks the full length first, so that the branches may read value[2] and, for a size of 4,
    // value[3]. The first two items are then wrapped in an array of their own, because row_shot_of
    // accepts exactly two: [1, 0, true] is passed on as [1, 0].
    const auto pair_and = [&](std::size_t size, const char* form) -> korvane::Result<RowShot> {
        if (!value.is_array() || value.size() != size) return fail(fmt::format("\"{}\" is {}", name, form));
        return row_shot_of(nlohmann::json::array({value[0], value[1]}));
    };
    if (name == "kind_chosen") {
        auto kind = enum_named<show::SourceType>(value, "kind");
        if (!kind) return fail(kind.error());
        r.kind_chosen = *kind;
    } else if (name == "device_list_refresh") {
        if (!value.is_number_unsigned() || value.get<unsigned>() > 2) return fail("\"device_list_refresh\" is 0, 1 or 2");
        r.device_list_refresh = static_cast<std::uint8_t>(value.get<unsigned>());
    } else if (name == "copy_into_media_folder") {
        // The draft has no row and shot, so the request is set with an empty value; the other
        // branch sets it with a place. Both leave the request present.
        if (value == "draft") {
            r.copy_into_media_folder.emplace();
        } else {
            auto at = row_shot_of(value);
            if (!at) return fail("\"copy_into_media_folder\" is \"draft\" or [row, shot]");
            r.copy_into_media_folder.emplace(*at);
        }
    } else if (name == "check_microphone" || name == "portrait_reset" || name == "open_properties" ||
               name == "open_filters") {
        // All four need a shot that exists, so the lookup is shared. Two of them take the shot's
        // id and the two that open something in OBS take its input name.
        auto shot = shot_at(value);
        if (!shot) return fail(shot.error());
        if (name == "check_microphone") r.microphone_action = mic_action::Check{(*shot)->id};
        if (name == "portrait_reset") r.portrait_reset = (*shot)->id;
        if (name == "open_properties") r.open_properties = (*shot)->input_name;
        if (name == "open_filters") r.open_filters = (*shot)->input_name;
    } else if (name == "mono") {
        auto at = pair_and(3, "[row, shot, true or false]");
        if (!at) return fail(at.error());
        // The microphone action carries the shot's input and id instead of its place, so the pair
        // has to be resolved to a real shot here.
        auto shot = shot_at(nlohmann::json::array({at->first, at->second}));
        if (!shot) return fail(shot.error());
        if (!value[2].is_boolean()) return fail("\"mono\" is [row, shot, true or false]");
        r.microphone_action = mic_action::Mono{rows::sound_input(**shot), (*shot)->id, value[2].get<bool>()};
    } else if (name == "picture_or_colour") {
        auto at = pair_and(3, "[row, shot, solid colour: true or false]");
        if (!at) return fail(at.error());
        if (!value[2].is_boolean()) return fail("\"picture_or_colour\" is [row, shot, true or false]");
        r.picture_or_colour = std::pair{*at, value[2].get<bool>()};
    } else if (name == "edit_commit") {
        auto at = pair_and(4, "[row, shot, live, push staging]");
        if (!at) return fail(at.error());
        if (!value[2].is_boolean() || !value[3].is_boolean()) return fail("\"edit_commit\" is [row, shot, live, push staging]");
        r.edit_commit = SidePanelRequests::EditCommit{at->first, at->second, value[2].get<bool>(), value[3].get<bool>()};
    } else if (name == "capture_mode") {
        auto at = pair_and(3, "[row, shot, \"Display\" | \"Window\"]");
        if (!at) return fail(at.error());
        auto mode = enum_named<show::CaptureMode>(value[2], "capture mode");
        if (!mode) return fail(mode.error());
        r.capture_mode = SidePanelRequests::CaptureModeChange{at->first, at->second, *mode};
    } else if (name == "capture_target_text") {
        if (!value.is_string()) return fail("\"capture_target_text\" is a text");
        r.capture_target_text = value.get<std::string>();
    } else if (name == "delete_shot") {
        // Fills the side panel's remove_shot. The name \"remove_shot\" is not matched in this
        // function, so it falls through to the rows panel's request of that name; the two
        // spellings keep them apart.
        auto at = row_shot_of(value);
        if (!at) return fail(at.error());
        r.remove_shot = *at;
    } else {
        // Not an error: the caller gathers such fields and offers them to the rows panel, which
        // reports the names it does not know either.
        return false;
    }
    return true;
}

}  // namespace

// Reads all the fields into a fresh struct and stops at the first one that fails. Nothing is
// carried out here, so a failed read changes nothing in the show.
korvane::Result<RowsPanelRequests> rows_requests_from_json(const ShowModel& model, const nlohmann::json& fields) {
    if (!fields.is_object() || fields.empty()) return fail("\"rows\" sets a request: {\"FIELD\": value}");
    RowsPanelRequests requests;
    for (const auto& [name, value] : fields.items())
        if (auto set = set_field(model, requests, name, value); !set) return fail(set.error());
    return requests;
}

// The layout steps: saving a group as a layout, a chooser's pick, deleting a saved layout and a
// row group from a template.
static korvane::Result<bool> run_layout_step(BuildDesk& build, const std::string& name, const nlohmann::json& value) {
    const auto& model = build.model();
    if (name == "save_layout") {
        if (!value.is_array() || value.size() != 2 || !value[1].is_string())
            return fail("save_layout takes [GROUP, NAME], not " + value.dump());
        // The group's name must exist now, while the layout's name is passed on as given, even
        // when it is empty.
        auto group = group_id_named(model, value[0]);
        if (!group) return fail(group.error());
        build.save_group_as_layout(*group, value[1].get<std::string>());
        return true;
    }
    if (name == "layout_choice") {
        if (!value.is_object() || !value.contains("source") || !value.contains("index"))
            return fail("layout_choice takes {\"source\": \"mine\"|\"builtin\", \"index\": N, \"row\": R}");
        const auto source = value["source"];
        if (source != "mine" && source != "builtin") return fail("a layout's source is \"mine\" or \"builtin\"");
        auto index = index_of(value["index"]);
        if (!index) return fail(index.error());
        // Stays empty when the step has no \"row\", and the desk is then told of no row at all
        // instead of row 0.
        std::optional<std::size_t> row;
        if (value.contains("row")) {
            auto r = index_of(value["row"]);
            if (!r) return fail(r.error());
            row = *r;
        }
        build.apply_layout_choice(source == "mine" ? LayoutSource::Mine : LayoutSource::BuiltIn, *index, row);
        return true;
    }
    if (name == "delete_saved_layout") {
        auto index = index_of(value);
        if (!index) return fail(index.error());
        build.delete_saved_layout(*index);
        return true;
    }
    if (name == "template_group") {
        if (!value.is_array() || value.size() != 2) return fail("template_group takes [TEMPLATE, ROW], not " + value.dump());
        auto row = index_of(value[1]);
        if (!row) return fail(row.error());
        layout_shot::LayoutChoice layout;
        if (value[0].is_string()) {
            // A text names a layout, and the user's own layouts are looked through before the
            // built-in ones. A saved layout therefore hides a built-in one of the same name, and
            // among saved layouts with equal names the first is used.
            const auto wanted = value[0].get<std::string>();
            // May be null when there are no app settings; then only the built-in layouts can be
            // found.
            const auto* settings = build.app_settings();
            const settings::SavedLayout* mine = nullptr;
            if (settings)
                for (const auto& l : settings->my_layouts)
                    if (l.name == wanted && !mine) mine = &l;
            if (mine)
                layout = *mine;
            else if (const auto* built_in = layout_shot::built_in_layout(wanted))
                layout = layout_shot::layout_choice_for_preset(*built_in, false);
            else
                return fail("no layout \"" + wanted + "\"");
        } else {
            // Anything but a text is read as a whole saved layout, so a script can bring its own
            // without saving it first.
            auto read = json::from_value<settings::SavedLayout>(value[0]);
            if (!read) return fail(read.error());
            layout = std::move(*read);
        }
        build.new_group_from_layout(layout, false, std::nullopt, *row);
        return true;
    }
    // No layout step has this name; run_build_step goes on to the steps it knows itself.
    return false;
}

// Tries the rows step, then add_part, then the layout steps, then select. Values are read before
// the desk is called, so a step refused for its form has not changed the show.
korvane::Result<bool> run_build_step(BuildDesk& build, const std::string& name, const nlohmann::json& value) {
    if (name == "rows") {
        // The side panel's fields are carried out after the rows panel's, as in a frame.
        if (!value.is_object() || value.empty()) return fail("\"rows\" sets a request: {\"FIELD\": value}");
        // One object may mix fields of both panels, so they are sorted first. In {\"add_to_row\":
        // 2, \"window_probe\": true} the second goes into `side` at once and the first waits in
        // rows_fields; the desk then gets add_to_row before window_probe.
        nlohmann::json rows_fields = nlohmann::json::object();
        SidePanelRequests side;
        bool any_side = false;
        for (const auto& [field, field_value] : value.items()) {
            auto known = set_side_field(build.model(), side, field, field_value);
            if (!known) return fail(known.error());
            if (*known)
                any_side = true;
            else
                rows_fields[field] = field_value;
        }
        // A step with side fields alone skips this, because rows_requests_from_json refuses an
        // empty object.
        if (!rows_fields.empty()) {
            auto requests = rows_requests_from_json(build.model(), rows_fields);
            if (!requests) return fail(requests.error());
            // set_field does know these two, but here they are turned away when set to true,
            // before carry_out. With false they ask for nothing and pass.
            if (requests->save_show || requests->toggle_float) return fail("save_show and toggle_float are the header's");
            build.carry_out(*requests);
        }
        // The side requests were read before the rows requests ran. Ids and input names in them
        // are those of the earlier state, while places kept as [row, shot] are looked up only now.
        if (any_side) build.carry_out_side(side);
        return true;
    }
    if (name == "add_part") {
        auto kind = enum_named<show::SourceType>(value, "kind");
        if (!kind) return fail(kind.error());
        build.add_part_of_kind(*kind);
        return true;
    }
    // Returns both an error and a step that ran; only a plain false, meaning another kind of step,
    // goes on to the test below.
    if (auto layouts = run_layout_step(build, name, value); !layouts || *layouts) return layouts;
    if (name == "select") {
        auto at = row_shot_of(value);
        if (!at) return fail(at.error());
        // A fresh struct with one field set, so that the selection takes the same path through the
        // desk as a request of the rows panel.
        RowsPanelRequests requests;
        requests.select_shot = *at;
        build.carry_out(requests);
        return true;
    }
    return false;
}

// The same path as \"select\" with the other request: toggle_in_selection where that one sets
// select_shot.
korvane::Result<bool> shift_select_step(BuildDesk& build, const nlohmann::json& value) {
    auto at = row_shot_of(value);
    if (!at) return fail(at.error());
    RowsPanelRequests requests;
    requests.toggle_in_selection = *at;
    build.carry_out(requests);
    return true;
}

// Each line appears only while its state is set, and in this fixed order, so an idle desk gives an
// empty list. Rows and shots are written as the indexes the steps take, counted from 0.
std::vector<std::string> build_step_lines(const BuildDesk& build) {
    std::vector<std::string> lines;
    if (build.state().pending_layer_delete) lines.push_back(fmt::format("pending delete: row {}", *build.state().pending_layer_delete));
    if (build.state().group_chooser.open) lines.push_back(fmt::format("group chooser: row {}", build.state().group_chooser.row));
    const auto& model = build.model();
    if (model.shot_draft()) lines.push_back(fmt::format("draft: row {}", model.shot_draft()->row));
    if (model.selection().is_shot()) lines.push_back(fmt::format("selected: [{}, {}]", model.selection().row, model.selection().shot));
    // The extra selection is kept by id, so its places are looked up anew; an id that is no longer
    // in the show adds no line.
    for (const auto& id : build.state().multi_selection)
        if (auto at = model.find_shot(id)) lines.push_back(fmt::format("also selected: [{}, {}]", at->first, at->second));
    return lines;
}

// What other desks drive of Build in a scripted show (desk_hooks/build_port.h).
korvane::Result<bool> BuildDesk::run_build_step(const std::string& name, const nlohmann::json& value, bool shift) {
    // With shift the name is not consulted and the value is read as a place. The app:: prefix is
    // needed because inside the class the bare name would find this member instead of the free
    // function.
    return shift ? shift_select_step(*this, value) : app::run_build_step(*this, name, value);
}

std::vector<std::string> BuildDesk::build_step_lines() const { return app::build_step_lines(*this); }

}  // namespace app

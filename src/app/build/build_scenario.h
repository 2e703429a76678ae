#pragma once
// The Build steps of a scripted show (the developer tool's scenarios and the tests):
// {"rows": {FIELD: VALUE}} sets one field of the rows panel's requests by its name and carries
// the frame's requests out; rows and shots are indexes, groups are named, e.g.
// {"rows": {"take_row_off_air": 0}}, {"rows": {"rename_layer": [3, "Desk"]}},
// {"rows": {"group_action": {"delete_group": "Panel"}}}; {"add_part": "Camera"} is ADD of a
// kind; {"select": [row, shot]} selects a shot as a click on it does, and with "shift": true
// adds it to (or takes it out of) the extra selection as a Shift-click does.
// The layout steps: {"save_layout": [GROUP, NAME]}, {"layout_choice": {"source": "mine"|"builtin",
// "index": N, "row": R}} (a row past the end is a new row), {"delete_saved_layout": N},
// {"template_group": [TEMPLATE, ROW]} (a layout of Mine or a built-in one by name, or a saved
// layout's JSON).
#include "app/build/build_desk.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// The requests of one {"rows": {…}} step; a message for a field or value it does not know.
korvane::Result<RowsPanelRequests> rows_requests_from_json(const ShowModel& model, const nlohmann::json& fields);
// Runs the step when it is a Build step; false when it is not one.
korvane::Result<bool> run_build_step(BuildDesk& build, const std::string& name, const nlohmann::json& value);
// A Shift-click on a shot: in or out of the extra selection.
korvane::Result<bool> shift_select_step(BuildDesk& build, const nlohmann::json& value);
// What a step reports of Build: "pending delete: row N", "group chooser: row N" when set.
std::vector<std::string> build_step_lines(const BuildDesk& build);

}  // namespace app

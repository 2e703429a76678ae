// ui hardware: the Show Structure window's Hardware tab over a show file, against cameras and
// microphones given as JSON lists ([{"name": …, "id": …}], absent: OBS has not listed them yet).
// --pick ROW:NAME chooses that device in the row's drop-down (rows counted from 1 as shown);
// each row's five cells are printed, then each DeviceChange and what it did to the shots.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/show/row_queries.h"
#include "app/show/show_content.h"
#include "app/show_structure/device_cells.h"
#include "app/show_structure/structure_window.h"
#include "geometry_args.h"
#include "panel_show.h"
#include "show_document_arg.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using DeviceList = std::optional<std::vector<app::NamedDevice>>;

// The list in the option's text, or in the file it names. False after saying why not.
bool device_list_arg(const std::optional<std::string>& arg, const char* option, DeviceList& out) {
    // With no option given, `out` stays nullopt, which is a different state from the text "[]":
    // that one reaches the emplace below and gives a list with no devices in it.
    if (!arg) return true;
    std::string text = *arg;
    // The argument is used as a file name only if it opens and does not start with '[', so inline
    // JSON is taken as text even when a file of that name exists. A name that cannot be opened is
    // parsed as JSON itself, and so normally ends in the "wants a JSON list" message.
    if (std::ifstream file(*arg); file && !arg->empty() && arg->front() != '[') {
        std::ostringstream read;
        read << file.rdbuf();
        text = read.str();
    }
    // With exceptions switched off, malformed text gives a discarded value, for which is_array()
    // is false, so the one check below covers both broken JSON and JSON that is no list.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        std::fprintf(stderr, "ui hardware: %s wants a JSON list of {\"name\", \"id\"}\n", option);
        return false;
    }
    // The list is created before the loop so that an empty array still counts as a list. When a
    // later entry is refused, `out` keeps the entries before it; the caller then exits without
    // using them.
    out.emplace();
    for (const auto& entry : json) {
        // The contains() checks have to come before the [] look-ups: on a const JSON object, []
        // with a missing key is undefined behaviour.
        if (!entry.is_object() || !entry.contains("name") || !entry.contains("id") || !entry["name"].is_string() ||
            !entry["id"].is_string()) {
            std::fprintf(stderr, "ui hardware: each %s entry needs a text \"name\" and \"id\"\n", option);
            return false;
        }
        out->push_back({entry["name"].get<std::string>(), entry["id"].get<std::string>()});
    }
    return true;
}

const char* state_word(app::DeviceOnComputer::State state) {
    switch (state) {
        case app::DeviceOnComputer::State::Matched: return "✓";
        case app::DeviceOnComputer::State::Missing: return "⚠";
        case app::DeviceOnComputer::State::Waiting: return "○";
    }
    return "?";
}

// Prints from the row data and the wording below, not from what the Recorder caught in a frame, so
// this output can be right while the drawing is not; --dump is the option that shows the drawn
// items.
void print_hardware_rows(const std::vector<app::HardwareRow>& rows, const app::ShowModel& model) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only a matched device has its name in the fourth cell. The other states get a fixed
        // text, whatever `here.name` holds.
        const auto& [device, here] = rows[i];
        const std::string closed = here.state == app::DeviceOnComputer::State::Matched ? here.name
                                   : here.state == app::DeviceOnComputer::State::Missing ? "⚠ Not here, choose…"
                                                                                          : "Asking OBS…";
        fmt::print("row {}: {} | {} | {} | {} | {}\n", i + 1, state_word(here.state), device.label,
                   device.is_mic ? "🎙" : "📷", closed, app::device_used_in_text(device, model));
    }
}

}  // namespace

// Returns 2 for a command line it cannot use and 1 when the input, the runner or a pick fails, so
// a script can tell the two apart.
int ui_hardware(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--show", "--cameras", "--mics", "--pick", "--png"}, {"--dump"});
    if (!opts || !opts->value("--show")) return 2;
    DeviceList cameras, mics;
    if (!device_list_arg(opts->value("--cameras"), "--cameras", cameras) ||
        !device_list_arg(opts->value("--mics"), "--mics", mics))
        return 1;
    auto document = read_show_document_arg(*opts->value("--show"));
    if (!document) return 1;
    PanelShow show;
    auto opened = app::open_project_file(*document, std::nullopt);
    show.model.set_layers(std::move(opened.content.layers));
    show.model.set_layout_groups(std::move(opened.content.layout_groups));
    show.model.set_rundowns(std::move(opened.content.rundowns));
    // A reference, not a copy: the picks below change this model, and the body lambda reads the
    // same one in its next frame.
    auto& model = show.model;

    auto runner = open_panel_runner(*opts, 1040, 420);
    if (!runner) return 1;
    app::ShowStructure structure;
    bool hardware_tab = true;
    std::optional<app::DeviceChange> change;
    // Rows and requests are built anew in each frame, so a frame sees the assignments made before
    // it and no request from an earlier one. `change` outlives the frame and is overwritten only
    // when a device was requested.
    auto body = [&] {
        app::StructureHardware hardware;
        hardware.rows = hardware::show_devices(model.layers);
        hardware.show = &model;
        hardware.cameras = &cameras;
        hardware.microphones = &mics;
        app::StructureRequests requests;
        app::structure_window_body(structure, hardware, hardware_tab, std::nullopt, 0, requests);
        if (requests.device) change = requests.device;
    };
    app::ui::Recorder drawn;
    runner->frame(body, drawn);
    print_hardware_rows(app::hardware_rows(hardware::show_devices(model.layers), cameras, mics), model);
    for (const auto& pick : opts->all("--pick")) {
        // The split is at the first colon, so a device name may contain more of them: "2:USB:
        // Left" means row 2 and the name "USB: Left".
        const auto colon = pick.find(':');
        if (colon == std::string::npos) return 2;
        // Worked out again for each pick, because the pick before it may have changed the devices
        // in the model. A row number therefore counts in the rows as last printed, not in those
        // from the start.
        const auto shown = app::hardware_rows(hardware::show_devices(model.layers), cameras, mics);
        const std::size_t row = geometry_args::pixels(pick.substr(0, colon));
        // Row 0 must be refused here, since `row - 1` is unsigned and would wrap to a huge index.
        if (row == 0 || row > shown.size()) {
            std::fprintf(stderr, "ui hardware: there is no row %zu\n", row);
            return 1;
        }
        const auto& listed = shown[row - 1].device.is_mic ? mics : cameras;
        const std::string name = pick.substr(colon + 1);
        std::optional<std::size_t> index;
        // If the computer's list is absent the loop does not run, and the pick ends in the "has no
        // device" message. With two devices of the same name the later one is taken: A, B, A gives
        // index 2 for A.
        for (std::size_t i = 0; listed && i < listed->size(); ++i)
            if ((*listed)[i].name == name) index = i;
        if (!index) {
            std::fprintf(stderr, "ui hardware: row %zu's list has no device '%s'\n", row, name.c_str());
            return 1;
        }
        // The Recorder is told the choice as a number under the drop-down's id without its first
        // two characters; the number is the position in the device list, not in the rows.
        drawn.enter[app::hardware_role_id(shown[row - 1].device).substr(2)] = static_cast<float>(*index);
        // Cleared before the frame, or the change from the previous pick would pass for the answer
        // to this one.
        change.reset();
        runner->frame(body, drawn);
        if (!change) {
            fmt::print("row {}: {} is already its device: nothing changes\n", row, name);
            continue;
        }
        fmt::print("DeviceChange: {} ({} {}) → {} ({})\n", change->device.label, change->device.is_mic ? "🎙" : "📷",
                   change->device.device_id, change->name, change->id);
        // The window only asks for the change. Nothing in the model moves until assign_device gets
        // the uses listed in the request, and the loop then reads the shots back from the model to
        // show what they hold now.
        std::vector<app::rows::DeviceRef> refs;
        for (const auto& use : change->device.uses) refs.push_back({use.row, use.index, use.camera_mic});
        for (const auto& [r, s] : app::rows::assign_device(model, refs, {change->name, change->id})) {
            const auto& shot = model.layers[r].shots[s];
            // A camera shot keeps its microphone in mic_device, apart from the camera in
            // source_ref, so the changed field depends on both the device and the shot. Every
            // other combination is read from source_ref.
            fmt::print("  {}: {}\n", shot.display_name(s),
                       change->device.is_mic && shot.source_type == show::SourceType::Camera
                           ? shot.mic_device.value_or("")
                           : shot.source_ref);
        }
        fmt::print("{} now uses {}.\n", change->device.label, change->name);
        print_hardware_rows(app::hardware_rows(hardware::show_devices(model.layers), cameras, mics), model);
    }
    // The last pick changed the model after its frame was drawn. Without drawing again, --dump and
    // --png would show the device from before that pick.
    runner->frame(body, drawn);
    runner->frame(body, drawn);
    DrawnItemsPrint how;
    how.hover = true;
    if (opts->flag("--dump")) print_drawn_items(drawn, how);
    if (opts->value("--png") && !runner->write_png()) return 1;
    return 0;
}

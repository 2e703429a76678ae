// The Show Structure window on its desk: opened from File › "🗺 Show Structure…" for the loaded
// show, from the Pre-show window for the show picked there (read from its file, once per file)
// and from Build's header; the body's requests carried out after it is drawn.
#include "app/controllers.h"
#include "app/show_structure/show_structure_desk.h"

#include "app/ui/window_frame.h"
#include "show_records/live/row_groups.h"
#include "app/show/show_model.h"
#include "app/show/saved_show_structure.h"
#include "app/show_structure/structure_window.h"
#include "obs/obs_device_lists.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <set>

namespace {

// While the Hardware tab shows, this computer's devices are asked of OBS this often at most.
constexpr auto device_refresh = std::chrono::seconds(4);

}  // namespace

// A row is listed when it is an overlay layer without shots that lies outside the band or repeats
// the name of an earlier overlay row. Rows come out in ascending order, which the clearing in
// draw_structure_window relies on.
std::vector<std::size_t> app::ShowStructureDesk::stranded_overlay_layers() const {
    std::vector<std::size_t> stranded;
    std::set<std::string> seen;
    const auto& layers = show_.layers;
    const auto band = show_.structure_start();
    for (std::size_t row = 0; row < layers.size(); ++row) {
        const auto& layer = layers[row];
        if (layer.group != app::row_groups::overlays) continue;
        const std::string name(layer.name_text());
        // The name goes in before the shots are looked at, so a row that holds shots also claims
        // its name and a later empty namesake counts as repeated.
        const bool repeated = !seen.insert(name).second;
        // The band is six rows from its start: with a start of 4, rows 4 to 9 are inside and row
        // 10 is outside. With no start, an empty overlay row is outside wherever it stands.
        const bool outside = !band || row < *band || row >= *band + 6;
        if (layer.shots.empty() && (outside || repeated)) stranded.push_back(row);
    }
    return stranded;
}

void app::ShowStructureDesk::open_window(std::optional<std::filesystem::path> saved_show) {
    window_.structure_show_path = std::move(saved_show);
    window_.structure_open = true;
}

void app::ShowStructureDesk::draw_structure_window() {
    auto& w = window_;
    if (!w.structure_open) return;
    bool open = true;
    const std::string title = w.structure_show_path
                                  ? fmt::format("Structure — {}", w.structure_show_path->stem().string())
                                  : std::string("Show Structure");
    // A show picked in the Pre-show window is read once from its file; the loaded one every frame.
    const app::ShowStructure* structure = nullptr;
    app::ShowStructure loaded;
    if (w.structure_show_path) {
        // The path is the key, so a file that changes on disk keeps its first reading until
        // another show is picked or the window closes.
        if (!w.saved_structure || w.saved_structure->first != *w.structure_show_path)
            w.saved_structure = std::make_pair(*w.structure_show_path, app::saved_show_structure(*w.structure_show_path));
        structure = &w.saved_structure->second;
    } else {
        loaded = hooks_.loaded_show_structure();
        structure = &loaded;
    }
    // A saved show gets an empty list, because these rows index the loaded show and clearing them
    // would delete from the wrong one.
    const auto stranded = structure->is_loaded ? stranded_overlay_layers() : std::vector<std::size_t>{};
    app::StructureHardware hardware;
    if (structure->is_loaded) {
        hardware.rows = hardware::show_devices(show_.layers);
        hardware.show = &show_;
        hardware.cameras = &show_.camera_devices();
        hardware.microphones = &show_.audio_inputs();
    }
    app::StructureRequests requests;
    if (app::begin_centred_window(title + "##structure", open, 1040, true))
        app::structure_window_body(*structure, hardware, w.structure_tab, w.marked_layer, stranded.size(), requests,
                                   !app::unreadable_show_file(*structure));
    ImGui::End();

    if (requests.clear_stranded && !stranded.empty()) {
        // From the highest row down, so that a deletion doesn't move the rows still waiting: with
        // 3 and 10, taking 3 first would leave the other at 9.
        for (auto row = stranded.rbegin(); row != stranded.rend(); ++row) show_.delete_layer(*row);
        context_.set_status(fmt::format("Cleared {} stranded overlay layer{} — save the show to keep it.", stranded.size(),
                               stranded.size() == 1 ? "" : "s"),
                   false);
    }
    // Asking for the marked layer again closes it: with 2 marked, a request for 2 gives none and a
    // request for 5 gives 5.
    if (requests.toggle_layer)
        w.marked_layer = w.marked_layer == requests.toggle_layer ? std::nullopt : requests.toggle_layer;
    if (requests.device)
        hooks_.use_device_for(requests.device->device, {requests.device->name, requests.device->id});
    if (w.structure_tab && structure->is_loaded) {
        const auto at = std::chrono::steady_clock::now();
        // The time is stamped only when there is a handle, so frames without one don't use up the
        // wait.
        if (auto* handle = context_.obs_control().handle(); handle && at - w.devices_asked_at >= device_refresh) {
            w.devices_asked_at = at;
            obs::refresh_device_lists(*handle, obs::InputRole::Camera);
            obs::refresh_device_lists(*handle, obs::InputRole::Microphone);
        }
    }
    // Dropping the cache comes last because `structure` can point into it until here. The chosen
    // tab is kept for the next opening.
    if (!open) {
        w.structure_open = false;
        w.structure_show_path.reset();
        w.marked_layer.reset();
        w.saved_structure.reset();
    }
}

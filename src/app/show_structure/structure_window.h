#pragma once
// The Show Structure window's body: the "🗺 Layers" tab with the chart, its legend and notes, and
// the "🔌 Hardware" tab with the loaded show's cameras and microphones against this computer's.
// It changes nothing itself: what the operator asks for comes back in the requests.
#include "app/show/show_structure.h"
#include "app/show_structure/show_hardware.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace app {

struct StructureRequests {
    bool clear_stranded = false;
    std::optional<std::size_t> toggle_layer;
    std::optional<DeviceChange> device;
};

struct StructureHardware {
    std::vector<hardware::ShowDevice> rows;
    const ShowModel* show = nullptr;  // the loaded show, whose cues "Used in" names
    const std::optional<std::vector<NamedDevice>>* cameras = nullptr;
    const std::optional<std::vector<NamedDevice>>* microphones = nullptr;
};

// Without `draw_chart` (a show file that could not be read) the Layers tab holds only the note.
void structure_window_body(const ShowStructure& structure, const StructureHardware& hardware, bool& hardware_tab,
                           std::optional<std::size_t> marked_layer, std::size_t stranded, StructureRequests& requests,
                           bool draw_chart = true);

// "{} stranded overlay layer{} from an older bug".
std::string stranded_label(std::size_t count);

}  // namespace app

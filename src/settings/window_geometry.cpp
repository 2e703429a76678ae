/*
 * Keeps each window's place and size by id. A window takes its geometry once on opening, reports
 * changes while open, and on closing is made ready to take it again.
 */
#include "settings/window_geometry.h"

namespace settings {

std::optional<PointF> default_window_size(std::string_view window_id) {
    if (window_id == "preview_monitor" || window_id == "live_monitor") return PointF{960.0f, 540.0f};
    if (window_id == "side_by_side_monitor") return PointF{1280.0f, 480.0f};
    if (window_id == "ndi_multiview") return PointF{1000.0f, 620.0f};
    if (window_id == "teleprompter") return PointF{420.0f, 520.0f};
    return std::nullopt;
}

// The reference stays valid while other windows are added, since a map doesn't move its entries.
WindowGeometry& geometry_entry(std::map<std::string, WindowGeometry>& geometries, std::string_view window_id) {
    auto it = geometries.find(std::string(window_id));
    if (it == geometries.end()) it = geometries.emplace(std::string(window_id), WindowGeometry{}).first;
    return it->second;
}

OpenGeometry take_open_geometry(WindowGeometry& geometry, PointF default_size) {
    // An empty answer tells the caller to leave the window as it is; handing the geometry over
    // again would undo the operator's moves.
    if (geometry.applied) return {};
    geometry.applied = true;
    bool no_size = geometry.size.first == 0.0f && geometry.size.second == 0.0f;
    return {no_size ? default_size : geometry.size, geometry.pos};
}

void record_geometry(WindowGeometry& geometry, PointF position, PointF content_size) {
    geometry.pos = position;
    geometry.size = content_size;
}

// Position and size stay; only the mark is cleared.
void window_closed(WindowGeometry& geometry) { geometry.applied = false; }

}  // namespace settings

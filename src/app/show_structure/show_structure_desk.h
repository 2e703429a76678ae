#pragma once
// The Show Structure window's desk: the window opened for the loaded show or a show picked in
// the Pre-show window, its body's requests carried out after it is drawn, and the loaded show's
// stranded overlay layers. The loaded show's structure and a device picked for a shot it asks of
// ShowStructureHooks.
//
//     app::ShowStructureDesk structure(context, show, hooks);
//     structure.open_window(std::nullopt);  // the loaded show
//     structure.draw_structure_window();
#include "app/desk_context.h"
#include "app/desk_hooks/show_structure_port.h"
#include "app/show/show_structure.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace hardware {
struct ShowDevice;
}

namespace app {

struct NamedDevice;

// Where the window stands: open, for the loaded show or a saved one, its tab and marked layer.
struct StructureWindow {
    bool structure_open = false;
    std::optional<std::filesystem::path> structure_show_path;
    bool structure_tab = false;  // the Hardware tab; kept while the window is closed
    std::optional<std::size_t> marked_layer;  // the chart's opened layer
    // The saved show's structure, read once per file while the window shows it.
    std::optional<std::pair<std::filesystem::path, ShowStructure>> saved_structure;
    std::chrono::steady_clock::time_point devices_asked_at{};
};

class ShowStructureHooks {
public:
    virtual ~ShowStructureHooks() = default;
    // The open show's name, guest layout, rows and running outputs.
    virtual ShowStructure loaded_show_structure() const = 0;
    // Build takes the device the Hardware tab picked for the shots that use another.
    virtual void use_device_for(const hardware::ShowDevice& device, const NamedDevice& chosen) = 0;
};

class ShowStructureDesk : public ShowStructurePort {
public:
    ShowStructureDesk(DeskContext& context, ShowModel& show, ShowStructureHooks& hooks)
        : context_(context), show_(show), hooks_(hooks) {}

    // The window, opened for the loaded show (none) or a saved show's file, and drawn by the
    // frame while it is open.
    void open_window(std::optional<std::filesystem::path> saved_show) override;
    const StructureWindow& window() const { return window_; }
    void draw_structure_window() override;
    // The loaded show's overlay layers that hold no shot and lie outside the applied layout's
    // band, or repeat the name of an earlier overlay layer, highest row last.
    std::vector<std::size_t> stranded_overlay_layers() const;

private:
    DeskContext& context_;
    ShowModel& show_;
    ShowStructureHooks& hooks_;
    StructureWindow window_;
};

}  // namespace app

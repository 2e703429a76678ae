#pragma once
// The Show Structure window's desk: the window opened for the loaded show or a show picked in
// the Pre-show window, its body's requests carried out after it is drawn, and the loaded show's
// stranded overlay layers. Where the window stands (open, its tab, the marked layer, the show
// it reads) lives with the main windows; that, the loaded show's structure and a device picked
// for a shot it asks of ShowStructureHooks.
//
//     app::ShowStructureDesk structure(context, show, hooks);
//     structure.draw_structure_window();
#include "app/desk_context.h"
#include "app/onboarding/show_structure.h"

#include <cstddef>
#include <vector>

namespace hardware {
struct ShowDevice;
}

namespace app {

struct MainWindows;
struct NamedDevice;

class ShowStructureHooks {
public:
    virtual ~ShowStructureHooks() = default;
    // The main windows' state, which holds the window's own (open, tab, marked layer, show read).
    virtual MainWindows& windows() = 0;
    // The open show's name, guest layout, rows and running outputs.
    virtual ShowStructure loaded_show_structure() const = 0;
    // Build takes the device the Hardware tab picked for the shots that use another.
    virtual void use_device_for(const hardware::ShowDevice& device, const NamedDevice& chosen) = 0;
};

class ShowStructureDesk {
public:
    ShowStructureDesk(DeskContext& context, ShowModel& show, ShowStructureHooks& hooks)
        : context_(context), show_(show), hooks_(hooks) {}

    // The window, drawn by the frame while it is open.
    void draw_structure_window();
    // The loaded show's overlay layers that hold no shot and lie outside the applied layout's
    // band, or repeat the name of an earlier overlay layer, highest row last.
    std::vector<std::size_t> stranded_overlay_layers() const;

private:
    DeskContext& context_;
    ShowModel& show_;
    ShowStructureHooks& hooks_;
};

}  // namespace app

#pragma once
// Small widgets other panels embed: the layout family tabs of the layout chooser, the Show
// created dialog's "🔨 Build the rundown", a MIDI port that cannot be used, and a monitor
// window's orientation row. Each draws and answers what was chosen; the host acts on it.
#include <cstdint>
#include <string>

namespace app::ui {

// "CHOOSE A LAYOUT" and the General / TTRPG / Mine tabs (0, 1, 2); true when a click changed
// `family`.
bool layout_family_chooser(std::uint8_t& family);

// True when "🔨 Build the rundown" was pressed.
bool build_rundown_button();

// "{port} (unsupported)"; drawn greyed when the port cannot be used.
std::string unsupported_port_text(const std::string& port);
void unsupported_port_label(const std::string& port, bool usable);

// "Orientation:" with "Portrait" (0) and "Landscape" (1); the row is greyed and keeps its
// value when `enabled` is off. True when a choice changed `orientation`.
bool orientation_row(std::uint8_t& orientation, bool enabled);

}  // namespace app::ui

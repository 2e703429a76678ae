#pragma once
// The lists inside two combo boxes: how a shot's sound is monitored, and the output sizes the
// canvas scales down to. Each list is drawn inside its combo's open pop-up; the entries come
// from the same functions the tests read.
#include "show_records/source_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One output size: "{}×{}", or "{}×{} (no scaling)" for the canvas's own width; selected when
// it is the current output size exactly.
struct OutputSizeEntry {
    std::uint32_t width = 0, height = 0;
    std::string label;
    bool selected = false;
};
// The canvas divided by 1.0 … 3.0 in quarter steps, even sizes; none for a zero canvas.
std::vector<OutputSizeEntry> output_size_entries(std::uint32_t canvas_width, std::uint32_t canvas_height,
                                                 std::uint32_t output_width, std::uint32_t output_height);
// Inside an open combo pop-up: one selectable per size; a click sets the output size. True when
// it did.
bool output_size_choices(std::uint32_t canvas_width, std::uint32_t canvas_height, std::uint32_t& output_width,
                         std::uint32_t& output_height);

// Off, Monitor Only and Monitor + Output, in that order, by `show::label`.
inline constexpr show::AudioMonitor audio_monitor_order[] = {
    show::AudioMonitor::Off, show::AudioMonitor::MonitorOnly, show::AudioMonitor::MonitorAndOutput};
// Inside an open combo pop-up: the three monitoring entries, the current one selected; a click
// sets it. True when it did.
bool audio_monitor_choices(show::AudioMonitor& monitor);

namespace ui {
// "Monitoring:" of a shot: its combo box (id such as "##shot_monitor_combo", each its own) over
// `audio_monitor_choices`; the recorder picks an entry by typing its position.
bool audio_monitor_combo(const std::string& id, show::AudioMonitor& monitor, float width);
}  // namespace ui

}  // namespace app

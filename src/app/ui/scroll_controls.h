#pragma once
// The controls of scrolling words. The window row (where the words appear and start) edits the
// settings the Text tab holds; the transport row and the speed row act on the page OBS shows at
// once, on air too, by queueing commands for it that the frame sends.
#include "show_records/live/layers.h"
#include "app/show/scroll_words.h"
#include "show_records/scroll_settings.h"

#include <vector>

namespace app::ui {

// "Show in:" the whole frame or a band (its lines and place), and "Starts at:"; whether the
// settings changed.
bool scroll_window_controls(show::ScrollSettings& settings);
// "▶ Roll", "Hold" and "Reset" for the shot. With a refusal (why its words can't roll) they are
// shown disabled with it as their hover text.
void scroll_transport_row(const Shot& shot, std::vector<ScrollCommand>& queue, const char* refusal = nullptr);
// "Speed:" and "Loop" on the shot's settings; a change queues "speed" (pixels a second, as the
// page counts) or "loop", and answers true: the shot changed.
bool scroll_speed_row(Shot& shot, std::vector<ScrollCommand>& queue);

}  // namespace app::ui

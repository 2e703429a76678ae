#pragma once
// Dear ImGui's item hooks: every item it adds, with its box, and the label of each labelled widget,
// handed to a sink while one is set. ImGui calls these for its test tooling; Korvane's window hands
// them on so a test can find a widget where the frame drew it and press it with the real pointer.
#include <imgui.h>

struct ImGuiContext;
struct ImRect;

namespace ui::item_hooks {

class Sink {
public:
    virtual ~Sink() = default;
    // An item of `id` took the box `min`–`max` (screen points) in the window being drawn.
    virtual void added(ImGuiContext& context, ImGuiID id, ImVec2 min, ImVec2 max) = 0;
    // The item just added, `id`, is the widget labelled `label`.
    virtual void labelled(ImGuiContext& context, ImGuiID id, const char* label) = 0;
};

// Hands `context`'s items to `sink` from the next item on; none stops it (the hooks then cost
// a flag test).
void set_sink(ImGuiContext& context, Sink* sink);

}  // namespace ui::item_hooks

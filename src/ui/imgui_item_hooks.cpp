// Compiled into Dear ImGui's own library, with its test hooks turned on.
#include "ui/imgui_item_hooks.h"

#include <imgui_internal.h>

namespace ui::item_hooks {

// The context keeps just the pointer, so a sink must outlive its time here: pass null before
// destroying it.
void set_sink(ImGuiContext& context, Sink* sink) {
    context.TestEngine = sink;
    context.TestEngineHookItems = sink != nullptr;
}

}  // namespace ui::item_hooks

namespace {
// The cast holds as long as set_sink alone fills TestEngine, since the pointer carries no type.
ui::item_hooks::Sink* sink_of(ImGuiContext* context) {
    return context ? static_cast<ui::item_hooks::Sink*>(context->TestEngine) : nullptr;
}
}  // namespace

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* context, const ImRect& bb, ImGuiID id) {
    if (auto* sink = sink_of(context)) sink->added(*context, id, bb.Min, bb.Max);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* context, ImGuiID id, const char* label, ImGuiItemStatusFlags) {
    if (auto* sink = sink_of(context)) sink->labelled(*context, id, label ? label : "");
}

// ImGui's library refers to this hook and the next once its test hooks are on, so both need a body
// to link.
void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }

/*
 * Shows a std::string in an ImGui input box by copying it into a fixed buffer each frame and
 * writing it back only when ImGui reports a change.
 */
#include "app/ui/text_field.h"

#include "app/widgets.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace app::ui {

bool text_field(const std::string& id, std::string& text, float width, const char* hint, const char* hover) {
    record_item({"field", visible_label(id), true, hover ? hover : "", text, false});
    std::array<char, 1024> buffer{};
    // At most 1023 bytes are copied into the zeroed buffer, so a terminating zero remains for
    // ImGui.
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
    if (width > 0) ImGui::SetNextItemWidth(width);
    const bool changed = hint ? ImGui::InputTextWithHint(id.c_str(), hint, buffer.data(), buffer.size())
                              : ImGui::InputText(id.c_str(), buffer.data(), buffer.size());
    if (hover && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    if (changed) text = buffer.data();
    return changed;
}

}  // namespace app::ui

/*
 * Draws a cause word and its finding on one row, set level with framed widgets; the caller picks
 * the word's colour, whatever the cause.
 */
#include "app/going_live/limit_cause_row.h"

#include "app/ui/widgets.h"

namespace app {

const char* limit_cause_word(std::uint8_t cause) {
    switch (cause) {
    case 2: return "GPU";
    case 3: return "Encoder";
    case 4: return "Network";
    default: return "OK";
    }
}

void limit_cause_row(std::string text, ImVec4 colour, std::uint8_t cause) {
    ImGui::AlignTextToFramePadding();
    ui::text(limit_cause_word(cause), colour);
    ImGui::SameLine();
    ui::text(text);
}

}  // namespace app

/*
 * Shows a guide whose text is linked into the program. The text is split once into headings,
 * points and paragraphs, and each frame draws them in a scrolling area above a fixed row of
 * buttons. The caller owns the open flag and learns from the result whether the online manual was
 * asked for.
 */
#include "app/main_windows/quick_start_window.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <imgui.h>

#include <cstddef>

extern const unsigned char quick_start_md[];
extern const std::size_t quick_start_md_size;

namespace app {

// The length comes from the size symbol, so the bytes need no closing zero.
std::string_view carried_quick_start() { return {reinterpret_cast<const char*>(quick_start_md), quick_start_md_size}; }

std::vector<GuideLine> guide_lines(std::string_view text) {
    std::vector<GuideLine> lines;
    bool open_paragraph = false;  // the last line takes the next plain line
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a newline, `end` is npos: substr takes the rest and the text
        // becomes empty, which ends the loop.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            open_paragraph = false;
        } else if (line.starts_with("# ")) {
            lines.push_back({GuideLine::Kind::Heading, std::string(line.substr(2))});
            open_paragraph = false;
        } else if (line.starts_with("- ")) {
            lines.push_back({GuideLine::Kind::Point, std::string(line.substr(2))});
            open_paragraph = true;
        } else if (open_paragraph) {
            // Joins a wrapped line to the one before: "- Pick a" followed by "  show" gives the
            // single point "Pick a show". The flag is set only after a push, so back() has a line
            // to return.
            lines.back().text += " " + std::string(line.substr(line.find_first_not_of(' ')));
        } else {
            lines.push_back({GuideLine::Kind::Paragraph, std::string(line)});
            open_paragraph = true;
        }
    }
    return lines;
}

bool quick_start_window(bool& open) {
    if (!open) return false;
    static const auto lines = guide_lines(carried_quick_start());
    bool manual = false;
    ImGui::SetNextWindowSize(ImVec2(620, 560), ImGuiCond_FirstUseEver);
    ui::note_window(quick_start_title);
    if (ImGui::Begin(quick_start_title, &open)) {
        const float footer = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
        // A negative height makes the child stop that far above the bottom, leaving room for the
        // buttons.
        ImGui::BeginChild("guide", ImVec2(0, -footer));
        ImGui::PushTextWrapPos(0);
        for (const auto& line : lines) {
            switch (line.kind) {
                case GuideLine::Kind::Heading:
                    ImGui::Dummy(ImVec2(0, 6));
                    ui::text(line.text, std::nullopt, fonts::TextStyle::Heading);
                    break;
                case GuideLine::Kind::Point:
                    ImGui::Bullet();
                    ImGui::SameLine();
                    ui::text(line.text);
                    break;
                case GuideLine::Kind::Paragraph:
                    ui::text(line.text, colors::rgb(0xbac2de));
                    break;
            }
        }
        ImGui::PopTextWrapPos();
        ImGui::EndChild();
        if (ui::button(online_manual_button, true, "The whole manual, on the web: it needs the internet.")) manual = true;
        ImGui::SameLine();
        if (ui::button("Close")) open = false;
    }
    ImGui::End();
    return manual;
}

}  // namespace app

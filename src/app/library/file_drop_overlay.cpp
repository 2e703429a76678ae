// The card over the window while files are dragged onto it: where a drop goes, and that the
// originals stay. The window toolkit here reports only the drop itself, not a drag that hovers,
// so the card shows for a tutorial run's hovering drop.
#include "app/library/library_desk.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <imgui.h>

namespace {

struct DropWords {
    const char* title;
    const char* line;
};

DropWords drop_words(bool into_bulk_media) {
    if (into_bulk_media)
        return {"Drop to add to Bulk Media", "Copied into Video, Pictures or Audio. Your originals stay where they are."};
    return {"Drop to add to this show", "Copied into its Media Library, and into Bulk Media. Your originals stay where they are."};
}

}  // namespace

namespace app {

void LibraryDesk::file_drop_overlay() {
    if (!hooks_->tutorial_hovering_drop()) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImVec2 origin = viewport->Pos;
    const ImVec2 size = viewport->Size;
    draw->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(0, 0, 0, 150));
    const ImVec2 card(460, 132);
    const ImVec2 at(origin.x + (size.x - card.x) / 2, origin.y + (size.y - card.y) / 2);
    draw->AddRectFilled(at, ImVec2(at.x + card.x, at.y + card.y), IM_COL32(30, 30, 46, 245), 10.0f);
    draw->AddRect(at, ImVec2(at.x + card.x, at.y + card.y), IM_COL32(137, 180, 250, 255), 10.0f, 0, 2.0f);
    const auto words = drop_words(!hooks_->show_media_folder().has_value());
    app::ui::record_item({"text", words.title});
    app::ui::record_item({"text", words.line});
    ImFont* heading = fonts::font(fonts::TextStyle::Heading);
    const float heading_size = heading->FontSize;
    const ImVec2 title_size = heading->CalcTextSizeA(heading_size, card.x, 0.0f, words.title);
    draw->AddText(heading, heading_size, ImVec2(at.x + (card.x - title_size.x) / 2, at.y + 34), IM_COL32_WHITE,
                  words.title);
    ImFont* body = fonts::font(fonts::TextStyle::Body);
    const float wrap = card.x - 40;
    const ImVec2 line_size = body->CalcTextSizeA(body->FontSize, wrap, wrap, words.line);
    draw->AddText(body, body->FontSize, ImVec2(at.x + (card.x - line_size.x) / 2, at.y + 34 + title_size.y + 14),
                  IM_COL32(205, 214, 244, 255), words.line, nullptr, wrap);
}

}  // namespace app

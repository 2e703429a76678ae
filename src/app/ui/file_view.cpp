/*
 * Draws the Build panel's view of the file focused in the Library tab: a name row, a picture area
 * and the actions for putting the file in a shot's place. It changes no file itself: going back,
 * renaming and using the file are queued as events, and a wish for the Trash is a flag in the
 * outcome. The height of the actions is known only after they are drawn, so each call returns it
 * for the caller to pass into a later one, where it limits the picture.
 */
#include "app/ui/file_view.h"

#include "app/not_available.h"
#include "app/widgets.h"
#include "library/path_keys.h"
#include "library_table/media_table.h"
#include "unicode_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

const char* file_kind_hover(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return "A video";
        case media::MediaKind::Audio: return "A sound";
        case media::MediaKind::Picture: return "A picture";
        case media::MediaKind::Text: return "A text file";
    }
    return "";
}

// Null when nothing is focused or when the focused path is no longer among the items. The pointer
// leads into tab.items and holds only until that list changes, so file_view copies the item.
const library_table::LibraryItem* listed_item(const library_table::LibraryTab& tab) {
    if (!tab.focused) return nullptr;
    for (const auto& item : tab.items)
        if (library::same_path(item.path, *tab.focused)) return &item;
    return nullptr;
}

// The picture area: black with rounded corners and the kind's sign; the file's own picture comes
// with the Library's picture caches.
void file_picture(const library_table::LibraryItem& item, float width, float height) {
    record_item({"picture", "file", true, "", fmt::format("{:.0f}x{:.0f}", width, height), false});
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Drawing through the draw list doesn't move the layout cursor, so this reserves the space
    // that the rectangle and the sign are then painted over.
    ImGui::Dummy(ImVec2(width, height));
    if (height <= 0) return;
    note_not_available("Library pictures in the Build panel");
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), IM_COL32(0, 0, 0, 255), 6);
    const char* sign = bulk_media_window::kind_emoji(item.kind);
    const ImVec2 size = ImGui::CalcTextSize(sign);
    draw->AddText(ImVec2(at.x + (width - size.x) / 2, at.y + (height - size.y) / 2), IM_COL32(205, 214, 244, 255), sign);
}

}  // namespace

void file_view_name_row(LibraryEvents& events, library_table::LibraryTab& tab, const library_table::LibraryItem& item) {
    if (button("✕##file_view_back", true, "Back to the shot"))
        if (auto event = tab.sync_selection(std::nullopt)) events.push_back(std::move(*event));
    ImGui::SameLine();
    // The text being typed belongs to one path. When another file is shown, it starts again from
    // that file's custom name, or empty when it has none.
    auto& edit = tab.pending_rename;
    if (!edit || !library::same_path(edit->path, item.path))
        edit = library_table::PendingRename{item.path, item.custom_name.value_or("")};
    ImGui::PushID(item.path.string().c_str());
    text_field("Name", edit->text, ImGui::GetContentRegionAvail().x, item.file_name.c_str());
    // Must be read directly after the field, since ImGui answers for the last item drawn. The
    // rename is sent when the field is left, not at every keystroke.
    const bool left = ImGui::IsItemDeactivated();
    ImGui::PopID();
    if (!left) return;
    // Compared after trimming: "Intro " for a file already called "Intro" sends nothing. Clearing
    // the field of a file with a custom name sends a rename to the empty name.
    const std::string typed(unicode_text::trim(edit->text));
    if (typed == item.custom_name.value_or("")) return;
    events.push_back(library_table::action::Rename{item.path, typed});
    edit.reset();
}

// The smallest of the room above the actions, a 16:9 shape and 220, and never below 0. For width
// 320, 300 left, actions of 100 and spacing 8, the room is 192 and the shape asks for 180, so the
// result is 180. At width 480 the shape asks for 270 and the room of 192 decides.
float file_view_picture_height(float width, float height_left, float action_height, float spacing) {
    const float room = height_left - action_height - spacing;
    return std::max(0.0f, std::min({room, std::round(width * 9.0f / 16.0f), 220.0f}));
}

FileViewOutcome file_view(library_table::LibraryTab& tab, const std::string& target, float action_height,
                          LibraryEvents& events) {
    FileViewOutcome out;
    // Without a listed file the caller gets its own height back, so the last measurement isn't
    // lost.
    out.action_height = action_height;
    const auto* found = listed_item(tab);
    if (!found) return out;
    const auto item = *found;  // the row may go with a sync below

    // The header: kind, "Name" and the name row.
    text(bulk_media_window::kind_emoji(item.kind), std::nullopt, fonts::TextStyle::Body, file_kind_hover(item.kind));
    ImGui::SameLine();
    text("Name");
    ImGui::SameLine();
    file_view_name_row(events, tab, item);

    const float width = ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    file_picture(item, width, file_view_picture_height(width, ImGui::GetContentRegionAvail().y, action_height, spacing));

    // The actions: for whom, putting the file in its place, and the Trash.
    const float top = ImGui::GetCursorScreenPos().y;
    weak_text(fmt::format("For: {}", target), fonts::TextStyle::Small);
    const auto hover = fmt::format("Puts this file in {}'s place, as it is", target);
    if (button(fmt::format("Replace {}##file_view_use", target), true, hover.c_str(), ImVec2(width, 0)))
        events.push_back(library_table::action::Use{item.path});
    // Read before the next widget is drawn, as ImGui keeps the rectangle of the last item only.
    out.use_as_is = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    if (button("🗑 Move to Trash…##file_view_trash", true, "Asks first; the shots that show it lose their file"))
        out.trash_asked = true;
    out.action_height = ImGui::GetCursorScreenPos().y - top;
    return out;
}

}  // namespace app::ui

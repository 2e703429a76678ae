/*
 * Draws the picked Library file's view anew each frame and turns clicks into events for the caller
 * to apply. `file_view` leads: it copies the picked item, draws the name row, then the picture or
 * words, then the actions. The actions' measured height goes back to the caller, who passes it in
 * next frame so that the picture can be sized before the actions are drawn. What must last between
 * frames lives with the caller: the pending rename and scrub position in the tab, the file whose
 * Trash question is open, and the text preview.
 */
#include "app/library/file_view.h"

#include "app/desk_hooks/media_host.h"
#include "app/library/filter_chips.h"
#include "app/ui/painted.h"
#include "app/ui/text_files.h"
#include "app/ui/text_preview.h"
#include "app/ui/viewer_transport.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "library/library_details.h"
#include "library/library_tab_state.h"
#include "app/ui/media_table.h"
#include "library/path_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

// The item for the picked file, or null when nothing is picked or the listing no longer holds it.
// The pointer goes into `tab.items`, so it is good just until that list changes; `file_view`
// copies the item for this reason.
const library_table::LibraryItem* listed_item(const library_table::LibraryTab& tab) {
    if (!tab.focused) return nullptr;
    for (const auto& item : tab.items)
        if (library::same_path(item.path, *tab.focused)) return &item;
    return nullptr;
}

// The picture area: black with rounded corners and, for a picture file, the picture fitted inside
// once the texture cache has it; until then, and for the other kinds, the kind's sign.
void file_picture(const library_table::LibraryItem& item, float width, float height, MediaHost* host,
                  const std::optional<media_viewer::ViewerView>& view) {
    std::optional<CachedTexture> picture;
    // The viewer's own texture comes first, whatever the file's kind. The host is asked just when
    // there is none and the area has some height, so a picture squeezed out of the panel causes no
    // lookup.
    if (view && view->texture) picture = CachedTexture{view->texture, view->texture_width, view->texture_height};
    else if (height > 0 && host) {
        if (item.kind == media::MediaKind::Picture) picture = host->cached_image_texture(item.path, media_table_side);
        else if (item.kind == media::MediaKind::Video) picture = host->video_poster(item.path);
    }
    // A side of 0 would be divided by when the scale is worked out below, so such a picture counts
    // as none and the sign is drawn.
    if (picture && (picture->width == 0 || picture->height == 0)) picture.reset();
    // Recorded ahead of the return for a height of 0, so the item is there even when nothing is
    // painted.
    record_item({"picture", "file", true, "",
                 fmt::format("{:.0f}x{:.0f}", width, height) +
                     (picture ? fmt::format(" showing {}x{}", picture->width, picture->height) : ""),
                 false});
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, height));
    if (height <= 0) return;
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), IM_COL32(0, 0, 0, 255), 6);
    if (picture) {
        // The smaller ratio lets the whole picture fit: 1920 by 1080 in an area of 320 by 220
        // gives min(0.167, 0.204), so it is drawn 320 by 180 with 20 of black above and below. A
        // picture smaller than the area is enlarged.
        const float scale = std::min(width / float(picture->width), height / float(picture->height));
        const ImVec2 size(picture->width * scale, picture->height * scale);
        const ImVec2 from(at.x + (width - size.x) / 2, at.y + (height - size.y) / 2);
        draw->AddImage(reinterpret_cast<ImTextureID>(picture->texture), from, ImVec2(from.x + size.x, from.y + size.y));
        return;
    }
    const char* sign = bulk_media_window::kind_emoji(item.kind);
    const ImVec2 size = ImGui::CalcTextSize(sign);
    draw->AddText(ImVec2(at.x + (width - size.x) / 2, at.y + (height - size.y) / 2), IM_COL32(205, 214, 244, 255), sign);
}

// The viewer's transport for a video or sound file; its gestures go out as Library events.
void file_transport(const library_table::LibraryItem& item, MediaHost& media,
                    const std::optional<media_viewer::ViewerView>& view, std::optional<double>& scrub,
                    LibraryEvents& events) {
    media_viewer::MediaOpen open;
    open.path = item.path.string();
    open.duration = item.length;
    open.frame_rate = item.frame_rate;
    open.width = item.width;
    open.height = item.height;
    open.has_video = item.kind == media::MediaKind::Video;
    // A file not yet measured counts as having sound, so a video loses it here only once measuring
    // has found no audio.
    open.has_audio = item.kind == media::MediaKind::Audio || !item.measured || item.audio.has_value();
    // The order of the tests matters: an unmeasured file is `NotKnown` even when it is a sound
    // file, and a measured sound file is `Yes` even with no audio details.
    const auto sound = !item.measured        ? media_viewer::MayHaveSound::NotKnown
                       : item.audio          ? media_viewer::MayHaveSound::Yes
                       : item.kind == media::MediaKind::Audio ? media_viewer::MayHaveSound::Yes
                                             : media_viewer::MayHaveSound::No;
    auto [names, chosen] = media.output_names(false);
    TransportOutputs outputs{std::move(names), std::move(chosen), media.viewer_volume_db()};
    for (auto& act : transport_ui(open, sound, view, scrub, outputs))
        events.push_back(library_table::action::Viewer{std::move(act)});
    // The names for this frame were already handed over above, so the refreshed list shows from
    // the next frame on.
    if (outputs.refresh) (void)media.output_names(true);
}

// The question "🗑" opens, in a rose frame: "Cancel" leaves the file, "🗑 Remove from show" moves
// it to the Trash.
void trash_question(const library_table::LibraryItem& item, float width,
                    std::optional<std::filesystem::path>& pending_removal, LibraryEvents& events) {
    const ImVec4 rose{243 / 255.0f, 139 / 255.0f, 168 / 255.0f, 1};
    constexpr float margin = 8;
    auto* draw = ImGui::GetWindowDrawList();
    // The frame goes under the contents, so it is drawn once their size is known.
    draw->ChannelsSplit(2);
    // Contents go to channel 1 and the frame, drawn later, to channel 0; merging puts channel 0
    // underneath. Every path from the split must reach the merge, so there is no early return
    // between them.
    draw->ChannelsSetCurrent(1);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(at.x + margin, at.y + margin));
    // The group makes the question and its buttons one item, whose lower edge `GetItemRectMax`
    // gives below. The wrap width has a floor of 40, so a very narrow panel still gets a usable
    // line.
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(width - 2 * margin, 40.0f));
    text(fmt::format("Move \"{}\" to the {}? It leaves this show; Bulk Media keeps its own copy.",
                     item.display_name.empty() ? item.file_name : item.display_name,
                     "Trash"),
         rose);
    ImGui::PopTextWrapPos();
    if (button("Cancel##file_view_keep")) pending_removal.reset();
    ImGui::SameLine(0, 24);
    ImGui::PushStyleColor(ImGuiCol_Button, rose);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(17 / 255.0f, 17 / 255.0f, 27 / 255.0f, 1));
    const bool remove = button("🗑 Remove from show##file_view_remove");
    ImGui::PopStyleColor(2);
    ImGui::EndGroup();
    const ImVec2 end = ImGui::GetItemRectMax();
    draw->ChannelsSetCurrent(0);
    const ImVec2 corner(at.x + width, end.y + margin);
    draw->AddRectFilled(at, corner, app::premultiplied_colour(34, 19, 24, 36), 6);
    draw->AddRect(at, corner, ImGui::GetColorU32(rose), 6, 0, 1);
    draw->ChannelsMerge();
    // The group ended inside the margin; the cursor moves to the frame's lower edge so that what
    // follows doesn't overlap it.
    ImGui::SetCursorScreenPos(ImVec2(at.x, corner.y));
    ImGui::Dummy(ImVec2(width, ImGui::GetStyle().ItemSpacing.y));
    // Nothing is moved here: the event asks for it, and clearing `pending_removal` closes the
    // question.
    if (remove) {
        events.push_back(library_table::action::MoveToTrash{item.path});
        pending_removal.reset();
    }
}

// The file's details, one key and value per row; its fit judged against the canvas the Library
// last listed for.
void file_details(const library_table::LibraryItem& item, const library_table::LibraryTab& tab) {
    // Stays empty when the listing was made without a canvas, and the rows are then built without
    // one to judge against.
    std::optional<library_table::CanvasSize> canvas;
    if (tab.view_key && tab.view_key->canvas)
        canvas = library_table::CanvasSize{static_cast<float>(tab.view_key->canvas->first),
                                           static_cast<float>(tab.view_key->canvas->second)};
    if (!ImGui::BeginTable("##file_details", 2, ImGuiTableFlags_SizingFixedFit)) return;
    for (const auto& row : library_table::details_rows(item, canvas)) {
        std::optional<ImVec4> colour;
        if (row.colour) colour = ImVec4((*row.colour)[0] / 255.0f, (*row.colour)[1] / 255.0f, (*row.colour)[2] / 255.0f, 1);
        info_row(row.key, row.value, colour);
    }
    ImGui::EndTable();
}

// Counted in characters (UTF-8 code points), not bytes.
constexpr std::size_t preview_chars = 6000;

// A text file's words in the picture's place, in a scroll area of the picture's size.
void file_words(const library_table::LibraryItem& item, float width, float height, std::optional<FileTextPreview>& kept) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(item.path, ec);
    // The file is read again only when the path or its write time differs from what is kept, not
    // on every frame. If the time can't be read, `last_write_time` gives a fixed minimum value, so
    // a missing file doesn't cause a new read each frame either.
    if (!kept || !library::same_path(kept->path, item.path) || kept->written != written) {
        kept = FileTextPreview{item.path, written, read_text_file(item.path)};
        // A long file shows its beginning: one label of megabytes would slow every frame.
        if (auto& words = kept->words) {
            std::size_t chars = 0;
            for (std::size_t i = 0; i < words->size(); ++i)
                if ((static_cast<unsigned char>((*words)[i]) & 0xC0) != 0x80 && chars++ == preview_chars) {
                    // Bytes of the form 10xxxxxx continue a character and aren't counted, so `i`
                    // is the first byte of character 6001 and the cut can't split one. A text of
                    // exactly 6000 characters stays whole.
                    words->resize(i);
                    *words += "\n…";
                    break;
                }
        }
    }
    if (height <= 0) return;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 255));
    // `EndChild` is called whatever `BeginChild` returns, as ImGui demands; a false result just
    // means there is nothing to draw.
    if (ImGui::BeginChild("##file_view_words", ImVec2(width, height), false)) {
        ImGui::SetCursorPos(ImVec2(8, 6));
        bulk_media_window::text_preview_body(kept->words);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

}  // namespace

// Draws the way back and the name field. Going back changes the tab's selection at once and passes
// on the event that may result. A rename goes out as an event when the field loses the focus, not
// at each key.
void file_view_name_row(LibraryEvents& events, library_table::LibraryTab& tab, const library_table::LibraryItem& item) {
    if (button("✕##file_view_back", true, "Back to the shot"))
        if (auto event = tab.sync_selection(std::nullopt)) events.push_back(std::move(*event));
    ImGui::SameLine();
    auto& edit = tab.pending_rename;
    // A pending rename belongs to one file. When another is picked, the field starts over from
    // that file's custom name, or empty with the file name as its hint.
    if (!edit || !library::same_path(edit->path, item.path))
        edit = library_table::PendingRename{item.path, item.custom_name.value_or("")};
    // The path in the ID gives each file its own field, so ImGui's editing state for one doesn't
    // carry over to the next.
    ImGui::PushID(item.path.string().c_str());
    text_field("Name", edit->text, ImGui::GetContentRegionAvail().x, item.file_name.c_str());
    // This asks about the last item drawn, so it must follow the field directly.
    const bool left = ImGui::IsItemDeactivated();
    ImGui::PopID();
    if (!left) return;
    const std::string typed(unicode_text::trim(edit->text));
    // Compared after trimming: with the custom name "Intro", typing " Intro " sends nothing.
    // Clearing the field of a file that has a custom name does send a rename, with empty text.
    if (typed == item.custom_name.value_or("")) return;
    events.push_back(library_table::action::Rename{item.path, typed});
    // Dropped once sent; the next frame fills the field afresh from the item.
    edit.reset();
}

// With a width of 320, 400 left, actions of 150 and spacing of 8, the room is 242 and 16:9 gives
// 180, so the height is 180. A width of 480 would give 270 and is held to 220. Actions taller than
// what is left make the room negative, and the result is 0.
float file_view_picture_height(float width, float height_left, float action_height, float spacing) {
    const float room = height_left - action_height - spacing;
    return std::max(0.0f, std::min({room, std::round(width * 9.0f / 16.0f), 220.0f}));
}

// Draws one full-width main button and then a row of smaller ones. Clicks become events, and the
// main button's rectangle goes into `out.use_as_is` whichever button it was.
void file_action_row(const library_table::LibraryItem& item, const FileFor& target, float width,
                     LibraryEvents& events, FileViewOutcome& out) {
    using library_table::action::AddAsPart, library_table::action::Edit, library_table::action::Use;
    const std::string name = target.name.value_or("");
    if (item.kind == media::MediaKind::Text) {
        if (button("Use these words##file_view_use", true,
                   "Copies the words into the shot and opens them for fitting. The shot keeps no link to the file: "
                   "change the file later and the shot stays as it is.",
                   ImVec2(width, 0)))
            events.push_back(Use{item.path});
        // The rectangle is that of the last item, so it is read before anything else is drawn.
        out.use_as_is = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        return;
    }
    // Only a picture can be a slide; a video or sound file aimed at a slide show falls through to
    // the ordinary button.
    const bool slide = target.slide_show && item.kind == media::MediaKind::Picture;
    if (slide) {
        // A slide show's pictures are its slides: one more at the end, or this one out again.
        const auto& at = target.slide_position;
        // The label tells adding from taking out, but both send the same `ToggleSlide`; whoever
        // applies it settles which one it is.
        const std::string label = at ? fmt::format("✔ Slide {}: take it out", *at) : std::string("✚ Add to slideshow");
        const std::string hover = at ? fmt::format("Slide {} of this slide show. Click to take it out.", *at)
                                     : std::string("Add to the slide show, at the end");
        if (button(label + "##file_view_slide", true, hover.c_str(), ImVec2(width, 0)))
            events.push_back(library_table::action::ToggleSlide{item.path});
    } else {
        const std::string hover =
            target.part_of_group ? "Puts this file in " + name + "'s place, as it is" : "Puts this file on the shot as it is.";
        if (button((target.part_of_group ? "Replace " + name : std::string("Use as is")) + "##file_view_use", true,
                   hover.c_str(), ImVec2(width, 0)))
            events.push_back(Use{item.path});
    }
    out.use_as_is = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    bool row_started = false;
    // Puts each button after the first on the same line. Any of them may be absent, so none can
    // count on having a neighbour to its left.
    auto next = [&] {
        if (row_started) ImGui::SameLine();
        row_started = true;
    };
    if (target.part_of_group) {
        next();
        if (button("+ Add as a new part##file_view_add_part", true, "Beside it in the group, as it is"))
            events.push_back(AddAsPart{item.path, item.kind});
    }
    // A slide gets no crop button, even where the shot allows cropping. Crop and trim both send
    // `Edit`, told apart by the item's kind.
    if (item.kind == media::MediaKind::Picture && target.crops_here && !slide) {
        next();
        if (button("Crop…##file_view_crop", true,
                   "Choose how the picture sits in this shot. The file itself is not changed."))
            events.push_back(Edit{item.path, item.kind});
    } else if (item.kind == media::MediaKind::Video || item.kind == media::MediaKind::Audio) {
        next();
        if (button("Trim…##file_view_trim", true, "Choose where this shot starts and ends. The file itself is not changed."))
            events.push_back(Edit{item.path, item.kind});
    }
}

FileViewOutcome file_view(library_table::LibraryTab& tab, const FileFor& target, float action_height,
                          std::optional<std::filesystem::path>& pending_removal, LibraryEvents& events,
                          MediaHost* media, std::optional<FileTextPreview>* text_preview) {
    FileViewOutcome out;
    // With nothing to draw, the caller gets its own height back, so the last measurement isn't
    // lost.
    out.action_height = action_height;
    const auto* found = listed_item(tab);
    if (!found) return out;
    const auto item = *found;  // the row may go with a sync below

    // The header: kind, "Name" and the name row.
    text(bulk_media_window::kind_emoji(item.kind), std::nullopt, fonts::TextStyle::Body, media_kind_chip_name(item.kind));
    ImGui::SameLine();
    text("Name");
    ImGui::SameLine();
    file_view_name_row(events, tab, item);

    const float width = ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // The media viewer shows in the picture's place while it holds this file.
    std::optional<media_viewer::ViewerView> view = media ? media->viewer_view() : std::nullopt;
    // The viewer may be holding another file; its image and position must not show under this
    // one's name.
    if (view && !library::same_path(view->path, item.path)) view.reset();
    const float picture_height = file_view_picture_height(width, ImGui::GetContentRegionAvail().y, action_height, spacing);
    if (item.kind == media::MediaKind::Text && text_preview)
        file_words(item, width, picture_height, *text_preview);
    else
        file_picture(item, width, picture_height, media, view);
    // The actions (the transport first): for whom, putting the file in its place, the file row;
    // or the Trash question. The picture gives them the room they took last frame.
    const float top = ImGui::GetCursorScreenPos().y;
    // Drawn ahead of the Trash question, so the transport stays usable while the question is open
    // and its height counts in both cases.
    if (media && (item.kind == media::MediaKind::Video || item.kind == media::MediaKind::Audio))
        file_transport(item, *media, view, tab.viewer_scrub, events);
    ImGui::Dummy(ImVec2(0, 4));
    if (pending_removal && library::same_path(*pending_removal, item.path)) {
        trash_question(item, width, pending_removal, events);
        // Measured on this way out too: the question differs in height from the buttons it
        // replaces, and the picture adjusts next frame.
        out.action_height = ImGui::GetCursorScreenPos().y - top;
        return out;
    }
    // Without a named target these buttons are left out and `out.use_as_is` keeps its initial
    // value.
    if (target.name) {
        text("For: " + *target.name, std::nullopt, fonts::TextStyle::Small, target.name->c_str());
        file_action_row(item, target, width, events, out);
    }
    // The file row, under the ways the shot named above can take it: another layer, the folder, the Trash.
    if (button("Use in shot…##file_view_pick", true, "Puts it on a layer you choose."))
        events.push_back(library_table::action::UseInShot{item.path, item.kind});
    ImGui::SameLine();
    if (button("Show in Folder##file_view_reveal")) events.push_back(library_table::action::ShowInFinder{item.path});
    ImGui::SameLine();
    // Only notes the file; the question takes the place of the buttons from the next frame on.
    if (button("🗑##file_view_trash", true, "Remove from this show… It asks first.")) pending_removal = item.path;
    ImGui::Dummy(ImVec2(0, 4));
    // At most 56 high, with the rest reached by scrolling. The floor of 1 matters because ImGui
    // reads a child height of 0 as "all that is left".
    ImGui::BeginChild("##file_details_scroll", ImVec2(0, std::min(56.0f, std::max(ImGui::GetContentRegionAvail().y, 1.0f))));
    file_details(item, tab);
    ImGui::EndChild();
    out.action_height = ImGui::GetCursorScreenPos().y - top;
    return out;
}

}  // namespace app::ui

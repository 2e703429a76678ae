// The detail pane of the selected file: its picture (or text, or the player's picture), the
// transport for video and sound, its name and purpose, copy / show in folder / Trash with a
// confirmation, the warnings, and its properties.
#include "app/bulk_media/bulk_window.h"

#include "app/bulk_media/details_grid.h"
#include "app/ui/text_files.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/text_preview.h"
#include "app/ui/viewer_transport.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "bulk_media/bulk_texts.h"
#include "library/library_item.h"
#include "library/path_keys.h"
#include "media/picture_aspect.h"
#include "media/shape_class.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace bulk_media_window {

namespace {

// Turns colour values of 0 to 255 into ImGui's 0 to 1, fully opaque: 250 becomes about 0.98.
ImVec4 pane_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }
// Amber marks warnings, green a picture that fills the frame, rose what has to do with the Trash.
const ImVec4 amber = pane_rgb(250, 179, 135), green = pane_rgb(166, 227, 161), rose = pane_rgb(243, 139, 168);

// Decides who gets a transport and a Length row; pictures and text get neither.
bool plays_in_time(media::MediaKind kind) { return kind == media::MediaKind::Video || kind == media::MediaKind::Audio; }

// Shows the start of a text file from a cache of one file, so the disk isn't read on every frame.
// The cache counts as current only while path, size and modification time all match the entry.
void detail_text_preview(BulkMediaWindow& w, const BulkEntry& e, ImVec2 min, ImVec2 max) {
    auto& cache = w.text_preview;
    if (!cache || !library::same_path(cache->path, e.path) || cache->size != e.size || cache->modified_secs != e.modified_secs) {
        TextPreview fresh{e.path, e.size, e.modified_secs, false, {}};
        auto read = app::read_text_file(e.path);
        if (!read) {
            // A failure is cached like a text, with the message in its place. An unreadable file
            // is therefore not tried again each frame, only once its size or time changes or
            // another file has been shown in between.
            fresh.failed = true;
            fresh.text = read.error();
        } else {
            std::size_t chars = 0, cut = read->size();
            // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are passed over,
            // so the cut falls on the first byte of a character. A text of exactly 6000 characters
            // stays whole; with 6001 the cut lands where the last one begins.
            for (std::size_t i = 0; i < read->size(); ++i)
                if ((static_cast<unsigned char>((*read)[i]) & 0xC0) != 0x80 && chars++ == 6000) {
                    cut = i;
                    break;
                }
            fresh.text = read->substr(0, cut);
            if (cut < read->size()) fresh.text += "\n…";
        }
        cache = std::move(fresh);
    }
    const ImVec2 inner_min(min.x + 8, min.y + 8), inner_max(max.x - 8, max.y - 8);
    ImGui::SetCursorScreenPos(inner_min);
    // The path is part of the child's id, so each file has a scroll position of its own and a new
    // one doesn't open halfway down.
    if (ImGui::BeginChild(("text_preview" + e.path.string()).c_str(), ImVec2(inner_max.x - inner_min.x, inner_max.y - inner_min.y))) {
        bulk_media_window::text_preview_body(cache->failed ? korvane::Result<std::string>(korvane::fail(cache->text))
                                                           : korvane::Result<std::string>(cache->text));
    }
    ImGui::EndChild();
}

// A black 16:9 box of the given width with the file's content in it, shared by the detail pane and
// the Preview window. What is shown depends on the kind: text, a picture's thumbnail, or for the
// others the player's current picture or a thumbnail.
void detail_picture_box(BulkMediaWindow& w, const BulkEntry& e, BulkHost& host, float width, bool opens_preview) {
    // A width of 320 gives a height of 180.
    const float height = std::round(width * 9 / 16);
    const ImVec2 min = ImGui::GetCursorScreenPos(), max(min.x + width, min.y + height);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(0, 0, 0, 255), 6);
    const ImVec2 in_min(min.x + 2, min.y + 2), in_max(max.x - 2, max.y - 2);
    if (e.kind == media::MediaKind::Text) {
        detail_text_preview(w, e, min, max);
    } else {
        std::optional<app::CachedTexture> picture;
        if (e.kind == media::MediaKind::Picture) {
            picture = host.picture_thumbnail(e.path, 600);
        } else {
            const auto player = host.player();
            // The player may be on another file, so its texture is used only when the paths match;
            // otherwise this file would show a foreign picture.
            if (player && player->texture && library::same_path(player->path, e.path))
                picture = app::CachedTexture{player->texture, player->texture_width, player->texture_height};
            else picture = host.thumbnail(e.path, e.kind);
        }
        paint_media_thumb(draw, in_min, in_max, picture, e.kind);
    }
    ImGui::SetCursorScreenPos(min);
    // Painting into the draw list takes no room in the layout. This item reserves the box and is
    // also what the hover test below refers to.
    ImGui::Dummy(ImVec2(width, height));
    // The Preview window passes false here, so its own picture doesn't offer to open the window it
    // is already in.
    if (!opens_preview) return;
    const char* hover = "Double-click: a larger Preview window";
    app::ui::record_item({"picture", "preview picture", true, hover});
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    if (app::ui::double_clicked("preview picture")) w.preview_path = e.path;
}

// Describes the file to the shared transport and queues what the transport asks for as Player
// actions. Nothing is played from here; the window that drew the pane carries the actions out
// later.
void detail_transport(BulkMediaWindow& w, const BulkEntry& e, BulkHost& host) {
    media_viewer::MediaOpen open;
    open.path = e.path.string();
    open.duration = e.duration;
    open.frame_rate = e.fps;
    open.width = e.width;
    open.height = e.height;
    open.has_video = e.kind == media::MediaKind::Video;
    // Until a file has been measured it is treated as having sound. A video not yet measured gets
    // has_audio true and NotKnown; once measured without a sound track it gets false and No.
    open.has_audio = e.kind == media::MediaKind::Audio || !e.measured || e.audio.has_value();
    const auto sound = !e.measured ? media_viewer::MayHaveSound::NotKnown
                       : e.audio || e.kind == media::MediaKind::Audio ? media_viewer::MayHaveSound::Yes
                                                                       : media_viewer::MayHaveSound::No;
    auto player = host.player();
    // A player busy with another file counts as no player, so its state isn't shown under this
    // one.
    if (player && !library::same_path(player->path, e.path)) player.reset();
    auto [names, chosen] = host.audio_outputs(false);
    app::ui::TransportOutputs outputs{std::move(names), std::move(chosen), host.player_volume_db()};
    for (auto& request : app::ui::transport_ui(open, sound, player, w.player_scrub, outputs))
        w.actions.push_back(bulk_action::Player{std::move(request)});
    // The list of outputs is asked for with true only when the transport wants a refresh. The
    // result is dropped here, and the next frame's ordinary call reads the list again.
    if (outputs.refresh) (void)host.audio_outputs(true);
}

// The two fields that can be edited. Neither changes the entry: a new name or purpose is queued,
// and the entry goes on showing the old value until it is rebuilt.
void name_purpose_grid(BulkMediaWindow& w, const BulkEntry& e) {
    static const char* const purposes[] = {"Background", "Lower third", "B-roll", "Music",  "Bumper",
                                           "Slide",      "Person",      "Recording", "Script", "Lyrics"};
    if (ImGui::BeginTable("bulk_name_purpose", 2, ImGuiTableFlags_SizingFixedFit, ImVec2(-1, 0))) {
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, 72);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::AlignTextToFramePadding();
        ImGui::TextDisabled("Name");
        ImGui::TableSetColumnIndex(1);
        // The typed name is kept in `rename` until the field lets go of it or another file is selected.
        const bool typing = w.rename && library::same_path(w.rename->first, e.path);
        // The field holds the stored name; without one it is empty and the listed name is its hint.
        std::string name = typing ? w.rename->second : e.custom_name.value_or("");
        // Ties the field's id to the file, so ImGui doesn't carry the editing state of one file
        // into the field of the next.
        ImGui::PushID(e.path.c_str());
        // Works once: the request is cleared as it is read, else the field would grab the keyboard
        // on every frame.
        if (std::exchange(w.focus_name, false)) ImGui::SetKeyboardFocusHere();
        // Every edit is stored at once, because `name` is a local that is built anew each frame.
        if (app::ui::text_field("bulk_name", name, -1, e.display_name.c_str())) w.rename = {e.path, name};
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", "Your name for this file. It is kept in this folder, so it travels with the media, and "
                                    "a shot made from the file gets it.");
        // True in the one frame in which the field is left after a change, so a name is queued
        // once and not per keystroke.
        if (ImGui::IsItemDeactivatedAfterEdit() && w.rename) {
            const std::string typed(unicode_text::trim(std::exchange(w.rename, std::nullopt)->second));
            // Compared after trimming, so "Intro " over a stored "Intro" queues nothing. Emptying
            // the field of a named file queues an empty name.
            if (typed != e.custom_name.value_or("")) w.actions.push_back(bulk_action::Rename{e.path, typed});
        }
        ImGui::PopID();
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::AlignTextToFramePadding();
        ImGui::TextDisabled("Purpose");
        ImGui::TableSetColumnIndex(1);
        ImGui::SetNextItemWidth(-1);
        // A purpose that nobody chose is marked, as in "Music (suggested)".
        const std::string shown = e.purpose_chosen ? e.purpose : fmt::format("{} (suggested)", e.purpose);
        if (ImGui::BeginCombo("##purpose", shown.c_str())) {
            // The second condition keeps a click from queuing anything when the purpose is a
            // suggestion already.
            if (ImGui::Selectable("Let Korvane suggest", !e.purpose_chosen) && e.purpose_chosen)
                w.actions.push_back(bulk_action::SetPurpose{e.path, std::nullopt});
            // Picking the very purpose that was suggested still queues it, which turns the
            // suggestion into a choice. An entry is highlighted only once it has been chosen.
            for (const char* p : purposes)
                if (ImGui::Selectable(p, e.purpose_chosen && e.purpose == p)) w.actions.push_back(bulk_action::SetPurpose{e.path, std::string(p)});
            ImGui::EndCombo();
        }
        ImGui::EndTable();
    }
}

// Takes the place of the action buttons until it is answered. Both buttons clear confirm_trash,
// and only the second one queues the move.
void bulk_trash_confirm(BulkMediaWindow& w, const BulkEntry& e) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(243 / 255.0f, 139 / 255.0f, 168 / 255.0f, 36 / 255.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, rose);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    if (ImGui::BeginChild("bulk_trash_confirm", ImVec2(0, ImGui::GetFrameHeightWithSpacing() * 2 + 40), true)) {
        ImGui::PushTextWrapPos(0);
        app::ui::text(fmt::format("Move \"{}\" to the {}?", e.file_name, "Trash"), rose);
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 4));
        if (app::ui::button("Cancel##bulk_trash")) w.confirm_trash.reset();
        ImGui::SameLine(0, 24);
        ImGui::PushStyleColor(ImGuiCol_Button, rose);
        ImGui::PushStyleColor(ImGuiCol_Text, pane_rgb(17, 17, 27));
        if (app::ui::button(fmt::format("🗑 Move to {}", "Trash"))) {
            // Only queued here; the move and the report of a failure happen in
            // move_bulk_file_to_trash after the window is drawn.
            w.actions.push_back(bulk_action::MoveToTrash{e.path});
            w.confirm_trash.reset();
        }
        ImGui::PopStyleColor(2);
    }
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(2);
}

void bulk_pane_actions(BulkMediaWindow& w, const BulkEntry& e) {
    if (app::ui::button("⬇ Copy to this show", !e.in_show, e.in_show ? "This show's Media Library has it already." : nullptr))
        w.actions.push_back(bulk_action::CopyToShow{{e.path.string()}});
    ImGui::SameLine();
    if (app::ui::button("Show in Folder##bulk_reveal")) w.actions.push_back(bulk_action::RevealInFinder{e.path});
    // On the same line while it fits the pane, else under the others.
    const std::string trash = fmt::format("🗑 Move to {}…", "Trash");
    // The button's width is worked out before it is drawn, as the label plus the frame padding on
    // both sides, since the line it goes on must be decided first.
    const float width = ImGui::CalcTextSize(trash.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    // If the last button ends at 200, with 8 of spacing and a width of 120, the new one ends at
    // 328: it stays on the line in a pane reaching to 340 and drops below in one reaching to 320.
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
        ImGui::SameLine();
    // Moves nothing yet; it only makes the next frame show the confirmation for this path.
    if (app::ui::button(trash)) w.confirm_trash = e.path;
}

// Says whether the file fills the show's frame or leaves bars. Sound, a file without known
// dimensions, and a show without a canvas size get no note at all.
void bulk_fit_note(const BulkEntry& e, BulkHost& host) {
    if (e.kind == media::MediaKind::Audio || e.width == 0 || e.height == 0) return;
    const auto canvas = host.canvas_size();
    if (!canvas) return;
    const auto fit = media::picture_fit_text(e.width, e.height, canvas->first, canvas->second);
    if (!fit) return;
    if (fit->fills) {
        app::ui::text("✓ Fills this show's frame", green, fonts::TextStyle::Body, fit->text.c_str());
        return;
    }
    const bool wider = fit->bars->ends_with("bars top and bottom");
    app::ui::text(wider ? "⚠ Bars top and bottom" : "⚠ Bars at the sides", amber, fonts::TextStyle::Body,
                  fit->text.c_str());
}

// One row per known fact; what hasn't been measured is left out, not shown empty. Runs inside the
// table that details_grid has begun.
void bulk_properties_rows(const BulkEntry& e) {
    auto row = [](const std::string& key, const std::string& value) { app::info_row(key, value); };
    row("Kind", std::string(media::kind_label(e.kind)));
    if (e.width && e.height) {
        const char* name = resolution_name(e.width, e.height);
        row("Resolution", name ? fmt::format("{}×{} · {}", e.width, e.height, name) : fmt::format("{}×{}", e.width, e.height));
        if (auto shape = media::shape_class(e.width, e.height)) row("Shape", std::string(*shape));
    }
    if (e.duration && plays_in_time(e.kind)) row("Length", library_table::length_text(*e.duration));
    if (e.fps) row("Frame rate", fps_text(*e.fps));
    if (e.video_codec) row("Video", *e.video_codec);
    if (e.format) row("Format", *e.format);
    if (auto sound = sound_property(e)) row("Sound", *sound);
    row("File size", file_size_text(e.size));
    // The same date field has two meanings, and added_known picks the label that is true for this
    // file.
    row(e.added_known ? "Added" : "Changed", short_date(e.added, current_local_year()));
    row("File", e.file_name);
    row("Folder", e.folder.empty() ? std::string("Top of the folder") : e.folder + "/");
    row("This show", e.in_show ? "In its Media Library" : "Not yet");
}

void bulk_properties_grid(const BulkEntry& e) { app::ui::details_grid("bulk_properties", [&] { bulk_properties_rows(e); }); }

// Stacks the pane from top to bottom. The entry is only read; requests go into the window's queue
// and state.
void bulk_detail_pane(BulkMediaWindow& w, const BulkEntry& e, BulkHost& host) {
    const float width = ImGui::GetContentRegionAvail().x;
    detail_picture_box(w, e, host, width, true);
    if (plays_in_time(e.kind)) detail_transport(w, e, host);
    ImGui::PushFont(fonts::font(fonts::TextStyle::Heading));
    ImGui::TextUnformatted(e.display_name.c_str());
    ImGui::PopFont();
    app::ui::weak_text(host.display_path(e.path), fonts::TextStyle::Small);
    name_purpose_grid(w, e);
    ImGui::Dummy(ImVec2(0, 4));
    // The confirmation belongs to one path. If another file is selected meanwhile, that file gets
    // the ordinary buttons and can't be moved by an answer meant for the first.
    if (w.confirm_trash && library::same_path(*w.confirm_trash, e.path)) bulk_trash_confirm(w, e);
    else bulk_pane_actions(w, e);
    ImGui::Dummy(ImVec2(0, 4));
    if (e.unreadable) {
        const std::string hover = fmt::format(
            "{}\n\nKorvane's ffprobe can't read this file. A full ffmpeg set in Settings › ffmpeg path override may.", *e.unreadable);
        app::ui::text("⚠ Couldn't be measured", amber, fonts::TextStyle::Body, hover.c_str());
    }
    bulk_fit_note(e, host);
    app::ui::separator(6);
    bulk_properties_grid(e);
}

}  // namespace

void preview_body(BulkMediaWindow& w, const BulkEntry& e, BulkHost& host) {
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // Room for two rows of controls is held back first, else a tall picture would push the
    // transport out of the window.
    const float transport = plays_in_time(e.kind) ? ImGui::GetFrameHeightWithSpacing() * 2 + 8 : 0;
    // The width is limited by the room and by what its 16:9 height allows. For a picture in
    // 800×400 the height allows about 711, which is then centred with some 44 on each side; the
    // floor of 80 keeps the box from vanishing in a tiny window.
    const float width = std::max(80.0f, std::min(room.x, (room.y - transport) * 16 / 9));
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (room.x - width) / 2));
    detail_picture_box(w, e, host, width, false);
    if (plays_in_time(e.kind)) detail_transport(w, e, host);
}

void detail_cell(BulkMediaWindow& w, BulkHost& host) {
    // Null both when nothing is selected and when the selected file is no longer among the
    // entries; either way the hint is shown.
    const BulkEntry* entry = w.selected ? w.entry_of(*w.selected) : nullptr;
    if (!entry) {
        ImGui::Dummy(ImVec2(0, 20));
        app::ui::weak_text("Click a file to see it here.");
        return;
    }
    const BulkEntry copy = *entry;  // the pane may queue a change of the entries
    bulk_detail_pane(w, copy, host);
}

}  // namespace bulk_media_window

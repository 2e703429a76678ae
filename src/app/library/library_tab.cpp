// The Library tab: the show's media files, listed and measured, one click from a shot.
#include "app/desk_hooks/bulk_media_port.h"
#include "app/library/library_desk.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "app/ui/generate_image_mode.h"
#include "app/ui/title_tabs.h"
#include "app/ui/slide_editor.h"
#include "app/show/show_model.h"

#include "app/show/shot_cue_badge.h"
#include "app/show/library_usage.h"
#include "app/library/library_ways_in.h"
#include "app/library/media_library.h"
#include "app/library/picture_work.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "app/library/library_table_view.h"
#include "library/path_keys.h"
#include "media/picture_aspect.h"
#include "settings/app_settings.h"
#include "show_records/media_refs.h"

#include <fmt/format.h>
#include <algorithm>
#include <imgui.h>

namespace {

// Draws the show's media listing with its header buttons, and the window that asks before ticked
// files go to the trash. A frame reads the settings and the edited shot, draws the folder, header
// and kind rows, then refreshes the rows from the show's usage and hands them to
// library_table::show, whose actions are carried out last. The header therefore works on the ticks
// and view the previous frame left. Deleting takes two steps through shared state: the header
// fills pending_trash, and draw_trash_window shows its question while that list has entries.
constexpr const char* library_bulk_label = "📦 Bulk Media…";

// The header row's next button beside the last while it fits the panel, else on a row of its own.
float header_button_width(const char* label) { return ImGui::CalcTextSize(label).x + ImGui::GetStyle().FramePadding.x * 2; }

// SameLine has to come before the measuring, so that the room read is what is left of the current
// row and not a full one. If a button of 120 meets 90 left, NewLine gives up the shared row and
// the button starts the next. The caller draws the button straight after, no wider than the label
// measured here.
void same_line_or_next(const char* label) {
    const float width = header_button_width(label);
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
}

const ImVec4 amber{230 / 255.0f, 170 / 255.0f, 70 / 255.0f, 1};

// The one kind of file the edited shot can take, and the kind row's label. Words come from text
// files only while a tour made for older screens runs: its steps pick them from the Library.
std::optional<std::pair<media::MediaKind, const char*>> kind_restriction(const app::ShowModel& show,
                                                                         bool old_screens_tour) {
    // An empty type means no restriction. A shot draft comes before the selection, and a draft
    // whose kind is not chosen yet leaves the type empty without looking at the selected shot.
    std::optional<show::SourceType> type;
    if (show.shot_draft()) {
        if (show.shot_draft()->kind_chosen) type = show.shot_draft()->shot.source_type;
    } else if (show.selection().is_shot() && show.selection().row < show.layers.size() &&
               show.selection().shot < show.layers[show.selection().row].shots.size()) {
        // Row and shot have just been checked against the layers, so a selection past their end
        // gives no restriction instead of a bad read. What the box wants outranks the shot's
        // present type: an Image shot whose box wants Video lists video.
        const auto& shot = show.layers[show.selection().row].shots[show.selection().shot];
        type = shot.box_wants ? *shot.box_wants : shot.source_type;
    }
    if (!type) return std::nullopt;
    switch (*type) {
        case show::SourceType::Video: return std::pair{media::MediaKind::Video, "🎬 Video only"};
        case show::SourceType::Image:
        case show::SourceType::LowerThird: return std::pair{media::MediaKind::Picture, "🖼 Image only"};
        case show::SourceType::Audio: return std::pair{media::MediaKind::Audio, "🎵 Audio only"};
        case show::SourceType::Title:
        case show::SourceType::ScrollText:
            if (old_screens_tour) return std::pair{media::MediaKind::Text, "📄 Text only"};
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

namespace app {

bool LibraryDesk::refresh_library_rows() {
    auto& library = *library_;
    // The usage is fetched before its fingerprint is read further down, so that the two belong
    // together.
    const auto& usage = library.usage.get(*show_);
    // While a slideshow is edited, its pictures show their place and take ✚ / ✔.
    std::optional<std::vector<std::string>> slides;
    const auto* titles = hooks_->title_tabs();
    if (titles && titles->slides.target) {
        // The optional and the list inside it say different things: with a slide show open that
        // has no slides yet, the list is empty but present. The rows then still count as being in
        // slide editing, and the true returned gives the table its slide column.
        slides.emplace();
        for (const auto& slide : titles->slides.working.slides) slides->push_back(slide.path);
    }
    const auto* slide_paths = slides ? &*slides : nullptr;
    // The usage's own fingerprint is kept with it; the slides edited count in it only while edited.
    const auto fingerprint = slide_paths ? app::usage_fingerprint(usage, slide_paths) : library.usage.fingerprint();
    library.refresh_rows(usage, fingerprint, slide_paths);
    if (library.picture_sizes_pending()) hooks_->request_repaint_after(std::chrono::milliseconds(16));
    return slides.has_value();
}

void LibraryDesk::library_tab() {
    auto& library = *library_;
    // The rows follow the listing and the measuring as they arrive.
    if (library.busy()) hooks_->request_repaint_after(std::chrono::milliseconds(100));
    const auto restriction = kind_restriction(*show_, hooks_->tour_keeps_selection());
    // Without a folder there is nothing to list, so the tab ends here and leaves the rows alone.
    // This return is also why the code below may read media_folder without checking it.
    if (!context_->settings().media_folder || context_->settings().media_folder->empty()) {
        app::ui::text("No media folder configured yet.");
        if (app::ui::button("Open Settings…")) hooks_->open_settings_window();
        return;
    }
    if (library.show.worker) {
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::text("Scanning media folder…");
        ImGui::SameLine();
        if (app::ui::button("Cancel")) {
            // Stop comes first, since after the reset there is no worker left to call it on. The
            // empty worker also enables the Rescan button further down in this same frame.
            library.show.worker->stop();
            library.show.worker.reset();
        }
        ImGui::Dummy(ImVec2(0, 4));
    } else if (library.show.truncated) {
        app::ui::text("⚠ This folder is very large, so only part of it is listed. Point the library at a dedicated "
                      "media folder to see everything.",
                      amber);
        ImGui::Dummy(ImVec2(0, 4));
    }
    // Taken after the scanning or truncation notice, so it describes the room below it. With an
    // origin of (200, 100) and 800 by 600 left, the centre is (600, 400); the trash question opens
    // there.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    library.area_centre = std::pair{origin.x + room.x / 2, origin.y + room.y / 2};

    // The folder row.
    app::ui::text("📁 Media Library", std::nullopt, fonts::TextStyle::Body,
                  "This show's own media: only these files are staged with it. “📦 Bulk Media…” browses the wider "
                  "archive to copy from.");
    ImGui::SameLine();
    const auto folder = hooks_->show_media_folder();
    const std::string full = folder ? folder->string() : *context_->settings().media_folder;
    const std::filesystem::path shown(full);
    // A path ending in a separator has no filename part, so the whole text is used instead of an
    // empty label.
    const std::string last = shown.has_filename() ? shown.filename().string() : full;
    const std::string folder_shown = app::display_path(shown, context_->settings().mask_private_info, app::home_dir_text());
    app::ui::weak_text(last);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", folder_shown.c_str());
    ImGui::SameLine();
    app::library_drop_hint();
    if (context_->settings().bulk_media_folder && *context_->settings().bulk_media_folder == *context_->settings().media_folder) {
        ImGui::SameLine();
        app::ui::text("⚠", amber, fonts::TextStyle::Body,
                      "This is also your Bulk Media folder, so the archive and the files your show stages are the same "
                      "place. Settings → Media Folder → the ⏱ Recent menu holds the folder this was before.");
    }
    if (picture_ && picture_->composer.in_flight() > 0) {
        ImGui::SameLine();
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::text("Preparing image…");
    }

    // The header row. The folder named is the one listed: the show's own, inside the media folder.
    const std::string rescan_hover = fmt::format("Media folder: {}", folder_shown);
    if (app::ui::button("🔄 Rescan", !library.show.worker.has_value(), rescan_hover.c_str())) rescan_media_library();
    ImGui::SameLine();
    const std::size_t ticked = library.tab.ticked.size();
    // The header's buttons keep their widths whatever the counts, and the slide show's button is
    // there from the start: a tick never moves the rows under the pointer.
    const float delete_width = header_button_width("🗑 Delete Selected (9999)");
    // The button is as wide as its label would be with 9999 files. Pressing it moves nothing yet:
    // it replaces pending_trash with a copy of the ticked paths, and draw_trash_window takes over
    // from there.
    if (app::ui::button(fmt::format("🗑 Delete Selected ({})", ticked), ticked != 0, nullptr, ImVec2(delete_width, 0)))
        library.pending_trash.assign(library.tab.ticked.begin(), library.tab.ticked.end());
    // Ticked pictures go into the slide show being made or edited, at its end.
    if (hooks_->slide_show_target()) {
        std::vector<std::filesystem::path> pictures;
        // In the order the list shows them.
        for (const auto index : library.tab.view)
            if (index < library.tab.items.size()) {
                // The check above is needed because the view was built by an earlier frame's
                // table, while these are the present items.
                const auto& item = library.tab.items[index];
                if (item.kind == media::MediaKind::Picture && library.tab.ticked.contains(item.path)) pictures.push_back(item.path);
            }
        const char* widest = "✚ Add 9999 ticked to the slideshow";
        const std::string add = fmt::format("✚ Add {} ticked to the slideshow", pictures.size());
        // Whether it fits is decided by the widest text, as the button is drawn that wide. Going
        // from 9 to 10 ticks therefore cannot push it onto another row.
        same_line_or_next(widest);
        if (app::ui::button(add, !pictures.empty(),
                            pictures.empty() ? "Tick pictures in the list to add them to the slide show"
                                             : "The ticked pictures, at the end of the slide show's slides",
                            ImVec2(header_button_width(widest), 0))) {
            hooks_->add_library_slides(pictures);
            // The ticks go once the pictures are handed over, so that a second press does not add
            // them again.
            library.tab.ticked.clear();
        }
    }
    same_line_or_next(library_bulk_label);
    if (app::ui::button(library_bulk_label, true,
                        "Browse your whole media archive and copy what this production needs into its Media Library. "
                        "The archive itself is never scanned when you stage a show."))
        bulk_->open_bulk_media();
    hooks_->note_anchor("bulk_media");
    const auto mode = app::generate_image_mode(context_->settings());
    namespace gt = app::texts::generate_image;
    const char* ai_hover = mode == app::GenerateImageMode::Hosted     ? gt::hosted_tooltip
                           : mode == app::GenerateImageMode::OwnToken ? gt::own_token_tooltip
                                                                       : gt::none_tooltip;
    same_line_or_next(gt::generate);
    if (app::ui::button(gt::generate, true, ai_hover)) hooks_->open_generate_image();

    // The kind row.
    const auto canvas = show_->obs().canvas_size();
    if (restriction) {
        app::ui::text(restriction->second, std::nullopt, fonts::TextStyle::Body,
                      "The selected shot's type — only these can be used.");
        ImGui::SameLine();
        // Selectable gets the flag by value and just reports the press, so the flag is flipped by
        // hand below. It lives in the library and not in the shot, so choosing another shot does
        // not by itself bring the restriction back.
        const bool picked = ImGui::Selectable("👁 Show all", library.show_all_kinds, 0, ImGui::CalcTextSize("👁 Show all"));
        app::ui::record_drawn_item({"selectable", "👁 Show all", true, "", "", library.show_all_kinds});
        if (picked || app::ui::recorded_press("👁 Show all"))
            library.show_all_kinds = !library.show_all_kinds;
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Non-standard: browse every file regardless of this shot's type, e.g. to reuse a clip of a "
                              "different kind.");
        // Files go out of view as another shot is chosen: the row says how many, and why.
        const auto others = std::ranges::count_if(library.tab.items, [&](const library_table::LibraryItem& item) {
            return item.kind != restriction->first;
        });
        if (others > 0 && !library.show_all_kinds) {
            ImGui::SameLine();
            app::ui::weak_text(others == 1 ? std::string("· 1 other file hidden")
                                           : fmt::format("· {} other files hidden", others));
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("The selected shot takes only this kind. They are still in the Library: 👁 Show all "
                                  "lists them, and a shot of their kind shows them.");
        }
        if (restriction->first == media::MediaKind::Picture) {
            if (auto name = media::picture_aspect_name(static_cast<std::uint32_t>(canvas.width),
                                                       static_cast<std::uint32_t>(canvas.height))) {
                ImGui::SameLine();
                app::ui::text(fmt::format("· Frame {}", *name), ImGui::GetStyle().Colors[ImGuiCol_TextDisabled],
                              fonts::TextStyle::Body,
                              "What this show is set to render. A picture of this shape fills it exactly; anything "
                              "else gets bars or loses an edge. Change it in Preflight ▸ Video.");
            }
        }
    }

    const bool slides_edited = refresh_library_rows();
    // A copy, because library_table::show may change the focus in place. It is compared by path
    // afterwards, so library_focus_changed runs when the focus lands on another file and not when
    // the same file is clicked again.
    const auto focused_before = library.tab.focused;
    library_table::TableInputs inputs;
    inputs.canvas = library_table::CanvasSize{canvas.width, canvas.height};
    if (restriction && !library.show_all_kinds) inputs.kind_restriction = restriction->first;
    inputs.slide_show_edited = slides_edited;
    inputs.poster = [this](const std::filesystem::path& file, media::MediaKind kind) { return poster_texture(file, kind); };
    auto actions = library_table::show(library.tab, inputs);
    if (hooks_->show_has_tour())
        for (const auto& anchor : library.tab.anchors)
            hooks_->note_anchor("file:" + anchor.name, AnchorRect{anchor.x0, anchor.y0, anchor.x1, anchor.y1});
    if (library.tab.items.empty() && app::library_ways_in(folder_shown)) bulk_->open_bulk_media();
    if (library.tab.focused && (!focused_before || !library::same_path(*focused_before, *library.tab.focused)))
        library_focus_changed(*library.tab.focused);
    // Carried out after the table is finished and the focus change is handled, so no action
    // touches the rows while they are being drawn.
    for (const auto& requested : actions) library_item_actions(requested);
}

// Asks before moving files and is driven by pending_trash alone: an empty list draws nothing, and
// a filled one keeps the question up from frame to frame. library_tab does not call it, so it
// needs its own call in the frame.
void LibraryDesk::draw_trash_window() {
    auto& pending = library_->pending_trash;
    if (pending.empty()) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = library_->area_centre ? ImVec2(library_->area_centre->first, library_->area_centre->second)
                                                : viewport->GetCenter();
    // Placed on appearing and not on later frames, so the operator can drag the window. The pivot
    // of one half puts the window's middle, not its corner, on the centre.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const std::string title = fmt::format("Move to {}?", "Trash");
    app::ui::note_window(title);
    ImGui::Begin((title + "##trash_question").c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    if (pending.size() == 1) {
        app::ui::text(fmt::format("\"{}\" will be moved to the {}.", pending.front().filename().string(), "Trash"));
    } else {
        app::ui::text(fmt::format("{} files will be moved to the {}:", pending.size(), "Trash"));
        // Each name gets 20 of height up to a cap of 160: three files make a list of 60, and from
        // eight on the height stays at 160 and longer lists scroll.
        ImGui::BeginChild("##trash_names", ImVec2(320, std::min(160.0f, 20.0f * pending.size())), true);
        for (const auto& path : pending) ImGui::TextUnformatted(path.filename().string().c_str());
        ImGui::EndChild();
    }
    const bool move = app::ui::button(fmt::format("Move to {}", "Trash"));
    ImGui::SameLine();
    const bool cancel = app::ui::button("Cancel");
    ImGui::End();
    // The buttons act after End, when the names have been drawn. The exchange empties the shared
    // list before move_to_trash gets the files, so the question is already withdrawn while they
    // are being moved.
    if (move) move_to_trash(std::exchange(pending, {}));
    if (cancel) pending.clear();
}

}  // namespace app

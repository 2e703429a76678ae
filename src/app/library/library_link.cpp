// The media library's desk: the show's media folder listed again when it changes, the
// frame's intake of listings and measurements, and what the Library's panels ask for.
#include "app/library/library_desk.h"
#include "app/show/edited_copies.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/file_loudness.h"
#include "app/desk_hooks/bulk_media_port.h"
#include "app/library/picture_work.h"
#include "ui/texture_host.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"

#include "app/desk_hooks/build_port.h"
#include "app/library/media_library.h"
#include "app/library/media_import.h"
#include "app/library/poster_shelf.h"
#include "app/library/trim_work.h"
#include "app/not_available.h"
#include "app/show/group_building.h"
#include "app/show/row_queries.h"
#include "app/status_line.h"
#include "app/ui/title_tabs.h"
#include "app/ui/labels.h"
#include "app/ui/text_fit.h"
#include "app/ui/texture_cache.h"
#include "library/path_keys.h"
#include "obs/obs_handle.h"
#include "obs/shots/shot_updates.h"
#include "platform/paths.h"
#include "private_obs/discovery.h"
#include "settings/app_settings.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

using library_table::LibraryAction;
namespace action = library_table::action;

// Whether a shot's name still follows its file (empty, or the file's own name).
bool name_follows_file(const app::Shot& shot, const app::MediaLibrary& library) {
    if (shot.name.empty()) return true;
    // A match with either the current file or the original one counts, each tried as the library's
    // display name and as the name made from the file's stem. A name that matches none of these,
    // such as one typed by hand, is kept when the file changes.
    std::vector<std::string> candidates;
    if (!shot.source_ref.empty()) candidates.push_back(shot.source_ref);
    if (shot.original_source_ref && !shot.original_source_ref->empty()) candidates.push_back(*shot.original_source_ref);
    for (const auto& candidate : candidates)
        if (shot.name == library.display_name(candidate) || shot.name == app::name_from_file_stem(candidate)) return true;
    return false;
}

// The part a file makes in a layout group; a text file makes none.
std::optional<show::SourceType> part_kind_of(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return show::SourceType::Video;
        case media::MediaKind::Picture: return show::SourceType::Image;
        case media::MediaKind::Audio: return show::SourceType::Audio;
        case media::MediaKind::Text: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

namespace app {

// The three references are kept as pointers, so their objects must outlive the desk. The status
// callback captures `this` and reads context_ when it is called, so the library may report only
// while the desk exists.
LibraryDesk::LibraryDesk(DeskContext& context, ShowModel& show, BulkMediaPort& bulk, std::unique_ptr<LibraryHooks> hooks)
    : context_(&context), show_(&show), bulk_(&bulk), hooks_(std::move(hooks)),
      library_(std::make_shared<MediaLibrary>(
          [this](const std::string& text, bool error) { context_->set_status(text, error); })) {}

// Defined here because trim_textures_ is a unique_ptr to a type the header only declares;
// destroying it needs the complete type.
LibraryDesk::~LibraryDesk() = default;

const MediaLibrary& LibraryDesk::media_library() const { return *library_; }

void LibraryDesk::rescan_media_library() {
    // Copied from the settings before each scan, so a path changed there is in place for the next
    // one.
    library_->ffmpeg_override = context_->settings().ffmpeg_path;
    library_->rescan_show(hooks_->show_media_folder());
}

void LibraryDesk::rescan_saved_output() {
    rescan_media_library();
    // There is one instant, not a queue: a file saved at 0 s and another at 3 s share a single
    // late rescan at 8 s, which deferred_rescan() carries out.
    library_->rescan_due = std::chrono::steady_clock::now() + std::chrono::seconds(5);
}

void LibraryDesk::library_upkeep() {
    // A new show media folder is listed by the show media folder check (step 25).
    library_->intake(std::chrono::steady_clock::now());
    trim_intake();
    picture_intake();
    viewer_upkeep();
    // The loudness jobs: the show's files are measured once each (ffmpeg, one at a time).
    auto& loudness = hooks_->file_loudness();
    const auto at = std::chrono::steady_clock::now();
    // This runs each frame, so the show's sounds are gathered on the first pass and then at most
    // every two seconds. Finished measurements are still taken in on every pass below.
    if (!loudness.looked_at || at - *loudness.looked_at >= std::chrono::seconds(2)) {
        loudness.looked_at = at;
        loudness.want(app::file_sounds(*show_), context_->settings().ffmpeg_path);
    }
    // A window with no input may not draw again by itself, so another frame is asked for while the
    // intake reports true; the posters below do the same while some are pending.
    if (loudness.intake(context_->settings().ffmpeg_path)) hooks_->request_repaint_after(std::chrono::milliseconds(250));
    if (library_->posters) {
        library_->posters->receive();
        if (library_->posters->pending()) hooks_->request_repaint_after(std::chrono::milliseconds(100));
    }
}

void LibraryDesk::deferred_rescan() {
    if (!library_->rescan_due) return;
    if (std::chrono::steady_clock::now() < *library_->rescan_due) {
        // Without this request an idle window could sleep past the instant. Looking again every
        // half second means the rescan may come slightly late.
        hooks_->request_repaint_after(std::chrono::milliseconds(500));
        return;
    }
    // Cleared before the scan so that it runs once; left set, every later frame would find it due
    // and scan again.
    library_->rescan_due.reset();
    rescan_media_library();
}

// A measured file takes its trim on the shot and in OBS, said once per shot.
void LibraryDesk::loudness_results() {
    // Only reads what exists: with no loudness object made yet there are no results, and asking
    // here must not create one.
    const auto* loudness = hooks_->file_loudness_if_made();
    if (!loudness) return;
    hooks_->send_owed_levels(std::nullopt);  // a trim whose update never came goes after 5 s all the same
    for (const auto& [row, index] : app::level_measured_files(*show_, loudness->heard())) {
        const auto& shot = show_->layers[row].shots[index];
        hooks_->send_shot_level(shot);
        // shot.level is read without a check, so level_measured_files() must return only shots
        // whose level is set. The sign is written out: a trim of 2.5 reads "+2.5 dB".
        context_->say(fmt::format("Levelled \"{}\" {:+.1f} dB to the show's standard.", shot.name, shot.level->trim_db));
    }
}

void LibraryDesk::pending_pick_upkeep() {
    auto& show = *show_;
    // The false turns key repeat off, so holding Escape counts as one press.
    if (show.pending_pick() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) show.drop_pending_pick();
}

void LibraryDesk::on_files_dropped(std::vector<std::string> paths) {
    // Made at the first drop and kept for later ones.
    if (!media_import_) media_import_ = app::bulk_media_import(*bulk_);
    std::vector<std::filesystem::path> files(paths.begin(), paths.end());
    media_import_->import(files);
}

std::optional<app::PictureTexture> LibraryDesk::poster_texture(const std::filesystem::path& file, media::MediaKind kind) {
    // A picture is its own poster: the media tables' texture of it, decoded on the cache's few
    // threads and shared with the details pane, rather than a thread of its own per file.
    if (kind == media::MediaKind::Picture) {
        auto picture = hooks_->textures().cached_image_texture(file, app::media_table_side);
        // No texture to show in this frame; the caller can ask again in a later one.
        if (!picture) return std::nullopt;
        return app::PictureTexture{picture->texture, picture->width, picture->height};
    }
    // Made in the frame, where the window's GL context is current.
    if (!library_->posters) library_->posters = std::make_shared<app::PosterShelf>(app::texture_host_for_this_thread());
    return library_->posters->poster(file, kind, context_->settings().ffmpeg_path);
}

// Only the shelf goes. Pictures take their textures from the shared cache and aren't touched, and
// the next poster asked for another kind of file makes a new shelf.
void LibraryDesk::release_posters() { library_->posters.reset(); }

void LibraryDesk::set_shot_media(std::size_t row, std::size_t index, const std::string& path) {
    auto& show = *show_;
    // A text file never becomes the shot's media: its words go to the Text tab and the shot is
    // only selected. The words are loaded even when row and index point at no shot.
    if (media::media_kind_of(path) == media::MediaKind::Text) {
        if (row < show.layers.size() && index < show.layers[row].shots.size())
            show.select_shot(row, index);
        show.services().load_words_into_text_tab(path);
        return;
    }
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return;
    // The changes are made on a copy, which update_shot() then puts back into the show.
    app::Shot shot = show.layers[row].shots[index];
    const std::string before = shot.name;
    // Has to be asked before source_ref changes, since it compares the name with the old file. A
    // shot named after that file takes the new file's name; one called "Opening" by hand keeps it.
    const bool follows = name_follows_file(shot, *library_);
    const std::string new_name = library_->display_name(path);
    shot.source_ref = std::filesystem::path(path).string();
    shot.original_source_ref.reset();
    // The in and out points and the crop were set for the old file, so the new one starts from the
    // beginning, with no out point and uncropped.
    shot.time_in = 0;
    shot.time_out.reset();
    shot.crop = {};
    shot.crop_selection = {};
    if (follows) shot.name = new_name;
    show.update_shot(row, index, shot);
    show.apply_shot_change(shot, true);
    show.select_shot(row, index);
    // Uses the name from before the change, the one the operator knows the shot by.
    context_->say(fmt::format("{} now plays {}", before, new_name));
}

void LibraryDesk::rename_media(const std::filesystem::path& path, const std::string& name) {
    auto renamed = library_->rename(path, name, [this](const std::filesystem::path& folder) {
        return app::display_path(folder, context_->settings().mask_private_info, app::home_dir_text());
    });
    // A failed rename ends here, before any shot or draft is touched.
    if (!renamed) return;
    // Shots are matched by the path passed in, as exact text, and only their names change below;
    // source_ref stays as it is.
    const std::string text = path.string();
    auto uses_file = [&](const app::Shot& shot) {
        return shot.source_ref == text || (shot.original_source_ref && *shot.original_source_ref == text);
    };
    auto& show = *show_;
    for (std::size_t row = 0; row < show.layers.size(); ++row)
        for (std::size_t index = 0; index < show.layers[row].shots.size(); ++index)
            if (const auto& found = show.layers[row].shots[index]; uses_file(found) && found.name == renamed->old_name) {
                // Only a shot still carrying the file's old name gets here. When "Clip 1" becomes
                // "Intro", a shot named "Clip 1" follows and one named "Opening" doesn't.
                app::Shot shot = found;
                shot.name = renamed->new_name;
                show.update_shot(row, index, shot);
                show.apply_shot_change(shot, false);
            }
    // The draft isn't in the show's layers, so the loop above can't reach it. Unlike a shot there,
    // a draft with an empty name takes the new name too.
    if (const auto& draft = show.shot_draft(); draft && uses_file(draft->shot) &&
                                               (draft->shot.name.empty() || draft->shot.name == renamed->old_name))
        app::edit_draft_copy(show, [&](app::ShotDraft& edited) { edited.shot.name = renamed->new_name; });
}

void LibraryDesk::move_to_trash(const std::vector<std::filesystem::path>& paths) { library_->move_to_trash(paths); }

void LibraryDesk::library_item_actions(const LibraryAction& requested) {
    auto& show = *show_;
    // A picture used while the Style tab waits for a backing goes into its draft, nothing else.
    const auto* titles = hooks_->title_tabs();
    // An open shot draft goes first: while there is one, a used picture takes the normal path
    // below.
    if (titles && titles->style && titles->style->awaiting_picture && !show.shot_draft()) {
        const std::filesystem::path* picked = nullptr;
        if (const auto* use = std::get_if<action::Use>(&requested)) picked = &use->path;
        else if (const auto* in_shot = std::get_if<action::UseInShot>(&requested)) picked = &in_shot->path;
        const auto& sel = show.selection();
        // Compares ids and not positions, so the picture is taken only while the selected shot is
        // the very one the Style tab is working on.
        const bool subject = sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size() &&
                             show.layers[sel.row].shots[sel.shot].id == titles->style->shot_id;
        // take_style_picture() comes last because it acts as well as answers. If it returns false,
        // the action carries on below as an ordinary use.
        if (picked && subject && media::media_kind_of(*picked) == media::MediaKind::Picture &&
            hooks_->take_style_picture(*picked)) {
            (void)library_->tab.sync_selection(*picked);
            hooks_->show_side_tab(app::SideTab::Style);
            return;
        }
    }
    auto resync = [&] { sync_library_highlight(); };
    // A shot that can't take a file of this kind says why on the status line and stays as it is.
    auto put_into_selected = [&](const std::filesystem::path& path) {
        const auto kind = media::media_kind_of(path);
        // A path of no known kind can't be checked for a refusal and goes straight on to
        // set_shot_media().
        if (auto why = kind ? why_shot_refuses(show.selection().row, show.selection().shot, *kind) : std::nullopt)
            context_->say(std::move(*why));
        else
            set_shot_media(show.selection().row, show.selection().shot, path.string());
    };
    // Null when no shot is selected or the selection points past the end of the layers or shots.
    // The pointer leads into the show's own vectors, so it has to be read before anything changes
    // them.
    auto selected_shot = [&]() -> const app::Shot* {
        const auto& sel = show.selection();
        if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return nullptr;
        return &show.layers[sel.row].shots[sel.shot];
    };
    // Each kind opens in the side tab that edits it; the focus goes so the tab takes the file.
    auto open_in_editor_tab = [&](const std::filesystem::path& path, media::MediaKind kind) {
        (void)library_->tab.sync_selection(std::nullopt);
        switch (kind) {
            case media::MediaKind::Video:
            case media::MediaKind::Audio: {
                // The selected shot (or the draft) takes the cut; with neither, there is nothing to trim for.
                auto& work = trim_work();
                // The target is set before the clip is loaded, and a draft comes before the
                // selected shot. With neither, the lambda returns here and no clip is opened.
                if (show.shot_draft()) work.target = app::FileTarget::draft();
                else if (selected_shot()) work.target = app::FileTarget::shot_at(show.selection().row, show.selection().shot);
                else return context_->say("Select the shot to trim this file for first.");
                // The clip opens with its in point at 0 and out_set false, so the last 0 is no out
                // point.
                return load_trim_previews(path, false, true, 0, 0);
            }
            case media::MediaKind::Picture: return open_picture_tab(path);
            case media::MediaKind::Text: return show_->services().load_words_into_text_tab(path.string());
        }
    };
    // A picture for a slide show being made goes among its slides, not in its place.
    const auto slide_for_draft = [&](const std::filesystem::path& path) {
        return show.shot_draft() && show.shot_draft()->shot.source_type == show::SourceType::SlideShow &&
               media::media_kind_of(path) == media::MediaKind::Picture;
    };
    std::visit(
        [&](const auto& act) {
            using A = std::decay_t<decltype(act)>;
            if constexpr (std::is_same_v<A, action::UseInShot> || std::is_same_v<A, action::Use>) {
                // Comes ahead of the draft branches below, which would attach the picture as the
                // draft's own file. A video or a sound isn't a slide and falls through to them.
                if (slide_for_draft(act.path)) return hooks_->add_library_slides({act.path});
            }
            if constexpr (std::is_same_v<A, action::UseInShot>) {
                const app::Shot* shot = selected_shot();
                if (show.shot_draft()) {
                    show.attach_file_to_shot(app::FileTarget::draft(), act.path.string());
                } else if (!shot) {
                    // Nothing is placed yet: the pick is kept until a row or box is clicked, or
                    // pending_pick_upkeep() drops it on Escape.
                    show.pick_for_placing(app::PendingPick{act.path.string(), act.kind});
                    context_->say("Click a layer row or a box to place it.");
                } else if (shot->box_label) {
                    // A shot with a box label is filled through assign_box_content(); only shots
                    // without one go through put_into_selected() and its check of the file's kind.
                    show_->services().assign_box_content(show.selection().row, show.selection().shot, act.path.string());
                    resync();
                } else {
                    put_into_selected(act.path);
                    resync();
                }
            } else if constexpr (std::is_same_v<A, action::Use>) {
                // Unlike UseInShot, this leaves no pending pick when there is neither a draft nor
                // a selected shot. The highlight is then simply brought back to the selected
                // shot's file.
                if (show.shot_draft()) {
                    show.attach_file_to_shot(app::FileTarget::draft(), act.path.string());
                } else if (const app::Shot* shot = selected_shot()) {
                    if (shot->box_label) show_->services().assign_box_content(show.selection().row, show.selection().shot, act.path.string());
                    else put_into_selected(act.path);
                }
                resync();
            } else if constexpr (std::is_same_v<A, action::Rename>) {
                rename_media(act.path, act.name);
            } else if constexpr (std::is_same_v<A, action::MoveToTrash>) {
                move_to_trash({act.path});
            } else if constexpr (std::is_same_v<A, action::Viewer>) {
                media_preview(act.act);
            } else if constexpr (std::is_same_v<A, action::ShowInFinder>) {
                private_obs::reveal_in_finder(act.path);
            } else if constexpr (std::is_same_v<A, action::Edit>) {
                open_in_editor_tab(act.path, act.kind);
            } else if constexpr (std::is_same_v<A, action::AddAsPart>) {
                resync();
                const auto part = part_kind_of(act.kind);
                // A text file makes no part, so after the highlight is set right nothing more
                // happens.
                if (!part) return;
                // A pinned group counts whatever is selected; a focused one counts only while no
                // plain shot is selected.
                const bool group_at_hand =
                    show.pinned_group() || (!app::plain_shot_selected(show) && app::focused_layout_group(show, hooks_->staging().groups()));
                if (group_at_hand) {
                    (void)hooks_->build().add_part_of_kind(*part);
                    // The result of add_part_of_kind() is dropped; what counts is whether a draft
                    // is there afterwards to take the file.
                    if (show.shot_draft()) show.attach_file_to_shot(app::FileTarget::draft(), act.path.string());
                } else {
                    show.pick_for_placing(app::PendingPick{act.path.string(), act.kind});
                    context_->say("Click a layer row or a box to place it.");
                }
            } else if constexpr (std::is_same_v<A, action::ToggleSlide>) {
                hooks_->toggle_library_slide(act.path);
            }
        },
        requested);
}

}  // namespace app

// The Picture tab: a picture the Library staged, cropped and filled to the box of the shot it is
// meant for. Its apply writes a prepared picture the shot then shows (on the composer's thread),
// or, for a moving picture, sets OBS's own crop.
#include "app/library/library_desk.h"
#include "app/show/show_model.h"

#include "app/library/media_library.h"
#include "app/library/picture_work.h"
#include "app/ui/pip_editor.h"
#include "app/show/image_crop.h"
#include "app/ui/crop_editor.h"
#include "app/ui/image_decoding.h"
#include "app/ui/texture_cache.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/fonts.h"
#include "graphics/picture_size.h"
#include "settings/app_settings.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

namespace fs = std::filesystem;

// The editor shows the picture at most this many texels a side.
constexpr std::uint32_t picture_tab_texels = 1024;

}  // namespace

namespace app {

app::PictureWork& LibraryDesk::picture_work() {
    if (!picture_) picture_ = std::make_shared<app::PictureWork>();
    return *picture_;
}

const app::StagedPicture* LibraryDesk::staged_picture() const {
    return picture_ && picture_->staged ? &*picture_->staged : nullptr;
}

bool LibraryDesk::picture_staged() const { return staged_picture() != nullptr; }

void LibraryDesk::frame_staged_picture(const show::Crop& crop, const std::optional<show::FillMode>& fill) {
    if (!picture_ || !picture_->staged) return;
    picture_->staged->state.crop = crop;
    if (fill) picture_->staged->state.fill = *fill;
}

void LibraryDesk::queue_picture_rename(const std::string& typed) {
    if (!picture_ || !picture_->staged) return;
    picture_->staged->queued_rename = {picture_->staged->state.source_path, typed};
}

void LibraryDesk::open_picture_tab(const fs::path& path) {
    // Its size from the header; its pixels from the texture cache, decoded off the frame.
    const auto size = picture_check::picture_size(path);
    if (!size)
        return context_->set_status(fmt::format("Couldn't open image for preview: {} isn't a picture Korvane can read", path.string()),
                          true);
    if (size->first > app::max_picture_side || size->second > app::max_picture_side)
        return context_->set_status(fmt::format("{}: the picture is {}×{}, more than {} pixels a side", path.string(), size->first,
                                      size->second, app::max_picture_side),
                          true);
    // A refusal remembered from an earlier try of the file as it is now is not decoded again,
    // so no answer comes for the frame to say: it is said here.
    (void)hooks_->textures().image_texture(path, picture_tab_texels);
    if (auto why = hooks_->textures().failure({path, picture_tab_texels}))
        return context_->set_status(fmt::format("Couldn't open image for preview: {} {}", path.string(), *why), true);
    close_picture_tab();
    auto& work = picture_work();
    auto& show = *show_;
    // The draft, else the selected shot; without either the tab only shows the picture.
    work.target = {};
    if (show.shot_draft()) work.target = app::FileTarget::draft();
    else if (show.selection().is_shot() && app::picture_target_shot(show, app::FileTarget::shot_at(show.selection().row, show.selection().shot)))
        work.target = app::FileTarget::shot_at(show.selection().row, show.selection().shot);

    app::StagedPicture staged;
    auto& state = staged.state;
    state.source_path = path.string();
    state.source_size = {size->first, size->second};
    const auto [box_w, box_h] = app::picture_target_box(show, work.target);
    state.aspect = static_cast<float>(box_w) / static_cast<float>(box_h);
    if (const app::Shot* shot = app::picture_target_shot(show, work.target)) {
        state.fill = shot->fill_mode;
        // Reopening the file a shot was prepared from starts from the region chosen then.
        if (shot->original_source_ref && *shot->original_source_ref == state.source_path)
            state.crop = shot->crop_selection;
    }
    staged.display_name = library_->display_name(path);
    staged.name_buffer = staged.display_name;
    work.staged = std::move(staged);
    picture_tab_texture();
    hooks_->open_side_tab(app::SideTab::Picture);
}

void LibraryDesk::picture_tab_texture() {
    if (!picture_ || !picture_->staged || picture_->staged->state.texture) return;
    auto& state = picture_->staged->state;
    const fs::path path(state.source_path);
    if (auto texture = hooks_->textures().image_texture(path, picture_tab_texels)) {
        state.texture = app::PictureTexture{texture->texture, texture->width, texture->height};
    } else if (hooks_->textures().failure({path, picture_tab_texels})) {
        // The frame's texture pump said why, once for the file, when its decode answered.
        close_picture_tab();
    }
}

void LibraryDesk::close_picture_tab() {
    if (!picture_ || !picture_->staged) return;
    // Its texture stays in the cache, ready for the next time the picture is edited.
    picture_->staged.reset();
    hooks_->close_side_tab(app::SideTab::Picture);
}

void LibraryDesk::picture_intake() {
    if (!picture_) return;
    picture_->composer.deliver();
    if (picture_->composer.in_flight() > 0) hooks_->request_repaint_after(std::chrono::milliseconds(100));
}

void LibraryDesk::apply_prepared_picture(const app::PrepareRequest& request) {
    auto& work = picture_work();
    auto& show = *show_;
    if (app::picture_target_takes_file(show, work.target)) {
        const auto [box_w, box_h] = app::picture_target_box(show, work.target);
        app::compose_prepared_picture(show, work.composer, work.target, request, box_w, box_h);
    } else {
        // A moving picture keeps its file; OBS cuts it by the region's share of the picture.
        const auto size = work.staged ? work.staged->state.source_size : app::SourceSize{};
        const app::Shot* shot = app::edit_picture_target(show, work.target, [&](app::Shot& edited) {
            edited.crop_fraction = app::crop_is_empty(request.crop) || !size.known()
                                       ? std::nullopt
                                       : show::CropFraction::from_pixels(request.crop, size.width, size.height);
            edited.crop = {};
            edited.fill_mode = request.fill;
        });
        if (shot) {
            show.mark_changed();
            show.obs().update_shot_sources(show.shot_for_obs(*shot), show.sides_for_shot_update(*shot, false));
        }
    }
    close_picture_tab();
}

void LibraryDesk::picture_tab() {
    picture_tab_texture();
    auto& work = picture_work();
    if (!work.staged) {
        app::ui::text("No image staged for preview.");
        return;
    }
    auto& staged = *work.staged;
    app::ui::text(fmt::format("🖼 {}", staged.display_name), std::nullopt, fonts::TextStyle::Body,
                  fs::path(staged.state.source_path).filename().string().c_str());
    picture_name_row(staged);
    ImGui::BeginChild("##picture_body", ImVec2(0, 0));
    const auto [box_w, box_h] = app::picture_target_box(*show_, work.target);
    app::ui::picture_fit_panel(staged.state, static_cast<float>(box_w), static_cast<float>(box_h));
    const auto answers = app::ui::prepare_button_bar(app::picture_target_takes_file(*show_, work.target), staged.state);
    ImGui::EndChild();
    apply_queued_picture_rename();
    if (answers.request) {
        apply_prepared_picture(*answers.request);
    } else if (answers.crop_instead) {
        crop_picture_instead();
    } else if (answers.cancel) {
        close_picture_tab();
    }
}

// The file's display name, typed in place: it is applied when the field lets go of it, and
// Escape puts back the name it has.
void LibraryDesk::picture_name_row(app::StagedPicture& staged) {
    const fs::path path(staged.state.source_path);
    ImGui::AlignTextToFramePadding();
    app::ui::text("Name:");
    ImGui::SameLine();
    app::ui::text_field("picture_name", staged.name_buffer, 180, "name this picture");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path.filename().string().c_str());
    if (ImGui::IsItemDeactivated()) {
        if (ImGui::IsKeyPressed(ImGuiKey_Escape)) staged.name_cancelled = true;
        else queue_picture_rename(staged.name_buffer);
    }
    ImGui::SameLine();
    app::ui::text("⚠ renames it everywhere in Korvane", ImGui::GetStyle().Colors[ImGuiCol_TextDisabled],
                  fonts::TextStyle::Small,
                  "The Library, the bulk media list, and any shot still using the old name all follow. A shot you "
                  "renamed yourself keeps its name. The file on disk keeps its own name, so saved shows and OBS "
                  "sources that point to it don't break.");
}

void LibraryDesk::apply_queued_picture_rename() {
    if (!picture_ || !picture_->staged) return;
    auto& staged = *picture_->staged;
    if (std::exchange(staged.name_cancelled, false)) {
        staged.queued_rename.reset();
        staged.name_buffer = staged.display_name;
    }
    auto queued = std::exchange(staged.queued_rename, std::nullopt);
    if (!queued) return;
    const fs::path path(queued->first);
    // Only a name that differs from the one the file has: tabbing through changes nothing.
    if (std::string(unicode_text::trim(queued->second)) == library_->display_name(path)) return;
    rename_media(path, queued->second);
    staged.display_name = library_->display_name(path);
    staged.name_buffer = staged.display_name;
}

// "✂ Crop instead…": the target's box becomes the whole frame, placed by hand, and the PiP editor
// opens on its Crop tab, where the part to keep is drawn on the picture itself.
void LibraryDesk::crop_picture_instead() {
    const auto target = picture_work().target;
    close_picture_tab();
    auto& show = *show_;
    const app::Shot* shot = app::edit_picture_target(show, target, [](app::Shot& edited) {
        edited.placement = show::Placement{show::Placement::Custom{0, 0, 1, 1}};
    });
    if (!shot) return;
    if (target.kind != app::FileTarget::Kind::Shot) return;  // the draft: nothing of it is in OBS yet
    show.commit_shot_edit(app::Shot(*shot));  // a copy: the edit may move shots of the rows
    show.mark_changed();
    hooks_->crop_in_pip_editor(target.row, target.shot);
}

}  // namespace app

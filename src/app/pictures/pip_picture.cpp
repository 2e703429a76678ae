// The PiP picture: opened on a shot or the draft with the group being built, and its boxes'
// pictures looked up every frame, image files through the texture cache and OBS stills through
// the tall tiles' textures.
#include "app/pictures/picture_desk.h"

#include "app/desk_hooks/build_port.h"
#include "app/desk_context.h"
#include "app/pictures/picture_overlay_frame.h"
#include "app/ui/pip_editor.h"
#include "app/pictures/tile_textures.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/pip_tab.h"
#include "app/ui/texture_cache.h"

namespace app {

bool PictureDesk::build_picture_items(std::optional<std::pair<std::size_t, std::size_t>> shot) {
    auto& show = show_;
    const auto canvas = show.obs().canvas_size();
    const bool plain_build = context_.mode() == AppMode::Build &&
                             (show_files_.show_file().tour.empty() || show_files_.show_file().tour_current_screens);
    const auto open = picture_open_for(show, staging_.groups(), shot, plain_build, static_cast<float>(canvas.width),
                                       static_cast<float>(canvas.height));
    auto picture = app::build_picture_items(show, open);
    if (!picture) return false;
    editors_.pip.picture = std::move(*picture);
    if (!open.plain_build) {
        editors_.tab = PictureEditors::Tab::PiP;
        editors_.pip.view = PipTabView::PlaceCropMask;
    }
    return true;
}

bool PictureDesk::crop_in_pip_editor(std::size_t row, std::size_t index) {
    if (!build_picture_items(std::pair{row, index})) return false;
    // A box the size of the frame is not cropped as a rule; here cropping is what was asked for.
    if (auto* item = editors_.pip.picture->selected_item()) item->fills_frame = false;
    editors_.pip.picture->mode = BoxEditMode::Crop;
    editors_.pip.view = PipTabView::PlaceCropMask;
    editors_.tab = PictureEditors::Tab::PiP;
    library_first_ = false;
    return true;
}

void PictureDesk::picture_editor_overlay(const ScreenRect& picture, const ScreenRect& tools, bool click_taken) {
    ui::PictureOverlayCall call;
    call.picture = picture;
    call.tools = tools;
    call.click_taken = click_taken;
    call.now = context_.now();
    call.rebuild = [this](std::pair<std::size_t, std::size_t> at) { return build_picture_items(at); };
    // A box picked over Preview selects its shot as a click on its row's tile does.
    call.select = [this](std::size_t row, std::size_t index) {
        hooks_->build().select_clicked_shot(row, index);
    };
    call.clear_further = [this] { hooks_->build().clear_multi_selection(); };
    ui::picture_editor_overlay(show_, editors_.pip, editors_.overlay, call);
}

void PictureDesk::tour_pip_editor(const ScreenRect& picture) {
    if (editors_.pip.picture) (void)ui::pip_editor_panel(editors_.pip, show_, picture, context_.now());
}

void PictureDesk::pip_textures_upkeep() {
    if (!editors_.pip.picture) return;
    auto& host = hooks_->texture_host();
    auto& stills = tile_textures();
    auto& show = show_;
    auto look_up = [&](const std::optional<ShotId>& id, const std::optional<std::string>& image) -> std::optional<PictureTexture> {
        const auto key = picture_key(show, id, image);
        if (key.image_path)
            if (auto t = hooks_->textures().image_texture(*key.image_path, 512)) return PictureTexture{t->texture, t->width, t->height};
        if (key.input)
            if (auto still = show.input_stills().find(*key.input))
                if (void* made = stills.texture_of(host, *key.input, still))
                    return PictureTexture{made, still->width, still->height};
        return std::nullopt;
    };
    auto& picture = *editors_.pip.picture;
    // Looked up afresh each frame: a still's texture is given back once nobody draws it.
    for (auto& item : picture.items) item.texture = look_up(item.shot_id, item.image_path);
    if (picture.backdrop) picture.backdrop->texture = look_up(picture.backdrop->shot_id, std::nullopt).value_or(PictureTexture{});
    for (auto& overlay : picture.layer_pictures) overlay.texture = look_up(overlay.shot_id, std::nullopt).value_or(PictureTexture{});
}

}  // namespace app

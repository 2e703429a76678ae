// The PiP picture in the running App: opened on a shot or the draft with the group being built,
// and its boxes' pictures looked up every frame, image files through the texture cache and OBS
// stills through the tall tiles' textures.
#include "app/app.h"

#include "app/pictures/picture_editors.h"
#include "app/pictures/pip_editor.h"
#include "app/pictures/tile_textures.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/ui/texture_cache.h"

bool App::build_picture_items(std::optional<std::pair<std::size_t, std::size_t>> shot) {
    app::PictureOpen open;
    open.shot = shot;
    open.group = show_->pinned_group;
    if (!open.group && !app::plain_shot_selected(*show_)) open.group = app::focused_layout_group(*show_, staging_->groups);
    open.plain_build = mode_ == app::AppMode::Build && (show_file_.tour.empty() || show_file_.tour_current_screens);
    const auto canvas = show_->obs().canvas_size();
    if (canvas.width > 0 && canvas.height > 0) open.canvas_w = canvas.width, open.canvas_h = canvas.height;
    auto picture = app::build_picture_items(*show_, open);
    if (!picture) return false;
    editors_.pip.picture = std::move(*picture);
    if (!open.plain_build) {
        editors_.tab = app::PictureEditors::Tab::PiP;
        editors_.pip.view = app::PipTabView::PlaceCropMask;
    }
    return true;
}

void App::pip_textures_upkeep() {
    if (!editors_.pip.picture) return;
    if (!texture_host_) texture_host_ = app::texture_host_for_this_thread();
    if (!tile_textures_) tile_textures_ = std::make_shared<app::StillTextures>();
    auto look_up = [&](const std::optional<app::ShotId>& id,
                       const std::optional<std::string>& image) -> std::optional<app::PictureTexture> {
        const auto key = app::picture_key(*show_, id, image);
        if (key.image_path)
            if (auto t = textures().image_texture(*key.image_path, 512)) return app::PictureTexture{t->texture, t->width, t->height};
        if (key.input)
            if (auto still = show_->input_stills.find(*key.input))
                if (void* made = tile_textures_->texture_of(*texture_host_, *key.input, still))
                    return app::PictureTexture{made, still->width, still->height};
        return std::nullopt;
    };
    auto& picture = *editors_.pip.picture;
    // Looked up afresh each frame: a still's texture is given back once nobody draws it.
    for (auto& item : picture.items) item.texture = look_up(item.shot_id, item.image_path);
    if (picture.backdrop) picture.backdrop->texture = look_up(picture.backdrop->shot_id, std::nullopt).value_or(app::PictureTexture{});
    for (auto& overlay : picture.layer_pictures)
        overlay.texture = look_up(overlay.shot_id, std::nullopt).value_or(app::PictureTexture{});
}

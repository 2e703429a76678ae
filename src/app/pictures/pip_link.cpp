// The PiP picture in the running App: opened on a shot or the draft with the group being built,
// and its boxes' pictures looked up every frame, image files through the texture cache and OBS
// stills through the tall tiles' textures.
#include "app/app.h"
#include "app/show_files/show_file_desk.h"

#include "app/build/build_desk.h"
#include "app/build/rows_requests.h"
#include "app/pictures/picture_editors.h"
#include "app/pictures/picture_overlay_frame.h"
#include "app/pictures/pip_editor.h"
#include "app/pictures/tile_textures.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/ui/texture_cache.h"

bool App::build_picture_items(std::optional<std::pair<std::size_t, std::size_t>> shot) {
    const auto canvas = show_->obs().canvas_size();
    const bool plain_build = mode_ == app::AppMode::Build && (show_file_desk().show_file().tour.empty() || show_file_desk().show_file().tour_current_screens);
    const auto open = app::picture_open_for(*show_, staging_->groups, shot, plain_build, static_cast<float>(canvas.width),
                                            static_cast<float>(canvas.height));
    auto picture = app::build_picture_items(*show_, open);
    if (!picture) return false;
    editors_.pip.picture = std::move(*picture);
    if (!open.plain_build) {
        editors_.tab = app::PictureEditors::Tab::PiP;
        editors_.pip.view = app::PipTabView::PlaceCropMask;
    }
    return true;
}

void App::picture_editor_overlay(const app::ScreenRect& picture, bool click_taken) {
    app::ui::PictureOverlayCall call;
    call.picture = picture;
    call.click_taken = click_taken;
    call.now = now();
    call.rebuild = [this](std::pair<std::size_t, std::size_t> at) { return build_picture_items(at); };
    // A box picked over Preview selects its shot as a click on its row's tile does.
    call.select = [this](std::size_t row, std::size_t index) {
        app::RowsPanelRequests select;
        select.select_shot = app::RowShot{row, index};
        build().carry_out(select);
    };
    call.clear_further = [this] { build().state.multi_selection.clear(); };
    app::ui::picture_editor_overlay(*show_, editors_.pip, editors_.overlay, call);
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

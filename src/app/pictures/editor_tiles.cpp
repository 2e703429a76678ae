/*
 * Copies each portrait tile into the tile form the painter takes, one out for one in and in the
 * same order. Four-number rectangles are split into a min corner (first two) and a max corner
 * (last two), and textures come from the caller's lookup by input name.
 */
#include "app/pictures/editor_tiles.h"

namespace app {

std::vector<PictureTile> editor_tiles(const std::vector<PortraitTile>& tiles,
                                      const std::function<std::optional<void*>(const std::string& input)>& texture_of) {
    std::vector<PictureTile> out;
    out.reserve(tiles.size());
    for (const auto& tile : tiles) {
        PictureTile drawn;
        drawn.gap = tile.gap;
        for (const auto& layer : tile.layers) {
            TileImage image;
            // Calling an empty std::function would throw. A layer without a texture is still
            // added, so pictures keep the order and count of the layers.
            if (texture_of) image.texture = texture_of(layer.input);
            image.min = {layer.rect[0], layer.rect[1]};
            image.max = {layer.rect[2], layer.rect[3]};
            image.uv_min = {layer.window[0], layer.window[1]};
            image.uv_max = {layer.window[2], layer.window[3]};
            drawn.pictures.push_back(image);
        }
        if (tile.backing) {
            // The first picture again, enlarged to cover the box, behind the tile.
            drawn.gap_picture = PictureTile::GapPicture::Texture;
            // With no first texture, gap_picture stays Texture and gap_texture keeps its default.
            if (!drawn.pictures.empty() && drawn.pictures[0].texture) drawn.gap_texture = *drawn.pictures[0].texture;
            drawn.backdrop_min = {(*tile.backing)[0], (*tile.backing)[1]};
            drawn.backdrop_max = {(*tile.backing)[2], (*tile.backing)[3]};
        } else if (tile.pannable) {
            // Reached only without a backing, which wins when a tile has both.
            drawn.gap_picture = PictureTile::GapPicture::NoGap;  // covers its box
        }
        drawn.label = tile.placeholder;
        drawn.min = {tile.box[0], tile.box[1]};
        drawn.max = {tile.box[2], tile.box[3]};
        drawn.row = tile.row;
        drawn.fit = tile.pannable ? 1 : 0;
        drawn.pan = {tile.pan[0], tile.pan[1]};
        drawn.pan_travel = {tile.pan_range[0], tile.pan_range[1]};
        drawn.target = tile.target;
        drawn.has_own_place = tile.explicit_box;
        // A state of 2 leaves fills_box at its default; 1 gives true, 0 gives false.
        if (tile.fill_state != 2) drawn.fills_box = tile.fill_state == 1;
        out.push_back(std::move(drawn));
    }
    return out;
}

}  // namespace app

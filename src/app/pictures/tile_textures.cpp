/*
 * Turns portrait tiles into what the painter draws, with each layer's still uploaded as a texture
 * through the host. Textures are cached per input name: building the tiles asks for them and marks
 * them used, and a sweep releases those not asked for since the sweep before. The ids are given
 * back only through sweep, release_all or a change of size, so the same host has to be passed
 * throughout.
 */
#include "app/pictures/tile_textures.h"

namespace app {

void* StillTextures::texture_of(TextureHost& host, const std::string& input, const InputStills::Picture& still) {
    // An empty still or one with too few bytes is refused before the cache is touched: 1920 by
    // 1080 needs 8,294,400 bytes at four per pixel. The input isn't marked used then, so an older
    // texture of it can go at the next sweep.
    if (!still || still->width == 0 || still->height == 0 ||
        still->rgba.size() < std::size_t(still->width) * still->height * 4)
        return nullptr;
    auto& entry = entries_[input];
    entry.used = true;
    if (entry.texture.id && entry.from == still) return entry.texture.id;
    // The same size reuses the texture and its id; another size releases the old one first. If
    // create yields null, the next call tries again, because the checks above need an id.
    if (entry.texture.id && entry.texture.width == still->width && entry.texture.height == still->height) {
        host.update(entry.texture.id, still->width, still->height, still->rgba.data());
    } else {
        if (entry.texture.id) host.release(entry.texture.id);
        entry.texture = {host.create("tall-tile-" + input, still->width, still->height, still->rgba.data()),
                         still->width, still->height};
    }
    entry.from = still;
    return entry.texture.id;
}

void StillTextures::sweep(TextureHost& host) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            // Clearing the mark gives the entry until the next sweep to be asked for again. Two
            // sweeps with no drawing between them release everything.
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.texture.id) host.release(it->second.texture.id);
        it = entries_.erase(it);
    }
}

void StillTextures::release_all(TextureHost& host) {
    for (auto& [input, entry] : entries_)
        if (entry.texture.id) host.release(entry.texture.id);
    entries_.clear();
}

std::vector<PictureTile> canvas_tiles(const std::vector<PortraitTile>& tiles, const InputStills& stills,
                                      StillTextures& textures, TextureHost& host) {
    std::vector<PictureTile> out;
    out.reserve(tiles.size());
    for (const auto& tile : tiles) {
        PictureTile p;
        p.min = {tile.box[0], tile.box[1]};
        p.max = {tile.box[2], tile.box[3]};
        p.row = tile.row;
        p.label = tile.placeholder;
        p.target = tile.target;
        p.has_own_place = tile.explicit_box;
        p.fit = tile.pannable ? 1 : 0;
        p.pan = {tile.pan[0], tile.pan[1]};
        p.pan_travel = {tile.pan_range[0], tile.pan_range[1]};
        // State 1 sets true and other values false, but 2 leaves the field at its default.
        if (tile.fill_state != 2) p.fills_box = tile.fill_state == 1;
        p.gap = tile.gap;
        for (const auto& layer : tile.layers) {
            TileImage image;
            // A layer without a texture is still added with its place, so the pictures keep the
            // layers' order and the front one below is the first layer's.
            if (void* id = textures.texture_of(host, layer.input, stills.find(layer.input))) image.texture = id;
            image.min = {layer.rect[0], layer.rect[1]};
            image.max = {layer.rect[2], layer.rect[3]};
            image.uv_min = {layer.window[0], layer.window[1]};
            image.uv_max = {layer.window[2], layer.window[3]};
            p.pictures.push_back(image);
        }
        // A picture that covers its box leaves no gap; one that does not shows its backing, the
        // first picture enlarged to cover the box, where the gap fill asks for it.
        if (tile.placeholder || (tile.pannable && !tile.backing)) {
            // This case comes first, so a placeholder gets no gap picture even when it has a
            // backing.
            p.gap_picture = PictureTile::GapPicture::NoGap;
        } else if (tile.backing && !p.pictures.empty() && p.pictures.front().texture) {
            p.gap_picture = PictureTile::GapPicture::Texture;
            p.gap_texture = *p.pictures.front().texture;
            p.backdrop_min = {(*tile.backing)[0], (*tile.backing)[1]};
            p.backdrop_max = {(*tile.backing)[2], (*tile.backing)[3]};
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace app

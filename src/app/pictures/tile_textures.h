#pragma once
// The tall picture's tiles as the portrait editor and the 9:16 monitor paint them: every layer's
// still made a GUI texture, kept per input while something draws it and renewed when a newer
// still of that input arrives.
#include "app/ui/still_texture.h"
#include "ui/texture_host.h"
#include "app/ui/portrait_edit.h"
#include "app/ui/portrait_tiles.h"
#include "app/show/shot_pictures.h"

#include <map>
#include <string>
#include <vector>

namespace app {

class StillTextures {
public:
    // The texture of an input's still, made or renewed through `host`; null when none could be made.
    void* texture_of(TextureHost& host, const std::string& input, const InputStills::Picture& still);
    // Textures nobody asked for since the last sweep are given back.
    void sweep(TextureHost& host);
    void release_all(TextureHost& host);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        InputStills::Picture from;  // held so a renewed still is told apart from the one uploaded
        StillTexture texture;
        bool used = false;
    };
    std::map<std::string, Entry> entries_;
};

// The tiles as the painter takes them: boxes, pictures with their texture windows, the backing
// behind a picture that does not cover its box, the empty boxes' labels, pan and target.
std::vector<PictureTile> canvas_tiles(const std::vector<PortraitTile>& tiles, const InputStills& stills,
                                      StillTextures& textures, TextureHost& host);

}  // namespace app

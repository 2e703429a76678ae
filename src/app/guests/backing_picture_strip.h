#pragma once
// The strip of wide pictures a live name band can have behind its words: tiles in rows of two in
// a scroll area, one click choosing a picture.
#include "app/ui/picture_prepare.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct BackingCandidate {
    std::string path;
    std::string name;  // the tile's hover text
    std::optional<PictureTexture> thumbnail;  // none while it loads: the tile is drawn without it
};

// How many rows of at most two tiles the candidates take.
std::size_t backing_rows_needed(std::size_t candidates);

// The strip; a click on a tile other than the chosen one makes its path the choice. Nothing here
// clears the choice.
void backing_picture_strip(const std::vector<BackingCandidate>& candidates, std::optional<std::string>& chosen,
                           ImVec2 tile);
// One row of the strip: the candidates from `first`, two at most.
void backing_picture_row(const std::vector<BackingCandidate>& candidates, std::size_t first,
                         std::optional<std::string>& chosen, ImVec2 tile);

}  // namespace app::ui

#pragma once
// The name bands of the live stage previews: one band drawn in the stage's look at the size the
// preview shows it, kept as a texture ("stage-name-{key}") under a key of everything that shapes
// it, so a band asked for every frame is drawn once. The cache is emptied when it holds 25.
#include "app/ui/still_texture.h"
#include "ui/texture_host.h"
#include "graphics/banner.h"
#include "settings/stage_looks.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace app {

// A mask cut into the band: computed in a frame of `frame_w` × `frame_h`, where the band lies at
// `band` (fractions of that frame).
struct StageBandMask {
    float frame_w = 0;
    float frame_h = 0;
    show::NormRect band;
    show::MaskShape shape = show::MaskShape::None;
    show::MaskFit fit;
    bool operator==(const StageBandMask&) const = default;
};

inline constexpr std::size_t stage_name_cache_limit = 25;

class StageNameImages {
public:
    // The band of `name` at width × height points (each at least 1). `lower_third` is the
    // show's lower-third picture, behind the words when the stage names no graphic of its own.
    // None when the backing picture can't be opened or decoded (tried again on the next call).
    std::optional<StillTexture> render(TextureHost& host, const settings::LiveStage& stage,
                                       const std::filesystem::path& lower_third, const std::string& name,
                                       std::uint32_t width, std::uint32_t height,
                                       const std::optional<StageBandMask>& mask = std::nullopt);
    std::size_t size() const { return textures_.size(); }
    // Lets every texture go (the window is closing, or the cache is full).
    void clear(TextureHost& host);

private:
    std::map<std::string, StillTexture> textures_;
    std::optional<std::pair<std::string, banner::RgbaPicture>> picture_;  // the last backing decoded
};

}  // namespace app

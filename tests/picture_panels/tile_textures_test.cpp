// The tall tiles as the painter takes them: each layer's still becomes a texture once, renewed
// when a newer still with other pixels arrives and given back when nothing draws it; a picture that does not cover
// its box shows its backing behind it, an empty box its label.
#include "app/pictures/tile_textures.h"

#include <gtest/gtest.h>

namespace {

obs::StillPicture still(std::uint32_t w, std::uint32_t h, std::uint8_t shade = 90) {
    return {w, h, std::vector<std::uint8_t>(w * h * 4, shade)};
}

app::PortraitTile tile_with(const std::string& input) {
    app::PortraitTile tile;
    tile.box = {0, 0.2f, 1, 0.5f};
    tile.row = 2;
    tile.layers.push_back({input, {0.1f, 0.2f, 0.9f, 0.5f}, {0.25f, 0, 0.75f, 1}});
    return tile;
}

TEST(TileTextures, AStillIsUploadedOnceRenewedWhenNewerAndGivenBackWhenNotDrawn) {
    app::MemoryTextureHost host;
    app::StillTextures textures;
    app::InputStills stills;
    stills.set("cam", still(8, 4));
    const std::vector<app::PortraitTile> tiles{tile_with("cam")};

    auto painted = app::canvas_tiles(tiles, stills, textures, host);
    ASSERT_EQ(painted.size(), 1u);
    ASSERT_EQ(painted[0].pictures.size(), 1u);
    ASSERT_TRUE(painted[0].pictures[0].texture);
    const void* first = *painted[0].pictures[0].texture;
    EXPECT_EQ(painted[0].pictures[0].uv_min.x, 0.25f);
    EXPECT_EQ(painted[0].pictures[0].max.y, 0.5f);
    EXPECT_EQ(painted[0].row, 2u);

    textures.sweep(host);
    painted = app::canvas_tiles(tiles, stills, textures, host);
    EXPECT_EQ(*painted[0].pictures[0].texture, first);
    EXPECT_EQ(host.textures().at(reinterpret_cast<std::uintptr_t>(first)).uploads, 1u) << "the same still is not uploaded again";

    stills.set("cam", still(8, 4));  // the next round's still, with the same pixels
    painted = app::canvas_tiles(tiles, stills, textures, host);
    EXPECT_EQ(host.textures().at(reinterpret_cast<std::uintptr_t>(first)).uploads, 1u) << "a still like the last is not uploaded";

    stills.set("cam", still(8, 4, 120));  // a newer still of the same size
    painted = app::canvas_tiles(tiles, stills, textures, host);
    EXPECT_EQ(*painted[0].pictures[0].texture, first);
    EXPECT_EQ(host.textures().at(reinterpret_cast<std::uintptr_t>(first)).uploads, 2u);

    textures.sweep(host);  // drawn since the last sweep: kept
    textures.sweep(host);  // not drawn since: given back
    EXPECT_EQ(textures.size(), 0u);
    EXPECT_TRUE(host.textures().empty());
}

TEST(TileTextures, BackingEmptyBoxesAndMissingStills) {
    app::MemoryTextureHost host;
    app::StillTextures textures;
    app::InputStills stills;
    stills.set("cam", still(4, 4));

    auto fitted = tile_with("cam");
    fitted.pannable = true;
    fitted.backing = std::array<float, 4>{-0.2f, 0.2f, 1.2f, 0.5f};
    fitted.fill_state = 0;
    auto covering = tile_with("cam");
    covering.pannable = true;
    app::PortraitTile empty;
    empty.placeholder = "Guest 2";
    auto unseen = tile_with("not yet");

    const auto painted = app::canvas_tiles({fitted, covering, empty, unseen}, stills, textures, host);
    ASSERT_EQ(painted.size(), 4u);
    EXPECT_EQ(painted[0].gap_picture, app::PictureTile::GapPicture::Texture);
    EXPECT_EQ(painted[0].gap_texture, *painted[0].pictures[0].texture);
    EXPECT_EQ(painted[0].backdrop_min.x, -0.2f);
    EXPECT_EQ(painted[0].fit, 1);
    EXPECT_EQ(painted[0].fills_box, false);
    EXPECT_EQ(painted[1].gap_picture, app::PictureTile::GapPicture::NoGap) << "it covers its box";
    EXPECT_EQ(painted[2].label, "Guest 2");
    EXPECT_FALSE(painted[2].fills_box);
    EXPECT_FALSE(painted[3].pictures[0].texture) << "no still, no texture, no stale picture";
}

}  // namespace

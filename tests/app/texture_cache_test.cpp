// The texture cache over real picture files: one decode per key however often it is asked for,
// at most four decodes at once, a refused file remembered with its reason until it changes, a
// header too large refused before decoding, and the media tables' limit per side.
#include "app/ui/texture_cache.h"
#include "graphics/png_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using app::TextureKey;
using app::TextureStage;

namespace {

fs::path write_picture(const fs::path& file, std::uint32_t w, std::uint32_t h) {
    // Four bytes a pixel, all of them 200. The width is widened first, so the product is not
    // worked out in 32 bits.
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 200);
    EXPECT_TRUE(png_file::write_rgba(file, w, h, rgba));
    // Handing the path back lets a call stand as the argument of a cache request, with the file
    // written before the cache sees it.
    return file;
}

// Uploads answers until nothing is pending (or 20 s pass).
void settle(app::TextureCache& cache, app::TextureHost& host) {
    // One deadline serves the loop and each wait inside it, so many pending pictures don't add up
    // to a longer limit. Running out of time reports nothing here; the caller's own checks then
    // fail.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cache.pending_count() > 0 && std::chrono::steady_clock::now() < until)
        cache.wait_and_upload(host, until, {});
}

}  // namespace

TEST(TextureCache, OneDecodePerKeyAndPathsComparedPartByPart) {
    test_support::TempDir dir;
    const auto file = write_picture(dir / "wide.png", 400, 200);
    app::MemoryTextureHost host;
    app::TextureCache cache;
    // The first request only starts the work and returns nothing. The texture comes once settle
    // has passed the host to the cache, and a later request returns it.
    EXPECT_FALSE(cache.image_texture(file, 100));
    // The doubled slash makes another string but an equal path, since std::filesystem compares
    // paths element by element.
    const fs::path doubled = dir.path().string() + "//wide.png";
    EXPECT_FALSE(cache.image_texture(doubled, 100)) << "the same key while it is pending";
    EXPECT_EQ(cache.pending_count(), 1u);
    EXPECT_FALSE(cache.image_texture(file, 50));
    EXPECT_EQ(cache.pending_count(), 2u) << "another side is another key";
    settle(cache, host);
    const auto texture = cache.image_texture(doubled, 100);
    ASSERT_TRUE(texture);
    // The side limits the longer edge and the shape is kept: 400×200 at 100 is scaled by a quarter
    // to 100×50.
    EXPECT_EQ(std::pair(texture->width, texture->height), std::pair(100u, 50u));
    const auto small = cache.image_texture(file, 50);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 50u);
    // Two textures for three requests: the doubled spelling shared the first one.
    ASSERT_EQ(host.textures().size(), 2u);
    // rfind from position 0 returns 0 only if the name begins with the prefix.
    EXPECT_EQ(host.textures().begin()->second.name.rfind("preview-", 0), 0u);
    EXPECT_TRUE(cache.image_texture(write_picture(dir / "tiny.png", 8, 4), 320) == std::nullopt);
    settle(cache, host);
    EXPECT_EQ(cache.image_texture(dir / "tiny.png", 320)->width, 8u) << "never scaled up";
}

TEST(TextureCache, RefusedFilesAreRememberedUntilTheyChange) {
    test_support::TempDir dir;
    test_support::write_file(dir / "broken.png", "not a picture at all");
    // A real PNG header that claims 20000 × 10: refused from the header alone.
    const auto huge = png_file::encode_rgba(1, 1, std::vector<std::uint8_t>(4, 0));
    ASSERT_TRUE(huge);
    auto bytes = *huge;
    // In a PNG the width follows the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type, so it starts at byte 16, high byte first: 0x4e20 is 20000. The height follows at byte
    // 20.
    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x4e, bytes[19] = 0x20;  // width 20000
    bytes[20] = 0, bytes[21] = 0, bytes[22] = 0, bytes[23] = 10;
    test_support::write_file(dir / "huge.png", std::string(bytes.begin(), bytes.end()));
    app::MemoryTextureHost host;
    app::TextureCache cache;
    cache.image_texture(dir / "broken.png", 320);
    cache.image_texture(dir / "huge.png", 320);
    settle(cache, host);
    // `stage` and `failure` only look a key up by path and side; they don't stand in for a
    // request.
    EXPECT_EQ(cache.stage({dir / "broken.png", 320}), TextureStage::Failed);
    EXPECT_EQ(cache.failure({dir / "huge.png", 320}), "is 20000×10, larger than 16384 pixels a side");
    EXPECT_FALSE(cache.image_texture(dir / "broken.png", 320));
    EXPECT_EQ(cache.pending_count(), 0u) << "a refused file isn't decoded again every frame";

    // Mended: its time is set ahead, so it differs however fast this runs.
    write_picture(dir / "broken.png", 4, 4);
    // This has to follow the rewrite, which sets the file's time itself.
    fs::last_write_time(dir / "broken.png", fs::last_write_time(dir / "broken.png") + std::chrono::seconds(2));
    // The changed time drops the remembered refusal, but the new decode has only begun, so there
    // is still no texture.
    EXPECT_FALSE(cache.image_texture(dir / "broken.png", 320));
    EXPECT_EQ(cache.pending_count(), 1u) << "a mended file is tried again";
    settle(cache, host);
    EXPECT_TRUE(cache.image_texture(dir / "broken.png", 320));
}

TEST(TextureCache, AtMostFourDecodesRunAtOnce) {
    test_support::TempDir dir;
    app::MemoryTextureHost host;
    app::TextureCache cache;
    // Twenty different paths are twenty keys, so no request is shared and far more work is waiting
    // than may run at once.
    for (int i = 0; i < 20; ++i) cache.image_texture(write_picture(dir / (std::to_string(i) + ".png"), 600, 400), 96);
    settle(cache, host);
    EXPECT_LE(cache.most_decodes_at_once(), 4u);
    // A peak of 0 would pass the upper limit too; this shows that decodes were counted.
    EXPECT_GE(cache.most_decodes_at_once(), 1u);
    // Requests beyond the four wait their turn and are not dropped: all twenty end with a texture.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(cache.image_texture(dir / (std::to_string(i) + ".png"), 96)) << i;
}

TEST(TextureCache, TheMediaTablesKeepAtMost240TexturesOfSide320) {
    test_support::TempDir dir;
    app::MemoryTextureHost host;
    app::TextureCache cache;
    std::vector<fs::path> files;
    // 241 files are one more than the limit, and 2×2 pixels keep them quick to write and decode.
    for (int i = 0; i < 241; ++i) files.push_back(write_picture(dir / (std::to_string(i) + ".png"), 2, 2));
    for (const auto& file : files) cache.cached_image_texture(file, 320);
    cache.image_texture(files[0], 96);
    settle(cache, host);
    // With 241 textures of this side held, this request lets the others go and keeps the one asked
    // for. Passing the limit empties the side; it doesn't drop just the oldest.
    ASSERT_TRUE(cache.cached_image_texture(files[5], 320));
    for (int i = 0; i < 241; ++i)
        EXPECT_EQ(cache.stage({files[std::size_t(i)], 320}), i == 5 ? TextureStage::Ready : TextureStage::Unknown) << i;
    EXPECT_EQ(cache.stage({files[0], 96}), TextureStage::Ready) << "other sides stay";
    // What remains is file 5 at side 320 and file 0 at side 96. The host's count has fallen
    // without another settle.
    EXPECT_EQ(host.textures().size(), 2u) << "the let-go textures are released";
}

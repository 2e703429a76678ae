// The live stage previews' name bands: drawn once per key from the stage's look and a real
// backing picture, kept as textures until the cache is emptied at 25, and cut by a mask.
#include "app/guests/stage_name_images.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A texture host that keeps what was uploaded, so the tests see the pictures.
class KeepingHost : public app::TextureHost {
public:
    struct Made {
        std::string name;
        std::uint32_t width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // Holds only textures not yet released, so its size shows what the cache still keeps, whereas
    // created never goes down.
    std::map<std::uintptr_t, Made> live;
    std::size_t created = 0;
    void* create(const std::string& name, std::uint32_t w, std::uint32_t h, const std::uint8_t* rgba) override {
        ++created;
        // Counting up before use makes the first id 1, so no handle is a null pointer, and an id
        // is never used twice.
        const auto id = ++next_;
        // The pixels are copied because the caller's buffer need not outlive the call. Widening w
        // first keeps the byte count from wrapping at 32 bits.
        live[id] = {name, w, h, std::vector<std::uint8_t>(rgba, rgba + std::size_t(w) * h * 4)};
        return reinterpret_cast<void*>(id);
    }
    void update(void*, std::uint32_t, std::uint32_t, const std::uint8_t*) override {}
    void release(void* texture) override { live.erase(reinterpret_cast<std::uintptr_t>(texture)); }
    // Throws for a texture already released, so a test cannot read the pixels of a stale handle.
    const Made& of(void* texture) const { return live.at(reinterpret_cast<std::uintptr_t>(texture)); }

private:
    std::uintptr_t next_ = 0;
};

class StageNames : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Declared before names and therefore destroyed after it, so the host outlives the cache that
    // holds its textures.
    KeepingHost host;
    app::StageNameImages names;
    settings::LiveStage stage;
    void SetUp() override {
        stage.look.bg = show::BannerBg::Graphic;
        // Only the path is set here; no file exists until a test makes one.
        stage.graphic = (dir / "band.png").string();
    }
};

TEST_F(StageNames, APictureThatCantBeReadGivesNoBandUntilItCanBe) {
    // The failure is not remembered and uploads nothing, which is what lets the later call succeed
    // once the file is there.
    EXPECT_FALSE(names.render(host, stage, {}, "Ann", 200, 30));
    EXPECT_EQ(host.created, 0u);
    library_test::make_picture(dir / "band.png", 64, 16);
    const auto band = names.render(host, stage, {}, "Ann", 200, 30);
    ASSERT_TRUE(band) << "tried again on the next call";
    EXPECT_EQ(band->width, 200u);
    EXPECT_EQ(band->height, 30u);
    EXPECT_TRUE(host.of(band->id).name.starts_with("stage-name-"));
}

TEST_F(StageNames, TheSameKeyIsOneTextureEvenAfterThePictureFileIsReplaced) {
    library_test::make_picture(dir / "band.png", 64, 16);
    const auto first = names.render(host, stage, {}, "Ann", 200, 30);
    ASSERT_TRUE(first);
    // The path stays the same and only the contents differ. The key does not look inside the file,
    // so the band drawn earlier is returned.
    library_test::make_picture(dir / "band.png", 32, 32);
    const auto again = names.render(host, stage, {}, "Ann", 200, 30);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(host.created, 1u);
    // Another size, name or look is another band.
    names.render(host, stage, {}, "Ann", 201, 30);
    names.render(host, stage, {}, "Bo", 200, 30);
    stage.look.opacity = 0.5f;
    names.render(host, stage, {}, "Ann", 200, 30);
    // One from the first call, plus one each for the width, the name and the opacity.
    EXPECT_EQ(host.created, 4u);
    EXPECT_EQ(names.size(), 4u);
}

TEST_F(StageNames, TheTwentySixthBandEmptiesTheCacheFirst) {
    // A plain colour needs no picture file, so these bands draw although band.png was never made.
    stage.look.bg = show::BannerBg::Color;
    // Widths 100 to 124 make 25 different keys, which fills the cache without emptying it.
    for (std::uint32_t w = 100; w < 125; ++w) ASSERT_TRUE(names.render(host, stage, {}, "Ann", w, 20));
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(host.live.size(), 25u);
    ASSERT_TRUE(names.render(host, stage, {}, "Ann", 300, 20));
    EXPECT_EQ(names.size(), 1u) << "the new band is the cache's only entry";
    EXPECT_EQ(host.live.size(), 1u) << "the textures let go with it";
}

TEST_F(StageNames, WithoutAGraphicOfItsOwnTheShowsLowerThirdIsBehindTheWords) {
    // With no graphic on the stage, the path passed as the third argument is used instead.
    stage.graphic.clear();
    const auto lower_third = dir / "Lower third.png";
    EXPECT_FALSE(names.render(host, stage, lower_third, "Ann", 200, 30)) << "not there yet";
    library_test::make_picture(lower_third, 64, 16);
    EXPECT_TRUE(names.render(host, stage, lower_third, "Ann", 200, 30));
    stage.look.bg = show::BannerBg::None;
    EXPECT_TRUE(names.render(host, stage, dir / "gone.png", "Ann", 200, 30)) << "nothing behind: no picture needed";
}

TEST_F(StageNames, AMaskCutsTheBandsAlpha) {
    stage.look.bg = show::BannerBg::Color;
    // Full opacity and square corners leave the mask as the only thing that can lower the corner's
    // alpha.
    stage.look.opacity = 1.0f;
    stage.look.corners = 0.0f;
    const auto plain = names.render(host, stage, {}, "", 100, 100);
    ASSERT_TRUE(plain);
    EXPECT_EQ(host.of(plain->id).rgba[3], 255) << "a plain band is opaque in its corner";
    app::StageBandMask mask{1000, 1000, {0.1f, 0.1f, 0.1f, 0.1f}, show::MaskShape::Circle, {}};
    // Apart from the mask the arguments match the plain band's, so the mask has to be part of the
    // key or the uncut texture would come back.
    const auto cut = names.render(host, stage, {}, "", 100, 100, mask);
    ASSERT_TRUE(cut);
    const auto& picture = host.of(cut->id);
    EXPECT_EQ(picture.rgba[3], 0) << "outside the circle";
    // Four bytes a pixel, 100 pixels a row: row 50, column 50, and 3 on to its alpha byte.
    EXPECT_EQ(picture.rgba[(50 * 100 + 50) * 4 + 3], 255) << "its middle";
}

}  // namespace

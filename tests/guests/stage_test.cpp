// The live stage's geometry on a canvas and its keys: where the corner box, its band and the
// lower third sit, and the stage keys' text forms read back.
#include "guests/stage.h"

#include <gtest/gtest.h>

namespace {

using guests::StageKey;
using guests::StageKind;
using show::NormRect;

// The values are fractions of the canvas, so the tolerance of 0.0001 is about a fifth of a pixel
// on 1920.
void expect_near(const NormRect& got, const NormRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.w, want.w, 1e-4) << what;
    EXPECT_NEAR(got.h, want.h, 1e-4) << what;
}

TEST(StageLayout, BoxBandAndLowerThirdOnCanvases) {
    struct Case {
        const char* what;
        float w, h;
        std::optional<std::array<float, 4>> pip;
        show::MaskShape mask;
        // In order: the corner box, the strip along the box's bottom, and the lower third of the
        // whole picture. The strip is the lowest fifth of the box: a height of 0.3 gives 0.06,
        // starting at 0.04 + 0.24 = 0.28.
        NormRect box, pip_band, band;
    };
    // The default margin is 43.2 pixels both ways: 0.0225 of 1920 and 0.04 of 1080, swapped in
    // portrait. The box ends at that margin, so its left edge is 1 - 0.0225 - 0.3 = 0.6775. In
    // portrait it is 594 pixels wide and 334.125 high, still 16:9. The circle is as wide as the
    // box is high, 324 of 1920 pixels or 0.16875, and centred in it.
    const Case cases[] = {
        {"default 16:9", 1920, 1080, std::nullopt, show::MaskShape::None, {0.6775f, 0.04f, 0.3f, 0.3f},
         {0.6775f, 0.28f, 0.3f, 0.06f}, {0.0225f, 0.84f, 0.45f, 0.09f}},
        {"portrait", 1080, 1920, std::nullopt, show::MaskShape::None, {0.41f, 0.0225f, 0.55f, 0.174023f},
         {0.41f, 0.161719f, 0.55f, 0.0348047f}, {0.04f, 0.91f, 0.84f, 0.050625f}},
        // A circle keeps its shape in a wide box: the band is as wide as the circle.
        {"circle", 1920, 1080, std::nullopt, show::MaskShape::Circle, {0.6775f, 0.04f, 0.3f, 0.3f},
         {0.6775f + 0.21875f * 0.3f, 0.28f, 0.16875f, 0.06f}, {0.0225f, 0.84f, 0.45f, 0.09f}},
        // The lower third moves right out of a box in the bottom-left corner …
        {"box bottom left", 1920, 1080, std::array<float, 4>{0.0f, 0.7f, 0.3f, 0.3f}, show::MaskShape::None,
         {0.0f, 0.7f, 0.3f, 0.3f}, {0.0f, 0.94f, 0.3f, 0.06f}, {0.5275f, 0.84f, 0.45f, 0.09f}},
        // … and stays left when it would overlap there too.
        {"wide box", 1920, 1080, std::array<float, 4>{0.0f, 0.7f, 0.9f, 0.3f}, show::MaskShape::None,
         {0.0f, 0.7f, 0.9f, 0.3f}, {0.0f, 0.94f, 0.9f, 0.06f}, {0.0225f, 0.84f, 0.45f, 0.09f}},
        // A stored box outside the frame is pulled in.
        {"clamped", 1920, 1080, std::array<float, 4>{0.9f, -0.2f, 0.3f, 0.3f}, show::MaskShape::None,
         {0.7f, 0.0f, 0.3f, 0.3f}, {0.7f, 0.24f, 0.3f, 0.06f}, {0.0225f, 0.84f, 0.45f, 0.09f}},
    };
    for (const auto& c : cases) {
        settings::LiveStage stage;
        // An unset box means the default place, which depends on the canvas: 0.3 wide on 16:9 and
        // 0.55 in portrait.
        stage.pip = c.pip;
        stage.pip_mask = c.mask;
        const auto g = guests::stage_layout(stage, c.w, c.h);
        expect_near(g.pip, c.box, std::string(c.what) + " box");
        expect_near(g.pip_band, c.pip_band, std::string(c.what) + " pip band");
        expect_near(g.band, c.band, std::string(c.what) + " lower third");
    }
}

TEST(StageLayout, ThePortraitPictureKeepsTheBandsProportions) {
    settings::LiveStage stage;
    // The size passed is the show's own canvas; the result is in fractions of the 9:16 picture. In
    // pixels the band is 0.45 x 1920 = 864 by 0.09 x 1080 = 97.2, and the check below turns the
    // tall fractions back into pixels before it compares the ratio.
    const auto tall = guests::portrait_stage(stage, 1920, 1080);
    // 0.45 x 0.09 of 1920 x 1080 is 5:1; on 1080 x 1920 the band's height is 0.050625.
    EXPECT_NEAR(tall.band.w * 1080 / (tall.band.h * 1920), 864.0 / 97.2, 1e-3);
    EXPECT_NEAR(tall.band.x, 0.04f, 1e-4);
}

TEST(StageKeys, TextFormsReadBack) {
    // Each kind appears once. The sources contain a ":" of their own, so they survive the round
    // trip only because reading splits at the first one.
    const StageKey keys[] = {{StageKind::HostFull, "ndi:Cam 1"},  {StageKind::HostPip, "v4l2:/dev/video0"},
                             {StageKind::HostLowerThird, ""},     {StageKind::HostBand, ""},
                             {StageKind::GuestFull, "ab12"},      {StageKind::GuestPip, "ab12"},
                             {StageKind::GuestLowerThird, "ab12"}, {StageKind::GuestBand, "ab12"}};
    for (const auto& key : keys) EXPECT_EQ(guests::parse_stage_key(guests::stage_key_text(key)), key);
    EXPECT_EQ(guests::stage_key_text({StageKind::GuestBand, "x"}), "guest-band:x");
    // A host kind that carries nothing is written without the ":".
    EXPECT_EQ(guests::stage_key_text({StageKind::HostLowerThird, ""}), "host-lower-third");

    struct Read {
        const char* text;
        std::optional<StageKey> key;
    };
    // A kind has to match in full and in lower case; an unknown one or an empty text gives no key,
    // not a default.
    const Read reads[] = {
        {"guest-pip", StageKey{StageKind::GuestPip, ""}},             // no ":": the kind alone
        {"host-band:ignored", StageKey{StageKind::HostBand, ""}},     // host bands carry nothing
        {"host-full:a:b", StageKey{StageKind::HostFull, "a:b"}},      // split at the first ":"
        {"guest-banner:x", std::nullopt},
        {"Guest-pip:x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& r : reads) EXPECT_EQ(guests::parse_stage_key(r.text), r.key) << r.text;
}

TEST(StageKeys, SlotsForEachArrangement) {
    settings::LiveStage stage;
    using Slots = std::array<std::optional<StageKey>, 4>;
    // The four slots are the full picture, the corner box, the lower third and the box's band. The
    // lower third names whoever fills the picture, and the band names whoever is in the box.
    EXPECT_EQ(guests::stage_keys(stage, false, "cam", "g"),
              (Slots{StageKey{StageKind::HostFull, "cam"}, StageKey{StageKind::GuestPip, "g"},
                     StageKey{StageKind::HostLowerThird, ""}, StageKey{StageKind::GuestBand, "g"}}));
    // A missing camera empties its own slot and the others stay where they are. The host's lower
    // third stays too, since its key holds no source.
    EXPECT_EQ(guests::stage_keys(stage, false, std::nullopt, "g"),
              (Slots{std::nullopt, StageKey{StageKind::GuestPip, "g"}, StageKey{StageKind::HostLowerThird, ""},
                     StageKey{StageKind::GuestBand, "g"}}));
    stage.host_name_on = false;
    stage.guest_name_on = false;
    // With true the guest takes the full picture and the host the box. Both names are switched
    // off, so the last two slots are empty but still there.
    EXPECT_EQ(guests::stage_keys(stage, true, "cam", "g"),
              (Slots{StageKey{StageKind::GuestFull, "g"}, StageKey{StageKind::HostPip, "cam"}, std::nullopt,
                     std::nullopt}));
}

}  // namespace

TEST(StageLayout, PortraitBandOfATallShowKeepsItsWidth) {
    settings::LiveStage stage;
    // The show is already 9:16 here, so the band must equal the portrait row of the layout test.
    // It is 0.84 wide, not narrowed to the proportions of a wide canvas.
    const auto tall = guests::portrait_stage(stage, 1080, 1920);
    EXPECT_NEAR(tall.band.x, 0.04f, 1e-4);
    EXPECT_NEAR(tall.band.y, 0.91f, 1e-4);
    EXPECT_NEAR(tall.band.w, 0.84f, 1e-4);
    EXPECT_NEAR(tall.band.h, 0.050625f, 1e-5);
}

TEST(DragBox, MovesSnapsAndResizesFromACorner) {
    using show::NormRect;
    struct Case {
        const char* what;
        NormRect box;
        bool moving;
        // Corner 0 is top left, 1 top right and 3 bottom right. The moving rows pass 0 only to
        // fill the place.
        int corner;
        // A resize takes its size from dx and keeps the box's proportions. In the top-left row the
        // width grows from 0.2 to 0.3 and the height follows to 0.3, although dy points the other
        // way; the opposite corner stays at (0.6, 0.6). In the last row the width stops at 0.08,
        // and the top moves to 0.6 - 0.08 = 0.52 because the bottom-left corner is the fixed one.
        float dx, dy;
        NormRect want;
    } cases[] = {
        // Margins on 1920 x 1080: 0.0225 across, 0.04 down.
        {"dropped near the top-left corner lands on it", {0.3f, 0.3f, 0.2f, 0.2f}, true, 0, -0.29f, -0.25f,
         {0.0225f, 0.04f, 0.2f, 0.2f}},
        {"0.03 away across stays where dropped", {0.3f, 0.3f, 0.2f, 0.2f}, true, 0, -0.25f, -0.26f,
         {0.05f, 0.04f, 0.2f, 0.2f}},
        {"near the bottom-right corner", {0.5f, 0.5f, 0.2f, 0.2f}, true, 0, 0.27f, 0.25f,
         {0.7775f, 0.76f, 0.2f, 0.2f}},
        {"kept inside the frame", {0.5f, 0.5f, 0.2f, 0.2f}, true, 0, 0.6f, 0.0f, {0.8f, 0.5f, 0.2f, 0.2f}},
        {"top-left resize keeps the bottom-right corner", {0.4f, 0.4f, 0.2f, 0.2f}, false, 0, -0.1f, 0.3f,
         {0.3f, 0.3f, 0.3f, 0.3f}},
        {"bottom-right resize keeps the top-left corner", {0.4f, 0.4f, 0.2f, 0.1f}, false, 3, 0.1f, 0.0f,
         {0.4f, 0.4f, 0.3f, 0.15f}},
        {"never narrower than 0.08", {0.4f, 0.4f, 0.2f, 0.2f}, false, 1, -0.5f, 0.0f, {0.4f, 0.52f, 0.08f, 0.08f}},
    };
    for (const auto& c : cases) {
        // The canvas size is needed for the margins that a moved box snaps to. A box dropped at
        // 0.01 across is 0.0125 from the margin of 0.0225 and lands on it; one at 0.05 is 0.0275
        // away and stays.
        const auto got = guests::drag_box(c.box, c.moving, c.corner, c.dx, c.dy, 1920, 1080);
        expect_near(got, c.want, c.what);
    }
}

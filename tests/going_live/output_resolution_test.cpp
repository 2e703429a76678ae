// The pixel size of an output picture from the canvas and the pictures it shows.
#include "obs/output_resolution.h"

#include <gtest/gtest.h>

TEST(PickOutputResolution, Table) {
    using Parts = std::vector<obs::OutputPart>;
    struct Case {
        const char* what;
        Parts parts;
        bool tall;
        float width, height;
        std::uint32_t expect_w, expect_h;
    };
    // A part asks for its source size divided by its share, capped at the canvas: 1920 / 0.5 =
    // 3840 comes down to 1920, and 40 / 0.05 = 800 wide gives a height of 450. The width follows
    // from the even height: 361 becomes 362, and 362 × 16 / 9 = 643.6 rounds to 644. A 320 × 200
    // canvas is first raised to 640 × 640.
    const std::vector<Case> cases = {
        {"no parts: the lowest height", {}, false, 1920, 1080, 320, 180},
        {"a full-canvas part", {{1920, 1080, 1, 1}}, false, 1920, 1080, 1920, 1080},
        {"a quarter part needs twice the canvas: capped", {{1920, 1080, 0.5f, 0.5f}}, false, 1920, 1080, 1920, 1080},
        {"a smaller source", {{1280, 720, 1, 1}}, false, 1920, 1080, 1280, 720},
        {"odd heights round up to even", {{641, 361, 1, 1}}, false, 1920, 1080, 644, 362},
        {"tall from a landscape size", {}, true, 1920, 1080, 180, 320},
        {"sizes are clamped first: a square of 640 at most", {{1000, 1000, 1, 1}}, false, 320, 200, 640, 640},
        {"clamped square, no parts", {}, false, 320, 200, 180, 180},
        {"a zero share counts as 0.05", {{40, 10, 0, 1}}, false, 1920, 1080, 800, 450},
    };
    for (const auto& c : cases) {
        auto [w, h] = obs::pick_output_resolution(c.parts, c.tall, c.width, c.height);
        EXPECT_EQ(w, c.expect_w) << c.what;
        EXPECT_EQ(h, c.expect_h) << c.what;
    }
}

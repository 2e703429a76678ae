// A rundown sheet's 9:16 still from a real frame ring: the third new frame after the landscape
// still is taken, and a ring that gives nothing for 3 s ends the sheet's 9:16 stills.
#include "app/monitors/rundown_sheet_portrait.h"
#include "support/temp_dir.h"
#include "video_feeds/shm_ring.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The order of the members matters: the writer creates the ring at the path before the reader
// opens it, and the folder, declared first, is removed last.
struct PortraitRing {
    test_support::TempDir temp;
    std::string path = (temp.path() / "portrait_b").string();
    shm_ring::RingWriter writer = *shm_ring::RingWriter::create_at(path, 32, 56, 30, 1);
    shm_ring::RingReader reader{path};
    void publish(std::uint8_t luma_level) {
        // A flat grey 32x56 picture: 1792 bytes of luma, then half as many (896) of interleaved
        // chroma at the neutral 128, which is why both planes pass a stride of 32.
        std::vector<std::uint8_t> luma(32 * 56, luma_level), chroma(32 * 56 / 2, 128);
        writer.write_frame(luma.data(), 32, chroma.data(), 32, shm_ring::timestamp_now());
    }
};

// The job as it stands once a cue's landscape still is in: the portrait step fills the last
// picture, so there must be one. The three bytes are no real JPEG; the tests only look at whether
// the still is there.
app::RundownSheetJob job_after_landscape_still() {
    app::RundownSheetJob job;
    job.with_portrait = true;
    job.pictures.emplace_back();
    job.pictures.back().landscape = app::SheetStill{{1, 2, 3}, 16, 9};
    return job;
}

}  // namespace

TEST(SheetPortraitStill, TheThirdNewFrameIsTakenAndOlderOnesAreNot) {
    PortraitRing ring;
    ring.publish(20);  // shown before the cue's still: never taken
    auto job = job_after_landscape_still();
    // Time is handed to each step, so the tests move the clock by adding to t0 and never really
    // wait.
    const auto t0 = Clock::now();
    app::start_portrait_still(job, &ring.reader, t0);
    EXPECT_EQ(job.step, app::RundownSheetJob::Step::PortraitStill);
    EXPECT_FALSE(app::portrait_still_step(job, &ring.reader, t0 + 10ms)) << "no new frame yet";
    // The count starts at start_portrait_still: the frame published before it doesn't count, new
    // frames 1 and 2 return false, and the third ends the step.
    for (int i = 0; i < 2; ++i) {
        ring.publish(60);
        EXPECT_FALSE(app::portrait_still_step(job, &ring.reader, t0 + 20ms)) << "new frame " << i + 1 << " is skipped";
    }
    ring.publish(200);
    ASSERT_TRUE(app::portrait_still_step(job, &ring.reader, t0 + 30ms));
    const auto& still = job.pictures.back().portrait;
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width, 32u);
    EXPECT_EQ(still->height, 56u);
    EXPECT_GT(still->jpeg.size(), 2u);
    EXPECT_EQ(still->jpeg[0], 0xFF);  // a JPEG's start marker
    EXPECT_EQ(still->jpeg[1], 0xD8);
    EXPECT_TRUE(job.with_portrait);
    EXPECT_TRUE(job.pictures.back().landscape) << "the landscape still stays";
}

TEST(SheetPortraitStill, ARingThatGivesNothingEndsThe916Stills) {
    struct Case {
        const char* what;
        bool with_ring;
    };
    for (const Case c : {Case{"a ring that publishes nothing new", true}, Case{"no ring at all", false}}) {
        PortraitRing ring;
        ring.publish(20);
        // Without a ring the reader is null, and the job must run to the same time limit as with a
        // silent one.
        auto* reader = c.with_ring ? &ring.reader : nullptr;
        auto job = job_after_landscape_still();
        const auto t0 = Clock::now();
        app::start_portrait_still(job, reader, t0);
        // The limit itself is still in time: at 3000 ms the step goes on, at 3001 ms it ends.
        EXPECT_FALSE(app::portrait_still_step(job, reader, t0 + 3s)) << c.what << ": 3 s is still in time";
        ASSERT_TRUE(app::portrait_still_step(job, reader, t0 + 3s + 1ms)) << c.what;
        // True from the step means it is over, not that a still was taken. Here the portrait stays
        // empty and the cleared flag keeps the sheet from trying again.
        EXPECT_FALSE(job.with_portrait) << c.what;
        EXPECT_FALSE(job.pictures.back().portrait) << c.what;
    }
}

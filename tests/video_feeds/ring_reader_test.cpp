// The application's ring reader: how it follows the file (appearing, short, released,
// recreated at another size or as another file, held back while a feed starts) and which
// headers and slots it takes a frame from. Rings here are written by hand, byte by byte.
#include "video_feeds/shm_ring.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace shm_ring;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A ring file made by hand and kept mapped writable, as a writer would.
struct HandRing {
    std::string path;
    int fd = -1;
    std::uint8_t* map = nullptr;
    std::size_t len = 0;

    HandRing(std::string p, std::size_t size) : path(std::move(p)) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        resize(size);
    }
    ~HandRing() {
        if (map) ::munmap(map, len);
        if (fd >= 0) ::close(fd);
    }
    void resize(std::size_t size) {
        if (map) ::munmap(map, len);
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) throw std::runtime_error("ftruncate");
        len = size;
        map = static_cast<std::uint8_t*>(::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    }
    void u32(std::size_t at, std::uint32_t v) { std::memcpy(map + at, &v, 4); }
    void u64(std::size_t at, std::uint64_t v) { std::memcpy(map + at, &v, 8); }
    // A valid header for w × h with three slots, `frames` written and the newest in `newest`;
    // slot i's pixels all i + 1, every slot naming frame `frames`.
    void header(std::uint32_t w, std::uint32_t h, std::uint64_t frames, std::uint32_t newest = 0, std::uint32_t slots = 3) {
        std::memcpy(map, MAGIC, 4);
        u32(OFF_VERSION, VERSION);
        u32(OFF_WIDTH, w);
        u32(OFF_HEIGHT, h);
        u32(OFF_FORMAT, FORMAT_NV12);
        u32(OFF_SLOT_COUNT, slots);
        u32(OFF_SLOT_STRIDE, static_cast<std::uint32_t>(slot_stride(w, h)));
        u64(OFF_FRAMES_WRITTEN, frames);
        u32(OFF_NEWEST_SLOT, newest);
        u64(OFF_FRAMES_TAKEN, 0);
        for (std::uint32_t i = 0; i < SLOT_COUNT; ++i) {
            std::size_t slot = HEADER_BYTES + i * slot_stride(w, h);
            if (slot + SLOT_HEADER_BYTES + frame_bytes(w, h) > len) break;
            u64(slot + OFF_SLOT_SEQ, 2);
            u64(slot + OFF_SLOT_TIMESTAMP, 1000 + i);
            u64(slot + OFF_SLOT_FRAME, frames);
            std::memset(map + slot + SLOT_HEADER_BYTES, static_cast<int>(i + 1), frame_bytes(w, h));
        }
    }
};

// Which slot a frame came from (its pixels tell), or -1 for none.
int slot_read(const std::optional<Frame>& frame) { return frame ? frame->pixels.at(0) - 1 : -1; }

}  // namespace

TEST(RingReaderHeaders, WhichFrameEachHeaderGives) {
    struct Case {
        const char* what;
        std::function<void(HandRing&)> change;
        std::uint64_t last_seen;
        int slot;  // -1: nothing
    };
    const std::vector<Case> cases = {
        {"newest slot 0", [](HandRing&) {}, 0, 0},
        {"newest slot 1", [](HandRing& r) { r.u32(OFF_NEWEST_SLOT, 1); }, 0, 1},
        {"newest slot 2", [](HandRing& r) { r.u32(OFF_NEWEST_SLOT, 2); }, 0, 2},
        {"newest slot past the slots", [](HandRing& r) { r.u32(OFF_NEWEST_SLOT, 3); }, 0, -1},
        {"slot count 0 reads slot 0", [](HandRing& r) { r.u32(OFF_SLOT_COUNT, 0); }, 0, 0},
        {"slot count 0 has no slot 1", [](HandRing& r) { r.u32(OFF_SLOT_COUNT, 0); r.u32(OFF_NEWEST_SLOT, 1); }, 0, -1},
        {"frames written 7 with 7 seen", [](HandRing&) {}, 7, -1},
        {"the slot already holds the next frame", [](HandRing& r) { r.u64(HEADER_BYTES + OFF_SLOT_FRAME, 8); }, 6, 0},
        {"the slot still holds the frame seen", [](HandRing& r) { r.u64(HEADER_BYTES + OFF_SLOT_FRAME, 6); }, 6, -1},
        {"a complete slot naming no frame", [](HandRing& r) { r.u64(HEADER_BYTES + OFF_SLOT_FRAME, 0); }, 0, -1},
        {"frames written 0", [](HandRing& r) { r.u64(OFF_FRAMES_WRITTEN, 0); }, 0, -1},
        {"foreign magic", [](HandRing& r) { std::memcpy(r.map, "XYZ1", 4); }, 0, -1},
        {"version 1", [](HandRing& r) { r.u32(OFF_VERSION, 1); }, 0, -1},
        {"pixel format 1", [](HandRing& r) { r.u32(OFF_FORMAT, 1); }, 0, -1},
        {"odd width", [](HandRing& r) { r.u32(OFF_WIDTH, 15); }, 0, -1},
        {"side over 3840", [](HandRing& r) { r.u32(OFF_WIDTH, 4000); }, 0, -1},
        {"stride too small for a frame", [](HandRing& r) { r.u32(OFF_SLOT_STRIDE, 64); }, 0, -1},
        {"slot beyond the file",
         [](HandRing& r) {
             r.u32(OFF_SLOT_STRIDE, static_cast<std::uint32_t>(2 * slot_stride(16, 16)));
             r.u32(OFF_NEWEST_SLOT, 2);
         },
         0, -1},
        {"writer inside the slot", [](HandRing& r) { r.u64(HEADER_BYTES, 3); }, 0, -1},
    };
    test_support::TempDir temp;
    for (const auto& c : cases) {
        auto path = (temp.path() / "ring").string();
        fs::remove(path);
        HandRing ring(path, file_size(16, 16));
        ring.header(16, 16, 7);
        c.change(ring);
        RingReader reader(path);
        auto frame = reader.read_latest(c.last_seen, RingReader::Clock::now());
        EXPECT_EQ(slot_read(frame), c.slot) << c.what;
        // Every refusal but a released header keeps the mapping for the next look.
        EXPECT_TRUE(reader.mapped()) << c.what;
        if (frame) {
            EXPECT_EQ(frame->width, 16u);
            EXPECT_EQ(frame->pixels.size(), frame_bytes(16, 16));
            EXPECT_EQ(frame->timestamp, 1000u + c.slot);
        }
    }
}

TEST(RingReaderFile, FollowsTheFileAsItComesGoesAndChanges) {
    test_support::TempDir temp;
    auto path = (temp.path() / "ring").string();
    RingReader reader(path);
    auto now = RingReader::Clock::now();

    // No file: nothing and no mapping; the file appearing later is mapped on the next call.
    EXPECT_FALSE(reader.read_latest(0, now));
    EXPECT_FALSE(reader.mapped());
    {
        HandRing ring(path, 55);
        EXPECT_FALSE(reader.read_latest(0, now));
        EXPECT_FALSE(reader.mapped()) << "a file shorter than a header";
        ring.resize(file_size(16, 16));
        ring.header(16, 16, 1);
        EXPECT_EQ(slot_read(reader.read_latest(0, now)), 0);
        reader.last_seen = 1;

        // Released (magic 0): the mapping goes; once the header is back it is mapped again.
        ring.u32(OFF_MAGIC, 0);
        EXPECT_FALSE(reader.read_latest(1, now));
        EXPECT_FALSE(reader.mapped());
        EXPECT_EQ(reader.last_seen, 0u);
        ring.header(16, 16, 1);
        EXPECT_EQ(slot_read(reader.read_latest(0, now)), 0);

        // Recreated at another size: mapped afresh and read from the new layout.
        ring.resize(file_size(32, 18));
        ring.header(32, 18, 2, 1);
        auto bigger = reader.read_latest(0, now);
        ASSERT_TRUE(bigger);
        EXPECT_EQ(bigger->width, 32u);
        EXPECT_EQ(slot_read(bigger), 1);
    }
    // Recreated as another file of the same size (another inode), as a new OBS makes it: that
    // file is read once the path is looked at again, a second after the last look at the latest.
    fs::remove(path);
    HandRing other(path, file_size(32, 18));
    other.header(32, 18, 3, 2);
    EXPECT_EQ(slot_read(reader.read_latest(2, now + 1s)), 2);

    // Held back while a feed starts: the file is not looked at until the hold ends.
    reader.drop_mapping();
    reader.hold_until = now + 5s;
    EXPECT_FALSE(reader.read_latest(0, now + 4s));
    EXPECT_FALSE(reader.mapped());
    EXPECT_EQ(slot_read(reader.read_latest(0, now + 5s)), 2);

    // The file gone: the mapping is dropped.
    fs::remove(path);
    EXPECT_FALSE(reader.read_latest(0, now + 6s));
    EXPECT_FALSE(reader.mapped());
}

TEST(RingReaderFile, WhileFramesComeThePathIsLookedAtOnceASecondAndFiveTimesASecondWhenTheyStop) {
    test_support::TempDir temp;
    auto path = (temp.path() / "ring").string();
    const auto size = file_size(16, 16);
    auto first = std::make_unique<HandRing>(path, size);
    first->header(16, 16, 1);
    RingReader reader(path);
    const auto now = RingReader::Clock::now();
    ASSERT_EQ(slot_read(reader.read_latest(0, now)), 0);

    // A new ring takes the path while the old one still gets frames: the mapping is kept
    // between looks (no look at the path for every frame)...
    fs::remove(path);
    HandRing second(path, size);
    second.header(16, 16, 9, 2);
    first->u64(OFF_FRAMES_WRITTEN, 2);
    first->u32(OFF_NEWEST_SLOT, 1);
    for (std::uint32_t i = 0; i < SLOT_COUNT; ++i)
        first->u64(HEADER_BYTES + i * slot_stride(16, 16) + OFF_SLOT_FRAME, 2);
    EXPECT_EQ(slot_read(reader.read_latest(1, now + 50ms)), 1) << "the old ring, still mapped";
    // ...and the new one is found at the next look, a second on.
    EXPECT_EQ(slot_read(reader.read_latest(2, now + 1s)), 2);

    // Frames that stop send the reader to the path five times a second...
    first.reset();
    fs::remove(path);
    HandRing third(path, size);
    third.header(16, 16, 20, 1);
    EXPECT_EQ(slot_read(reader.read_latest(9, now + 1200ms)), 1) << "no frame for 200 ms: the path is looked at";

    // ...not at every call: a window drawing faster than its feed sends would look at each frame.
    fs::remove(path);
    HandRing fourth(path, size);
    fourth.header(16, 16, 30, 2);
    EXPECT_FALSE(reader.read_latest(20, now + 1350ms)) << "150 ms after the last look: still the third ring";
    EXPECT_EQ(slot_read(reader.read_latest(20, now + 1400ms)), 2) << "200 ms after it: the fourth";
}

TEST(RingReaderFile, LinksAndMissingFoldersAreNeverMapped) {
    test_support::TempDir temp;
    auto target = (temp.path() / "target").string();
    HandRing ring(target, file_size(16, 16));
    ring.header(16, 16, 1);
    fs::create_symlink(target, temp.path() / "ring");
    RingReader linked((temp.path() / "ring").string());
    EXPECT_FALSE(linked.read_latest(0, RingReader::Clock::now()));
    EXPECT_FALSE(linked.mapped());
    RingReader nowhere("");
    EXPECT_FALSE(nowhere.read_latest(0, RingReader::Clock::now()));
}

TEST(RingReaderFile, AWriterRecreatingTheRingSmallerLeavesAnOldMappingWhole) {
    test_support::TempDir temp;
    auto path = (temp.path() / "ring").string();
    auto big = RingWriter::create_at(path, 640, 360, 30, 1);
    ASSERT_TRUE(big);
    // A reader's mapping of the 640 × 360 ring, as it stands between two looks at the file.
    int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t old_len = file_size(640, 360);
    auto* old_map = static_cast<const std::uint8_t*>(::mmap(nullptr, old_len, PROT_READ, MAP_SHARED, fd, 0));
    ::close(fd);
    auto small = RingWriter::create_at(path, 32, 18, 30, 1);
    ASSERT_TRUE(small);
    // A truncated file would end this read with SIGBUS.
    EXPECT_EXIT(
        {
            volatile std::uint8_t last = old_map[old_len - 1];
            (void)last;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::munmap(const_cast<std::uint8_t*>(old_map), old_len);
    // The older writer leaves the newer one's file in place when it goes.
    *big = std::move(*small);
    EXPECT_TRUE(fs::exists(path));
}

TEST(RingReaderFile, TheReaderReportsEachFrameItTakesAndNothingElse) {
    test_support::TempDir temp;
    auto path = (temp.path() / "ring").string();
    HandRing ring(path, file_size(16, 16));
    ring.header(16, 16, 5);
    auto taken = [&] {
        std::uint64_t value;
        std::memcpy(&value, ring.map + OFF_FRAMES_TAKEN, 8);
        return value;
    };
    RingReader reader(path);
    auto now = RingReader::Clock::now();
    ASSERT_TRUE(reader.read_latest(0, now));
    EXPECT_EQ(taken(), 5u);
    // Nothing new or nothing valid: no report.
    EXPECT_FALSE(reader.read_latest(5, now));
    ring.u32(OFF_VERSION, 1);
    ring.u64(OFF_FRAMES_WRITTEN, 6);
    EXPECT_FALSE(reader.read_latest(5, now));
    EXPECT_EQ(taken(), 5u);
}

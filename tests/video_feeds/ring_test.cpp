// Frame rings: the file's place, layout and sequence lock, written and read the way the plugin
// and the application do, also across two processes.
#include "video_feeds/nv12_rgb.h"
#include "video_feeds/shm_ring.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace shm_ring;
namespace fs = std::filesystem;

namespace {

// Copies through memcpy, so the offset needs no alignment and no pointer cast. The offset is not
// checked, and the read is not atomic, so the tests call it only when no write is in progress.
std::uint64_t word_at(const std::uint8_t* map, std::size_t offset) {
    std::uint64_t value;
    std::memcpy(&value, map + offset, 8);
    return value;
}

std::uint32_t u32_at(const std::uint8_t* map, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, map + offset, 4);
    return value;
}

// An NV12 picture whose every byte tells its frame number and place.
struct Picture {
    std::vector<std::uint8_t> luma, chroma;
    // Both strides are equal: a chroma row holds width / 2 pairs of two bytes, as many bytes as a
    // luma row.
    std::size_t luma_stride, chroma_stride;
};

// Luma varies with row and column, chroma with the row only. With width 18, height 18 and padding
// 6 both strides are 24, giving 432 luma bytes and 9 chroma rows of 24, 216 bytes.
Picture picture(std::uint32_t width, std::uint32_t height, std::uint8_t frame, std::size_t padding = 0) {
    Picture p{{}, {}, width + padding, width + padding};
    // The padding keeps the value 0xEE, so a writer that copied whole strides would put bytes into
    // the ring that packed() does not expect.
    p.luma.resize(p.luma_stride * height, 0xEE);
    p.chroma.resize(p.chroma_stride * (height / 2), 0xEE);
    // Values past 255 wrap in the cast, which packed() need not know about because it copies the
    // finished bytes.
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) p.luma[row * p.luma_stride + x] = static_cast<std::uint8_t>(frame + row + x);
    for (std::uint32_t row = 0; row < height / 2; ++row)
        for (std::uint32_t x = 0; x < width; ++x) p.chroma[row * p.chroma_stride + x] = static_cast<std::uint8_t>(frame * 3 + row);
    return p;
}

// The strides travel with the pointers, so the same call serves padded and unpadded pictures.
void publish(RingWriter& writer, const Picture& p, std::uint64_t timestamp) {
    writer.write_frame(p.luma.data(), p.luma_stride, p.chroma.data(), p.chroma_stride, timestamp);
}

// The packed bytes a reader must get back for `p`.
std::vector<std::uint8_t> packed(const Picture& p, std::uint32_t width, std::uint32_t height) {
    // Takes width bytes from the start of each row and leaves the padding out, all luma before all
    // chroma. An 18 × 18 picture gives 324 + 162 = 486 bytes whatever its padding, which is
    // frame_bytes(18, 18).
    std::vector<std::uint8_t> out;
    for (std::uint32_t row = 0; row < height; ++row)
        out.insert(out.end(), p.luma.begin() + row * p.luma_stride, p.luma.begin() + row * p.luma_stride + width);
    for (std::uint32_t row = 0; row < height / 2; ++row)
        out.insert(out.end(), p.chroma.begin() + row * p.chroma_stride, p.chroma.begin() + row * p.chroma_stride + width);
    return out;
}

// Throws on failure because the ASSERT macros need a void function; gtest reports the exception as
// a failed test. The caller must keep the returned writer for as long as it needs the file, since
// a writer that goes away removes it.
RingWriter make_ring(const fs::path& path, std::uint32_t width, std::uint32_t height) {
    auto writer = RingWriter::create_at(path.string(), width, height, 30000, 1001);
    if (!writer) throw std::runtime_error(writer.error());
    return std::move(*writer);
}

}  // namespace

TEST(FrameRingNames, UserPartKeepsAsciiLettersAndDigitsOnly) {
    struct Case {
        const char* user;
        const char* username;
        std::string expected;
    };
    // An unset or badly encoded USER passes on to USERNAME, and "user" is used when neither can be
    // read. A valid USER made only of punctuation does not pass on: it gives an empty part. The
    // 30-character name is cut to 24, and both bytes of a non-ASCII letter are dropped.
    const Case cases[] = {
        {"jo.doe-1", nullptr, "jodoe1"},
        {nullptr, "Ann Lee", "AnnLee"},
        {nullptr, nullptr, "user"},
        {"abcdefghijklmnopqrstuvwxyz1234", nullptr, "abcdefghijklmnopqrstuvwx"},
        {"Zo\xc3\xab", nullptr, "Zo"},
        {"...--!", nullptr, ""},
        {"bad\xff", "Ann Lee", "AnnLee"},  // USER not valid UTF-8: USERNAME
        {"bad\xff", "\xc0\xafx", "user"},  // neither valid (an overlong form)
    };
    for (const auto& c : cases) EXPECT_EQ(user_part(c.user, c.username), c.expected) << (c.user ? c.user : "(unset)");
    // An empty user part keeps its place in the name, hence the two hyphens in a row.
    EXPECT_EQ(ring_file_name("", "program"), "korvane--program.ring");
    EXPECT_EQ(ring_file_name("jodoe1", "portrait_a"), "korvane-jodoe1-portrait_a.ring");
}

TEST(FrameRingNames, EachObsTokenNamesFilesOfItsOwn) {
    // Unlike an empty user part, an empty token takes its hyphen with it, so the name equals the
    // one made without a token.
    EXPECT_EQ(ring_file_name("jodoe1", "", "program"), "korvane-jodoe1-program.ring");
    EXPECT_EQ(ring_file_name("jodoe1", "4242x3", "program"), "korvane-jodoe1-4242x3-program.ring");
    // Only letters and digits of a token reach the name, 32 at most: no path can come of it.
    EXPECT_EQ(ring_file_name("jo", "../a b/", "preview"), "korvane-jo-ab-preview.ring");
    EXPECT_EQ(ring_token_part(std::string(40, '7')), std::string(32, '7'));
    // A token with no letter or digit is reduced to nothing and then treated as an empty one.
    EXPECT_EQ(ring_file_name("jo", "/-.", "preview"), "korvane-jo-preview.ring");
}

namespace {

// The pid of a process that has ended and been reaped.
pid_t ended_pid() {
    // The wait matters: an ended child that has not been reaped still holds its pid and would look
    // like a live process to a signal-0 check.
    pid_t child = ::fork();
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the test process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Writes through a descriptor of its own, past the writer object, which still believes the ring is
// its own. The four bytes are in native order, as u32_at reads them. The function returns void so
// that ASSERT can be used, and a failed ASSERT leaves only this helper.
void set_writer_pid(const fs::path& path, pid_t pid) {
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    auto value = static_cast<std::uint32_t>(pid);
    ASSERT_EQ(::pwrite(fd, &value, 4, OFF_WRITER_PID), 4);
    ::close(fd);
}

}  // namespace

TEST(FrameRingNames, RingsOfEndedWritersAreRemovedAndOthersStay) {
    test_support::TempDir temp;
    // EXPECT rather than ASSERT, because the lambda returns a value.
    auto make = [&](const char* name) {
        auto writer = RingWriter::create_at((temp.path() / name).string(), 16, 16, 30, 1);
        EXPECT_TRUE(writer) << writer.error();
        return std::move(*writer);
    };
    // All three writers stay alive to the end of the test, as their destructors would remove the
    // files themselves. Only the pid in the header decides which ring counts as abandoned.
    auto killed = make("korvane-jo-1x1-program.ring");
    auto running = make("korvane-jo-2x1-program.ring");
    auto mine = make("korvane-jo-3x1-program.ring");
    set_writer_pid(temp.path() / "korvane-jo-1x1-program.ring", ended_pid());
    // The parent process is alive and is not this one, so this ring stands for a writer running in
    // another process.
    set_writer_pid(temp.path() / "korvane-jo-2x1-program.ring", ::getppid());
    // This name has the prefix and ending of a ring but the content of none, while the next file
    // lacks the prefix. Both must survive the clean-up.
    std::ofstream(temp.path() / "korvane-jo-notes.ring") << "not a ring";
    std::ofstream(temp.path() / "other.ring") << "not ours";

    EXPECT_EQ(remove_abandoned_rings(temp.path().string()), 1u);
    EXPECT_FALSE(fs::exists(temp.path() / "korvane-jo-1x1-program.ring"));
    for (const char* kept : {"korvane-jo-2x1-program.ring", "korvane-jo-3x1-program.ring", "korvane-jo-notes.ring",
                             "other.ring"})
        EXPECT_TRUE(fs::exists(temp.path() / kept)) << kept;
}

TEST(FrameRingNames, PrivateFolderFollowsTheRuntimeFolderElseTheTemporaryFolder) {
    EXPECT_EQ(private_folder_path("/run/user/1000", "/var/tmp", 1000), "/run/user/1000/korvane");
    // A relative runtime folder is passed over. The temporary folder may be shared between users,
    // so the uid joins the name there, and a trailing slash is not doubled.
    EXPECT_EQ(private_folder_path("relative", "/var/tmp/", 1000), "/var/tmp/korvane-1000");
    EXPECT_EQ(private_folder_path(nullptr, nullptr, 7), "/tmp/korvane-7");
    EXPECT_EQ(private_folder_path("", "", 7), "/tmp/korvane-7");
}

TEST(FrameRingNames, PrivateFolderIsMadeOwnerOnlyAndAnOpenOneIsRefused) {
    test_support::TempDir temp;
    // Without a runtime folder the choice falls to TMPDIR, which keeps everything this test makes
    // inside its own temporary folder.
    test_support::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    env.set("TMPDIR", temp.path().string());
    auto folder = ensure_private_folder();
    ASSERT_TRUE(folder) << folder.error();
    // The word struct is needed because a function named stat hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(folder->c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto path = ring_path("program");
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).parent_path(), fs::path(*folder));

    ::chmod(folder->c_str(), 0750);
    // 0750 lets the group in. The folder is refused as it stands and its mode is not put right, so
    // the caller gets an error that names the folder.
    auto refused = ensure_private_folder();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "refusing " + *folder + ": it is not a private folder of this user");

    // A link planted in the folder's place is not followed.
    fs::remove(*folder);
    // The remove above works only on an empty folder, which this still is: ring_path worked out a
    // name and created no ring.
    fs::create_directory(temp.path() / "elsewhere");
    fs::create_directory_symlink(temp.path() / "elsewhere", *folder);
    EXPECT_FALSE(ensure_private_folder());
}

TEST(FrameRingLayout, SizesAndEveryWordAligned) {
    // One luma byte for each pixel and half as much chroma: 640 × 360 × 3 / 2 = 345600. The slot
    // header adds 64, and 345664 is already a multiple of 64, so nothing is rounded up.
    EXPECT_EQ(frame_bytes(640, 360), 345600u);
    EXPECT_EQ(slot_stride(640, 360), 345664u);
    EXPECT_EQ(file_size(640, 360), 128u + 3 * 345664u);
    EXPECT_EQ(frame_bytes(1920, 1080), 3110400u);
    EXPECT_EQ(slot_stride(1920, 1080), 3110464u);
    EXPECT_EQ(slot_stride(18, 18), 576u);  // 550 before rounding
    // The largest frame the reader accepts, with both sides at the limit of 3840.
    EXPECT_EQ(frame_bytes(3840, 3840), 22118400u);
    // Every slot and its pixels start on a cache line.
    for (std::uint32_t side = 16; side <= 64; side += 2)
        for (std::uint32_t slot = 0; slot < 3; ++slot)
            EXPECT_EQ((HEADER_BYTES + slot * slot_stride(side, side + 2) + SLOT_HEADER_BYTES) % 64, 0u) << side;
}

TEST(FrameRingWriter, CreatesAPrivateFileWithTheHeaderAndNoFrame) {
    test_support::TempDir temp;
    auto path = temp.path() / "korvane-jo-preview.ring";
    auto writer = make_ring(path, 640, 360);
    EXPECT_EQ(fs::file_size(path), file_size(640, 360));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const std::uint8_t* map = writer.mapping();
    EXPECT_EQ(std::memcmp(map, "KVN1", 4), 0);
    // The frame rate is stored as a fraction, so 30000/1001 stays exact. The writer's pid is what
    // remove_abandoned_rings later goes by.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {OFF_VERSION, 2},        {OFF_WIDTH, 640},      {OFF_HEIGHT, 360},
        {OFF_FORMAT, 2},         {OFF_FPS_NUM, 30000},  {OFF_FPS_DEN, 1001},
        {OFF_SLOT_COUNT, 3},     {OFF_SLOT_STRIDE, 345664}, {OFF_WRITER_PID, static_cast<std::uint32_t>(::getpid())}};
    for (auto [offset, value] : fields) EXPECT_EQ(u32_at(map, offset), value) << offset;
    EXPECT_EQ(word_at(map, OFF_FRAMES_WRITTEN), 0u);
    EXPECT_EQ(word_at(map, OFF_FRAMES_TAKEN), 0u);

    auto reader = RingReader::open(path.string());
    ASSERT_TRUE(reader) << reader.error();
    Frame frame;
    // A sound header with a count of 0 gives NoFrameYet, which is distinct from the NotReady of a
    // header that cannot be used.
    EXPECT_EQ(reader->take_newest(frame), Take::NoFrameYet);
}

// When taken equals written, the reader is done with the newest slot and it is used again.
// Otherwise the writer picks the lowest slot that is neither newest nor previous: with newest 2
// and previous 1 that is 0, and with both at 1 it is 0 too. A report of 9 against 7 written does
// not match, so it counts as not taken.
TEST(FrameRingWriter, TheNextFrameGoesWhereTheReaderIsDoneElseWhereNoReaderCanBe) {
    struct Case {
        const char* what;
        std::uint64_t written, taken;
        std::uint32_t newest, previous, slot;
    };
    const Case cases[] = {
        {"the first frame", 0, 0, 0, 0, 0},
        {"the newest taken: its slot again", 7, 7, 2, 1, 2},
        {"the newest taken after a reuse", 7, 7, 1, 1, 1},
        {"not taken: past both newest", 7, 6, 2, 1, 0},
        {"not taken: past both newest, another order", 7, 6, 0, 2, 1},
        {"not taken after a reuse: another slot", 7, 6, 1, 1, 0},
        {"no reader ever", 1, 0, 0, 0, 1},
        {"a report from a reader ahead of the count", 7, 9, 2, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(next_slot(c.written, c.taken, c.newest, c.previous), c.slot) << c.what;
}

TEST(FrameRingWriter, AReaderThatKeepsUpWorksInOneSlotAndOneThatDoesNotGoesRound) {
    test_support::TempDir temp;
    auto path = temp.path() / "ring";
    // These sides make a slot of 64 + 486 = 550 bytes, rounded up to 576, so the stride differs
    // from the plain sum and a mix-up of the two would show.
    const std::uint32_t w = 18, h = 18;
    auto writer = make_ring(path, w, h);
    auto reader = RingReader::open(path.string());
    ASSERT_TRUE(reader);
    const std::uint8_t* map = writer.mapping();
    // A slot begins with its sequence word. Each write raises it by 2, odd while the writer is
    // inside and even once it is done, so half the value is the number of frames the slot has
    // received.
    auto slot_seq = [&](int slot) { return word_at(map, HEADER_BYTES + slot * writer.slot_stride()); };

    // Rows with padding on the way in, packed on the way out.
    auto first = picture(w, h, 1, 6);
    publish(writer, first, 111);
    EXPECT_EQ(word_at(map, OFF_FRAMES_WRITTEN), 1u);
    EXPECT_EQ(u32_at(map, OFF_NEWEST_SLOT), 0u);
    EXPECT_EQ(slot_seq(0), 2u);
    EXPECT_EQ(word_at(map, OFF_LAST_TIMESTAMP), 111u);
    Frame frame;
    ASSERT_EQ(reader->take_newest(frame), Take::Frame);
    EXPECT_EQ(frame.width, w);
    EXPECT_EQ(frame.height, h);
    EXPECT_EQ(frame.timestamp, 111u);
    EXPECT_EQ(frame.frames_written, 1u);
    EXPECT_EQ(frame.pixels, packed(first, w, h));
    EXPECT_EQ(word_at(map, OFF_FRAMES_TAKEN), 1u) << "the reader reports what it took";
    // The count still equals the one last taken, so nothing is copied a second time.
    EXPECT_EQ(reader->take_newest(frame), Take::NoNewFrame);

    // Taking each frame as it comes: every one lands in slot 0.
    for (std::uint8_t n = 2; n <= 4; ++n) {
        publish(writer, picture(w, h, n), n * 100);
        ASSERT_EQ(reader->take_newest(frame), Take::Frame);
        EXPECT_EQ(frame.frames_written, n);
        EXPECT_EQ(frame.pixels, packed(picture(w, h, n), w, h));
    }
    // Four frames at 2 each. The other slots stay at 0 because each frame was reported as taken
    // before the next one was written.
    EXPECT_EQ(slot_seq(0), 8u);
    EXPECT_EQ(slot_seq(1), 0u);
    EXPECT_EQ(slot_seq(2), 0u);

    // A reader that stops after frame 4: frame 5 still goes into the slot it is done with, then
    // the frames go round, never into a slot of the two newest.
    for (std::uint8_t n = 5; n <= 8; ++n) publish(writer, picture(w, h, n), n * 100);
    EXPECT_EQ(slot_seq(0), 12u);  // frames 1 to 5, then 8
    EXPECT_EQ(slot_seq(1), 2u);   // frame 6
    EXPECT_EQ(slot_seq(2), 2u);   // frame 7
    EXPECT_EQ(u32_at(map, OFF_NEWEST_SLOT), 0u);
    // The reader goes straight to the newest frame; 5, 6 and 7 are skipped for good.
    ASSERT_EQ(reader->take_newest(frame), Take::Frame);
    EXPECT_EQ(frame.frames_written, 8u);
    EXPECT_EQ(frame.timestamp, 800u);
    EXPECT_EQ(frame.pixels, packed(picture(w, h, 8), w, h));
}

TEST(FrameRingReader, AFrameTheWriterIsInsideOrOvertookIsNotTaken) {
    test_support::TempDir temp;
    auto path = temp.path() / "ring";
    auto writer = make_ring(path, 32, 16);
    publish(writer, picture(32, 16, 1), 1);

    // A slot with an odd sequence word is being written.
    std::vector<std::uint8_t> copy(writer.mapping(), writer.mapping() + file_size(32, 16));
    // After one frame the word is 2, so 3 is what it holds during the next write to that slot.
    // Changing a copy leaves the live ring whole for the second half of the test.
    std::uint64_t odd = 3;
    std::memcpy(copy.data() + HEADER_BYTES, &odd, 8);
    std::uint64_t last = 0;
    Frame frame;
    EXPECT_EQ(take_newest(copy.data(), copy.size(), last, frame), Take::Busy);
    // The last count moves only with a frame that was taken, so a later call tries the same frame
    // again.
    EXPECT_EQ(last, 0u);

    // The writer laps the ring while the reader copies: the copy is thrown away.
    auto overtake = [](void* context) {
        auto& w = *static_cast<RingWriter*>(context);
        // It takes all three frames to hit the slot being copied. Frame 1 is in slot 0 and is
        // never reported as taken, so frames 2 and 3 go to slots 1 and 2 and only frame 4 comes
        // back to slot 0, changing its sequence word under the copy.
        for (std::uint8_t n = 2; n <= 4; ++n) publish(w, picture(32, 16, n), n);
    };
    EXPECT_EQ(take_newest(writer.mapping(), file_size(32, 16), last, frame, overtake, &writer), Take::Busy);
    EXPECT_EQ(last, 0u);
    // The same call without the callback succeeds, so the refusal was about that one copy and left
    // nothing behind.
    EXPECT_EQ(take_newest(writer.mapping(), file_size(32, 16), last, frame), Take::Frame);
    EXPECT_EQ(frame.frames_written, 4u);
}

TEST(FrameRingReader, HeadersThatDoNotFitTheMappingAreRefused) {
    test_support::TempDir temp;
    auto path = temp.path() / "ring";
    auto writer = make_ring(path, 64, 32);
    publish(writer, picture(64, 32, 1), 1);
    publish(writer, picture(64, 32, 2), 2);  // the newest frame in slot 1
    const std::vector<std::uint8_t> good(writer.mapping(), writer.mapping() + file_size(64, 32));
    auto set_u32 = [](std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
        std::memcpy(bytes.data() + offset, &value, 4);
    };
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case spoils one field of a good header. A 64 × 32 frame has 3072 bytes and its slot
    // 3136, so a stride of 64 * 48 fits the pixels but not the slot header. 0xFFFFFFC0 is a
    // multiple of 64 and passes for aligned; slot 1 would start 128 bytes beyond it, a sum that
    // wraps to 64 in 32 bits, so the bounds need wider arithmetic.
    const Case cases[] = {
        {"magic cleared", OFF_MAGIC, 0},
        {"the version before", OFF_VERSION, 1},
        {"another format", OFF_FORMAT, 1},
        {"width 0", OFF_WIDTH, 0},
        {"width beyond 3840", OFF_WIDTH, 3842},
        {"height beyond the mapping", OFF_HEIGHT, 3840},
        {"stride shorter than a frame", OFF_SLOT_STRIDE, 64 * 48},
        {"stride past the mapping", OFF_SLOT_STRIDE, 0xFFFFFFC0u},
        {"misaligned stride", OFF_SLOT_STRIDE, 64 * 48 + 64 + 4},
        {"newest slot past the slot count", OFF_NEWEST_SLOT, 3},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that no change carries over into the next.
        auto bytes = good;
        set_u32(bytes, c.offset, c.value);
        std::uint64_t last = 0;
        Frame frame;
        EXPECT_EQ(take_newest(bytes.data(), bytes.size(), last, frame), Take::NotReady) << c.what;
    }
    // The newest slot's pixels must end inside the mapping.
    const std::size_t slot_end = HEADER_BYTES + slot_stride(64, 32) + SLOT_HEADER_BYTES + frame_bytes(64, 32);
    // slot_end is 128 + 3136 + 64 + 3072 = 6400, while the whole file has 9536 bytes. Only the
    // newest slot must fit: at 6400 slot 2 is cut off entirely and the frame in slot 1 is still
    // taken.
    const std::pair<std::size_t, Take> lengths[] = {
        {55, Take::NotReady}, {slot_end - 1, Take::NotReady}, {slot_end, Take::Frame}, {good.size(), Take::Frame}};
    for (auto [length, expected] : lengths) {
        std::uint64_t last = 0;
        Frame frame;
        EXPECT_EQ(take_newest(good.data(), length, last, frame), expected) << length;
    }
}

TEST(FrameRingWriter, ReleaseClearsTheMagicAndRemovesTheFile) {
    test_support::TempDir temp;
    auto path = temp.path() / "ring";
    // The lambda limits the writer's life. The reader is moved out first, then the writer is
    // destroyed and releases the ring, leaving a reader whose ring has gone.
    auto reader = [&] {
        auto writer = make_ring(path, 16, 16);
        auto opened = RingReader::open(path.string());
        EXPECT_TRUE(opened);
        EXPECT_TRUE(opened->still_published());
        return std::move(*opened);
    }();
    EXPECT_FALSE(fs::exists(path));
    // Removing a file does not end a mapping of it, so the reader can still look at the header,
    // and the cleared magic is how it learns of the release.
    EXPECT_FALSE(reader.still_published());
    Frame frame;
    EXPECT_EQ(reader.take_newest(frame), Take::NotReady);
}

TEST(FrameRingWriter, RefusesMissingFoldersLinksAndOtherUsersFiles) {
    test_support::TempDir temp;
    auto missing = RingWriter::create_at((temp.path() / "no-such" / "ring").string(), 16, 16, 30, 1);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("creating ")) << missing.error();

    // A link planted at the ring's path: the target is left as it was.
    auto target = temp.path() / "precious";
    // These 7 bytes are checked again below: opening through the link with truncation, or sizing
    // the file as a ring, would change the length.
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, temp.path() / "ring");
    auto linked = RingWriter::create_at((temp.path() / "ring").string(), 16, 16, 30, 1);
    ASSERT_FALSE(linked);
    EXPECT_TRUE(linked.error().starts_with("creating ")) << linked.error();
    EXPECT_EQ(fs::file_size(target), 7u);
    EXPECT_FALSE(RingReader::open((temp.path() / "ring").string()));

    // An existing file is reused and made private.
    auto reused = temp.path() / "open";
    std::ofstream(reused) << "old";
    fs::permissions(reused, fs::perms::all);
    // The mode passed when opening counts only for a new file, so the 0777 of this existing one
    // has to be changed explicitly.
    auto writer = RingWriter::create_at(reused.string(), 16, 16, 30, 1);
    ASSERT_TRUE(writer);
    EXPECT_EQ(fs::status(reused).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FrameRingAcrossProcesses, AnotherProcessReadsEveryFrameWhole) {
    test_support::TempDir temp;
    auto path = temp.path() / "ring";
    const std::uint32_t w = 64, h = 36;
    auto writer = make_ring(path, w, h);
    auto reader = RingReader::open(path.string());
    ASSERT_TRUE(reader);

    // The fork comes after both ends are open, so the child inherits the writer's mapping and the
    // parent keeps the reader's, both onto the same file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes; the parent's reader must never see a mixed picture.
        for (int n = 1; n <= 3000; ++n) {
            // The whole picture is one value, n modulo 256, and n is also the timestamp. Frame
            // 3000 is filled with 184, so the reader can tell from the timestamp alone what each
            // byte must be.
            std::vector<std::uint8_t> luma(w * h, static_cast<std::uint8_t>(n)), chroma(w * h / 2, static_cast<std::uint8_t>(n));
            writer.write_frame(luma.data(), w, chroma.data(), w, n);
        }
        ::_exit(0);
    }
    int taken = 0;
    Frame frame;
    for (;;) {
        // Busy and NoNewFrame are normal here and lead to another round. The reader may skip
        // frames, but it must not return a mixed one.
        Take take = reader->take_newest(frame);
        if (take == Take::Frame) {
            ++taken;
            auto expected = static_cast<std::uint8_t>(frame.timestamp);
            for (auto byte : frame.pixels) ASSERT_EQ(byte, expected) << "torn frame " << frame.timestamp;
            if (frame.frames_written == 3000) break;
        }
        int status = 0;
        // WNOHANG keeps the loop polling while the child still writes. The child may have
        // published its last frame and ended since the take above, hence one more take after it is
        // reaped.
        if (::waitpid(child, &status, WNOHANG) == child) {
            // The writer is done: the last frame must still be there to take.
            if (reader->take_newest(frame) == Take::Frame) ++taken;
            EXPECT_EQ(frame.frames_written, 3000u);
            // Marks the child as reaped, so the wait after the loop is left out. When the loop
            // ends on frame 3000 instead, that wait collects the child.
            child = 0;
            break;
        }
    }
    if (child) ::waitpid(child, nullptr, 0);
    // How many frames the parent catches depends on scheduling, so only the lower bound is fixed.
    EXPECT_GT(taken, 0);
}

TEST(FrameRingColours, Bt709LimitedRangeGivesTheColourOfTheSamples) {
    struct Case {
        std::uint8_t y, cb, cr;
        std::array<std::uint8_t, 3> rgb;
    };
    // Luma runs from 16 to 235 and chroma is neutral at 128. Luma 235 gives (235 - 16) × 255 / 219
    // = 255, while 255 gives about 278, which must be clamped before it is narrowed to a byte or
    // it would wrap to a dark value.
    const Case cases[] = {
        {63, 102, 240, {255, 0, 0}},    // red
        {173, 42, 26, {0, 255, 0}},     // green
        {32, 240, 118, {0, 0, 255}},    // blue
        {16, 128, 128, {0, 0, 0}},      // black
        {235, 128, 128, {255, 255, 255}},
        {255, 128, 128, {255, 255, 255}},  // beyond white is held at white
    };
    // A difference of 1 is allowed because the sample values are themselves rounded to whole
    // numbers.
    for (const auto& c : cases) {
        auto rgb = video_feeds::bt709_limited_to_rgb(c.y, c.cb, c.cr);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.rgb[i], 1) << int(c.y) << " " << i;
    }
    // 4 × 2 NV12: the chroma pair at column 2 belongs to pixels 2 and 3.
    std::vector<std::uint8_t> nv12 = {16, 16, 235, 235, 16, 16, 235, 235, 128, 128, 90, 240};
    // Column 3, row 1: luma is at 1 × 4 + 3 = 7. Chroma starts at byte 8, row 1 shares chroma row
    // 0, and column 3 rounds down to 2, so the pair is at bytes 10 and 11.
    auto pixel = video_feeds::nv12_pixel(nv12, 4, 2, 3, 1);
    EXPECT_EQ(pixel.y, 235);
    EXPECT_EQ(pixel.cb, 90);
    EXPECT_EQ(pixel.cr, 240);
    auto rgba = video_feeds::nv12_to_rgba(nv12, 4, 2);
    // Four bytes for each of the 8 pixels. The first pixel is black, so its red is 0, and its
    // alpha is 255, fully opaque.
    ASSERT_EQ(rgba.size(), 32u);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[3], 255);
}

#pragma once
// Shared-memory frame rings: the companion plugin (inside OBS) publishes NV12 frames of a video
// feed into one memory-mapped file, and the application maps the same file and picks up the
// newest complete frame. The two share nothing else: a per-slot sequence word, a frame counter
// and the newest slot's index in the header keep them consistent, and the one word a reader
// writes (the count of the frame it took last) lets the writer put the next frame into the slot
// that reader is done with, so a reader that keeps up works in one slot and the caches hold it.
// The same source is compiled into both.
//
// File: a 128-byte header, then three slots of `slot_stride` bytes ({seq, timestamp, frame,
// pixels from byte 64}). The stride is rounded up to 64 bytes so every slot and its pixels start
// on a cache line and every 64-bit word is aligned.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shm_ring {

inline constexpr std::size_t HEADER_BYTES = 128;
inline constexpr std::size_t SLOT_HEADER_BYTES = 64;
// 2: the newest slot is named in the header and readers report the frame they took.
inline constexpr std::uint32_t VERSION = 2;
inline constexpr std::uint32_t FORMAT_NV12 = 2;
inline constexpr std::uint32_t SLOT_COUNT = 3;
inline constexpr std::uint32_t MAX_SIDE = 3840;
inline constexpr char MAGIC[4] = {'K', 'V', 'N', '1'};

// Header field offsets.
inline constexpr std::size_t OFF_MAGIC = 0, OFF_VERSION = 4, OFF_WIDTH = 8, OFF_HEIGHT = 12, OFF_FORMAT = 16,
                             OFF_FPS_NUM = 20, OFF_FPS_DEN = 24, OFF_SLOT_COUNT = 28, OFF_SLOT_STRIDE = 32,
                             OFF_WRITER_PID = 36, OFF_FRAMES_WRITTEN = 40, OFF_LAST_TIMESTAMP = 48,
                             OFF_NEWEST_SLOT = 56,
                             // The readers' word, on a cache line of its own.
                             OFF_FRAMES_TAKEN = 64;
// Slot field offsets: the sequence word, the timestamp and the frames_written count the slot's
// picture was published as.
inline constexpr std::size_t OFF_SLOT_SEQ = 0, OFF_SLOT_TIMESTAMP = 8, OFF_SLOT_FRAME = 16;

// The four feeds that name ring files.
inline constexpr std::string_view FEED_NAMES[] = {"preview", "program", "portrait_a", "portrait_b"};
bool is_feed_name(std::string_view feed);

// An NV12 picture without row padding: width × (height + height / 2).
std::uint64_t frame_bytes(std::uint32_t width, std::uint32_t height);
// frame_bytes + 64, rounded up to a multiple of 64.
std::uint64_t slot_stride(std::uint32_t width, std::uint32_t height);
// 128 + 3 × slot_stride.
std::uint64_t file_size(std::uint32_t width, std::uint32_t height);

// The user part of a file name: USER, else USERNAME (each when set and valid UTF-8), else
// "user"; only ASCII letters and digits kept, at most 24 of them. Null means unset.
std::string user_part(const char* user, const char* username);
// "korvane-{user part}-{feed}.ring".
std::string ring_file_name(std::string_view user, std::string_view feed);
// The rings of one OBS: "korvane-{user part}-{token}-{feed}.ring" (the plain name for an empty
// token), so two OBS of one user never write into or remove each other's files.
std::string ring_file_name(std::string_view user, std::string_view token, std::string_view feed);
// A token as ring names carry it: only ASCII letters and digits, at most 32 of them.
std::string ring_token_part(std::string_view token);

// Where ring files live, one rule for writer and reader (OBS inherits Korvane's environment):
// "$XDG_RUNTIME_DIR/korvane" when XDG_RUNTIME_DIR is an absolute path, else "korvane-<uid>" in
// TMPDIR (else /tmp). Null means unset.
std::string private_folder_path(const char* xdg_runtime_dir, const char* tmpdir, unsigned uid);
// This process's private folder, made 0700 when missing; an error when it is not a real folder
// owned by this user with no group or other access.
std::expected<std::string, std::string> ensure_private_folder();
// The ring file of `feed` in the private folder, of the OBS that `token` names.
std::expected<std::string, std::string> ring_path(std::string_view feed, std::string_view token = {});
// How many ring files of `feed` in `folder` carry a token in their name (an OBS that Korvane
// started writes its rings under one).
std::size_t rings_under_tokens(const std::string& folder, std::string_view feed);
// Removes the ring files in `folder` whose writer process has ended (a killed OBS can't remove
// its own); files of running writers, and anything else, stay. How many went.
std::size_t remove_abandoned_rings(const std::string& folder);

// 100 ns units since the Unix epoch by the wall clock; 0 before 1970.
std::uint64_t timestamp_now();

// The slot that frame `frames_written` + 1 goes into, given the slots of the two newest frames
// and the count a reader reported taking last: the newest frame's own slot once a reader has
// taken that frame (a reader that keeps up then touches one slot), else a slot holding neither
// of the two newest frames, so a reader still copying one of them is never overtaken and a slow
// or dead reader never holds the writer up.
std::uint32_t next_slot(std::uint64_t frames_written, std::uint64_t frames_taken, std::uint32_t newest_slot,
                        std::uint32_t previous_slot);

// The writer of one ring file. Destroying it clears the magic, unmaps and removes the file.
class RingWriter {
public:
    static std::expected<RingWriter, std::string> create(std::string_view feed, std::uint32_t width,
                                                         std::uint32_t height, std::uint32_t fps_num,
                                                         std::uint32_t fps_den, std::string_view token = {});
    // As `create`, at an explicit path.
    static std::expected<RingWriter, std::string> create_at(std::string path, std::uint32_t width,
                                                            std::uint32_t height, std::uint32_t fps_num,
                                                            std::uint32_t fps_den);
    RingWriter(RingWriter&& other) noexcept;
    RingWriter& operator=(RingWriter&& other) noexcept;
    RingWriter(const RingWriter&) = delete;
    RingWriter& operator=(const RingWriter&) = delete;
    ~RingWriter();

    // Publishes one NV12 frame of exactly the ring's size into the slot next_slot picks; each
    // plane has its own row stride (at least the width). Allocates nothing and makes no system
    // call.
    void write_frame(const std::uint8_t* luma, std::size_t luma_stride, const std::uint8_t* chroma,
                     std::size_t chroma_stride, std::uint64_t timestamp);

    const std::string& path() const { return path_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint64_t slot_stride() const { return slot_stride_; }
    const std::uint8_t* mapping() const { return map_; }

private:
    RingWriter() = default;
    void release();

    std::string path_;
    std::uint8_t* map_ = nullptr;
    std::size_t map_len_ = 0;
    std::uint64_t slot_stride_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // The slots of the newest frame and of the one before it.
    std::uint32_t newest_slot_ = 0;
    std::uint32_t previous_slot_ = 0;
    // The file this writer made: on release the path is removed only while it still names it.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

// A complete frame copied out of a ring.
struct Frame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t timestamp = 0;
    std::uint64_t frames_written = 0;  // the count this frame was taken at
    std::vector<std::uint8_t> pixels;  // NV12, rows of `width` bytes
};

enum class Take {
    Frame,        // a new complete frame was copied
    NotReady,     // no valid ring here (short, wrong magic, version or format, bad sizes)
    NoFrameYet,   // nothing published
    NoNewFrame,   // the newest frame was taken already
    Busy,         // the writer was inside the slot, or overtook the copy
};

// Runs between the pixel copy and the second read of `seq` (tests use it to overtake a read).
using AfterCopyHook = void (*)(void* context);

// The newest complete frame of a mapped ring, with every check a reader owes the format: all
// bounds in 64-bit arithmetic against the mapping, sides at most 3840, a stride that holds a
// frame, a newest slot inside the slot count. `last_taken` is the frames_written count of the
// reader's last frame (0 for none); on Frame it becomes the new count. Only reads the mapping.
Take take_newest(const std::uint8_t* map, std::size_t map_len, std::uint64_t& last_taken, Frame& out,
                 AfterCopyHook hook = nullptr, void* hook_context = nullptr);

// The application's side of one ring file: a mapping that follows the file (mapped once the
// plugin makes it, mapped afresh when the writer recreates it, dropped when it goes). The one
// thing it writes is frames_taken, after each frame it takes from a valid ring; a file it may
// not write is mapped read-only and read all the same (the writer then goes round the slots).
// Opened without following a link and only as a regular file of this user. Main thread only.
class RingReader {
public:
    using Clock = std::chrono::steady_clock;

    // A reader of `path` that has mapped nothing yet.
    explicit RingReader(std::string path = {});
    // The reader of a feed's ring in the private folder, of the OBS that `token` names; with
    // the folder refused its path is empty and it never maps anything.
    static RingReader for_feed(std::string_view feed, std::string_view token = {});
    // A reader mapped at once; an error when the file can't be mapped.
    static std::expected<RingReader, std::string> open(const std::string& path);
    RingReader(RingReader&& other) noexcept;
    RingReader& operator=(RingReader&& other) noexcept;
    RingReader(const RingReader&) = delete;
    RingReader& operator=(const RingReader&) = delete;
    ~RingReader();

    // The newest complete frame when it is newer than `last_seen`. Looks at the file (not before
    // hold_until) while nothing is mapped, once a second while frames come, and at every call
    // once they have stopped for a moment or the mapping no longer reads: maps it when it
    // appeared, maps it afresh when its size, inode or device changed, drops the mapping when it
    // went or shrank below a header. A magic of 0 drops the mapping at once. Any other problem
    // gives nothing; nothing is reported. (The writer never truncates a ring: it unlinks it and
    // makes a new file, so a mapping kept between looks stays readable.)
    std::optional<Frame> read_latest(std::uint64_t last_seen, Clock::time_point now);
    // As read_latest without the look at the file, on the reader's own count (tools, benchmarks).
    Take take_newest(Frame& out);
    // True while the writer still holds this file (magic "KVN1"); false once it let it go and a
    // reader has to open the path again.
    bool still_published() const;
    bool mapped() const { return map_ != nullptr; }
    // Unmaps; last_seen becomes 0.
    void drop_mapping();
    const std::string& path() const { return path_; }

    // The caller's bookkeeping: the frames-written count of its last frame (0 whenever the
    // mapping is replaced or dropped), when it last took one, and a time before which the file
    // is not looked at (a feed being started).
    std::uint64_t last_seen = 0;
    std::optional<Clock::time_point> last_frame_at;
    std::optional<Clock::time_point> hold_until;

private:
    void follow_file();
    bool time_to_look(Clock::time_point now) const;
    // Tells the writer this reader is done with frame `frames_written`.
    void report_taken(std::uint64_t frames_written);
    std::string path_;
    const std::uint8_t* map_ = nullptr;
    std::size_t map_len_ = 0;
    bool writable_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::uint64_t last_taken_ = 0;
    std::optional<Clock::time_point> looked_at_;  // the last look at the file
    std::optional<Clock::time_point> frame_at_;   // the last frame read_latest took
};

}  // namespace shm_ring

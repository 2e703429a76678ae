/*
 * Passes NV12 video frames from a writing process to a reader through a memory-mapped file made of
 * a header and several slots. RingWriter makes the file in a private folder, fills a slot, then
 * publishes it by slot index and frame count. take_newest copies the newest slot out and compares
 * the slot's sequence word before and after, so a copy the writer disturbed is dropped. RingReader
 * keeps the mapping in step with the path and reports the taken frame in the header, where
 * next_slot uses it to choose the next slot. Neither side waits for the other.
 */
#include "shm_ring.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shm_ring {

static_assert(std::atomic_ref<std::uint64_t>::required_alignment == 8);
// An atomic that is not lock-free may keep its lock in the memory of one process, which would not
// order accesses made by the other one.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);

namespace {

// Decodes each sequence to its code point, which is what lets it refuse overlong forms and
// surrogates as well as stray bytes. An empty text is valid.
bool ring_valid_utf8(std::string_view text) {
    static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes; 0 here means a stray continuation
        // byte or an impossible lead, since ASCII was handled above.
        std::size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        if (extra == 0 || i + extra >= text.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t code = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the least value 0x80 for two bytes, so this overlong form is
        // refused.
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Copies the bytes in native order, with no demand on alignment. The load is not atomic, so it
// suits header fields that stay fixed once the magic is in place.
std::uint32_t ring_load_u32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void ring_store_u32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

// The 64-bit words of a mapping, shared with another process: always aligned (the stride is a
// multiple of 64 and the header words sit at 40, 48 and 64).
std::atomic_ref<std::uint64_t> ring_word(const std::uint8_t* at) {
    return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(const_cast<std::uint8_t*>(at)));
}

std::atomic_ref<std::uint32_t> ring_u32_word(const std::uint8_t* at) {
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(at)));
}

// Reads errno at the moment of the call, so it has to run before another system call, such as
// close, can overwrite the value.
std::string ring_errno_text() { return std::strerror(errno); }

// A regular file of this user (the caller has opened it without following a link).
bool ring_is_own_file(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
}

}  // namespace

bool is_feed_name(std::string_view feed) {
    for (auto name : FEED_NAMES)
        if (name == feed) return true;
    return false;
}

// NV12 has one luma byte per pixel and a half-height chroma plane of the same width: 1920 x 1080
// gives 1920 * (1080 + 540) = 3110400. The 64-bit operands keep the sum and product from wrapping
// at 32 bits.
std::uint64_t frame_bytes(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{width} * (std::uint64_t{height} + height / 2);
}

// Rounds header plus picture up to a multiple of 64, so each slot starts aligned for its 64-bit
// words. A sum of 100 becomes 128, and 128 stays 128.
std::uint64_t slot_stride(std::uint32_t width, std::uint32_t height) {
    return (frame_bytes(width, height) + SLOT_HEADER_BYTES + 63) / 64 * 64;
}

std::uint64_t file_size(std::uint32_t width, std::uint32_t height) {
    return HEADER_BYTES + SLOT_COUNT * slot_stride(width, height);
}

// Takes the first of the two names that is present and valid UTF-8, else "user", and keeps its
// first 24 ASCII letters and digits. "a.b-1" becomes "ab1"; a name with no such character gives an
// empty part. Writer and reader need the same result to meet at the same path.
std::string user_part(const char* user, const char* username) {
    std::string_view source = "user";
    if (user && ring_valid_utf8(user)) {
        source = user;
    } else if (username && ring_valid_utf8(username)) {
        source = username;
    }
    std::string kept;
    for (char c : source) {
        bool ascii_alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (ascii_alnum && kept.size() < 24) kept.push_back(c);
    }
    return kept;
}

std::string ring_file_name(std::string_view user, std::string_view feed) {
    return "korvane-" + std::string(user) + "-" + std::string(feed) + ".ring";
}

// With hyphens and slashes dropped, a token can neither leave the folder nor blur the hyphens that
// separate the parts of a file name. rings_under_tokens relies on this.
std::string ring_token_part(std::string_view token) {
    std::string kept;
    for (char c : token) {
        bool ascii_alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (ascii_alnum && kept.size() < 32) kept.push_back(c);
    }
    return kept;
}

std::string ring_file_name(std::string_view user, std::string_view token, std::string_view feed) {
    const std::string kept = ring_token_part(token);
    // A token with nothing left after filtering, such as "--", gives the same name as no token at
    // all.
    if (kept.empty()) return ring_file_name(user, feed);
    return "korvane-" + std::string(user) + "-" + kept + "-" + std::string(feed) + ".ring";
}

// The runtime folder counts only as an absolute path. The temporary folder may be shared between
// users, so there the uid becomes part of the name: TMPDIR "/var/tmp//" and uid 501 give a folder
// in "/var/tmp" ending in "-501".
std::string private_folder_path(const char* xdg_runtime_dir, const char* tmpdir, unsigned uid) {
    if (xdg_runtime_dir && xdg_runtime_dir[0] == '/') return std::string(xdg_runtime_dir) + "/korvane";
    std::string temp = tmpdir && tmpdir[0] != '\0' ? tmpdir : "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    return temp + "/korvane-" + std::to_string(uid);
}

std::expected<std::string, std::string> ensure_private_folder() {
    std::string folder = private_folder_path(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), ::getuid());
    // An existing folder is no error at this point; the checks below decide whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected("creating " + folder + ": " + ring_errno_text());
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is refused even when it points to a
    // proper folder.
    if (::lstat(folder.c_str(), &info) != 0) return std::unexpected("checking " + folder + ": " + ring_errno_text());
    // Any permission bit for group or others refuses the folder: 0755 & 077 leaves 055, while 0700
    // leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return std::unexpected("refusing " + folder + ": it is not a private folder of this user");
    return folder;
}

// Creates the private folder as a side effect, for readers as well as writers. The feed goes into
// the name as given, without a check against FEED_NAMES.
std::expected<std::string, std::string> ring_path(std::string_view feed, std::string_view token) {
    auto folder = ensure_private_folder();
    if (!folder) return std::unexpected(folder.error());
    return *folder + "/" + ring_file_name(user_part(std::getenv("USER"), std::getenv("USERNAME")), token, feed);
}

// Counts this user's rings for the feed whose names carry a token. It goes by names alone and
// opens no file; a folder that can't be read counts as 0.
std::size_t rings_under_tokens(const std::string& folder, std::string_view feed) {
    const std::string prefix = "korvane-" + user_part(std::getenv("USER"), std::getenv("USERNAME")) + "-";
    const std::string suffix = "-" + std::string(feed) + ".ring";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::size_t found = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The name without a token is one character shorter than prefix plus suffix, as both
        // contain its middle hyphen, so the length test drops it. The test also keeps the
        // subtraction below from wrapping.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) continue;
        const auto token = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // A middle part that filtering would change, by a hyphen or by more than 32 characters,
        // was not made by ring_file_name as a token and is not counted.
        if (ring_token_part(token) == token) ++found;
    }
    ::closedir(dir);
    return found;
}

// Deletes ring files left by writers that ended without release(). Names only preselect; owner,
// magic and the stored pid decide, and a file that fails any check stays.
std::size_t remove_abandoned_rings(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::size_t removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (!name.starts_with("korvane-") || !name.ends_with(".ring")) continue;
        const std::string path = folder + "/" + std::string(name);
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Just long enough to reach the end of the pid field; a file too short to fill it is
        // skipped.
        std::uint8_t header[OFF_WRITER_PID + 4] = {};
        const bool read_whole = ring_is_own_file(fd) && ::pread(fd, header, sizeof header, 0) == sizeof header;
        ::close(fd);
        // A ring still being made has no magic yet, and one let go by its writer has it zeroed, so
        // both are left alone here.
        if (!read_whole || std::memcmp(header + OFF_MAGIC, MAGIC, 4) != 0) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. Values of 0 and
        // below are sorted out first because kill takes them as process groups. A pid since reused
        // by another process keeps the file.
        const auto pid = static_cast<pid_t>(ring_load_u32(header + OFF_WRITER_PID));
        // Only a writer that is certainly gone: a process that runs, or that isn't ours to ask, keeps its files.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Wall-clock time in units of 100 ns since the Unix epoch, so one second is 10000000. A clock set
// before the epoch gives 0.
std::uint64_t timestamp_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns) / 100;
}

// Chooses the slot to overwrite. Once the reader has reported the latest frame, its slot can be
// reused; otherwise the two latest slots are spared, since a reader may still be copying from one.
// With three slots, newest 1 and previous 0, the answer is 2.
std::uint32_t next_slot(std::uint64_t frames_written, std::uint64_t frames_taken, std::uint32_t newest_slot,
                        std::uint32_t previous_slot) {
    if (frames_written == 0) return 0;
    if (frames_taken == frames_written) return newest_slot;
    for (std::uint32_t slot = 0; slot < SLOT_COUNT; ++slot)
        if (slot != newest_slot && slot != previous_slot) return slot;
    // Reached only when each slot is the newest or the previous one, which takes a ring of at most
    // two slots; it then at least avoids the newest if there are two.
    return (newest_slot + 1) % SLOT_COUNT;
}

// ---- writer -------------------------------------------------------------------------------

std::expected<RingWriter, std::string> RingWriter::create(std::string_view feed, std::uint32_t width,
                                                          std::uint32_t height, std::uint32_t fps_num,
                                                          std::uint32_t fps_den, std::string_view token) {
    auto path = ring_path(feed, token);
    if (!path) return std::unexpected(path.error());
    return create_at(std::move(*path), width, height, fps_num, fps_den);
}

// Sets up a fresh file, maps it and fills the header. Width and height are not checked here, but
// take_newest answers NotReady for sides that are zero, odd or above MAX_SIDE.
std::expected<RingWriter, std::string> RingWriter::create_at(std::string path, std::uint32_t width,
                                                             std::uint32_t height, std::uint32_t fps_num,
                                                             std::uint32_t fps_den) {
    // An earlier ring at the path is unlinked, never truncated: a reader still mapping it keeps
    // reading the old file whole (a shrunk file would end its reads in SIGBUS) and sees the new
    // inode on its next look.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || existing.st_uid != ::getuid())
            return std::unexpected("creating " + path + ": not a regular file of this user");
        // ENOENT means the old file went away between the two calls, which is the wanted state
        // anyway.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return std::unexpected("creating " + path + ": " + ring_errno_text());
    }
    // O_EXCL makes the open fail if something appeared at the path after the unlink, so the file
    // is known to be new.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected("creating " + path + ": " + ring_errno_text());
    // Keeps the device and inode of the new file, by which release() later tells whether the path
    // still names it.
    struct stat made {};
    if (!ring_is_own_file(fd) || ::fstat(fd, &made) != 0) {
        ::close(fd);
        return std::unexpected("creating " + path + ": not a regular file of this user");
    }
    std::uint64_t size = file_size(width, height);
    // The umask may have taken bits from the mode given to open; fchmod sets it exactly. Growing
    // the empty file fills it with zeros, so each slot starts with an even sequence word and frame
    // number 0.
    if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // The text is built before close, which could change errno.
        std::string error = "sizing " + path + ": " + ring_errno_text();
        ::close(fd);
        return std::unexpected(error);
    }
    void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED || map == nullptr) return std::unexpected(std::string("mmap failed"));

    // From here the writer owns the mapping, and its destructor unmaps it and removes the file.
    RingWriter writer;
    writer.path_ = std::move(path);
    writer.map_ = static_cast<std::uint8_t*>(map);
    writer.map_len_ = size;
    writer.slot_stride_ = shm_ring::slot_stride(width, height);
    writer.width_ = width;
    writer.height_ = height;
    writer.device_ = made.st_dev;
    writer.inode_ = made.st_ino;
    auto* header = writer.map_;
    ring_store_u32(header + OFF_VERSION, VERSION);
    ring_store_u32(header + OFF_WIDTH, width);
    ring_store_u32(header + OFF_HEIGHT, height);
    ring_store_u32(header + OFF_FORMAT, FORMAT_NV12);
    ring_store_u32(header + OFF_FPS_NUM, fps_num);
    ring_store_u32(header + OFF_FPS_DEN, fps_den);
    ring_store_u32(header + OFF_SLOT_COUNT, SLOT_COUNT);
    ring_store_u32(header + OFF_SLOT_STRIDE, static_cast<std::uint32_t>(writer.slot_stride_));
    // Lets remove_abandoned_rings find out later whether this process still runs.
    ring_store_u32(header + OFF_WRITER_PID, static_cast<std::uint32_t>(::getpid()));
    ring_word(header + OFF_FRAMES_WRITTEN).store(0, std::memory_order_relaxed);
    ring_word(header + OFF_LAST_TIMESTAMP).store(0, std::memory_order_relaxed);
    ring_u32_word(header + OFF_NEWEST_SLOT).store(0, std::memory_order_relaxed);
    ring_word(header + OFF_FRAMES_TAKEN).store(0, std::memory_order_relaxed);
    // The magic last: a reader accepts the header only once every field is in place.
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(header + OFF_MAGIC, MAGIC, 4);
    return writer;
}

// The assignment calls release() on this new object first, so map_ has to start out null.
RingWriter::RingWriter(RingWriter&& other) noexcept { *this = std::move(other); }

RingWriter& RingWriter::operator=(RingWriter&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        // The null mapping turns the other object's release() into a no-op; otherwise its
        // destructor would unmap and unlink the ring that moved here.
        map_ = std::exchange(other.map_, nullptr);
        map_len_ = std::exchange(other.map_len_, 0);
        slot_stride_ = other.slot_stride_;
        width_ = other.width_;
        height_ = other.height_;
        newest_slot_ = other.newest_slot_;
        previous_slot_ = other.previous_slot_;
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

RingWriter::~RingWriter() { release(); }

// Ends the ring: clears the magic, unmaps, then removes the file. A second call finds map_ null
// and does nothing.
void RingWriter::release() {
    if (!map_) return;
    // Has to come before munmap. A reader that still maps the file sees the zero in read_latest
    // and drops its mapping, even though the unlinked file would stay readable.
    std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(map_ + OFF_MAGIC)).store(0, std::memory_order_release);
    ::munmap(map_, map_len_);
    map_ = nullptr;
    map_len_ = 0;
    // A newer writer may have made its own file at the path since.
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_) ::unlink(path_.c_str());
}

// Needs a live mapping, and one caller at a time, since the slot choice and the count are read and
// then updated. Strides are in bytes and must be at least the width. The call never waits for a
// reader.
void RingWriter::write_frame(const std::uint8_t* luma, std::size_t luma_stride, const std::uint8_t* chroma,
                             std::size_t chroma_stride, std::uint64_t timestamp) {
    auto frames_written = ring_word(map_ + OFF_FRAMES_WRITTEN);
    // Relaxed is enough, as this writer alone changes the count.
    std::uint64_t n = frames_written.load(std::memory_order_relaxed);
    // Acquire: a reader's copy out of a slot is over before its report that frees the slot.
    std::uint64_t taken = ring_word(map_ + OFF_FRAMES_TAKEN).load(std::memory_order_acquire);
    std::uint32_t index = next_slot(n, taken, newest_slot_, previous_slot_);
    std::uint8_t* slot = map_ + HEADER_BYTES + index * slot_stride_;
    auto seq = ring_word(slot + OFF_SLOT_SEQ);
    std::uint64_t s = seq.load(std::memory_order_relaxed);
    // An odd sequence word marks the slot as being written. A word of 4 goes to 5 here and to 6 at
    // the end, so a reader that saw 4 notices the change.
    seq.store(s | 1, std::memory_order_relaxed);
    // The odd word is visible before any byte of the new picture.
    std::atomic_thread_fence(std::memory_order_release);

    std::uint8_t* pixels = slot + SLOT_HEADER_BYTES;
    // Without row padding the plane is copied in one piece; otherwise row by row, which leaves the
    // padding out. The slot itself holds tightly packed rows.
    if (luma_stride == width_) {
        std::memcpy(pixels, luma, std::size_t{width_} * height_);
    } else {
        for (std::uint32_t row = 0; row < height_; ++row)
            std::memcpy(pixels + std::size_t{row} * width_, luma + row * luma_stride, width_);
    }
    std::uint8_t* chroma_out = pixels + std::size_t{width_} * height_;
    if (chroma_stride == width_) {
        std::memcpy(chroma_out, chroma, std::size_t{width_} * (height_ / 2));
    } else {
        // Each chroma row holds width / 2 interleaved pairs, so it is as many bytes wide as a luma
        // row.
        for (std::uint32_t row = 0; row < height_ / 2; ++row)
            std::memcpy(chroma_out + std::size_t{row} * width_, chroma + row * chroma_stride, width_);
    }
    ring_word(slot + OFF_SLOT_TIMESTAMP).store(timestamp, std::memory_order_relaxed);
    // Holds the value the count will have once this frame is published, so a reader can tell which
    // picture it really copied.
    ring_word(slot + OFF_SLOT_FRAME).store(n + 1, std::memory_order_relaxed);

    // Even again, and released after pixels, timestamp and frame number, so a reader that acquires
    // this value sees all of them.
    seq.store((s | 1) + 1, std::memory_order_release);
    // The slot is named before the count grows: a reader that sees the new count finds it.
    ring_u32_word(map_ + OFF_NEWEST_SLOT).store(index, std::memory_order_release);
    frames_written.fetch_add(1, std::memory_order_release);
    ring_word(map_ + OFF_LAST_TIMESTAMP).store(timestamp, std::memory_order_relaxed);
    // After a rewrite in place both indexes are equal, which leaves every other slot free for the
    // next frame.
    previous_slot_ = newest_slot_;
    newest_slot_ = index;
}

// ---- reader -------------------------------------------------------------------------------

Take take_newest(const std::uint8_t* map, std::size_t map_len, std::uint64_t& last_taken, Frame& out,
                 AfterCopyHook hook, void* hook_context) {
    // Checks the header in full on each call, because another process writes the mapping and its
    // values decide how far the copy reaches. On any result but Frame, last_taken is unchanged,
    // though out.pixels may already hold a discarded copy.
    if (map == nullptr || map_len < HEADER_BYTES) return Take::NotReady;
    if (std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(map)))
                .load(std::memory_order_acquire) != ring_load_u32(reinterpret_cast<const std::uint8_t*>(MAGIC)))
        return Take::NotReady;
    std::uint32_t width = ring_load_u32(map + OFF_WIDTH), height = ring_load_u32(map + OFF_HEIGHT);
    if (ring_load_u32(map + OFF_VERSION) != VERSION || ring_load_u32(map + OFF_FORMAT) != FORMAT_NV12 ||
        width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE || width % 2 != 0 || height % 2 != 0)
        return Take::NotReady;
    // The stride is taken from the file rather than computed, so any spacing that is aligned and
    // large enough is accepted.
    std::uint64_t stride = ring_load_u32(map + OFF_SLOT_STRIDE);
    std::uint64_t bytes = frame_bytes(width, height);
    // Every 64-bit word of a slot must be aligned, and a slot must hold its frame.
    if (stride < bytes + SLOT_HEADER_BYTES || stride % 8 != 0) return Take::NotReady;
    std::uint32_t slot_count = ring_load_u32(map + OFF_SLOT_COUNT);
    // A header with slot count 0 is read as a ring of one slot.
    if (slot_count == 0) slot_count = 1;

    // Pairs with the release in write_frame's fetch_add: whoever sees count n also sees the slot
    // index stored before it.
    std::uint64_t n = ring_word(map + OFF_FRAMES_WRITTEN).load(std::memory_order_acquire);
    if (n == 0) return Take::NoFrameYet;
    // Tests for a difference, not for a larger value, so a lower count from a restarted ring still
    // counts as new.
    if (n == last_taken) return Take::NoNewFrame;
    std::uint32_t newest = ring_u32_word(map + OFF_NEWEST_SLOT).load(std::memory_order_acquire);
    if (newest >= slot_count) return Take::NotReady;
    std::uint64_t slot_offset = HEADER_BYTES + newest * stride;  // < 2^32 · 2^32
    // The whole slot must lie within the mapping, as reading past its end would crash the process.
    if (slot_offset + SLOT_HEADER_BYTES + bytes > map_len) return Take::NotReady;

    const std::uint8_t* slot = map + slot_offset;
    std::uint64_t s1 = ring_word(slot + OFF_SLOT_SEQ).load(std::memory_order_acquire);
    // Odd means the writer is inside this slot right now; the caller can simply try again later.
    if (s1 & 1) return Take::Busy;
    std::uint64_t timestamp = ring_word(slot + OFF_SLOT_TIMESTAMP).load(std::memory_order_relaxed);
    // The count the picture was published as: the slot may already hold a frame newer than n.
    std::uint64_t frame = ring_word(slot + OFF_SLOT_FRAME).load(std::memory_order_relaxed);
    out.pixels.resize(bytes);
    std::memcpy(out.pixels.data(), slot + SLOT_HEADER_BYTES, bytes);
    // Runs between the copy and the second check, so a slot rewritten from within the hook makes
    // the result Busy.
    if (hook) hook(hook_context);
    // The copy is read before the second look at the sequence word.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Any change means the writer entered the slot during the copy, which may then mix two
    // pictures.
    if (ring_word(slot + OFF_SLOT_SEQ).load(std::memory_order_relaxed) != s1) return Take::Busy;
    if (frame == 0) return Take::NotReady;  // a complete slot always names its frame
    // Suppose the slot already held frame 6 while the count still read 5: the caller got 6. If the
    // count still reads 5 on the next call, the early test passes, and this one keeps frame 6 from
    // being delivered twice.
    if (frame == last_taken) return Take::NoNewFrame;
    out.width = width;
    out.height = height;
    out.timestamp = timestamp;
    out.frames_written = frame;
    last_taken = frame;
    return Take::Frame;
}

RingReader::RingReader(std::string path) : path_(std::move(path)) {}

// If the folder can't be used the path stays empty; follow_file treats that as no file, so the
// reader yields no frames instead of an error.
RingReader RingReader::for_feed(std::string_view feed, std::string_view token) {
    auto path = ring_path(feed, token);
    return RingReader(path ? std::move(*path) : std::string());
}

// The first open serves only to report why a path can't be opened. follow_file then opens it again
// with its own checks, and a reader without a mapping afterwards is an error.
std::expected<RingReader, std::string> RingReader::open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::unexpected("opening " + path + ": " + ring_errno_text());
    ::close(fd);
    RingReader reader(path);
    reader.follow_file();
    if (!reader.map_) return std::unexpected("opening " + path + ": not a frame ring of this user");
    return reader;
}

RingReader::RingReader(RingReader&& other) noexcept { *this = std::move(other); }

// The moved-from reader keeps its writable_ flag, but its map_len_ of 0 stops report_taken from
// touching the null mapping.
RingReader& RingReader::operator=(RingReader&& other) noexcept {
    if (this != &other) {
        if (map_) ::munmap(const_cast<std::uint8_t*>(map_), map_len_);
        path_ = std::move(other.path_);
        map_ = std::exchange(other.map_, nullptr);
        map_len_ = std::exchange(other.map_len_, 0);
        writable_ = other.writable_;
        device_ = other.device_;
        inode_ = other.inode_;
        last_taken_ = other.last_taken_;
        last_seen = other.last_seen;
        last_frame_at = other.last_frame_at;
        hold_until = other.hold_until;
        looked_at_ = other.looked_at_;
        frame_at_ = other.frame_at_;
    }
    return *this;
}

// Unmaps only; the file belongs to the writer and stays.
RingReader::~RingReader() {
    if (map_) ::munmap(const_cast<std::uint8_t*>(map_), map_len_);
}

void RingReader::drop_mapping() {
    if (map_) ::munmap(const_cast<std::uint8_t*>(map_), map_len_);
    map_ = nullptr;
    map_len_ = 0;
    writable_ = false;
    last_seen = 0;
    // A new ring counts from the start again, so an old value of 40 would hide its frame 40.
    last_taken_ = 0;
}

// Keeps, replaces or drops the mapping by what the path names now.
void RingReader::follow_file() {
    struct stat info {};
    if (path_.empty() || ::lstat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) < HEADER_BYTES) {
        drop_mapping();
        return;
    }
    // Same size, device and inode mean the same file, so the mapping and the counters stay as they
    // are.
    if (map_ && static_cast<std::uint64_t>(info.st_size) == map_len_ && info.st_dev == device_ && info.st_ino == inode_)
        return;
    drop_mapping();
    // Writable for the frames_taken report; a file this user may only read is still read.
    bool writable = true;
    int fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    // Only a refusal to write leads to the read-only attempt; other errors, such as a file that
    // has just vanished, leave the reader unmapped until a later look.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return;
    struct stat opened {};
    // Checks the opened file itself, since the path may have been given another file after the
    // lstat. The mapping length comes from this size too.
    bool usable = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid() &&
                  static_cast<std::uint64_t>(opened.st_size) >= HEADER_BYTES &&
                  static_cast<std::uint64_t>(opened.st_size) <= SIZE_MAX;
    int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* map = usable ? ::mmap(nullptr, static_cast<std::size_t>(opened.st_size), protection, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED || map == nullptr) return;
    map_ = static_cast<const std::uint8_t*>(map);
    map_len_ = static_cast<std::size_t>(opened.st_size);
    writable_ = writable;
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
}

// A look at the path is a system call: while frames come from the mapping it is made once a
// second, enough to find a ring a new OBS made in place of this one; once they stop, five times a
// second, never at every frame (a feed slower than the window's frames would otherwise cost a
// look each frame).
bool RingReader::time_to_look(Clock::time_point now) const {
    using namespace std::chrono_literals;
    // Without a mapping each call looks. A time before the last look also does, or a clock value
    // that went back could hold off looks for long.
    if (!map_ || !looked_at_ || now - *looked_at_ >= 1s || now < *looked_at_) return true;
    // With the last frame 150 ms ago and the last look 250 ms ago this is true; with a frame 40 ms
    // ago the one-second rule above applies.
    return (!frame_at_ || now - *frame_at_ >= 100ms) && now - *looked_at_ >= 200ms;
}

// Returns a frame whose number differs from last_seen_arg, or nothing. The caller keeps that
// number and passes in frames_written of the last frame it got; last_taken_ plays no part here.
std::optional<Frame> RingReader::read_latest(std::uint64_t last_seen_arg, Clock::time_point now) {
    // During a hold the path is not looked at, so only a ring that is already mapped can deliver
    // frames.
    if (hold_until && now < *hold_until) {
        if (!map_) return std::nullopt;
    } else if (time_to_look(now)) {
        follow_file();
        looked_at_ = now;
    }
    // Runs at most twice: the second pass follows a fresh look at the path and returns whatever
    // the outcome.
    for (bool looked_again = false;; looked_again = true) {
        if (!map_) return std::nullopt;
        auto magic = std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(map_)))
                         .load(std::memory_order_acquire);
        // A ring whose header isn't finished also reads 0 here. Dropping it costs little, as an
        // unmapped reader looks again on the next call outside a hold.
        if (magic == 0) {
            // The writer let the file go: the next look maps whatever is there then.
            drop_mapping();
            return std::nullopt;
        }
        std::uint64_t taken = last_seen_arg;
        Frame frame;
        const Take take = shm_ring::take_newest(map_, map_len_, taken, frame);
        if (take == Take::Frame) {
            report_taken(frame.frames_written);
            frame_at_ = now;
            return frame;
        }
        // A mapping that no longer reads as a ring may name a file that changed since the last look.
        if (take != Take::NotReady || looked_again || (hold_until && now < *hold_until)) return std::nullopt;
        follow_file();
        looked_at_ = now;
    }
}

// Works on the current mapping without looking at the path, and remembers the last frame in
// last_taken_. Without a mapping the answer is NotReady.
Take RingReader::take_newest(Frame& out) {
    Take take = shm_ring::take_newest(map_, map_len_, last_taken_, out);
    if (take == Take::Frame) report_taken(out.frames_written);
    return take;
}

// Only after a frame was taken: the header is one this format wrote, so the word is its own.
void RingReader::report_taken(std::uint64_t frames_written) {
    // A store into a read-only mapping would crash the process. Without the report the writer just
    // keeps rotating through the slots.
    if (!writable_ || map_len_ < HEADER_BYTES) return;
    // Release: the copy out of the slot is over before the writer may reuse the slot.
    ring_word(map_ + OFF_FRAMES_TAKEN).store(frames_written, std::memory_order_release);
}

// True while the mapped file carries the magic, so it turns false once the writer has released the
// ring, even before the path is looked at again.
bool RingReader::still_published() const {
    return map_ && std::memcmp(map_ + OFF_MAGIC, MAGIC, 4) == 0;
}

}  // namespace shm_ring

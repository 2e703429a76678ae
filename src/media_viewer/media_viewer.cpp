/*
 * Plays one media file by running up to two ffmpeg children and reading raw pictures and sound
 * from their pipes on detached threads. play() and seek() build a fresh ViewerPlayback, whose
 * threads fill a FrameQueue and a SampleQueue. tick() then takes the pictures that are due by the
 * playback's clock, uploads the newest and ends the playback once both streams are used up. The
 * threads share state with the playback only through shared pointers, so they can finish after it
 * is gone. Stopping clears the run flag before it kills the children, and a thread that has just
 * spawned one relies on that order.
 */
#include "media_viewer/media_viewer.h"

#include "ui/texture_host.h"
#include "library/ffmpeg_tools.h"
#include "library/probe.h"
#include "library/tool_run.h"
#include "media_viewer/viewer_numbers.h"
#include "ndi/audio_output.h"
#include "process/child_process.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <limits>
#include <thread>

namespace media_viewer {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t error_text_cap = 64 * 1024;
constexpr std::size_t sound_read_bytes = 16384;

double viewer_seconds_since(Clock::time_point from, Clock::time_point now) {
    return std::chrono::duration<double>(now - from).count();
}

// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool read_exactly(int fd, std::uint8_t* into, std::size_t size) {
    std::size_t have = 0;
    while (have < size) {
        // A pipe hands over a large picture in pieces, so short reads are normal and the loop goes
        // on. If the child ends in the middle of a picture, the part already read is dropped,
        // because the caller gets false.
        const ssize_t got = ::read(fd, into + have, size - have);
        if (got > 0) have += static_cast<std::size_t>(got);
        else if (got < 0 && errno == EINTR) continue;
        else return false;
    }
    return true;
}

void read_frames(int fd, FrameQueue& frames, std::atomic<bool>& running, double start, double rate,
                 std::uint32_t width, std::uint32_t height, bool still) {
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    const std::size_t pixels = std::size_t(width) * height;
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::uint64_t n = 0; running.load(); ++n) {
        if (!read_exactly(fd, rgb.data(), rgb.size())) break;
        // Raw video carries no timestamps, so the time comes from the picture's index: with start
        // 10 and rate 30, picture 45 is at 11.5 s. send() blocks while the queue is full, which in
        // turn holds ffmpeg back through its pipe. A still run stops after its first picture.
        if (!frames.send(frame_from_rgb(start + double(n) / rate, width, height, rgb.data())) || still) break;
    }
    ::close(fd);
}

// Runs on its own thread, so neither the probe nor the spawn holds up the caller. Each way out
// closes the queue; without that, tick() would go on getting Empty and the playback would never
// end.
void decode_video(std::string path, bool still, std::optional<std::pair<std::uint32_t, std::uint32_t>> size,
                  std::optional<std::string> ffmpeg_override, double start, double rate,
                  std::shared_ptr<std::atomic<bool>> running, std::shared_ptr<ErrorText> error,
                  std::shared_ptr<FrameQueue> frames, std::shared_ptr<ChildSlot> slot) {
    if (!size) {
        const auto measured = library::probe_media_file(path, media::MediaKind::Video, 0, 0, ffmpeg_override);
        if (measured && measured->width > 0 && measured->height > 0) size = decode_size(measured->width, measured->height);
    }
    if (!size) {
        error->append("its picture size couldn't be read\n");
        frames->close();
        return;
    }
    const auto fd = spawn_ffmpeg(picture_args(path, start, rate, size->first, size->second, still), ffmpeg_override,
                                 *slot, error);
    if (!fd) {
        frames->close();
        return;
    }
    // stop() may have run while ffmpeg was being spawned and found the slot still empty. It clears
    // the flag before it looks at the slot, so either this check sees the flag or the later stop
    // finds the process id.
    if (!running->load()) {
        stop_child(*slot);
        ::close(*fd);
        frames->close();
        return;
    }
    read_frames(*fd, *frames, *running, start, rate, size->first, size->second, still);
    // Nothing reads it any more: a child that ended is reaped now, not when the player goes.
    stop_child(*slot);
    frames->close();
}

// Moves sound from the pipe to the queue until the child's output ends or the playback stops. The
// limit is checked before each read, so the queue may pass it by one chunk.
void read_audio(int fd, SampleQueue& queue, std::atomic<bool>& running, std::size_t max_samples) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(sound_read_bytes);
    while (running.load()) {
        std::size_t queued = 0;
        {
            std::lock_guard hold(queue.lock);
            queued = queue.samples.size();
        }
        if (queued > max_samples) {
            // A short sleep instead of a blocking wait, so that a cleared run flag is noticed even
            // when nothing drains the queue.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        // Bytes that push_samples didn't take stay at the front and are offered again, joined with
        // the next chunk.
        const std::size_t used = push_samples(queue, bytes.data(), bytes.size());
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used));
    }
    ::close(fd);
}

// Opens and starts the output before ffmpeg, because the device's sample rate goes into ffmpeg's
// arguments. A return before the end leaves playback.sound empty; the pictures then follow the
// wall clock and the note says why.
void start_sound(ViewerPlayback& playback, const std::string& path, const std::optional<std::string>& output_name,
                 const std::optional<std::string>& ffmpeg_override) {
    auto device = sound_device(output_name, playback.sound_note);
    if (!device) return;
    const auto config = device->default_config();
    if (!config || config->channels == 0 || config->sample_rate == 0) {
        playback.sound_note = "The sound output can't be used: it names no sound format";
        return;
    }
    ViewerPlayback::Sound sound;
    sound.sample_rate = config->sample_rate;
    auto stream = device->build_stream(
        *config, [queue = sound.queue, played = sound.played, channels = config->channels](std::span<float> buffer) {
            const float gain = viewer_gain().load(std::memory_order_relaxed);
            played->fetch_add(fill_output(*queue, buffer, channels, gain));
        });
    if (!stream) {
        playback.sound_note = fmt::format("The sound output can't be opened: {}", stream.error());
        return;
    }
    (*stream)->on_error([](const std::string& error) { std::fprintf(stderr, "viewer sound error: %s\n", error.c_str()); });
    if (auto started = (*stream)->play(); !started) {
        playback.sound_note = fmt::format("The sound output won't start: {}", started.error());
        return;
    }
    sound.stream = std::move(*stream);
    auto slot = std::make_shared<ChildSlot>();
    playback.children.push_back(slot);
    const auto fd = spawn_ffmpeg(sound_args(path, playback.start, sound.sample_rate), ffmpeg_override, *slot,
                                 playback.error);
    if (!fd) {
        // No reader will run, so the sound counts as finished at once; otherwise ended() would
        // wait for it forever.
        sound.done->store(true);
    } else {
        // At 48000 Hz `whole` is 96000 and the reader's limit 192000 queued samples, two seconds
        // of interleaved stereo. The clamp to half the range keeps the doubling from overflowing
        // where size_t is narrow.
        const double two_seconds = double(sound.sample_rate) * 2.0;
        const auto whole = two_seconds >= double(std::numeric_limits<std::size_t>::max() / 2)
                               ? std::numeric_limits<std::size_t>::max() / 2
                               : static_cast<std::size_t>(two_seconds);
        std::thread([fd = *fd, queue = sound.queue, done = sound.done, running = playback.running, max = 2 * whole,
                     slot] {
            read_audio(fd, *queue, *running, max);
            stop_child(*slot);
            // Set only after the last push: clock() and ended() take it to mean that the queue can
            // only shrink from here.
            done->store(true);
        }).detach();
    }
    playback.sound = std::move(sound);
}

}  // namespace

// `rgb` must hold width * height * 3 bytes; no length is passed to check it against.
ViewerFrame frame_from_rgb(double at, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb) {
    const std::size_t pixels = std::size_t(width) * height;
    ViewerFrame frame{at, width, height, std::vector<std::uint8_t>(pixels * 4)};
    std::uint8_t* out = frame.rgba.data();
    for (std::size_t i = 0; i < pixels; ++i, out += 4, rgb += 3) {
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        out[3] = 255;
    }
    return frame;
}

bool FrameQueue::send(ViewerFrame frame) {
    std::unique_lock hold(lock_);
    // Waking on gone_ as well lets a decode thread blocked on a full queue leave when the playback
    // stops.
    room_.wait(hold, [&] { return gone_ || frames_.size() < 4; });
    if (gone_) return false;
    frames_.push_back(std::move(frame));
    return true;
}

FrameQueue::Take FrameQueue::try_take(ViewerFrame& into) {
    std::lock_guard hold(lock_);
    // Closed is answered only once the queue is empty, so pictures sent before close() are still
    // shown.
    if (frames_.empty()) return closed_ ? Take::Closed : Take::Empty;
    into = std::move(frames_.front());
    frames_.pop_front();
    room_.notify_all();
    return Take::Picture;
}

// Wakes nobody: the receiver polls with try_take, and only a sender ever waits on room_.
void FrameQueue::close() {
    std::lock_guard hold(lock_);
    closed_ = true;
}

void FrameQueue::receiver_gone() {
    {
        std::lock_guard hold(lock_);
        gone_ = true;
    }
    room_.notify_all();
}

void ErrorText::append(const std::string& more) {
    std::lock_guard hold(lock);
    text += more;
    // The last lines are the ones that tell.
    if (text.size() > error_text_cap) text.erase(0, text.size() - error_text_cap);
}

void stop_child(ChildSlot& slot) {
    // The slot stays locked until its child is reaped: a second stop (the reader's own and the
    // player's drop meet) waits for the first instead of finding the slot empty and returning
    // while the child is still there.
    std::unique_lock hold(slot.lock);
    std::optional<pid_t> pid;
    // The swap empties the slot, so each process id is killed and reaped by one caller only. A
    // second kill could hit an unrelated process that was given the same number.
    pid.swap(slot.pid);
    if (!pid) return;
    ::kill(*pid, SIGKILL);
    if (process::wait_for(*pid, std::chrono::seconds(2))) return;
    hold.unlock();
    // A child that outlives its SIGKILL this long hangs in the kernel: reaped when it ends,
    // without holding the frame.
    std::thread([child = *pid] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The caller owns the returned descriptor and must close it. The slot is filled only at the end,
// so a caller on another thread than stop() has to check its run flag afterwards, as decode_video
// does.
std::optional<int> spawn_ffmpeg(const std::vector<std::string>& args, const std::optional<std::string>& ffmpeg_override,
                                ChildSlot& slot, const std::shared_ptr<ErrorText>& error) {
    int out[2];
    int err[2];
    // Close-on-exec keeps these pipe ends out of other children. A sound child that inherited the
    // picture pipe's write end would keep the picture reader from ever seeing its end.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error->append(fmt::format("ffmpeg didn't start: {}\n", std::strerror(errno)));
        return std::nullopt;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        error->append(fmt::format("ffmpeg didn't start: {}\n", std::strerror(errno)));
        ::close(out[0]);
        ::close(out[1]);
        return std::nullopt;
    }
    process::SpawnOptions options;
    options.argv.push_back(library::ffmpeg_path("ffmpeg", ffmpeg_override));
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.stdin_null = true;
    options.stdout_fd = out[1];
    options.stderr_fd = err[1];
    options.parent_death_signal = SIGKILL;
    // This process's copies of the write ends are closed right after the spawn, whether it worked
    // or not. Were they left open, the readers would never get an end of file when ffmpeg exits.
    const auto pid = process::spawn(options);
    ::close(out[1]);
    ::close(err[1]);
    if (!pid) {
        ::close(out[0]);
        ::close(err[0]);
        error->append(fmt::format("ffmpeg didn't start: {}\n", pid.error()));
        return std::nullopt;
    }
    // The error pipe has to be drained all the time, or ffmpeg would block once it filled up and
    // the pictures or sound would stop with it.
    std::thread([fd = err[0], error] {
        std::string all;
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            all.append(chunk, static_cast<std::size_t>(got));
            // Cut back only at twice the cap, from over 128 KiB to 64 KiB, so a talkative child
            // doesn't cause a shift of the whole text at each read.
            if (all.size() > 2 * error_text_cap) all.erase(0, all.size() - error_text_cap);
        }
        ::close(fd);
        // Handed over in one piece when the pipe ends, so lines of the two children don't mix.
        error->append(all);
    }).detach();
    {
        std::lock_guard hold(slot.lock);
        slot.pid = *pid;
        slot.started = *pid;
    }
    return out[0];
}

// The fps filter makes the spacing even, which read_frames needs to work out times from an index.
// The scale filter fixes the size of each picture: 640x360 in rgb24 is 691200 bytes. The protocol
// list keeps a playlist from making ffmpeg open a network address.
std::vector<std::string> picture_args(const std::string& path, double start, double rate, std::uint32_t width,
                                      std::uint32_t height, bool still) {
    std::vector<std::string> args{"-v", "error", "-protocol_whitelist", "file,pipe", "-ss", start_arg(start), "-i",
                                  library::tool_input(path), "-an", "-vf",
                                  fmt::format("fps={},scale={}:{}", rate_arg(rate), width, height)};
    if (still) args.insert(args.end(), {"-frames:v", "1"});
    args.insert(args.end(), {"-pix_fmt", "rgb24", "-f", "rawvideo", "pipe:1"});
    return args;
}

// ffmpeg resamples to the output's own rate, so the count of played frames divided by that rate is
// the time in seconds.
std::vector<std::string> sound_args(const std::string& path, double start, std::uint32_t sample_rate) {
    return {"-v", "error", "-protocol_whitelist", "file,pipe", "-ss", start_arg(start), "-i", library::tool_input(path),
            "-vn", "-ac", "2", "-ar", std::to_string(sample_rate), "-f", "s16le", "pipe:1"};
}

std::pair<std::shared_ptr<FrameQueue>, std::shared_ptr<ChildSlot>> start_video(
    const std::string& path, bool still, std::optional<std::pair<std::uint32_t, std::uint32_t>> size,
    const std::optional<std::string>& ffmpeg_override, double start, double rate,
    const std::shared_ptr<std::atomic<bool>>& running, const std::shared_ptr<ErrorText>& error) {
    auto frames = std::make_shared<FrameQueue>();
    auto slot = std::make_shared<ChildSlot>();
    // std::thread copies its arguments, so the caller's references needn't outlive this call.
    std::thread(decode_video, path, still, size, ffmpeg_override, start, rate, running, error, frames, slot).detach();
    return {frames, slot};
}

void ViewerPlayback::stop() {
    running->store(false);
    // Frees a decode thread stuck in send(). One stuck in read() is freed by the kill below, which
    // ends its pipe.
    if (frames) frames->receiver_gone();
    for (auto& slot : children) stop_child(*slot);
}

std::vector<pid_t> ViewerPlayback::child_pids() const {
    std::vector<pid_t> pids;
    for (const auto& slot : children) {
        std::lock_guard hold(slot->lock);
        // A slot whose child hasn't started yet holds 0 and is left out.
        if (slot->started) pids.push_back(slot->started);
    }
    return pids;
}

// Position by the sound, or nothing when the wall clock should be used. While the sound hasn't
// begun it stays at `start`, which holds the pictures back. With start 10, 48000 Hz and 72000
// frames played it answers 11.5.
std::optional<double> ViewerPlayback::clock() {
    if (!sound) return std::nullopt;
    const std::uint64_t played = sound->played->load();
    if (played == 0) {
        if (sound->done->load()) return std::nullopt;
        return start;
    }
    const double t = start + double(played) / double(sound->sample_rate);
    if (!sound->done->load()) return t;
    // The played count can't drive the clock once the sound has run out, so time goes on from the
    // drained position. Pictures that last longer than the sound still come due this way.
    if (sound->drain_at) return sound->drain_position + viewer_seconds_since(*sound->drain_at, Clock::now());
    {
        // Only tries the lock, so the main thread doesn't wait for the sound side; when it is
        // taken, a later call looks again. Fewer than two samples is less than one stereo pair and
        // counts as empty.
        std::unique_lock hold(sound->queue->lock, std::try_to_lock);
        if (!hold.owns_lock() || sound->queue->samples.size() >= 2) return t;
    }
    sound->drain_at = Clock::now();
    sound->drain_position = t;
    return t;
}

// Stands still at `start` until tick() sets play_start with the first picture, so the time ffmpeg
// takes to start isn't counted as played.
double ViewerPlayback::wall_clock(Clock::time_point now) const {
    return play_start ? start + viewer_seconds_since(*play_start, now) : start;
}

bool ViewerPlayback::ended() {
    // A pending picture has left the queue but not been shown, so the end waits for it to come
    // due.
    if (!pictures_ended || pending) return false;
    if (!sound) return true;
    if (!sound->done->load()) return false;
    std::lock_guard hold(sound->queue->lock);
    return sound->queue->samples.size() < 2;
}

MediaViewer::MediaViewer(const MediaOpen& open)
    : duration_(open.duration), frame_rate_(open.frame_rate), path_(open.path), has_video_(open.has_video),
      has_audio_(open.has_audio) {
    // A length that is no number, or negative, counts as not known.
    if (duration_ && !(std::isfinite(*duration_) && *duration_ >= 0)) duration_.reset();
    // Without a known size this stays empty, and decode_video probes the file instead.
    if (open.width > 0 && open.height > 0) decode_size_ = decode_size(open.width, open.height);
}

MediaViewer::~MediaViewer() {
    playback_.reset();
    if (textures_ && texture_) textures_->release(texture_);
}

// Starts new children from position_; nothing is resumed. An older playback is stopped when the
// new one replaces it at the end.
void MediaViewer::play(const std::optional<std::string>& output_name, const std::optional<std::string>& ffmpeg_override) {
    // Play at the end starts over: with a duration of 60, a position of 59.96 is past 59.95 and
    // becomes 0.
    if (duration_ && position_ >= *duration_ - 0.05) position_ = 0;
    auto playback = std::make_unique<ViewerPlayback>();
    playback->start = std::max(position_, 0.0);
    if (has_video_) {
        auto [frames, slot] = start_video(path_, false, decode_size_, ffmpeg_override, playback->start,
                                          decode_rate(frame_rate_), playback->running, playback->error);
        playback->frames = std::move(frames);
        playback->children.push_back(std::move(slot));
    } else {
        // Without pictures to wait for, ended() depends on the sound alone.
        playback->pictures_ended = true;
    }
    if (has_audio_) start_sound(*playback, path_, output_name, ffmpeg_override);
    sound_note_ = playback->sound_note;
    error_.reset();
    playback_ = std::move(playback);
    playing_ = true;
}

void MediaViewer::pause() {
    if (playing_ && playback_) {
        // The position must be read before the reset below, which destroys the clock along with
        // the playback.
        const auto clock = playback_->clock();
        position_ = clock ? *clock : playback_->wall_clock(Clock::now());
        if (duration_) position_ = std::min(position_, *duration_);
    }
    playback_.reset();
    playing_ = false;
}

// While playing, it restarts at the target. While paused, it fetches a single picture for tick()
// to show and leaves the position at the target; a file without video only gets the new position.
void MediaViewer::seek(double target, const std::optional<std::string>& output_name,
                       const std::optional<std::string>& ffmpeg_override) {
    position_ = seek_target(target, duration_);
    if (playing_) return play(output_name, ffmpeg_override);
    if (!has_video_) return;
    error_.reset();
    playback_.reset();
    auto playback = std::make_unique<ViewerPlayback>();
    playback->start = position_;
    // The rate doesn't affect the time here: the only picture has index 0 and so falls on the
    // start itself.
    auto [frames, slot] =
        start_video(path_, true, decode_size_, ffmpeg_override, position_, 30.0, playback->running, playback->error);
    playback->frames = std::move(frames);
    playback->children.push_back(std::move(slot));
    playback_ = std::move(playback);
}

bool MediaViewer::tick() {
    if (!playback_) return false;
    auto& playback = *playback_;
    std::optional<ViewerFrame> show;
    // Takes each picture that is due and keeps the last, so a late tick catches up with one
    // upload. With the clock at 1.05 and pictures at 1.0, 1.033 and 1.067, the second is shown,
    // the first skipped and the third kept pending.
    for (;;) {
        const auto clock = playback.clock();
        const auto now_at = Clock::now();
        const double now = clock ? *clock : playback.wall_clock(now_at);
        ViewerFrame frame;
        // The held picture is older than those in the queue, so it goes first.
        if (playback.pending) {
            frame = std::move(*playback.pending);
            playback.pending.reset();
        } else {
            if (!playback.frames) break;
            const auto took = playback.frames->try_take(frame);
            if (took == FrameQueue::Take::Empty) break;
            if (took == FrameQueue::Take::Closed) {
                playback.pictures_ended = true;
                break;
            }
        }
        // The first picture is shown whatever the clock says, and starts the wall clock when there
        // is no sound clock.
        if (!playback.shown) {
            playback.shown = true;
            if (!clock) playback.play_start = now_at;
            show = std::move(frame);
            continue;
        }
        // A picture may be up to 10 ms early: one at 1.0 is shown from 0.99 on.
        if (now + 0.01 < frame.at) {
            playback.pending = std::move(frame);
            break;
        }
        show = std::move(frame);
    }
    if (show) {
        if (!textures_) textures_ = app::texture_host_for_this_thread();
        if (!texture_) {
            texture_ = textures_->create("bulk-viewer", show->width, show->height, show->rgba.data());
        } else {
            textures_->update(texture_, show->width, show->height, show->rgba.data());
        }
        texture_size_ = {show->width, show->height};
        ++pictures_shown_;
    }
    if (playing_) {
        const auto clock = playback.clock();
        position_ = clock ? *clock : playback.wall_clock(Clock::now());
        if (duration_) position_ = std::min(position_, *duration_);
    }
    if (!playback.ended()) return true;
    // ffmpeg's messages become an error only if no picture was shown and no sound played; a file
    // that played in part ends without one.
    const bool played_sound = playback.sound && playback.sound->played->load() > 0;
    if (!playback.shown && !played_sound) {
        std::string text;
        {
            std::lock_guard hold(playback.error->lock);
            text = playback.error->text;
        }
        if (text.ends_with("\r\n")) text.resize(text.size() - 2);
        else if (text.ends_with('\n')) text.pop_back();
        // Keeps the last line only: "a\nb\n" loses its final newline and gives "b".
        const auto cut = text.rfind('\n');
        std::string line = cut == std::string::npos ? text : text.substr(cut + 1);
        if (line.ends_with('\r')) line.pop_back();
        error_ = line.empty() ? std::string("ffmpeg couldn't read it") : line;
    } else {
        error_.reset();
    }
    playback_.reset();
    if (playing_) {
        playing_ = false;
        // A playback that ran through lands exactly on the duration, so the next play() starts
        // from 0. After an error the position stays, and a finished still picture doesn't get here
        // because playing_ is false.
        if (duration_ && !error_) position_ = *duration_;
    }
    return false;
}

}  // namespace media_viewer

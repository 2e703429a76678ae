/*
 * Copies OBS audio into queues and sends it over NDI, under one sender per bus id.
 * forward_if_tapped is the entrance for sound: it applies the gain and fills the queues of each
 * matching tap and mix bus. run_tap_line sends a tap's blocks as they come, while flush_loop polls
 * a bus and sends what drain_and_sum yields. The request handlers change the registries TAPS and
 * MIX_BUSES, each behind its own lock. An entry is taken out under that lock and its thread joined
 * after the release, so the audio thread is not held up by the join.
 */
#include "audio_tap.h"

#include "core.h"
#include "ffi_guard.h"
#include "ndi_ffi.h"
#include "obs_data.h"
#include "poisonable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace audio_tap {
namespace {

using namespace std::chrono_literals;

// One block of planar audio waiting for its send.
struct Block {
    int sample_rate = 0;
    int channels = 0;
    int frames = 0;
    std::vector<float> samples;  // channels × frames
};

// A tap's queue and sender thread: OBS's audio thread only appends; the thread sends.
struct TapLine {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Block> blocks;
    // The sum of the frames of all blocks in the queue. Whoever pushes or pops a block changes it
    // under the same lock, since the cap is judged by it.
    std::size_t queued_frames = 0;
    bool running = true;
};

// Must go through end_tap before it is destroyed: destroying a std::thread that is still joinable
// ends the whole process.
struct Tap {
    std::string source_name;
    std::shared_ptr<TapLine> line;
    std::thread thread;  // owns the sender
};

// Shared by the registry and the flush thread, which holds its own reference, so the bus outlives
// its removal from MIX_BUSES until the loop ends. Queues, members and format have separate locks,
// so the audio thread and the flush thread contend only for the part in use.
struct MixBus {
    std::atomic<bool> running{true};
    ndi_ffi::Sender sender;
    plugin_lock::Poisonable queues_lock;
    std::map<std::string, ChannelQueues> queues;
    plugin_lock::Poisonable members_lock;
    std::set<std::string> members;
    plugin_lock::Poisonable format_lock;
    int sample_rate = 0, channels = 0;
    std::mutex thread_lock;
    std::optional<std::thread> thread;
    explicit MixBus(ndi_ffi::Sender&& made) : sender(std::move(made)) {}
};

plugin_lock::Poisonable TAPS_LOCK;
// Empty until the first start_tap and again after stop_all; the other functions take an empty
// registry as nothing to do. MIX_BUSES works the same way with set_mix.
std::optional<std::map<std::string, Tap>> TAPS;
plugin_lock::Poisonable BUSES_LOCK;
std::optional<std::map<std::string, std::shared_ptr<MixBus>>> MIX_BUSES;

std::string sender_name(const std::string& bus_id) { return "Korvane-Monitor-" + bus_id; }

void send_planar(void* sender, int sample_rate, int channels, int frames, float* samples) {
    const ndi_ffi::Table* table = ndi_ffi::runtime();
    if (!table || !sender || frames < 1) return;
    // Planar floats, channel after channel. frames * 4 is the distance in bytes from one channel
    // to the next: 480 frames give 1920.
    ndi_ffi::AudioFrameV2 frame{sample_rate, channels, frames, 0, samples, frames * 4, nullptr, 0};
    table->send_audio(sender, &frame);
}

// Lays the planes end to end, with sample i of channel c at c * frames + i. With 480 frames,
// channel 1 starts at index 480.
std::vector<float> gained(std::size_t channels, std::uint32_t frames, const float* const* planes, float gain) {
    std::vector<float> out(channels * frames, 0.0f);
    for (std::size_t c = 0; c < channels; ++c) {
        // A missing plane leaves its channel silent but in place, so the layout still matches the
        // channel count.
        if (!planes[c]) continue;
        for (std::uint32_t i = 0; i < frames; ++i) out[c * frames + i] = planes[c][i] * gain;
    }
    return out;
}

// The tap's sender thread: sends queued blocks in order until the tap is stopped.
void run_tap_line(std::shared_ptr<TapLine> line, ndi_ffi::Sender sender) {
    while (true) {
        Block block;
        {
            std::unique_lock hold(line->lock);
            line->wake.wait(hold, [&] { return !line->running || !line->blocks.empty(); });
            // Tested before the queue is touched, so a stop drops the blocks still waiting instead
            // of sending them first.
            if (!line->running) return;
            block = std::move(line->blocks.front());
            line->blocks.pop_front();
            line->queued_frames -= static_cast<std::size_t>(block.frames);
        }
        // The lock is released by now, so a slow send does not block forward_if_tapped, which
        // appends under it.
        metering::ffi_guard("audio_tap::send", [&] {
            send_planar(sender.handle(), block.sample_rate, block.channels, block.frames, block.samples.data());
        });
    }
}

void end_tap(Tap& tap) {
    {
        std::lock_guard hold(tap.line->lock);
        // Set under the line's lock so that the sender cannot test its condition, miss the change
        // and then sleep through the notification.
        tap.line->running = false;
    }
    tap.line->wake.notify_all();
    if (tap.thread.joinable()) tap.thread.join();
}

void end_bus(const std::shared_ptr<MixBus>& bus) {
    bus->running.store(false);
    std::optional<std::thread> thread;
    {
        std::lock_guard hold(bus->thread_lock);
        // Taking the thread out under the lock leaves an empty optional behind, so a second caller
        // finds nothing to join. The join itself happens outside the lock and may last for the
        // rest of a sleep and one flush.
        thread.swap(bus->thread);
    }
    if (thread && thread->joinable()) thread->join();
}

void flush_loop(std::shared_ptr<MixBus> bus) {
    // Counts the flushes in a row in which each source had nothing queued. Only this thread uses
    // it, so it needs no lock.
    std::map<std::string, std::uint32_t> idle;
    while (bus->running.load()) {
        std::this_thread::sleep_for(5ms);
        // The stop may have come during the sleep; checking again avoids one more send.
        if (!bus->running.load()) break;
        int rate = 0, channels = 0;
        {
            plugin_lock::Poisonable::Hold hold(bus->format_lock);
            if (!hold.usable()) continue;
            rate = bus->sample_rate;
            channels = bus->channels;
        }
        // Rate and channels stay 0 until forward_if_tapped has delivered a first block for this
        // bus.
        if (rate < 1 || channels < 1) continue;
        std::optional<std::vector<float>> mixed;
        {
            plugin_lock::Poisonable::Hold hold(bus->queues_lock);
            if (!hold.usable()) continue;
            mixed = drain_and_sum(bus->queues, static_cast<std::size_t>(channels), idle);
        }
        if (mixed) {
            // The mix is planar, so its size is channels × frames: 960 samples in 2 channels are
            // 480 frames.
            int frames = static_cast<int>(mixed->size() / static_cast<std::size_t>(channels));
            send_planar(bus->sender.handle(), rate, channels, frames, mixed->data());
        }
    }
}

std::optional<std::string> start_tap(const std::string& source_name, const std::string& bus_id);
void stop_tap(const std::string& bus_id);

void stop_bus(const std::string& bus_id) {
    std::shared_ptr<MixBus> removed;
    {
        plugin_lock::Poisonable::Hold hold(BUSES_LOCK);
        if (!hold.usable() || !MIX_BUSES) return;
        auto found = MIX_BUSES->find(bus_id);
        if (found == MIX_BUSES->end()) return;
        removed = found->second;
        MIX_BUSES->erase(found);
    }
    // Joined only after BUSES_LOCK is released, as forward_if_tapped needs that lock for each
    // block of audio.
    end_bus(removed);
}

std::optional<std::string> start_tap(const std::string& source_name, const std::string& bus_id) {
    // Ends a mix bus under the same id first, as both would use the same sender name. It runs
    // before TAPS_LOCK is taken, so the two registry locks are not held together.
    stop_bus(bus_id);
    plugin_lock::Poisonable::Hold hold(TAPS_LOCK);
    if (!hold.usable()) return std::string("tap registry lock poisoned");
    if (!TAPS) TAPS.emplace();
    if (auto found = TAPS->find(bus_id); found != TAPS->end()) {
        // A tap that already runs only changes its source, keeping its sender and thread. Blocks
        // of the earlier source still in the queue are sent.
        found->second.source_name = source_name;
        return std::nullopt;
    }
    std::string name = sender_name(bus_id);
    auto sender = ndi_ffi::Sender::audio(name);
    if (!sender) return "'" + name + "': " + sender.error();
    auto line = std::make_shared<TapLine>();
    // The thread takes over the sender and shares the line, so the registry entry needs only the
    // line to feed it and end it.
    Tap tap{source_name, line, std::thread(run_tap_line, line, std::move(*sender))};
    TAPS->emplace(bus_id, std::move(tap));
    return std::nullopt;
}

void stop_tap(const std::string& bus_id) {
    std::optional<Tap> removed;
    {
        plugin_lock::Poisonable::Hold hold(TAPS_LOCK);
        if (!hold.usable() || !TAPS) return;
        auto found = TAPS->find(bus_id);
        if (found == TAPS->end()) return;
        // Moved out before the erase, so that the map destroys an entry whose thread is no longer
        // joinable.
        removed.emplace(std::move(found->second));
        TAPS->erase(found);
    }
    end_tap(*removed);
}

// Makes the bus's members exactly these names, starting the bus if the id has none. BUSES_LOCK is
// held from the lookup to the end, and forward_if_tapped holds it too while it queues, so no block
// of a dropped member can slip in between the two updates below.
std::optional<std::string> set_mix(const std::string& bus_id, const std::set<std::string>& names) {
    stop_tap(bus_id);
    plugin_lock::Poisonable::Hold hold(BUSES_LOCK);
    if (!hold.usable()) return std::string("mix bus registry lock poisoned");
    if (!MIX_BUSES) MIX_BUSES.emplace();
    std::shared_ptr<MixBus> bus;
    if (auto found = MIX_BUSES->find(bus_id); found != MIX_BUSES->end()) {
        bus = found->second;
    } else {
        std::string name = sender_name(bus_id);
        auto sender = ndi_ffi::Sender::audio(name);
        if (!sender) return "'" + name + "': " + sender.error();
        bus = std::make_shared<MixBus>(std::move(*sender));
        // std::thread throws when no thread can be started. The bus joins the registry only
        // afterwards, so a failure leaves no entry without a thread.
        try {
            std::thread flush(flush_loop, bus);
            std::lock_guard thread_hold(bus->thread_lock);
            bus->thread.emplace(std::move(flush));
        } catch (const std::system_error&) {
            return std::string("failed to spawn thread");
        }
        MIX_BUSES->emplace(bus_id, bus);
    }
    {
        plugin_lock::Poisonable::Hold members(bus->members_lock);
        if (members.usable()) bus->members = names;
    }
    {
        plugin_lock::Poisonable::Hold queues(bus->queues_lock);
        // Queues of sources no longer in the mix go at once; otherwise their remaining audio would
        // still be summed, and once empty they would hold the bus back until they counted as idle.
        if (queues.usable()) std::erase_if(bus->queues, [&](const auto& entry) { return !names.contains(entry.first); });
    }
    return std::nullopt;
}

std::string joined_names(const std::set<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ",") + name;
    return out;
}

void answer_tap(obs_data_t* reply, const std::optional<std::string>& failure, const char* request, const std::string& bus_id) {
    if (failure) {
        core::log_line(std::string(request) + " bus_id='" + bus_id + "' failed: " + *failure);
        return obsdata::reply_error(reply, *failure);
    }
    obsdata::set_bool(reply, "ok", true);
}

// A text that is not there reads as empty, so the handlers go on with an empty name or id instead
// of failing.
std::string text_key(obs_data_t* request, const char* key) { return obsdata::get_string(request, key).value_or(""); }

}  // namespace

// Up to 0.9 samples pass unchanged. Above it the excess is bent by tanh into the remaining 0.1:
// 1.0 becomes about 0.976 and -1.0 about -0.976. The slope at the knee is 1, so the curve has no
// corner there.
float soft_clip(float x) {
    const float knee = 0.9f;
    const float room = 1.0f - knee;
    float magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    float bent = knee + room * std::tanh((magnitude - knee) / room);
    return std::copysign(std::min(bent, 1.0f), x);
}

// Works in two passes: the first finds how many samples can be taken from every source that
// counts, the second removes that many and adds them up. The caller must hold the lock of the
// queues and pass the same idle map each time.
std::optional<std::vector<float>> drain_and_sum(std::map<std::string, ChannelQueues>& queues, std::size_t channels,
                                                std::map<std::string, std::uint32_t>& idle) {
    // Forgets sources that have left, so one that comes back starts with a fresh count.
    std::erase_if(idle, [&](const auto& entry) { return !queues.contains(entry.first); });
    std::optional<std::size_t> take;
    std::size_t count = 0;
    for (auto& [source, channel_queues] : queues) {
        // A source whose queues were filled with another channel count than the bus now has is
        // left out of this flush and keeps its samples.
        if (channel_queues.size() != channels || channels == 0) continue;
        if (!channel_queues[0].empty()) {
            idle[source] = 0;
            // The shortest queue decides: with 960 and 480 samples waiting, 480 are taken from
            // both and 480 stay with the first for the next flush.
            take = std::min(take.value_or(std::numeric_limits<std::size_t>::max()), channel_queues[0].size());
            ++count;
        } else {
            auto& ticks = idle[source];
            // Stops at the maximum, since wrapping round to 0 would make a long silent source hold
            // the bus back again.
            if (ticks < std::numeric_limits<std::uint32_t>::max()) ++ticks;
            // For flushes 1 to 20 without audio the source forces take to 0 and nothing is sent,
            // which gives late audio time to arrive. From the 21st, roughly 100 ms on, the others
            // are mixed without it.
            if (ticks <= IDLE_FLUSHES) {
                take = 0;
                ++count;
            }
        }
    }
    if (count == 0 || !take || *take == 0) return std::nullopt;
    std::vector<float> out(channels * *take, 0.0f);
    for (auto& [source, channel_queues] : queues) {
        if (channel_queues.size() != channels) continue;
        for (std::size_t c = 0; c < channels; ++c) {
            auto& queue = channel_queues[c];
            // A queue may hold less than take: an idle source has none and adds nothing. Whatever
            // is lacking counts as silence.
            std::size_t available = std::min(queue.size(), *take);
            for (std::size_t i = 0; i < available; ++i) out[c * *take + i] += queue[i];
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(available));
        }
    }
    // Clipped after the summing, because sources that are each within range can exceed it
    // together: 0.6 + 0.6 is 1.2, which comes out at about 0.9995.
    for (float& sample : out) sample = soft_clip(sample);
    return out;
}

std::set<std::string> member_names(const std::string& text) {
    std::set<std::string> names;
    std::size_t start = 0;
    // start may equal the size, as after a trailing comma; the last piece is then empty and is
    // skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto first = piece.find_first_not_of(" \t\n\r\f\v");
        if (first != std::string::npos) {
            auto last = piece.find_last_not_of(" \t\n\r\f\v");
            names.insert(piece.substr(first, last - first + 1));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// Runs on OBS's audio thread, so it copies and queues but does not send. Taps and buses are served
// one after the other, each under its registry's lock, and one source may feed several of them.
void forward_if_tapped(const char* raw_name, std::size_t name_length, std::uint32_t sample_rate, int,
                       std::uint32_t frames, const float* const* planes, float gain, std::size_t channels) {
    if (channels < 1 || frames < 1 || !planes || !raw_name) return;
    std::string name(raw_name, name_length);
    {
        plugin_lock::Poisonable::Hold hold(TAPS_LOCK);
        if (hold.usable() && TAPS) {
            for (auto& [bus_id, tap] : *TAPS) {
                if (tap.source_name != name) continue;
                Block block{static_cast<int>(sample_rate), static_cast<int>(channels), static_cast<int>(frames),
                            gained(channels, frames, planes, gain)};
                {
                    std::lock_guard line_hold(tap.line->lock);
                    tap.line->blocks.push_back(std::move(block));
                    tap.line->queued_frames += frames;
                    // A stalled sender loses the oldest audio, never memory.
                    while (tap.line->queued_frames > QUEUE_CAP && tap.line->blocks.size() > 1) {
                        tap.line->queued_frames -= static_cast<std::size_t>(tap.line->blocks.front().frames);
                        tap.line->blocks.pop_front();
                    }
                }
                tap.line->wake.notify_one();
            }
        }
    }
    plugin_lock::Poisonable::Hold hold(BUSES_LOCK);
    if (!hold.usable() || !MIX_BUSES) return;
    for (auto& [bus_id, bus] : *MIX_BUSES) {
        {
            plugin_lock::Poisonable::Hold members(bus->members_lock);
            if (!members.usable() || !bus->members.contains(name)) continue;
        }
        std::vector<float> block = gained(channels, frames, planes, gain);
        {
            plugin_lock::Poisonable::Hold queues(bus->queues_lock);
            if (queues.usable()) {
                // Creates the entry at a source's first block, so a member that has not yet
                // delivered anything has no queue and cannot hold the bus back.
                auto& entry = bus->queues[name];
                entry.resize(channels);
                for (std::size_t c = 0; c < channels; ++c) {
                    auto& queue = entry[c];
                    queue.insert(queue.end(), block.begin() + static_cast<std::ptrdiff_t>(c * frames),
                                 block.begin() + static_cast<std::ptrdiff_t>((c + 1) * frames));
                    // Trims each channel to the newest samples: 47900 queued plus 1024 new make
                    // 48924, and the oldest 924 go.
                    if (queue.size() > QUEUE_CAP)
                        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queue.size() - QUEUE_CAP));
                }
            }
        }
        plugin_lock::Poisonable::Hold format(bus->format_lock);
        if (!format.usable()) continue;
        // The format of the latest block holds for the whole bus; flush_loop reads both values
        // together under this lock.
        bus->sample_rate = static_cast<int>(sample_rate);
        bus->channels = static_cast<int>(channels);
    }
}

void stop_all() {
    // The registries are emptied under their locks first, so no more audio reaches these entries,
    // and the threads are joined after that without a lock.
    std::map<std::string, Tap> taps;
    {
        plugin_lock::Poisonable::Hold hold(TAPS_LOCK);
        if (hold.usable() && TAPS) {
            taps = std::move(*TAPS);
            TAPS.reset();
        }
    }
    for (auto& [bus_id, tap] : taps) end_tap(tap);
    std::map<std::string, std::shared_ptr<MixBus>> buses;
    {
        plugin_lock::Poisonable::Hold hold(BUSES_LOCK);
        if (hold.usable() && MIX_BUSES) {
            buses = std::move(*MIX_BUSES);
            MIX_BUSES.reset();
        }
    }
    for (auto& [bus_id, bus] : buses) end_bus(bus);
}

void handle_start_audio_tap(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_start_audio_tap", [&] {
        std::string bus_id = text_key(request, "bus_id");
        answer_tap(reply, start_tap(text_key(request, "source_name"), bus_id), "start_audio_tap", bus_id);
    });
}

void handle_stop_audio_tap(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stop_audio_tap", [&] {
        // An id without a tap is no error: stop_tap returns quietly and the reply is still ok.
        stop_tap(text_key(request, "bus_id"));
        obsdata::set_bool(reply, "ok", true);
    });
}

void handle_tap_status(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_tap_status", [&] {
        // The name is copied out under the lock and the reply filled in after it is released. An
        // id without a tap answers ok with active false.
        std::optional<std::string> source;
        {
            plugin_lock::Poisonable::Hold hold(TAPS_LOCK);
            if (hold.usable() && TAPS)
                if (auto found = TAPS->find(text_key(request, "bus_id")); found != TAPS->end())
                    source = found->second.source_name;
        }
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "active", source.has_value());
        obsdata::set_string(reply, "source_name", source.value_or(""));
    });
}

void handle_set_mix_sources(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_set_mix_sources", [&] {
        std::string bus_id = text_key(request, "bus_id");
        answer_tap(reply, set_mix(bus_id, member_names(text_key(request, "source_names"))), "set_mix_sources", bus_id);
    });
}

void handle_stop_mix_bus(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stop_mix_bus", [&] {
        stop_bus(text_key(request, "bus_id"));
        obsdata::set_bool(reply, "ok", true);
    });
}

void handle_mix_status(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_mix_status", [&] {
        // Tells no bus from a bus without members: both give an empty source_names, but only the
        // second is active. The locks are taken in the order forward_if_tapped uses, registry
        // before members.
        std::optional<std::set<std::string>> members;
        {
            plugin_lock::Poisonable::Hold hold(BUSES_LOCK);
            if (hold.usable() && MIX_BUSES)
                if (auto found = MIX_BUSES->find(text_key(request, "bus_id")); found != MIX_BUSES->end()) {
                    plugin_lock::Poisonable::Hold member_hold(found->second->members_lock);
                    if (member_hold.usable()) members = found->second->members;
                }
        }
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "active", members.has_value());
        obsdata::set_string(reply, "source_names", members ? joined_names(*members) : "");
    });
}

}  // namespace audio_tap

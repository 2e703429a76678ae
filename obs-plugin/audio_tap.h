#pragma once
// Monitor audio over NDI: an audio tap sends one source's audio to the sender of a bus id
// ("Korvane-Monitor-" + id); a mix bus sums several sources, aligned by what each has
// delivered, every 5 ms. A bus id is a tap or a bus, never both. OBS's audio threads only copy
// into bounded queues: every NDI send happens on the tap's or the bus's own thread.
#include <obs.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace audio_tap {

// Samples one channel of a queue keeps at most; older ones go first.
inline constexpr std::size_t QUEUE_CAP = 48000;
// Flushes a member with nothing queued may hold a bus back.
inline constexpr std::uint32_t IDLE_FLUSHES = 20;

using ChannelQueues = std::vector<std::deque<float>>;

// The sum above 0.9 bends towards 1.0 and never passes it.
float soft_clip(float x);
// One flush: the samples every active member has delivered, summed and soft-clipped (planar,
// `channels` × n), or none when a member holds the bus back or nothing is queued.
std::optional<std::vector<float>> drain_and_sum(std::map<std::string, ChannelQueues>& queues, std::size_t channels,
                                                std::map<std::string, std::uint32_t>& idle);
// "Mic 1 , ,Music,Mic 1" -> {"Mic 1", "Music"}.
std::set<std::string> member_names(const std::string& text);

// The metering sink: called on a source's audio thread with OBS's output format.
void forward_if_tapped(const char* name, std::size_t name_length, std::uint32_t sample_rate, int speaker_layout,
                       std::uint32_t frames, const float* const* planes, float gain, std::size_t channels);

// Stops every tap and bus (module unload).
void stop_all();

void handle_start_audio_tap(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stop_audio_tap(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_tap_status(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_set_mix_sources(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stop_mix_bus(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_mix_status(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace audio_tap

#pragma once
// The mic check: "probe_input" makes a private copy of a device input (same kind and
// settings, in no list and no scene), listens to the copy for a window and then sends the
// vendor event "input_probe_result" with packet counts, per-channel peak, RMS and digital-zero
// figures and loudness. "mono" sets or reads an input's force-mono flag.
#include <obs.h>

#include <cstdint>
#include <string>

namespace input_probe {

// "window_ms" as given (absent: none) -> the listening window in ms, 300 … 15000, default 1000.
std::int64_t window_ms(const std::int64_t* requested);
// Whether a kind is a microphone input the check may copy.
bool is_device_input(const std::string& kind);

void handle_probe_input(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_mono(obs_data_t* request, obs_data_t* reply, void* priv);
// OBS exits: every running check ends at once, without an event.
void end_all_at_exit();

}  // namespace input_probe

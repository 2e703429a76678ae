#pragma once
// Separate (ISO) recordings made by the companion plugin: the audio tracks each input feeds, the
// cameras armed for OBS's next recording, and stopping them all when OBS falls behind.
#include "obs/iso_entries.h"
#include "obs/obs_handle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

nlohmann::json arm_iso_request(const IsoEntry& entry);
// "Separate files with each recording: A (track 2), B (track 3)."
std::string armed_log_text(const std::vector<IsoEntry>& entries);

// The plugin's answer: none on success, else why not.
std::optional<std::string> plugin_answer_failure(const std::optional<std::string>& undelivered,
                                                 const nlohmann::json& reply);

// Sets the tracks, then (with entries) disarms and arms every entry again. A refusal stops the
// arming with Error "Separate files: not set up, {}."; with `names`, IsoResult carries them and
// how long OBS has been recording. Silent without a connection.
void set_iso_recording(ObsHandle& handle, std::vector<TrackAssignment> tracks, std::optional<std::vector<IsoEntry>> entries,
                       std::vector<std::string> names, bool separate_files_on);
// "stop_iso" then "disarm_isos"; answers and failures ignored. Silent without a connection.
void stop_iso_recording(ObsHandle& handle);

}  // namespace obs

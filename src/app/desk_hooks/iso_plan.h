#pragma once
// The separate-file (ISO) recording plan: which Program cameras get files of their own (the five
// largest), their file names, and the audio tracks each sounding input feeds. Twice a second
// while OBS is connected the desk asks for the changes and sends them.
#include "app/show/show_model.h"
#include "app/status_line.h"
#include "obs/iso_entries.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr std::size_t most_iso_cameras = 5;
inline constexpr auto iso_plan_every = std::chrono::milliseconds(500);

// A name fit for a file: / \ : * ? " < > | and control characters become "-", white space at
// both ends goes; the result may be empty.
std::string iso_file_safe(const std::string& name);
// `name`, else "{name} 2", "{name} 3"… whichever no entry of `taken` has yet.
std::string unique_iso_name(const std::string& name, const std::vector<std::string>& taken);

// One separately recorded camera, with the input whose sound goes with it.
struct IsoSource {
    obs::IsoEntry entry;
    std::optional<std::string> audio_source;
    bool operator==(const IsoSource&) const = default;
};

// The records of the cameras given, in order: at most five, tracks 2, 3, …, names made safe
// ("Camera {place}" when nothing is left) and unique by their place in the list ("{name}
// {place}"), every camera after the first the smaller kind.
std::vector<IsoSource> iso_camera_specs(const std::vector<const Shot*>& cameras);
// The cameras on Program with their device, each input once, largest box first (row order
// between equals).
std::vector<const Shot*> program_cameras_by_size(const ShowModel& model);

struct IsoPlanState {
    std::optional<std::vector<IsoSource>> sources;  // none until a first plan
    std::map<std::string, std::uint8_t> track_masks;
    std::optional<Clock::time_point> planned_at;
};

// What to send: the changed masks, the new list when it changed (with the names new to it
// while recording), and whether separate files are wanted.
struct IsoSend {
    std::vector<obs::TrackAssignment> tracks;
    std::optional<std::vector<obs::IsoEntry>> entries;
    std::vector<std::string> names;
    bool wanted = false;
};

struct IsoPlanInputs {
    bool separate_files = false;
    bool recording = false;
    bool stopped = false;  // the separate files of this recording were stopped (OBS fell behind)
};

// One pass of the plan, when it is due; none when there is nothing to send.
std::optional<IsoSend> plan_iso(IsoPlanState& state, const ShowModel& model, const IsoPlanInputs& inputs,
                                Clock::time_point now);

}  // namespace app

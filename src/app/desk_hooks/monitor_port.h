#pragma once
// What other desks ask of the monitors: which bus a monitor shows, the 9:16 monitor's bus, its
// "▯ Parts" window and where its pane lies, the monitor speaker and the buses' audio receivers
// once the feeds are made, and the rundown sheet's 9:16 stills.
#include <array>
#include <optional>

namespace ndi {
class MonitorAudio;
class NdiReceiver;
}  // namespace ndi

namespace app {

struct RundownSheetJob;

enum class MonitorBus { Program, Preview };

class MonitorPort {
public:
    virtual ~MonitorPort() = default;

    // Whose portrait the 9:16 monitor shows in Show (0 Preview, 1 Program; 0 before the feeds
    // are made), whether its "▯ Parts" window is open, and the 9:16 monitor's rectangle of this
    // frame (x0, y0, x1, y1).
    virtual int portrait_bus() const = 0;
    virtual bool portrait_parts_open() const = 0;
    virtual std::optional<std::array<float, 4>> portrait_pane_rect() const = 0;
    // The monitor speaker, and a bus's audio receiver on OBS's own NDI output; none before the
    // feeds are made.
    virtual const ndi::MonitorAudio* monitor_speaker() const = 0;
    virtual const ndi::NdiReceiver* audio_receiver(MonitorBus which) const = 0;
    // The rundown sheet's 9:16 still of a cue, taken from the portrait ring of the cue's side.
    virtual void start_portrait_still(RundownSheetJob& job) = 0;
    virtual bool portrait_still_step(RundownSheetJob& job) = 0;
};

}  // namespace app

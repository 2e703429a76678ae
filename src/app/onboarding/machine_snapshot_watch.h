#pragma once
// The machine snapshot kept fresh without the frame touching a file: taken at once when there is
// none yet or OBS records to another folder, else anew on a worker of its own every ten seconds,
// the last one kept until the new one is in.
#include "app/onboarding/machine_snapshot.h"
#include "base/background_reader.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct MachineSnapshotAsk {
    std::optional<std::string> record_folder;
    std::optional<std::string> ffmpeg_override;
};

class MachineSnapshotWatch {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Take = std::function<MachineSnapshot(const MachineSnapshotAsk&)>;
    static constexpr std::chrono::seconds refresh_every{10};

    static MachineSnapshot take_asked_snapshot(const MachineSnapshotAsk& ask) {
        return take_machine_snapshot(ask.record_folder, ask.ffmpeg_override);
    }

    explicit MachineSnapshotWatch(Take take = take_asked_snapshot) : take_(take), worker_(std::move(take)) {}

    // Brings `kept` up to date for `ask` at `now`; its `taken` is the time it was asked for.
    void update(std::optional<MachineSnapshot>& kept, TimePoint now, const MachineSnapshotAsk& ask) {
        if (asked_at_)
            if (auto fresh = worker_.take()) {
                // One taken for an earlier recording folder is dropped: that folder's own is read below.
                if (fresh->record_folder == ask.record_folder) {
                    kept = std::move(*fresh);
                    kept->taken = *asked_at_;
                }
                asked_at_.reset();
            }
        if (!kept || kept->record_folder != ask.record_folder) {
            kept = take_(ask);
            kept->taken = now;
            return;
        }
        if (!asked_at_ && now - kept->taken >= refresh_every) {
            asked_at_ = now;
            worker_.ask(ask);
        }
    }

private:
    Take take_;
    BackgroundReader<MachineSnapshotAsk, MachineSnapshot> worker_;
    std::optional<TimePoint> asked_at_;  // the refresh under way
};

}  // namespace app

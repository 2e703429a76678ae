#pragma once
// What one OBS connection was last brought to for each shot, so that an edit sends only what
// it changed, and each shot's turn, so that its updates reach OBS in the order they were made.
// A shot's update waits while an earlier one of the same shot runs; of the updates waiting for
// the same scene sides only the newest is run, since it carries every change before it.
// Shared by the main thread (which queues) and the OBS runtime (which runs and records).
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace obs {

// One queued update of a shot's OBS sources.
struct ShotUpdate {
    ObsShot shot;
    std::string kind;  // the shot input's kind, empty when this OBS has none
    std::vector<std::uint8_t> sides;
    CanvasSize canvas;
};

class ShotLedger {
public:
    struct Sent {
        ObsShot shot;
        // False once other work (a look for one scene, a TAKE's held box) placed its items since.
        bool look_known = true;
    };

    // What connection `serial` was last brought to for the shot, in both show scenes; none when
    // nothing is known (never recorded, forgotten, or recorded over another connection).
    std::optional<Sent> sent(std::uint64_t serial, const ShotId& id) const;
    // OBS now holds the whole shot in both show scenes, over connection `serial`.
    void record(std::uint64_t serial, const ObsShot& shot);
    void forget(const ShotId& id);
    // Forgets the shots whose own or second input this is (the input is being removed).
    void forget_input(const std::string& input);
    void look_unknown(const ShotId& id);
    // OBS's last answer about the shot's own source's pixel size over connection `serial`, kept
    // while its file stays: its size (a look edit then places the items without asking again), or
    // none inside when it had none (a video that had shown no picture yet). None: never asked.
    std::optional<std::optional<std::pair<float, float>>> source_size(std::uint64_t serial, const ShotId& id) const;
    void note_source_size(std::uint64_t serial, const ShotId& id, std::optional<std::pair<float, float>> size);

    // The update back when it may run now (no update of its shot is running; the caller then
    // holds the shot's turn until next() answers none); none when it waits for its turn.
    std::optional<ShotUpdate> take_turn(ShotUpdate update);
    // The waiting update that runs next for the shot, or none: the turn is given back.
    std::optional<ShotUpdate> next(const ShotId& id);
    // Gives the turn back at once, dropping what waited (the running task ended early).
    void release(const ShotId& id);

private:
    void take_serial(std::uint64_t serial);  // under the lock

    struct Lane {
        bool running = false;
        std::deque<ShotUpdate> waiting;
    };
    mutable std::mutex mutex_;
    std::uint64_t serial_ = 0;
    std::map<ShotId, Sent> sent_;
    std::map<ShotId, std::optional<std::pair<float, float>>> sizes_;
    std::map<ShotId, Lane> lanes_;
};

}  // namespace obs

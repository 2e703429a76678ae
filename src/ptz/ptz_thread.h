#pragma once
// The "ptz" thread: every camera request happens there. Commands go in through the handle's
// command channel and are carried out in batches (the newest Aim and Lens per camera only);
// reports come back on its event channel, which the App drains each frame.
//
//     auto ptz = ptz::start(ptz::system_cameras());
//     ptz.commands.send(ptz::PtzCommand::Watch{camera});
//     while (auto event = ptz.events->try_recv()) ...
#include "base/channel.h"
#include "ptz/camera_link.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ptz {

struct UvcRange {
    std::uint16_t min = 0;
    std::uint16_t max = 0;
    std::uint16_t current = 0;
    bool operator==(const UvcRange&) const = default;
};

struct PtzCameraState {
    std::optional<std::pair<float, float>> pan_range;   // degrees
    std::optional<std::pair<float, float>> tilt_range;  // present exactly when pan_range is
    std::optional<UvcRange> zoom;
    float pan = 0;
    float tilt = 0;
    float step = 0;  // degrees per pan step
    std::optional<UvcRange> focus;
    std::optional<bool> autofocus;
    bool operator==(const PtzCameraState&) const = default;
};

namespace command {
struct Watch {
    UsbCameraId camera;
};
struct Aim {
    UsbCameraId camera;
    float pan = 0;
    float tilt = 0;
};
struct Lens {
    UsbCameraId camera;
    std::optional<std::uint16_t> focus;  // none: autofocus on
};
}  // namespace command
using PtzCommand = std::variant<command::Watch, command::Aim, command::Lens>;

namespace event {
struct State {
    UsbCameraId camera;
    PtzCameraState state;
};
struct Failed {
    UsbCameraId camera;
    std::string message;
};
struct LensRefused {
    UsbCameraId camera;
    std::string message;
};
struct StandInPose {
    float pan = 0;
    float tilt = 0;
};
}  // namespace event
using PtzEvent = std::variant<event::State, event::Failed, event::LensRefused, event::StandInPose>;

// The sending end of the command channel; copies share it, and the thread ends once the last
// copy is gone. Sending never blocks.
class PtzCommands {
public:
    struct Queue;
    PtzCommands() = default;
    explicit PtzCommands(std::shared_ptr<Queue> queue);
    // Commands handed to a function instead of a thread (scenarios and tests watch them).
    explicit PtzCommands(std::function<void(PtzCommand)> sink) : sink_(std::move(sink)) {}
    void send(PtzCommand command) const;

private:
    struct Closer;
    std::function<void(PtzCommand)> sink_;
    std::shared_ptr<Queue> queue_;
    std::shared_ptr<Closer> closer_;
};

struct PtzHandle {
    PtzCommands commands;
    std::shared_ptr<Channel<PtzEvent>> events;
};

// Clamps the degrees into the range, then to whole steps (half away from zero), in arc-seconds.
// A range given the wrong way round is turned first.
std::int32_t aim_arc_seconds(float degrees, std::pair<float, float> range, float step);

// The thread's work, one batch at a time; the thread runs it, tests drive it directly.
class PtzWorker {
public:
    using Emit = std::function<void(PtzEvent)>;
    using Pause = std::function<void(std::chrono::milliseconds)>;
    PtzWorker(std::unique_ptr<CameraOpener> opener, Emit emit, Pause pause);
    ~PtzWorker();

    // Watches first (in order, once per camera), then the newest Aim and the newest Lens per camera.
    void run_batch(const std::vector<PtzCommand>& batch);
    bool is_open(const UsbCameraId& camera) const { return table_.contains(camera); }

private:
    struct OpenCamera {
        std::unique_ptr<CameraLink> link;
        UvcTarget target;
        PtzCameraState state;
    };
    void watch(const UsbCameraId& camera);
    void aim(const UsbCameraId& camera, float pan, float tilt);
    void lens(const UsbCameraId& camera, std::optional<std::uint16_t> focus);

    std::unique_ptr<CameraOpener> opener_;
    Emit emit_;
    Pause pause_;
    std::map<UsbCameraId, OpenCamera> table_;
};

// Starts the "ptz" thread over these cameras. Throws std::runtime_error("the PTZ thread starts")
// when the thread cannot be started.
PtzHandle start(std::unique_ptr<CameraOpener> opener);

// Focus and autofocus read into the state; refusals keep what the state held (autofocus: none).
void read_focus_state(CameraLink& link, const UvcTarget& target, PtzCameraState& state);

}  // namespace ptz

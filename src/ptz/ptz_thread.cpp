/*
 * Carries commands from the holders of a PtzCommands to one thread and reports back as events.
 * send puts a command in the shared queue, next_batch takes all that wait, and run_batch thins
 * them out and runs watches, then aims, then lenses. A watch opens the camera and fills the table
 * entry that aim and lens work on, so it has to succeed before them. The queue is shared under its
 * mutex; the worker's table has no lock and relies on one thread running every batch.
 */
#include "ptz/ptz_thread.h"

#include "ptz/uvc_values.h"

#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace ptz {

using namespace std::chrono_literals;

std::string refused(std::uint32_t code) { return fmt::format("the camera refused (0x{:08x})", code); }

// ---- the command channel ------------------------------------------------------------------

struct PtzCommands::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PtzCommand> waiting;
    bool closed = false;

    // The next command and every one already waiting; none once the channel closed.
    std::optional<std::vector<PtzCommand>> next_batch() {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return closed || !waiting.empty(); });
        // Closing doesn't discard commands: those still waiting are returned as a last batch, and
        // only the call after that gives none.
        if (waiting.empty()) return std::nullopt;
        std::vector<PtzCommand> batch(std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
        waiting.clear();
        return batch;
    }
};

// Copies of PtzCommands share one Closer, and its destructor closes the queue when the last of
// them goes. The thread holds the Queue alone; if it held the Closer as well, the channel would
// never close.
struct PtzCommands::Closer {
    explicit Closer(std::shared_ptr<Queue> q) : queue(std::move(q)) {}
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    std::shared_ptr<Queue> queue;
    ~Closer() {
        {
            // The flag is set under the mutex so that it can't fall between the waiting thread's
            // check and its sleep, where the wake-up would be lost.
            std::lock_guard lock(queue->mutex);
            queue->closed = true;
        }
        queue->wake.notify_all();
    }
};

// Members are initialised in the order they are declared, queue_ before closer_, so the pointer is
// copied first and moved from only afterwards.
PtzCommands::PtzCommands(std::shared_ptr<Queue> queue)
    : queue_(queue), closer_(std::make_shared<Closer>(std::move(queue))) {}

void PtzCommands::send(PtzCommand command) const {
    // A sink runs on the caller's own thread, before send returns. With neither sink nor queue, as
    // after default construction, the command is dropped.
    if (sink_) return sink_(std::move(command));
    if (!queue_) return;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->waiting.push_back(std::move(command));
    }
    queue_->wake.notify_one();
}

// ---- the arithmetic -------------------------------------------------------------------------

std::int32_t aim_arc_seconds(float degrees, std::pair<float, float> range, float step) {
    auto [low, high] = range;
    if (low > high) std::swap(low, high);
    // The lower bound keeps a zero or negative step out of the division. With the range {10, -10}
    // and step 1, 12.4 degrees is clamped to 10, which is 10 steps or 36000 arc-seconds.
    const double s = std::max(double(step), 0.01);
    double clamped = std::isnan(degrees) ? std::nan("") : std::clamp(double(degrees), double(low), double(high));
    double steps = std::round(clamped / s);
    return saturating_i32(steps * s * 3600.0);
}

namespace {

// The bounds are put in order first, as std::clamp is undefined when the lower one is above the
// upper.
std::uint16_t clamp_u16(std::uint16_t value, std::uint16_t a, std::uint16_t b) {
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

template <std::size_t N>
korvane::Result<std::array<std::uint8_t, N>> ask(CameraLink& link, const UvcTarget& target, std::uint8_t request,
                                                 std::uint8_t selector) {
    std::array<std::uint8_t, N> buffer{};
    auto answer = link.get(target, request, selector, buffer);
    if (!answer) return korvane::fail(answer.error());
    return buffer;
}

std::optional<UvcRange> read_range(CameraLink& link, const UvcTarget& target, std::uint8_t selector) {
    auto min = ask<2>(link, target, GET_MIN, selector);
    auto max = ask<2>(link, target, GET_MAX, selector);
    auto cur = ask<2>(link, target, GET_CUR, selector);
    // A range counts only when all three requests were answered; one refusal makes it none.
    if (!min || !max || !cur) return std::nullopt;
    return UvcRange{get_u16(*min), get_u16(*max), get_u16(*cur)};
}

float degrees_of(std::int32_t arc_seconds) { return float(arc_seconds / 3600.0); }

}  // namespace

void read_focus_state(CameraLink& link, const UvcTarget& target, PtzCameraState& state) {
    if (target.controls & focus_absolute_bit)
        if (auto range = read_range(link, target, CT_FOCUS_ABSOLUTE_CONTROL)) state.focus = range;
    if (target.controls & focus_auto_bit) {
        auto flag = ask<1>(link, target, GET_CUR, CT_FOCUS_AUTO_CONTROL);
        state.autofocus = flag ? std::optional<bool>((*flag)[0] != 0) : std::nullopt;
    }
}

// ---- the worker -----------------------------------------------------------------------------

PtzWorker::PtzWorker(std::unique_ptr<CameraOpener> opener, Emit emit, Pause pause)
    : opener_(std::move(opener)), emit_(std::move(emit)), pause_(std::move(pause)) {}

PtzWorker::~PtzWorker() = default;

void PtzWorker::run_batch(const std::vector<PtzCommand>& batch) {
    // The vector keeps the order in which cameras were first watched, while the maps overwrite, so
    // the newest value wins. A batch of Aim 1, Aim 2 and Watch for one camera opens it and then
    // moves once, to 2.
    std::vector<UsbCameraId> watches;
    std::map<UsbCameraId, std::pair<float, float>> aims;
    std::map<UsbCameraId, std::optional<std::uint16_t>> lenses;
    for (const auto& command : batch) {
        if (auto* w = std::get_if<command::Watch>(&command)) {
            if (std::find(watches.begin(), watches.end(), w->camera) == watches.end()) watches.push_back(w->camera);
        } else if (auto* a = std::get_if<command::Aim>(&command)) {
            aims[a->camera] = {a->pan, a->tilt};
        } else if (auto* l = std::get_if<command::Lens>(&command)) {
            lenses[l->camera] = l->focus;
        }
    }
    for (const auto& camera : watches) watch(camera);
    for (const auto& [camera, aim_at] : aims) aim(camera, aim_at.first, aim_at.second);
    for (const auto& [camera, focus] : lenses) lens(camera, focus);
}

// Until the last line stores the new entry the camera has none, so after a failure on the way aim
// reports "not read yet" and lens does nothing.
void PtzWorker::watch(const UsbCameraId& camera) {
    table_.erase(camera);  // closes the old link first: never two for one camera
    auto link = opener_->open(camera);
    if (!link) {
        emit_(event::Failed{camera, "the camera isn't on USB here"});
        return;
    }
    auto descriptor = link->config_descriptor();
    if (!descriptor) {
        emit_(event::Failed{camera, descriptor.error()});
        return;
    }
    auto target = find_camera_terminal(*descriptor);
    if (!target) {
        emit_(event::Failed{camera, "not a camera with controls"});
        return;
    }
    // What the link found replaces the descriptor's bits entirely, and decides which controls are
    // asked for here and used later by lens.
    if (auto found = link->controls_found()) target->controls = *found;

    PtzCameraState state;
    if (target->controls & pantilt_absolute_bit) {
        auto min = ask<8>(*link, *target, GET_MIN, CT_PANTILT_ABSOLUTE_CONTROL);
        if (!min) return emit_(event::Failed{camera, min.error()});
        auto max = ask<8>(*link, *target, GET_MAX, CT_PANTILT_ABSOLUTE_CONTROL);
        if (!max) return emit_(event::Failed{camera, max.error()});
        auto cur = ask<8>(*link, *target, GET_CUR, CT_PANTILT_ABSOLUTE_CONTROL);
        if (!cur) return emit_(event::Failed{camera, cur.error()});
        auto res = ask<8>(*link, *target, GET_RES, CT_PANTILT_ABSOLUTE_CONTROL);
        // Pan is the 32-bit value at byte 0 and tilt the one at byte 4, in arc-seconds: -36000 is
        // -10 degrees. The ends are sorted in case the camera gives them swapped.
        auto range = [&](std::size_t at) {
            float a = degrees_of(get_i32(*min, at)), b = degrees_of(get_i32(*max, at));
            return std::pair{std::min(a, b), std::max(a, b)};
        };
        state.pan_range = range(0);
        state.tilt_range = range(4);
        state.pan = degrees_of(get_i32(*cur, 0));
        state.tilt = degrees_of(get_i32(*cur, 4));
        // Unlike the other three requests, a refused resolution doesn't end the watch: the step
        // becomes 1 degree. Only pan's step is read, and aim uses it for tilt too.
        const float step = res ? degrees_of(get_i32(*res, 0)) : 0.0f;
        state.step = step > 0 ? step : 1.0f;
    }
    if (target->controls & zoom_absolute_bit) state.zoom = read_range(*link, *target, CT_ZOOM_ABSOLUTE_CONTROL);
    read_focus_state(*link, *target, state);
    emit_(event::State{camera, state});
    // The link is moved away here, so every request through it must come before this line.
    table_[camera] = OpenCamera{std::move(link), *target, state};
}

void PtzWorker::aim(const UsbCameraId& camera, float pan, float tilt) {
    auto entry = table_.find(camera);
    if (entry == table_.end()) return emit_(event::Failed{camera, "not read yet"});
    auto& open = entry->second;
    if (!open.state.pan_range || !open.state.tilt_range)
        return emit_(event::Failed{camera, "this camera can't pan or tilt"});
    const std::int32_t pan_as = aim_arc_seconds(pan, *open.state.pan_range, open.state.step);
    const std::int32_t tilt_as = aim_arc_seconds(tilt, *open.state.tilt_range, open.state.step);
    std::array<std::uint8_t, 8> data{};
    put_i32(data, 0, pan_as);
    put_i32(data, 4, tilt_as);
    // A refused move closes the camera, and it takes a new Watch to use it again. The erase comes
    // last because `open` refers into the entry.
    if (auto sent = open.link->set(open.target, CT_PANTILT_ABSOLUTE_CONTROL, data); !sent) {
        emit_(event::Failed{camera, sent.error()});
        table_.erase(entry);
        return;
    }
    if (open.link->simulated()) emit_(event::StandInPose{degrees_of(pan_as), degrees_of(tilt_as)});
    pause_(60ms);
    // If the position can't be read back, the state keeps the earlier pan and tilt and is reported
    // all the same.
    if (auto back = ask<8>(*open.link, open.target, GET_CUR, CT_PANTILT_ABSOLUTE_CONTROL)) {
        open.state.pan = degrees_of(get_i32(*back, 0));
        open.state.tilt = degrees_of(get_i32(*back, 4));
    }
    emit_(event::State{camera, open.state});
}

void PtzWorker::lens(const UsbCameraId& camera, std::optional<std::uint16_t> focus) {
    auto entry = table_.find(camera);
    if (entry == table_.end()) return;
    auto& open = entry->second;
    if (open.target.controls & focus_auto_bit) {
        // Autofocus is switched before the value is sent: focus 300 sends flag 0 and then 300,
        // while none sends flag 1 and no value. A refusal here leaves the camera open, unlike in
        // aim.
        const std::array<std::uint8_t, 1> flag{std::uint8_t(focus ? 0 : 1)};
        if (auto sent = open.link->set(open.target, CT_FOCUS_AUTO_CONTROL, flag); !sent)
            return emit_(event::LensRefused{camera, sent.error()});
    }
    if (focus && open.state.focus) {
        std::array<std::uint8_t, 2> value{};
        // The range is the one last read from the camera, by watch or by an earlier lens.
        put_u16(value, clamp_u16(*focus, open.state.focus->min, open.state.focus->max));
        if (auto sent = open.link->set(open.target, CT_FOCUS_ABSOLUTE_CONTROL, value); !sent)
            return emit_(event::LensRefused{camera, sent.error()});
    }
    pause_(60ms);
    read_focus_state(*open.link, open.target, open.state);
    emit_(event::State{camera, open.state});
}

// ---- the thread -----------------------------------------------------------------------------

PtzHandle start(std::unique_ptr<CameraOpener> opener) {
    auto queue = std::make_shared<PtzCommands::Queue>();
    auto events = std::make_shared<Channel<PtzEvent>>();
    Sender<PtzEvent> reports(events);
    try {
        // The emit function refers to the lambda's own copy of `reports`, which outlives the
        // worker declared inside it.
        std::thread thread([queue, reports, opener = std::move(opener)]() mutable {
            pthread_setname_np(pthread_self(), "ptz");
            PtzWorker worker(
                std::move(opener), [&](PtzEvent e) { reports.send(std::move(e)); },
                [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
            while (auto batch = queue->next_batch()) worker.run_batch(*batch);
        });
        // Nobody joins the thread: it ends when next_batch gives none, and the worker then closes
        // its cameras on that same thread.
        thread.detach();
    } catch (const std::system_error&) {
        throw std::runtime_error("the PTZ thread starts");
    }
    return PtzHandle{PtzCommands(queue), events};
}

}  // namespace ptz

#include "save_hold.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <pthread.h>

#include <chrono>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace save_hold {
namespace {

namespace hold_host {
KORVANE_HOST_FN(obs_frontend_defer_save_begin);
KORVANE_HOST_FN(obs_frontend_defer_save_end);
}  // namespace hold_host

using Clock = std::chrono::steady_clock;

constexpr std::int64_t LONGEST_LEASE_S = 60;

std::mutex LOCK;
std::condition_variable WAKE;
bool HELD = false;        // the plugin's one deferral of OBS's saves is in effect
Clock::time_point UNTIL;  // when the lease runs out
bool STOPPING = false;
std::thread WATCH;

// Under LOCK. OBS's deferral calls act at once on its UI thread and are posted to it from any
// other, behind what is posted already: a hold or release never waits for a UI thread that is
// busy (OBS removing a thousand inputs keeps it so for minutes), and the saves that changes made
// after a hold post come after it (one OBS posted before may still run). Ending the deferral
// makes OBS save.
void end_deferral() {
    if (!HELD) return;
    HELD = false;
    if (auto end = hold_host::obs_frontend_defer_save_end.get()) end();
}

// Ends the deferral once its lease runs out without a renewal.
void watch_lease() {
    std::unique_lock lock(LOCK);
    while (!STOPPING) {
        if (!HELD) {
            WAKE.wait(lock);
        } else if (Clock::now() < UNTIL) {
            WAKE.wait_until(lock, UNTIL);
        } else {
            end_deferral();
            core::log_line("held saves ran past their lease: OBS saves again");
        }
    }
}

// The lease held or renewed for `seconds`; an error when it can't be.
std::optional<std::string> hold_for(std::int64_t seconds) {
    std::lock_guard lock(LOCK);
    if (STOPPING) return "the plugin is unloading";
    if (metering::UI_THREAD_CLOSING.load()) return "OBS is exiting";
    if (!HELD) {
        auto begin = hold_host::obs_frontend_defer_save_begin.get();
        if (!begin || !hold_host::obs_frontend_defer_save_end.get()) return "this OBS can't defer its saves";
        if (!WATCH.joinable()) {
            WATCH = std::thread([] { metering::ffi_guard("save_hold::watch_lease", watch_lease); });
            pthread_setname_np(WATCH.native_handle(), "korvane-saves");
        }
        begin();
        HELD = true;
    }
    UNTIL = Clock::now() + std::chrono::seconds(seconds);
    WAKE.notify_all();
    return std::nullopt;
}

struct UiTurn {
    std::mutex lock;
    std::condition_variable taken;
    bool done = false;
};

void mark_ui_turn(void* param) {
    std::unique_ptr<std::shared_ptr<UiTurn>> turn(static_cast<std::shared_ptr<UiTurn>*>(param));
    {
        std::lock_guard guard((*turn)->lock);
        (*turn)->done = true;
    }
    (*turn)->taken.notify_all();
}

// Waits, `limit` at the most, until OBS's UI thread has run what was posted to it before. A run
// of requests then keeps pace with it: each post to a long queue costs OBS more (Qt looks through
// the queue for events to merge), so a queue left to grow makes the whole run slower.
void wait_for_ui_turn(std::chrono::milliseconds limit) {
    auto queue = host::obs_queue_task.get();
    if (!queue || metering::UI_THREAD_CLOSING.load()) return;
    if (auto in_thread = host::obs_in_task_thread.get(); in_thread && in_thread(OBS_TASK_UI)) return;
    auto turn = std::make_shared<UiTurn>();
    queue(OBS_TASK_UI, mark_ui_turn, new std::shared_ptr<UiTurn>(turn), false);
    std::unique_lock guard(turn->lock);
    turn->taken.wait_for(guard, limit, [&] { return turn->done; });
}

}  // namespace

void handle_hold_saves(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_hold_saves", [&] {
        auto seconds = obsdata::get_optional_int(request, "seconds");
        if (!seconds || *seconds < 1 || *seconds > LONGEST_LEASE_S)
            return obsdata::reply_error(reply, "\"seconds\" must be a whole number from 1 to 60");
        if (auto error = hold_for(*seconds)) return obsdata::reply_error(reply, *error);
        wait_for_ui_turn(std::chrono::seconds(1));
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_int(reply, "seconds", *seconds);
    });
}

void handle_release_saves(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_release_saves", [&] {
        bool was_held = false;
        {
            std::lock_guard lock(LOCK);
            was_held = HELD;
            end_deferral();
            WAKE.notify_all();
        }
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "was_held", was_held);
    });
}

void end_at_exit() {
    std::lock_guard lock(LOCK);
    if (!HELD) return;
    // Only forgotten: OBS's own save on closing came while they were held and did nothing, and
    // ending the deferral now would have OBS save the collection it has just cleared over the
    // file. Korvane lets go before it asks its OBS to quit.
    HELD = false;
    WAKE.notify_all();
    core::log_line("saves still held as OBS exits: dropped unsaved");
}

void shutdown() {
    std::thread watch;
    {
        std::lock_guard lock(LOCK);
        STOPPING = true;
        HELD = false;  // OBS's frontend is gone by now
        watch = std::move(WATCH);
        WAKE.notify_all();
    }
    if (watch.joinable()) watch.join();
    std::lock_guard lock(LOCK);
    STOPPING = false;  // a module loaded again (as the plugin's own tests load it) holds afresh
}

}  // namespace save_hold

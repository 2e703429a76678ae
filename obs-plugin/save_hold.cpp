#include "save_hold.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <pthread.h>

#include <chrono>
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

// Under LOCK, on the UI thread, where OBS's deferral calls act at once (elsewhere they are
// posted to it). Ending the deferral makes OBS save.
void end_deferral() {
    if (!HELD) return;
    HELD = false;
    if (auto end = hold_host::obs_frontend_defer_save_end.get()) end();
}

void lapse_on_ui_thread(void*) {
    metering::ffi_guard("save_hold::lapse_on_ui_thread", [] {
        std::lock_guard lock(LOCK);
        if (!HELD || Clock::now() < UNTIL) return;  // renewed or released meanwhile
        end_deferral();
        core::log_line("held saves ran past their lease: OBS saves again");
    });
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
            lock.unlock();
            const bool ran = metering::run_on_ui_thread(lapse_on_ui_thread, nullptr);
            lock.lock();
            // OBS exiting ends it itself (end_at_exit); until then another try a moment later.
            if (!ran && !STOPPING) WAKE.wait_for(lock, std::chrono::seconds(1));
        }
    }
}

struct Hold {
    std::int64_t seconds = 0;
    std::optional<std::string> error;
};

void hold_on_ui_thread(void* param) {
    metering::ffi_guard("save_hold::hold_on_ui_thread", [&] {
        auto* hold = static_cast<Hold*>(param);
        std::lock_guard lock(LOCK);
        if (STOPPING) {
            hold->error = "the plugin is unloading";
            return;
        }
        if (!HELD) {
            auto begin = hold_host::obs_frontend_defer_save_begin.get();
            if (!begin || !hold_host::obs_frontend_defer_save_end.get()) {
                hold->error = "this OBS can't defer its saves";
                return;
            }
            if (!WATCH.joinable()) {
                WATCH = std::thread([] { metering::ffi_guard("save_hold::watch_lease", watch_lease); });
                pthread_setname_np(WATCH.native_handle(), "korvane-saves");
            }
            begin();
            HELD = true;
        }
        UNTIL = Clock::now() + std::chrono::seconds(hold->seconds);
        WAKE.notify_all();
    });
}

void release_on_ui_thread(void* param) {
    metering::ffi_guard("save_hold::release_on_ui_thread", [&] {
        std::lock_guard lock(LOCK);
        *static_cast<bool*>(param) = HELD;
        end_deferral();
        WAKE.notify_all();
    });
}

}  // namespace

void handle_hold_saves(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_hold_saves", [&] {
        auto seconds = obsdata::get_optional_int(request, "seconds");
        if (!seconds || *seconds < 1 || *seconds > LONGEST_LEASE_S)
            return obsdata::reply_error(reply, "\"seconds\" must be a whole number from 1 to 60");
        Hold hold;
        hold.seconds = *seconds;
        if (!metering::run_on_ui_thread(hold_on_ui_thread, &hold))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (hold.error) return obsdata::reply_error(reply, *hold.error);
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_int(reply, "seconds", *seconds);
    });
}

void handle_release_saves(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_release_saves", [&] {
        bool was_held = false;
        if (!metering::run_on_ui_thread(release_on_ui_thread, &was_held))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "was_held", was_held);
    });
}

void end_at_exit() {
    std::lock_guard lock(LOCK);
    if (!HELD) return;
    // OBS's own save on closing came while they were held and did nothing, and OBS saves no more
    // once it clears its scenes: what the lease held is not saved (Korvane lets go before it asks
    // its OBS to quit).
    end_deferral();
    WAKE.notify_all();
    core::log_line("saves still held as OBS exits: released unsaved");
}

void shutdown() {
    std::thread watch;
    {
        std::lock_guard lock(LOCK);
        STOPPING = true;
        end_deferral();  // OBS's frontend is gone by now: this only forgets the lease
        watch = std::move(WATCH);
        WAKE.notify_all();
    }
    if (watch.joinable()) watch.join();
}

}  // namespace save_hold

#pragma once
// OBS's frontend saves its whole scene collection after each input or item made or removed, so a
// show's shots made or removed a job at a time write an ever longer file again and again. Each
// job of such a run holds those saves through the companion plugin ("hold_saves", a lease the
// next job renews), and the run's last job lets go ("release_saves"): OBS then saves once. The
// lease outlives one job's wait for the next, and is short, so that a Korvane gone mid-run leaves
// OBS unsaved only briefly. An OBS without the plugin, or refusing, saves as it goes: the jobs
// run as before, only slower, and nothing is said of it.
#include "obs/companion_vendor.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace obs {

inline constexpr int save_hold_lease_seconds = 15;

// One job of a run, from its queueing to its end. The jobs of one connection queued and not yet
// ended make the run; a job dropped before it ends leaves the run all the same (then the lease
// runs out by itself).
class SaveHoldTurn {
public:
    explicit SaveHoldTurn(const obsws::Client& client) : jobs_(jobs_of(client)) { jobs_->fetch_add(1); }
    ~SaveHoldTurn() {
        if (!left_) jobs_->fetch_sub(1);
    }
    SaveHoldTurn(const SaveHoldTurn&) = delete;
    SaveHoldTurn& operator=(const SaveHoldTurn&) = delete;

    // The request that holds the saves, to lead each request batch of a job that may outlast
    // one lease.
    static obsws::BatchRequest hold_request() {
        return {"CallVendorRequest",
                {{"vendorName", plugin_vendor},
                 {"requestType", "hold_saves"},
                 {"requestData", {{"seconds", save_hold_lease_seconds}}}}};
    }
    // At the job's start: OBS's saves held for the lease (the answer is not looked at).
    // (GCC 12 mishandles a literal turned into an argument inside co_await: locals.)
    boost::asio::awaitable<void> hold(obsws::Client& client) {
        std::string vendor(plugin_vendor), type("hold_saves");
        nlohmann::json lease = {{"seconds", save_hold_lease_seconds}};
        co_await client.call_vendor(std::move(vendor), std::move(type), std::move(lease));
    }
    // At the job's end: the job leaves the run, and the run's last lets go of the saves. A job
    // queued meanwhile runs after this one and holds them again.
    boost::asio::awaitable<void> leave(obsws::Client& client) {
        if (left_) co_return;
        left_ = true;
        if (jobs_->fetch_sub(1) == 1) co_await let_go(client);
    }
    // Lets go of the connection's held saves.
    static boost::asio::awaitable<void> let_go(ClientRef client) { co_await let_go(*client); }
    static boost::asio::awaitable<void> let_go(obsws::Client& client) {
        std::string vendor(plugin_vendor), type("release_saves");
        co_await client.call_vendor(std::move(vendor), std::move(type));
    }

    // Whether a run of this connection is under way (its saves held, or soon).
    static bool run_under_way(const obsws::Client& client) { return jobs_of(client)->load() > 0; }

private:
    static std::shared_ptr<std::atomic<long>> jobs_of(const obsws::Client& client) {
        // Never destroyed, as a job may end while the program exits. A few bytes a connection.
        static auto* lock = new std::mutex;
        static auto* runs = new std::unordered_map<std::uint64_t, std::shared_ptr<std::atomic<long>>>;
        std::lock_guard guard(*lock);
        auto& jobs = (*runs)[client.serial()];
        if (!jobs) jobs = std::make_shared<std::atomic<long>>(0);
        return jobs;
    }

    std::shared_ptr<std::atomic<long>> jobs_;
    bool left_ = false;
};

// Before Korvane asks its OBS to quit: OBS's own save on quitting does nothing while saves are
// held, and later OBS saves no more, so a run cut short by the exit lets go of them first.
inline void let_go_of_saves_blocking(ObsHandle& handle, std::chrono::milliseconds limit) {
    auto client = handle.client();
    if (!client || !SaveHoldTurn::run_under_way(*client)) return;
    handle.runtime().run_blocking_for(limit, [client] { return SaveHoldTurn::let_go(client); });
}

}  // namespace obs

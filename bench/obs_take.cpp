// The time from a TAKE being queued to OBS's CurrentProgramSceneChanged, beside the same cut
// triggered by a bare TriggerStudioModeTransition on a plain socket, in the same run against the
// real OBS with the companion plugin. The ratio benchmark alternates both and reports
// take time / bare time (goal: within 1.1 with a cut transition).
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace asio = boost::asio;
using json = nlohmann::json;
using test_support::ObsInstance;
using test_support::ObsTestClient;
using clock_type = std::chrono::steady_clock;

namespace {

struct Stage {
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    std::unique_ptr<ObsTestClient> requests;  // the bare trigger
    std::unique_ptr<ObsTestClient> watch;     // OBS's scene events

    Stage() {
        auto& instance = ObsInstance::shared_with_companion();
        requests = std::make_unique<ObsTestClient>(instance.port(), instance.password());
        for (const char* scene : {"Korvane A", "Korvane B"}) requests->request("CreateScene", {{"sceneName", scene}});
        requests->request("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "bench-colour"},
                                          {"inputKind", "color_source_v3"}, {"sceneItemEnabled", true}});
        requests->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        requests->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
        requests->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        requests->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        watch = std::make_unique<ObsTestClient>(instance.port(), instance.password(),
                                                static_cast<int>(obsws::subscription::scenes));
        auto [h, c] = obs::ObsHandle::create();
        handle = std::move(h);
        channel = std::move(c);
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        options.event_subscriptions = obsws::subscription::all;
        auto client = asio::co_spawn(handle->executor(), obsws::Client::connect(handle->executor(), options),
                                     asio::use_future)
                          .get();
        if (!client) throw std::runtime_error(client.error().text());
        handle->client_slot()->set(*client);
    }

    static Stage& shared() {
        static Stage stage;
        return stage;
    }

    void program_changed() {
        if (!watch->wait_event("CurrentProgramSceneChanged", std::chrono::seconds(10)))
            throw std::runtime_error("OBS reported no Program change");
    }

    // One TAKE: queued until OBS reports the new Program; then its job is let finish.
    clock_type::duration take() {
        auto start = clock_type::now();
        handle->take({}, {}, std::nullopt, std::nullopt);
        program_changed();
        auto took = clock_type::now() - start;
        for (int i = 0; i < 5000; ++i) {
            for (auto& e : channel->drain()) {
                if (std::holds_alternative<obs::ui_event::TakeDone>(e)) return took;
                if (auto* error = std::get_if<obs::ui_event::Error>(&e)) throw std::runtime_error(error->text);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        throw std::runtime_error("the TAKE did not finish");
    }

    // The same cut by a bare request; the program side follows it as the assignment watch would.
    clock_type::duration bare() {
        auto start = clock_type::now();
        requests->call("TriggerStudioModeTransition");
        program_changed();
        auto took = clock_type::now() - start;
        handle->program_is_b_cell()->set(!handle->program_is_b());
        // OBS swaps Preview itself; settle before the next measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return took;
    }
};

constexpr int per_round = 10;

void BM_TakeQueuedToProgramChanged(benchmark::State& state) {
    auto& stage = Stage::shared();
    for (auto _ : state) {
        clock_type::duration total{};
        for (int i = 0; i < per_round; ++i) total += stage.take();
        state.SetIterationTime(std::chrono::duration<double>(total).count() / per_round);
    }
}
BENCHMARK(BM_TakeQueuedToProgramChanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareTransitionToProgramChanged(benchmark::State& state) {
    auto& stage = Stage::shared();
    for (auto _ : state) {
        clock_type::duration total{};
        for (int i = 0; i < per_round; ++i) total += stage.bare();
        state.SetIterationTime(std::chrono::duration<double>(total).count() / per_round);
    }
}
BENCHMARK(BM_BareTransitionToProgramChanged)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TakeOverBareRatio(benchmark::State& state) {
    auto& stage = Stage::shared();
    clock_type::duration take{}, bare{};
    for (auto _ : state) {
        take += stage.take();
        bare += stage.bare();
    }
    auto per = [&](clock_type::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["take_ms"] = per(take);
    state.counters["bare_ms"] = per(bare);
    state.counters["ratio"] = bare.count() ? static_cast<double>(take.count()) / static_cast<double>(bare.count()) : 0;
}
BENCHMARK(BM_TakeOverBareRatio)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

// The time from a TAKE being queued to OBS's CurrentProgramSceneChanged, beside the same work
// sent bare on a plain socket, against the real OBS with the companion plugin and a cut
// transition. Two cases: an empty TAKE against a bare TriggerStudioModeTransition, and a TAKE
// that stages five items against the same five SetSceneItemEnabled and the cut sent bare in one
// request batch (goal: within 1.1).
//
// OBS cuts on its next frame, so where a request lands in the frame decides much of what is
// measured: both sides get the same pause before they start plus a random delay of up to two
// frames at 30 fps, and the order of the two sides is drawn anew for each pair.
//
// That wait swamps the TAKE's own cost, so each side also goes through a relay of its own that
// notes when each request passes towards OBS. Korvane's part ("take_own_*") runs from the press
// to the request that makes the cut, OBS's answers to the requests before it included: the
// operator waits for them too; "take_round_trips" counts the requests up to the cut. The bare
// side's part ("bare_own_*") is the same span for its single batch; "own_ratio" is the two
// medians' ratio. Left out: OBS's own wait for its next frame, and the frame thread's hop to the
// job (the TAKE is queued from this thread).
#include "own_home.h"

#include "latency_samples.h"
#include "request_relay.h"
#include "obs/obs_runtime.h"
#include "obs/scene_plan.h"

#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace asio = boost::asio;
using json = nlohmann::json;
using test_support::ObsInstance;
using test_support::ObsTestClient;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int staged_items = 5;

struct Stage {
    std::unique_ptr<bench::RequestRelay> take_relay, bare_relay;
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    std::unique_ptr<ObsTestClient> requests;  // the bare side
    std::unique_ptr<ObsTestClient> watch;     // OBS's scene events
    // The staged items of "Korvane A" (0) and "Korvane B" (1): one colour source each, in both.
    std::array<std::vector<obs::ItemId>, 2> items;
    std::mt19937 random{std::random_device{}()};

    bench::LatencySamples take_own, bare_own;
    std::vector<double> take_round_trips;

    Stage() {
        auto& instance = ObsInstance::shared_with_companion();
        take_relay = std::make_unique<bench::RequestRelay>(instance.port());
        bare_relay = std::make_unique<bench::RequestRelay>(instance.port());
        requests = std::make_unique<ObsTestClient>(bare_relay->port(), instance.password());
        for (const char* scene : {"Korvane A", "Korvane B"}) requests->request("CreateScene", {{"sceneName", scene}});
        for (int i = 0; i < staged_items; ++i) {
            std::string name = "bench-colour-" + std::to_string(i);
            auto made = requests->call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", name},
                                                       {"inputKind", "color_source_v3"}, {"sceneItemEnabled", true}});
            items[0].push_back(made["sceneItemId"].get<obs::ItemId>());
            auto added = requests->call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", name}});
            items[1].push_back(added["sceneItemId"].get<obs::ItemId>());
        }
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
        options.port = static_cast<std::uint16_t>(take_relay->port());
        options.password = instance.password();
        options.event_subscriptions = obsws::subscription::all;
        auto client = asio::co_spawn(handle->runtime().executor(), obsws::Client::connect(handle->runtime().executor(), options),
                                     asio::use_future)
                          .get();
        if (!client) throw std::runtime_error(client.error().text());
        handle->client_slot()->set(*client);
    }

    static Stage& shared() {
        static Stage stage;
        return stage;
    }

    // The same pause before either side, and a random delay of up to two frames at 30 fps.
    void pause() {
        std::uniform_int_distribution<int> delay_us(0, 66'000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20) + std::chrono::microseconds(delay_us(random)));
    }
    bool coin() { return random() % 2 == 0; }

    // OBS's report that Program became the scene the cut goes to. OBS may report one cut twice,
    // so a report of the scene cut from (left over from the last cut) is passed over rather than
    // taken for this one.
    void program_changed(bool to_b) {
        const std::string scene = obs::show_scene(to_b);
        const auto deadline = clock_type::now() + std::chrono::seconds(10);
        while (clock_type::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
            auto event = watch->wait_event("CurrentProgramSceneChanged", std::max(left, std::chrono::milliseconds(1)));
            if (!event) break;
            if ((*event)["eventData"].value("sceneName", "") == scene) return;
        }
        throw std::runtime_error("OBS reported no Program change to " + scene);
    }

    json set_enabled(bool scene_is_b, obs::ItemId item, bool enabled) {
        return {{"requestType", "SetSceneItemEnabled"},
                {"requestData",
                 {{"sceneName", obs::show_scene(scene_is_b)}, {"sceneItemId", item}, {"sceneItemEnabled", enabled}}}};
    }
    void set_all_enabled(bool scene_is_b, bool enabled) {
        json batch = json::array();
        for (auto item : items[scene_is_b]) batch.push_back(set_enabled(scene_is_b, item, enabled));
        requests->request_batch(batch);
    }
    // The staged items show on Program and are hidden in Preview, as after every TAKE of the
    // five-item case.
    void reset_items() {
        bool b = handle->program_is_b();
        set_all_enabled(b, true);
        set_all_enabled(!b, false);
    }

    // One TAKE: queued until OBS reports the new Program; then its job is let finish.
    clock_type::duration take(obs::ScenePlan presync, obs::ScenePlan after) {
        const bool to_b = !handle->program_is_b();
        auto start = clock_type::now();
        handle->take(std::move(presync), std::move(after), std::nullopt, std::nullopt);
        program_changed(to_b);
        auto took = clock_type::now() - start;
        auto part = bench::own_part(take_relay->since(start), start);
        if (!part) throw std::runtime_error("the TAKE sent no cut");
        take_own.add(part->to_cut);
        take_round_trips.push_back(static_cast<double>(part->round_trips));
        for (int i = 0; i < 5000; ++i) {
            for (auto& e : channel->drain()) {
                if (std::holds_alternative<obs::ui_event::TakeDone>(e)) return took;
                if (auto* error = std::get_if<obs::ui_event::Error>(&e)) throw std::runtime_error(error->text);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        throw std::runtime_error("the TAKE did not finish");
    }

    // The TAKE that stages the Preview scene's five items and hides them on the old Program
    // scene afterwards.
    clock_type::duration take_staging_five() {
        bool b = handle->program_is_b();
        obs::ScenePlan presync, after;
        presync.show = items[!b];
        after.hide = items[b];
        return take(std::move(presync), std::move(after));
    }

    // A bare request (or batch) that makes the cut; the program side follows it as the
    // assignment watch would.
    template <class Send>
    clock_type::duration bare(Send send) {
        const bool to_b = !handle->program_is_b();
        auto start = clock_type::now();
        send();
        program_changed(to_b);
        auto took = clock_type::now() - start;
        auto part = bench::own_part(bare_relay->since(start), start);
        if (!part) throw std::runtime_error("the bare side sent no cut");
        bare_own.add(part->to_cut);
        handle->program_is_b_cell()->set(!handle->program_is_b());
        return took;
    }
    clock_type::duration bare_cut() { return bare([&] { requests->call("TriggerStudioModeTransition"); }); }

    // The TAKE's five SetSceneItemEnabled and the cut in one batch; then, as the TAKE does after
    // its cut, the items hidden on the old Program scene. OBS swaps Preview itself.
    clock_type::duration bare_staging_five() {
        bool b = handle->program_is_b();
        // The batch is made after the press, as the TAKE makes its request.
        auto took = bare([&] {
            json batch = json::array();
            for (auto item : items[!b]) batch.push_back(set_enabled(!b, item, true));
            batch.push_back({{"requestType", "TriggerStudioModeTransition"}});
            requests->request_batch(batch);
        });
        set_all_enabled(b, false);
        return took;
    }
};

template <class Take, class Bare>
void take_against_bare(benchmark::State& state, Take take, Bare bare) {
    auto& stage = Stage::shared();
    stage.reset_items();
    stage.take_own = {};
    stage.bare_own = {};
    stage.take_round_trips.clear();
    bench::LatencySamples takes, bares;
    for (auto _ : state) {
        bool take_first = stage.coin();
        for (int side = 0; side < 2; ++side) {
            stage.pause();
            if ((side == 0) == take_first) takes.add(take(stage));
            else bares.add(bare(stage));
        }
    }
    state.counters["take_median_ms"] = takes.median_us() / 1000;
    state.counters["take_p90_ms"] = takes.p90_us() / 1000;
    state.counters["bare_median_ms"] = bares.median_us() / 1000;
    state.counters["bare_p90_ms"] = bares.p90_us() / 1000;
    state.counters["ratio"] = bench::ratio(takes.median_us(), bares.median_us());
    state.counters["take_own_median_ms"] = stage.take_own.median_us() / 1000;
    state.counters["take_own_p90_ms"] = stage.take_own.p90_us() / 1000;
    state.counters["bare_own_median_ms"] = stage.bare_own.median_us() / 1000;
    state.counters["own_ratio"] = bench::ratio(stage.take_own.median_us(), stage.bare_own.median_us());
    auto& trips = stage.take_round_trips;
    std::sort(trips.begin(), trips.end());
    state.counters["take_round_trips"] = trips.empty() ? 0 : trips[trips.size() / 2];
}

void BM_EmptyTakeOverBareCut(benchmark::State& state) {
    take_against_bare(
        state, [](Stage& s) { return s.take({}, {}); }, [](Stage& s) { return s.bare_cut(); });
}
BENCHMARK(BM_EmptyTakeOverBareCut)->Iterations(150)->Unit(benchmark::kMillisecond);

void BM_TakeOfFiveItemsOverBareBatch(benchmark::State& state) {
    take_against_bare(
        state, [](Stage& s) { return s.take_staging_five(); }, [](Stage& s) { return s.bare_staging_five(); });
}
BENCHMARK(BM_TakeOfFiveItemsOverBareBatch)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

// The round trip of a request through Korvane's obs-websocket client against the real OBS,
// beside the same request over a bare synchronous Beast socket that parses with nlohmann, in one
// run. The client runs on the App's own OBS runtime as the App makes it (ObsHandle's default
// options: one thread); each request is sent from this thread and its reply waited for here, as
// the frame thread would, so the hop to the runtime thread and back is inside each time. Left
// out: the frame's own wait for its next turn. Two requests: GetVersion, whose reply of several
// KB is mostly parsing, and GetCurrentProgramScene, whose small reply leaves the client's own
// cost in view. Blocks of requests alternate between the client and the bare socket in random
// order; each request is timed alone. Reported: medians, 90th and 95th percentiles, the ratio of
// the medians (goal: within 1.2) and the process's CPU time and context switches per request
// (goal: CPU within 1.5x of the bare socket's).
#include "own_home.h"

#include "latency_samples.h"
#include "obs/obs_runtime.h"
#include "process_usage.h"

#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <random>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using test_support::ObsInstance;
using durations = std::vector<std::chrono::nanoseconds>;

namespace {

// The least a program can do for one request: a synchronous WebSocket, one message out, the
// next message in, parsed.
struct BareSocket {
    asio::io_context io;
    websocket::stream<asio::ip::tcp::socket> ws{io};
    int next_id = 1;

    BareSocket(int port, const std::string& password) {
        ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        ws.next_layer().set_option(asio::ip::tcp::no_delay(true));
        ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::sec_websocket_protocol, "obswebsocket.json");
        }));
        ws.handshake("127.0.0.1:" + std::to_string(port), "/");
        ws.text(true);
        json hello = read();
        json identify = {{"op", 1}, {"d", {{"rpcVersion", 1}, {"eventSubscriptions", 0}}}};
        if (hello["d"].contains("authentication")) {
            const auto& auth = hello["d"]["authentication"];
            identify["d"]["authentication"] = test_support::obs_auth_string(password, auth["salt"], auth["challenge"]);
        }
        ws.write(asio::buffer(identify.dump()));
        read();
    }
    json read() {
        beast::flat_buffer buffer;
        ws.read(buffer);
        return json::parse(beast::buffers_to_string(buffer.data()));
    }
    void request(const std::string& type) {
        json request = {{"op", 6}, {"d", {{"requestType", type}, {"requestId", std::to_string(next_id++)}}}};
        ws.write(asio::buffer(request.dump()));
        json reply = read();
        if (!reply["d"]["requestStatus"].value("result", false)) throw std::runtime_error(type + " failed");
    }
    durations round_trips(const std::string& type, int n) {
        durations took;
        for (int i = 0; i < n; ++i) {
            auto start = std::chrono::steady_clock::now();
            request(type);
            took.push_back(std::chrono::steady_clock::now() - start);
        }
        return took;
    }
};

std::shared_ptr<obsws::Client> connect_on(asio::any_io_executor executor) {
    auto& obs = ObsInstance::shared();
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(obs.port());
    options.password = obs.password();
    auto connected = asio::co_spawn(executor, obsws::Client::connect(executor, options), asio::use_future).get();
    if (!connected) throw std::runtime_error(connected.error().text());
    return *connected;
}

// n round trips of one request one after the other, each timed on the calling thread as the
// frame thread waits for a reply: the hop to the runtime thread and back is inside each.
durations client_round_trips(asio::any_io_executor executor, std::shared_ptr<obsws::Client> client,
                             const std::string& type, int n) {
    auto call = [](std::shared_ptr<obsws::Client> c, std::string request) -> asio::awaitable<bool> {
        auto reply = co_await c->call(request);
        if (!reply) throw std::runtime_error(reply.error().text());
        co_return true;
    };
    durations took;
    for (int i = 0; i < n; ++i) {
        auto start = std::chrono::steady_clock::now();
        asio::co_spawn(executor, call(client, type), asio::use_future).get();
        took.push_back(std::chrono::steady_clock::now() - start);
    }
    return took;
}

// The App's runtime as the App makes it, a client on it and the bare socket.
struct Peers {
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    std::shared_ptr<obsws::Client> on_app;
    std::unique_ptr<BareSocket> bare;

    Peers() {
        auto [h, c] = obs::ObsHandle::create();
        handle = std::move(h);
        channel = std::move(c);
        on_app = connect_on(handle->runtime().executor());
        auto& obs = ObsInstance::shared();
        bare = std::make_unique<BareSocket>(obs.port(), obs.password());
    }

    static Peers& shared() {
        static Peers peers;
        return peers;
    }
};

constexpr int per_block = 25;

// One side of the comparison: its timings and what the process spent on it.
struct Side {
    bench::LatencySamples samples;
    bench::ProcessUsage usage;

    template <class Run>
    void measure(Run run) {
        auto before = bench::ProcessUsage::now();
        samples.add(run());
        usage += bench::ProcessUsage::now() - before;
    }
    double per_request(double total) const { return samples.size() ? total / static_cast<double>(samples.size()) : 0; }
};

void compare_with_bare(benchmark::State& state, const std::string& type) {
    auto& peers = Peers::shared();
    const auto executor = peers.handle->runtime().executor();
    Side through_client, bare;
    std::mt19937 random(std::random_device{}());
    for (auto _ : state) {
        auto client_block = [&] {
            through_client.measure([&] { return client_round_trips(executor, peers.on_app, type, per_block); });
        };
        auto bare_block = [&] { bare.measure([&] { return peers.bare->round_trips(type, per_block); }); };
        if (random() % 2) {
            client_block();
            bare_block();
        } else {
            bare_block();
            client_block();
        }
    }
    state.counters["client_median_us"] = through_client.samples.median_us();
    state.counters["client_p90_us"] = through_client.samples.p90_us();
    state.counters["client_p95_us"] = through_client.samples.quantile_us(0.95);
    state.counters["bare_median_us"] = bare.samples.median_us();
    state.counters["bare_p90_us"] = bare.samples.p90_us();
    state.counters["bare_p95_us"] = bare.samples.quantile_us(0.95);
    state.counters["ratio"] = bench::ratio(through_client.samples.median_us(), bare.samples.median_us());
    double client_cpu = through_client.per_request(through_client.usage.cpu_us);
    double bare_cpu = bare.per_request(bare.usage.cpu_us);
    state.counters["client_cpu_us"] = client_cpu;
    state.counters["bare_cpu_us"] = bare_cpu;
    state.counters["cpu_ratio"] = bench::ratio(client_cpu, bare_cpu);
    state.counters["client_switches"] = through_client.per_request(through_client.usage.switches);
    state.counters["bare_switches"] = bare.per_request(bare.usage.switches);
}

void BM_GetVersionOnAppRuntimeOverBare(benchmark::State& state) { compare_with_bare(state, "GetVersion"); }
BENCHMARK(BM_GetVersionOnAppRuntimeOverBare)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_GetCurrentProgramSceneOnAppRuntimeOverBare(benchmark::State& state) {
    compare_with_bare(state, "GetCurrentProgramScene");
}
BENCHMARK(BM_GetCurrentProgramSceneOnAppRuntimeOverBare)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

// The round trip of a GetVersion through Korvane's obs-websocket client against the real OBS,
// beside the same request over a bare synchronous Beast socket that parses with nlohmann, in one
// run. The client runs on the App's own OBS runtime (ObsHandle: one thread per core) and on a
// single thread. Blocks of requests alternate between the client and the bare socket in random
// order; each request is timed alone. Reported: medians and 90th percentiles, the ratio of the
// medians (goal: within 1.2 on the App's runtime) and the process's CPU time and context switches
// per request (goal: CPU within 1.5x of the bare socket's).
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
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <random>
#include <thread>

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
    void get_version() {
        json request = {{"op", 6}, {"d", {{"requestType", "GetVersion"}, {"requestId", std::to_string(next_id++)}}}};
        ws.write(asio::buffer(request.dump()));
        json reply = read();
        if (!reply["d"]["requestStatus"].value("result", false)) throw std::runtime_error("GetVersion failed");
    }
    durations round_trips(int n) {
        durations took;
        for (int i = 0; i < n; ++i) {
            auto start = std::chrono::steady_clock::now();
            get_version();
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

// n GetVersion round trips one after the other, each timed, as a task on the executor awaits them.
durations client_round_trips(asio::any_io_executor executor, std::shared_ptr<obsws::Client> client, int n) {
    auto loop = [](std::shared_ptr<obsws::Client> c, int count) -> asio::awaitable<durations> {
        durations took;
        for (int i = 0; i < count; ++i) {
            auto start = std::chrono::steady_clock::now();
            auto reply = co_await c->call("GetVersion");
            took.push_back(std::chrono::steady_clock::now() - start);
            if (!reply) throw std::runtime_error(reply.error().text());
        }
        co_return took;
    };
    return asio::co_spawn(executor, loop(std::move(client), n), asio::use_future).get();
}

// The App's runtime, a runtime of one thread, a client on each and the bare socket.
struct Peers {
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    asio::io_context single{1};
    asio::executor_work_guard<asio::io_context::executor_type> single_work = asio::make_work_guard(single);
    std::thread single_thread{[this] { single.run(); }};
    std::shared_ptr<obsws::Client> on_app;
    std::shared_ptr<obsws::Client> on_single;
    std::unique_ptr<BareSocket> bare;

    Peers() {
        auto [h, c] = obs::ObsHandle::create();
        handle = std::move(h);
        channel = std::move(c);
        on_app = connect_on(handle->runtime().executor());
        on_single = connect_on(single.get_executor());
        auto& obs = ObsInstance::shared();
        bare = std::make_unique<BareSocket>(obs.port(), obs.password());
    }
    ~Peers() {
        on_app.reset();
        on_single.reset();
        single_work.reset();
        single_thread.join();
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

void compare_with_bare(benchmark::State& state, asio::any_io_executor executor, std::shared_ptr<obsws::Client> client) {
    auto& peers = Peers::shared();
    Side through_client, bare;
    std::mt19937 random(std::random_device{}());
    for (auto _ : state) {
        auto client_block = [&] {
            through_client.measure([&] { return client_round_trips(executor, client, per_block); });
        };
        auto bare_block = [&] { bare.measure([&] { return peers.bare->round_trips(per_block); }); };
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
    state.counters["bare_median_us"] = bare.samples.median_us();
    state.counters["bare_p90_us"] = bare.samples.p90_us();
    state.counters["ratio"] = bench::ratio(through_client.samples.median_us(), bare.samples.median_us());
    double client_cpu = through_client.per_request(through_client.usage.cpu_us);
    double bare_cpu = bare.per_request(bare.usage.cpu_us);
    state.counters["client_cpu_us"] = client_cpu;
    state.counters["bare_cpu_us"] = bare_cpu;
    state.counters["cpu_ratio"] = bench::ratio(client_cpu, bare_cpu);
    state.counters["client_switches"] = through_client.per_request(through_client.usage.switches);
    state.counters["bare_switches"] = bare.per_request(bare.usage.switches);
}

void BM_ClientOnAppRuntimeOverBare(benchmark::State& state) {
    auto& peers = Peers::shared();
    compare_with_bare(state, peers.handle->runtime().executor(), peers.on_app);
}
BENCHMARK(BM_ClientOnAppRuntimeOverBare)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_ClientOnOneThreadOverBare(benchmark::State& state) {
    auto& peers = Peers::shared();
    compare_with_bare(state, peers.single.get_executor(), peers.on_single);
}
BENCHMARK(BM_ClientOnOneThreadOverBare)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

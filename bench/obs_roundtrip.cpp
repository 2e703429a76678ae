// The round trip of a GetVersion through Korvane's obs-websocket client against the real OBS,
// beside the same request over a bare synchronous Beast socket in the same run. The ratio
// benchmark runs both alternately and reports client time / bare time (goal: within 1.2).
#include "obsws/client.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <benchmark/benchmark.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using json = nlohmann::json;
using test_support::ObsInstance;

namespace {

// The least a program can do for one request: a synchronous WebSocket, one message out, the
// next message in.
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
        read();
    }
};

struct Peers {
    asio::thread_pool pool{2};
    std::shared_ptr<obsws::Client> client;
    std::unique_ptr<BareSocket> bare;

    Peers() {
        auto& obs = ObsInstance::shared();
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(obs.port());
        options.password = obs.password();
        auto connected = asio::co_spawn(pool, obsws::Client::connect(pool.get_executor(), options), asio::use_future).get();
        if (!connected) throw std::runtime_error(connected.error().text());
        client = *connected;
        bare = std::make_unique<BareSocket>(obs.port(), obs.password());
    }

    static Peers& shared() {
        static Peers peers;
        return peers;
    }

    // n GetVersion round trips, one after the other, as a task on the runtime awaits them.
    std::chrono::nanoseconds client_round_trips(int n) {
        auto loop = [](std::shared_ptr<obsws::Client> c, int count) -> asio::awaitable<std::chrono::nanoseconds> {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                auto reply = co_await c->call("GetVersion");
                if (!reply) throw std::runtime_error(reply.error().text());
            }
            co_return std::chrono::steady_clock::now() - start;
        };
        return asio::co_spawn(pool, loop(client, n), asio::use_future).get();
    }

    std::chrono::nanoseconds bare_round_trips(int n) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) bare->get_version();
        return std::chrono::steady_clock::now() - start;
    }
};

constexpr int per_round = 50;

void BM_GetVersionThroughClient(benchmark::State& state) {
    auto& peers = Peers::shared();
    for (auto _ : state) {
        auto took = peers.client_round_trips(per_round);
        state.SetIterationTime(std::chrono::duration<double>(took).count() / per_round);
    }
}
BENCHMARK(BM_GetVersionThroughClient)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetVersionBareBeast(benchmark::State& state) {
    auto& peers = Peers::shared();
    for (auto _ : state) {
        auto took = peers.bare_round_trips(per_round);
        state.SetIterationTime(std::chrono::duration<double>(took).count() / per_round);
    }
}
BENCHMARK(BM_GetVersionBareBeast)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ClientOverBareRatio(benchmark::State& state) {
    auto& peers = Peers::shared();
    std::chrono::nanoseconds client{0}, bare{0};
    for (auto _ : state) {
        client += peers.client_round_trips(per_round);
        bare += peers.bare_round_trips(per_round);
    }
    double ratio = bare.count() ? static_cast<double>(client.count()) / static_cast<double>(bare.count()) : 0;
    state.counters["client_us"] = std::chrono::duration<double, std::micro>(client).count() /
                                  (static_cast<double>(state.iterations()) * per_round);
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() /
                                (static_cast<double>(state.iterations()) * per_round);
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_ClientOverBareRatio)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

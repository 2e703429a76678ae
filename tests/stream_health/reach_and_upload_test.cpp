// The reachability check against loopback listeners (the second target tried only when the first
// fails), the probe thread's answers, and the upload test: its arithmetic and failures with
// stand-in uploads, and one real run against a loopback sink.
#include "support/http_serving.h"
#include "web_services/reachability.h"
#include "web_services/speed_test.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// A TCP listener on a free loopback port; its port closes with it.
struct Listener {
    int fd = -1;
    std::uint16_t port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(fd, 8);
        socklen_t length = sizeof at;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
        port = ntohs(at.sin_port);
    }
    ~Listener() { ::close(fd); }
    std::string target() const { return "127.0.0.1:" + std::to_string(port); }
};

// A port nothing listens on: a listener's, once closed.
std::string closed_target() {
    Listener gone;
    return gone.target();
}

}  // namespace

TEST(Reachability, FirstThenSecondTargetAndNeverMoreThanTwo) {
    Listener open;
    const auto closed = closed_target();
    const struct {
        std::string targets;
        bool reachable;
    } cases[] = {
        {open.target() + "," + closed, true},
        {closed + "," + open.target(), true},  // the first blocked, the second answers
        {closed + "," + closed, false},
        {closed + "," + closed + "," + open.target(), false},  // a third is never tried
    };
    for (const auto& c : cases) {
        auto targets = reachability::parse_targets({c.targets});
        ASSERT_TRUE(targets) << c.targets;
        EXPECT_EQ(reachability::check(*targets), c.reachable) << c.targets;
    }
    std::string bad;
    EXPECT_FALSE(reachability::parse_targets({"127.0.0.1:1,example.org:443"}, &bad));
    EXPECT_EQ(bad, "example.org:443");
    EXPECT_FALSE(reachability::parse_target("127.0.0.1"));
    EXPECT_FALSE(reachability::parse_target("127.0.0.1:0"));
    EXPECT_TRUE(reachability::parse_targets({""})->empty());  // an empty setting: no probe
}

TEST(Reachability, TheProbeSendsEachAnswerAndStopsWhenNobodyListens) {
    Listener open;
    auto answers = std::make_shared<Channel<bool>>();
    reachability::spawn_probe(*reachability::parse_targets({open.target()}), Sender<bool>(answers),
                              std::chrono::milliseconds(10));
    auto first = answers->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(first);
    EXPECT_TRUE(*first);
    answers.reset();  // the thread ends at its next send
}

TEST(SpeedTest, RateFromWhatArrivedAndTheFailures) {
    EXPECT_NEAR(speed_test::mbps(41'943'040, 10.0), 33.554432, 1e-9);

    // Every request refused: the last failure; no client at all: its text.
    auto refused = speed_test::measure_upload([]() -> korvane::Result<speed_test::Uploader> {
        return speed_test::Uploader([](std::size_t) -> korvane::Result<void> {
            return korvane::fail("the speed test server answered 503");
        });
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the speed test server answered 503");
    auto no_client = speed_test::measure_upload(
        []() -> korvane::Result<speed_test::Uploader> { return korvane::fail("no handle"); });
    EXPECT_EQ(no_client.error(), "no handle");

    // One worker that uploads while the others fail: the rate counts what arrived, no error.
    std::atomic<int> made{0};
    auto some = speed_test::measure_upload([&]() -> korvane::Result<speed_test::Uploader> {
        const bool good = made++ == 0;
        return speed_test::Uploader([good](std::size_t) -> korvane::Result<void> {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (good) return {};
            return korvane::fail("refused");
        });
    });
    ASSERT_TRUE(some) << some.error();
    EXPECT_GT(*some, 0);
}

TEST(SpeedTest, ARealTestAgainstALoopbackSinkMeasuresTheBytesThatArrived) {
    httplib::Server sink;
    std::atomic<std::uint64_t> received{0};
    sink.Post("/__up", [&](const httplib::Request& request, httplib::Response& response) {
        received += request.body.size();
        response.set_content("{}", "application/json");
    });
    const int port = sink.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving = test_support::serve_in_background(sink);
    auto measured = speed_test::measure_upload("http://127.0.0.1:" + std::to_string(port) + "/__up");
    sink.stop();
    serving.join();
    ASSERT_TRUE(measured) << measured.error();
    EXPECT_GT(*measured, 0);
    EXPECT_EQ(received % speed_test::request_bytes, 0u);
    EXPECT_GE(received.load(), speed_test::workers * speed_test::request_bytes);
}

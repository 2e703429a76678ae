/*
 * Measures upload speed by letting several workers post fixed-size bodies side by side and
 * dividing the bytes of finished requests by the time taken. measure_upload builds an uploader per
 * worker, starts the workers with a shared counter and start time, and waits for them; the
 * endpoint overload supplies uploaders that post through http_client.
 */
#include "web_services/speed_test.h"

#include "web_services/http_client.h"

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace speed_test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds start_no_more_after{7};  // whole seconds elapsed above 7
constexpr std::chrono::milliseconds pause_after_failure{300};
constexpr int failures_to_give_up = 3;

// One worker: requests until the time is up; its last failure when it gave up.
std::optional<std::string> run_worker(Uploader upload, std::atomic<std::uint64_t>& sent, Clock::time_point start) {
    int failures = 0;
    // The cast drops fractions, so a request may still start at 7.9 seconds but not at 8.0; one
    // begun late runs to its end.
    while (std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start) <= start_no_more_after) {
        auto done = upload(request_bytes);
        if (done) {
            sent += request_bytes;
            failures = 0;
            continue;
        }
        if (++failures >= failures_to_give_up) return done.error();
        std::this_thread::sleep_for(pause_after_failure);
    }
    return std::nullopt;
}

}  // namespace

// 25,000,000 bytes in 8 seconds are 200,000,000 bits, or 25 Mbit/s; a time of zero or less gives 0
// instead of a division by zero.
double mbps(std::uint64_t bytes, double secs) { return secs > 0 ? static_cast<double>(bytes) * 8 / secs / 1'000'000 : 0; }

korvane::Result<double> measure_upload(const std::function<korvane::Result<Uploader>()>& make_uploader) {
    std::vector<Uploader> uploaders;
    for (std::size_t i = 0; i < workers; ++i) {
        auto made = make_uploader();
        if (!made) return korvane::fail(made.error());
        uploaders.push_back(std::move(*made));
    }
    // Declared before the futures, whose destructors wait for their threads, so the counter
    // outlives the workers even when a later launch throws.
    std::atomic<std::uint64_t> sent{0};
    const auto start = Clock::now();
    std::vector<std::future<std::optional<std::string>>> running;
    for (auto& uploader : uploaders)
        running.push_back(std::async(std::launch::async, run_worker, std::move(uploader), std::ref(sent), start));
    std::optional<std::string> failure;
    for (auto& worker : running) {
        try {
            if (auto failed = worker.get()) failure = std::move(failed);
        } catch (...) {
            failure = "an upload thread stopped";
        }
    }
    // Taken after the last worker ended, since its bytes count too.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // One finished request is enough for a rate; a worker's failure is reported only when nothing
    // got through.
    if (sent > 0) return mbps(sent, elapsed);
    return korvane::fail(failure.value_or("nothing could be uploaded"));
}

korvane::Result<double> measure_upload(const std::string& endpoint) {
    return measure_upload([&]() -> korvane::Result<Uploader> {
        auto client = http_client::Client::create(request_limit);
        if (!client) return korvane::fail("the HTTP client couldn't be made");
        // Each uploader has its own client, because one handle cannot serve two threads at once.
        auto shared = std::make_shared<http_client::Client>(std::move(*client));
        return Uploader([shared, endpoint](std::size_t bytes) -> korvane::Result<void> {
            const std::string body(bytes, '\0');
            auto reply = shared->post_json(endpoint, body);
            if (!reply) return korvane::fail(reply.error());
            if (reply->status < 200 || reply->status > 299)
                return korvane::fail(fmt::format("the speed test server answered {}", reply->status));
            return {};
        });
    });
}

}  // namespace speed_test

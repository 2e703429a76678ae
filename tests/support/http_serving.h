#pragma once
// A bound httplib server serving on a thread of its own. The thread is handed back only once the
// server's loop runs: a stop() that comes before the loop began is lost, the loop then never
// ends, and joining its thread waits forever.
#include <httplib.h>

#include <chrono>
#include <thread>

namespace test_support {

inline std::thread serve_in_background(httplib::Server& server) {
    std::thread serving([&server] { server.listen_after_bind(); });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!server.is_running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return serving;
}

}  // namespace test_support
